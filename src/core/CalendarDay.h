// Calendar days as whole numbers (days since 1 January 1970, proleptic Gregorian), the ISO date
// text "YYYY-MM-DD", and the game's today: the local date, or a fixed day set for tests.
#pragma once

#include <cstdint>
#include <string>

namespace calendar {

// The day number of a date; false for a date that does not exist or lies outside years 1 to 9999.
bool DayOf(int year, int month, int day, int32_t& number);
// The date of a day number.
void DateOf(int32_t number, int& year, int& month, int& day);
// 0 Monday to 6 Sunday.
int Weekday(int32_t number);
// "YYYY-MM-DD" exactly (four, two and two digits); false for anything else or a date that does not
// exist.
bool ParseDate(const std::string& text, int32_t& number);
std::string DateText(int32_t number);

// Today's day number: the fixed day when one is set, else the local date now.
int32_t Today();
// Fixes today (tests and scripted runs); a negative number goes back to the clock.
void SetFixedToday(int32_t number);

} // namespace calendar
