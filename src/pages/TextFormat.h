// Formats numbers into a text of the string table: printf-style integer conversions (%d, %i,
// %u, %x with flags and a width) take the values in order; any other conversion is copied as it
// stands, so a damaged language file cannot make the game read arguments that are not there.
#pragma once

#include <initializer_list>
#include <string>

std::string FormatNumbers(const char* format, std::initializer_list<int> values);
