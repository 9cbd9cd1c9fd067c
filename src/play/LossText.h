// The line of the loss message that names who ate whom ("The fox ate the hen."), from the unit
// types' names and the string table.
#pragma once

#include <string>

// Empty when either type is not one the string table names (a puzzle's own type).
std::string LossText(const char* eaterType, const char* victimType);
