// One eating rule of a unit type: whom the unit eats, or whose presence keeps it from eating.
#pragma once

#include <string>

struct EatRule {
    float m_fWeight = 0.0f;   // kept from the file; nothing consults it
    int m_nMargin = 0;        // count margin between eaters and named units
    std::string m_strVictim;  // type name eaten (or, for a not rule, whose presence stops eating)
    std::string m_strOwn;     // type name of the rule's own unit
    std::string m_strDescription;
    bool m_bNot = false;      // true: forbids eating; false: allows it
};
