// Calendar day numbers and the game's today.
#include "core/CalendarDay.h"

#include <atomic>
#include <cstdio>
#include <ctime>

namespace calendar {

namespace {

// -1 means no fixed day; the value is atomic so a test can fix the day while other threads read
// it.
std::atomic<int32_t> g_nFixedToday{-1};

// For example, 1900 is not a leap year and 2000 is.
bool IsLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysIn(int year, int month)
{
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month must be 1 to 12; DayOf checks this before calling.
    return kDays[month - 1] + (month == 2 && IsLeap(year));
}

} // namespace

bool DayOf(int year, int month, int day, int32_t& number)
{
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysIn(year, month))
        return false;
    // Days from 1 March of year 0, then moved to 1 January 1970 (day 719468 of that count).
    const int y = year - (month <= 2);
    const int era = y / 400;
    const int yoe = y - era * 400;
    // Months are counted from March, 0 for March to 11 for February, and the 153/5 term gives the
    // days before each of them.
    const int doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // For example, 2000-03-01 gives y 2000, era 5, yoe 0, doy 0, doe 0, and 5*146097-719468 =
    // 11017.
    number = era * 146097 + doe - 719468;
    return true;
}

void DateOf(int32_t number, int& year, int& month, int& day)
{
    const int64_t z = static_cast<int64_t>(number) + 719468;
    // Floor division places days before the count's year 0 in the right era.
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int doe = static_cast<int>(z - era * 146097);
    const int yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int mp = (5 * doy + 2) / 153;
    day = doy - (153 * mp + 2) / 5 + 1;
    month = mp < 10 ? mp + 3 : mp - 9;
    // January and February move back to the following calendar year.
    year = static_cast<int>(yoe + era * 400) + (month <= 2);
}

// Adding 3 puts Thursday at 3 with Monday at 0; the second modulo keeps negative numbers in range,
// so day -1 gives 2, a Wednesday.
int Weekday(int32_t number)
{
    // 1 January 1970 was a Thursday.
    return static_cast<int>(((static_cast<int64_t>(number) + 3) % 7 + 7) % 7);
}

bool ParseDate(const std::string& text, int32_t& number)
{
    // Only the exact ten-character form is taken, so "2024-1-05" or a date with spaces around it
    // fails.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-')
        return false;
    for (size_t i : {0u, 1u, 2u, 3u, 5u, 6u, 8u, 9u})
        if (text[i] < '0' || text[i] > '9')
            return false;
    auto digits = [&](size_t from, size_t count) {
        int value = 0;
        for (size_t i = from; i < from + count; ++i)
            value = value * 10 + (text[i] - '0');
        return value;
    };
    // DayOf checks the range and that the date exists, so "2023-02-29" fails.
    return DayOf(digits(0, 4), digits(5, 2), digits(8, 2), number);
}

std::string DateText(int32_t number)
{
    int year = 0, month = 0, day = 0;
    DateOf(number, year, month, day);
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, month, day);
    return text;
}

int32_t Today()
{
    const int32_t fixed = g_nFixedToday.load();
    if (fixed >= 0)
        return fixed;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    int32_t number = 0;
    // A failed local time conversion gives day 0, 1 January 1970.
    if (!localtime_r(&now, &local) || !DayOf(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, number))
        return 0;
    return number;
}

// Every negative number becomes -1, which Today reads as no fixed day.
void SetFixedToday(int32_t number) { g_nFixedToday = number < 0 ? -1 : number; }

} // namespace calendar
