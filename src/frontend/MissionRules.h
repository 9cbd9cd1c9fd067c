// The campaign's numbers: which group a won mission unlocks, the par times of a standard mission
// and the score a finished mission earns. Plain functions, so that the mission map, the result
// panels and the game controller agree on them.
#pragma once

#include <cstdint>

namespace missionrules {

// NextGroup's answer when the last group of a series has just been completed.
constexpr int kSeriesFinished = 0xFFFF;
// NextGroup's answer when nothing unlocks.
constexpr int kNothingUnlocks = -1;
// The highest score one mission can earn.
constexpr int kScoreCap = 3500;

// What winning `mission` unlocks, given the series' states before the win (0 locked, 1 available,
// 2 completed) and its count: the first mission of the next group, kNothingUnlocks, or
// kSeriesFinished. Missions are unlocked in groups of three after mission 0 (1-3, 4-6, ...).
int NextGroup(const int32_t* states, int count, int mission);

struct MinSec {
    int minutes = 0;
    int seconds = 0;
    int Total() const { return minutes * 60 + seconds; }
    // Later compares minutes, then seconds.
    bool LaterThan(const MinSec& other) const
    {
        return minutes != other.minutes ? minutes > other.minutes : seconds > other.seconds;
    }
};

// The par seconds of a standard level: a crossing's worth of time per boatload of units, five
// seconds per favourite, ten to start; a level with a guard over a minute gives back thirty.
// A boat without seats counts as one seat.
int ParSeconds(int units, int docks, int seats, int favourites, bool hasGuard);

// Par A (the par time) and par B (three times as long) from the par seconds, rounded up to whole
// or half minutes: par A only from one minute on, par B always.
void ParTimes(int parSeconds, MinSec& parA, MinSec& parB);

// The score of a standard mission finished in `elapsed` against par A: ten points per fiftieth
// of the ratio par A / elapsed, at most kScoreCap; nothing for an elapsed time of zero.
int MissionScore(const MinSec& parA, const MinSec& elapsed);

} // namespace missionrules
