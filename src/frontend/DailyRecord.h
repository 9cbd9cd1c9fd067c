// What a player's profile keeps of the daily puzzles: the days solved with their best times, and
// the streak of days solved one after another.
#pragma once

#include "frontend/PlayerProfiles.h"

#include <cstdint>

namespace daily {

// Keeps a win of the day's puzzle in seconds: a first win of the day, or a better time. True when
// the time is the day's best so far.
bool KeepWin(PLAYER_PROFILE& profile, int32_t day, int32_t seconds);
// Days solved one after another up to today, or up to yesterday while today is not solved yet
// (the streak still stands until the day is over); 0 after a day skipped.
int Streak(const PLAYER_PROFILE& profile, int32_t today);
// The best time of a day in seconds, or -1 when the day is not solved.
int32_t BestSeconds(const PLAYER_PROFILE& profile, int32_t day);

} // namespace daily
