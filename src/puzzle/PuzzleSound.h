// What the puzzle world asks of the sound: the common sound table's effects, one-shot or looping.
// Every call is silent without the common sounds (the solver and tests without audio).
#pragma once

namespace puzzlesound {

// Plays a common sound slot once (nothing when muted or without sound).
void PlayCommon(int slot);
// Starts a common sound slot looping in the effects group; false when nothing was started
// (no slot, muted, no sound).
bool StartLoop(int slot);
// Stops a common sound slot's sound.
void StopLoop(int slot);

} // namespace puzzlesound
