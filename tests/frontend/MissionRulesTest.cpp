// The campaign's numbers: what a won mission unlocks in either series, par times and scores.
#include "frontend/MissionRules.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>
#include <vector>

using namespace missionrules;

namespace {

// Mission counts of the two series, passed to NextGroup as the series length; in the cases below
// the last standard group is 58-60 and the last survival group is 25-27.
constexpr int kStandard = 61;
constexpr int kSurvival = 28;

// States of a series: the missions listed as completed are 2, those listed as open are 1.
std::vector<int32_t> States(int count, std::initializer_list<int> completed, std::initializer_list<int> open)
{
    // Every mission starts at 0 (locked). The open list is applied before the completed list, so a
    // mission named in both ends up completed.
    std::vector<int32_t> states(count, 0);
    for (int m : open)
        states[m] = 1;
    for (int m : completed)
        states[m] = 2;
    return states;
}

// Every mission up to `last` completed, as after finishing the groups before it.
std::vector<int32_t> CompletedUpTo(int count, int last)
{
    // Marks missions 0 to `last` inclusive as completed and opens nothing. For example,
    // CompletedUpTo(61, 56) leaves 57 locked for the case that wins it.
    std::vector<int32_t> states(count, 0);
    for (int m = 0; m <= last; ++m)
        states[m] = 2;
    return states;
}

} // namespace

// Each case gives the states before the win, not after it. The expected value is the first mission
// of the group that opens, kNothingUnlocks or kSeriesFinished. Mission 0 opens the group starting
// at 1, and completing 1-3 in any order opens 4. Winning an already completed mission, or a
// mission while its group is still partly open, opens nothing.
TEST(NextGroupTest, GroupsOpenInThreesAndTheLastGroupFinishesTheSeries)
{
    struct Case {
        const char* what;
        int count;
        std::vector<int32_t> states;
        int mission;
        int expected;
    };
    const std::vector<Case> cases = {
        {"new profile, mission 0 won", kStandard, States(kStandard, {}, {}), 0, 1},
        {"mission 0 won again before anything else", kStandard, States(kStandard, {0}, {}), 0, 1},
        {"mission 1 of the first group", kStandard, States(kStandard, {0}, {1, 2, 3}), 1, kNothingUnlocks},
        {"mission 2 after 1", kStandard, States(kStandard, {0, 1}, {2, 3}), 2, kNothingUnlocks},
        {"mission 3 completes the group", kStandard, States(kStandard, {0, 1, 2}, {3}), 3, 4},
        {"the group completed in another order", kStandard, States(kStandard, {0, 3, 2}, {1}), 1, 4},
        {"a completed mission of the open group won again", kStandard, States(kStandard, {0, 1, 2}, {3}), 2,
         kNothingUnlocks},
        {"an older group's mission won again", kStandard, States(kStandard, {0, 1, 2, 3, 4, 5}, {6}), 2,
         kNothingUnlocks},
        {"mission 0 won again later", kStandard, States(kStandard, {0, 1, 2, 3}, {4, 5, 6}), 0, kNothingUnlocks},
        {"the group 55-57 opens the last one", kStandard, CompletedUpTo(kStandard, 56), 57, 58},
        {"the last standard group finishes the series", kStandard, CompletedUpTo(kStandard, 59), 60,
         kSeriesFinished},
        {"the last standard mission won again", kStandard, CompletedUpTo(kStandard, 60), 60, kNothingUnlocks},
        {"survival: mission 0", kSurvival, States(kSurvival, {}, {}), 0, 1},
        {"survival: the group 22-24 opens 25", kSurvival, CompletedUpTo(kSurvival, 23), 24, 25},
        {"survival: the group 25-27 finishes the series", kSurvival, CompletedUpTo(kSurvival, 26), 27,
         kSeriesFinished},
        {"survival: a mission of the last group still open", kSurvival, CompletedUpTo(kSurvival, 25), 26,
         kNothingUnlocks},
    };
    // The series length goes in with the raw state array, so the same function serves both the
    // 61-mission and the 28-mission series.
    for (const Case& c : cases)
        EXPECT_EQ(NextGroup(c.states.data(), c.count, c.mission), c.expected) << c.what;
}

