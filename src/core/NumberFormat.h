// Formats numbers into a text from the string table. The format comes from a data file, so it
// is never handed to printf as it stands: only integer conversions take the values, in order;
// any other conversion is copied as written.
#pragma once

#include <initializer_list>
#include <string>

std::string FormatNumbers(const char* format, std::initializer_list<int> values);
