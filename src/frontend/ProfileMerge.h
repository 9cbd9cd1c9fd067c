// How one player's record kept by this game is joined with the same player's record another game
// on the same data folder wrote since: progress only grows, and score totals add up both games'
// gains since the record was last read or written.
#pragma once

#include "frontend/PlayerProfiles.h"

// Joins disk (the record now in the file) into mine. base is the record as this game last read or
// wrote it, or null when it never saw the player: totals then take the larger value.
void MergeProfileRecord(PLAYER_PROFILE& mine, const PLAYER_PROFILE& disk, const PLAYER_PROFILE* base);
// True when mine holds progress, tips or totals that base does not.
bool ProfileRecordChanged(const PLAYER_PROFILE& mine, const PLAYER_PROFILE& base);
// a + b - c, kept within the range of the stored total.
int32_t SaturatedTotal(int64_t a, int64_t b, int64_t c);
