// Calendar day numbers: dates to numbers and back, weekdays, the date text and a fixed today.
#include "core/CalendarDay.h"

#include <gtest/gtest.h>

namespace {

TEST(CalendarDay, DatesAndTextsMapToDayNumbersAndWeekdays)
{
    struct Case {
        const char* text;
        int32_t number;
        int weekday; // 0 Monday
    };
    const Case cases[] = {
        {"1970-01-01", 0, 3},     {"1970-03-01", 59, 6},    {"2000-02-29", 11016, 1},
        {"2000-03-01", 11017, 2}, {"2026-12-14", 20801, 0}, {"2026-12-19", 20806, 5},
        {"2026-12-20", 20807, 6}, {"2100-03-01", 47541, 0}, {"9999-12-31", 2932896, 4},
    };
    for (const Case& c : cases) {
        int32_t number = -1;
        ASSERT_TRUE(calendar::ParseDate(c.text, number)) << c.text;
        EXPECT_EQ(number, c.number) << c.text;
        EXPECT_EQ(calendar::Weekday(number), c.weekday) << c.text;
        EXPECT_EQ(calendar::DateText(number), c.text);
    }
    // Every day of four centuries goes there and back, one after another.
    int32_t first = 0, last = 0;
    ASSERT_TRUE(calendar::DayOf(1900, 1, 1, first));
    ASSERT_TRUE(calendar::DayOf(2300, 12, 31, last));
    for (int32_t n = first; n <= last; ++n) {
        int y = 0, m = 0, d = 0;
        calendar::DateOf(n, y, m, d);
        int32_t back = 0;
        ASSERT_TRUE(calendar::DayOf(y, m, d, back)) << n;
        ASSERT_EQ(back, n);
    }
}

TEST(CalendarDay, TextsThatAreNoDateAreRefused)
{
    for (const char* text : {"", "2026-2-14", "2026-02-30", "2023-02-29", "1900-02-29", "2026-13-01", "2026-00-10",
                             "0000-01-01", "2026/12/14", "2026-12-14 ", "+026-12-14", "２026-12-14"}) {
        int32_t number = 7;
        EXPECT_FALSE(calendar::ParseDate(text, number)) << text;
    }
}

TEST(CalendarDay, AFixedTodayHoldsUntilItIsCleared)
{
    const int32_t clock = calendar::Today();
    calendar::SetFixedToday(20801);
    EXPECT_EQ(calendar::Today(), 20801);
    calendar::SetFixedToday(-1);
    // The clock's day again (a run across midnight may see the next one).
    EXPECT_GE(calendar::Today(), clock);
    EXPECT_LE(calendar::Today(), clock + 1);
}

} // namespace
