// The daily puzzles a profile keeps: best times and the streak of days solved in a row.
#include "frontend/DailyRecord.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace {

// Each given day gets a best time of 60 seconds, which makes it a solved day.
PLAYER_PROFILE Solved(std::initializer_list<int32_t> days)
{
    PLAYER_PROFILE profile;
    for (int32_t day : days)
        profile.m_DailyBest[day] = 60;
    return profile;
}

TEST(DailyRecord, TheStreakCountsDaysInARowUpToTodayOrYesterday)
{
    // Days are plain integers, so any value works as today.
    constexpr int32_t kToday = 20801;
    struct Case {
        const char* what;
        std::initializer_list<int32_t> days;
        int streak;
    };
    // The count runs back from today if today is solved, otherwise from yesterday; a gap before
    // either ends it at 0.
    const Case cases[] = {
        {"nothing solved", {}, 0},
        {"today only", {kToday}, 1},
        {"three days up to today", {kToday - 2, kToday - 1, kToday}, 3},
        // Today is not over: yesterday's streak still stands.
        {"up to yesterday, today not yet", {kToday - 3, kToday - 2, kToday - 1}, 3},
        {"a skipped day breaks it", {kToday - 4, kToday - 3, kToday - 1, kToday}, 2},
        {"yesterday skipped", {kToday - 3, kToday - 2}, 0},
        {"a skipped day before today's win", {kToday - 2, kToday}, 1},
        {"days after today do not count", {kToday + 1, kToday + 2}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(daily::Streak(Solved(c.days), kToday), c.streak) << c.what;
}

TEST(DailyRecord, AWinKeepsTheDaysBestTime)
{
    PLAYER_PROFILE profile;
    // -1 means no win recorded for that day.
    EXPECT_EQ(daily::BestSeconds(profile, 100), -1);
    // True when the time is the day's new best; a first win always is.
    EXPECT_TRUE(daily::KeepWin(profile, 100, 95));
    EXPECT_FALSE(daily::KeepWin(profile, 100, 120)) << "a slower time is no best";
    EXPECT_EQ(daily::BestSeconds(profile, 100), 95);
    EXPECT_TRUE(daily::KeepWin(profile, 100, 80));
    EXPECT_EQ(daily::BestSeconds(profile, 100), 80);
    EXPECT_TRUE(daily::KeepWin(profile, 101, -5));
    EXPECT_EQ(daily::BestSeconds(profile, 101), 0) << "a negative time is kept as 0";
    // One entry a day, however many wins it had.
    EXPECT_EQ(profile.m_DailyBest.size(), 2u);
}

} // namespace