// Par A is the level's seconds; par B is three times that. Both go up to the next :00 or :30, and
// an exact :00 goes up to :30. For example, 125 s gives A 2:30, and B 375 s (6:15) gives 6:30. 100
// s (1:40) gives A 2:00, and B 300 s (5:00) gives 5:30. Under a minute, par A is kept as it is: 40
// s stays 0:40.
TEST(ParTimesTest, RoundUpToHalfMinutesParAOnlyFromOneMinute)
{
    struct Case {
        int seconds;
        MinSec parA, parB;
    };
    const Case cases[] = {
        {125, {2, 30}, {6, 30}}, // 2:05 and 6:15 go up to the half minute
        {40, {0, 40}, {2, 30}},  // under a minute par A stays; par B 2:00 becomes 2:30
        {10, {0, 10}, {0, 30}},  // a puzzle with one dock
        {90, {1, 30}, {4, 30}},  // half a minute stays
        {100, {2, 0}, {5, 30}},  // 1:40 goes to the next minute; 5:00 to 5:30
        {60, {1, 30}, {3, 30}},  // a whole minute goes up to the half
    };
    for (const Case& c : cases) {
        MinSec a, b;
        // ParTimes fills both MinSec values through its out-parameters.
        ParTimes(c.seconds, a, b);
        EXPECT_EQ(std::make_pair(a.minutes, a.seconds), std::make_pair(c.parA.minutes, c.parA.seconds)) << c.seconds;
        EXPECT_EQ(std::make_pair(b.minutes, b.seconds), std::make_pair(c.parB.minutes, c.parB.seconds)) << c.seconds;
    }
}

// The cases fit these rules: each favourite adds 5 seconds, and a guard takes 30 seconds off a
// total above a minute. For example, 5 units, 4 docks and 2 seats give 80, one favourite makes it
// 85, and the guard brings it to 55.
TEST(ParTimesTest, ParSecondsFromTheLevel)
{
    struct Case {
        const char* what;
        int units, docks, seats, favourites;
        bool guard;
        int expected;
    };
    const Case cases[] = {
        {"one dock: ten seconds and the favourites", 3, 1, 1, 2, false, 20},
        {"three units over one river in one seat", 3, 2, 1, 0, false, 40},
        {"the boatload is rounded down", 5, 4, 2, 0, false, 80},
        {"a guard over a minute gives back thirty", 5, 4, 2, 1, true, 55},
        {"a guard at a minute or less keeps it", 5, 2, 1, 0, true, 60},
        {"a boat without seats counts as one seat", 3, 2, 0, 0, false, 40},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParSeconds(c.units, c.docks, c.seats, c.favourites, c.guard), c.expected) << c.what;
}

TEST(MissionScoreTest, TenPointsPerFiftiethOfTheRatioWithACap)
{
    struct Case {
        const char* what;
        MinSec parA, elapsed;
        int expected;
    };
    const Case cases[] = {
        {"half of par A", {2, 30}, {1, 15}, 1000},
        {"exactly par A", {2, 30}, {2, 30}, 500},
        {"a seventh of par A reaches the cap", {3, 30}, {0, 30}, 3500},
        {"faster than a seventh stays at the cap", {3, 30}, {0, 10}, 3500},
        {"a real division: two thirds of par A", {1, 30}, {1, 0}, 750},
        {"the fraction of a tenth is dropped", {0, 40}, {0, 30}, 660},
        {"slower than par", {1, 0}, {3, 0}, 160},
        {"no time at all scores nothing", {1, 0}, {0, 0}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MissionScore(c.parA, c.elapsed), c.expected) << c.what;
}

// LaterThan is strict and compares minutes first, so 3:00 is later than 2:59 even though its
// seconds are smaller.
TEST(MissionScoreTest, LaterComparesMinutesThenSeconds)
{
    EXPECT_FALSE((MinSec{2, 30}).LaterThan(MinSec{2, 30})) << "equal is not later";
    EXPECT_TRUE((MinSec{2, 31}).LaterThan(MinSec{2, 30}));
    EXPECT_TRUE((MinSec{3, 0}).LaterThan(MinSec{2, 59}));
    EXPECT_FALSE((MinSec{1, 59}).LaterThan(MinSec{2, 0}));
}
