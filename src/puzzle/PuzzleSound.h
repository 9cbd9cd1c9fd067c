// What the puzzle world asks of the sound: the common sound table's effects, one-shot or looping.
// The game registers its implementation (play/); without one every call is silent (the solver,
// the server and tests without audio).
#pragma once

class IPuzzleSound {
public:
    virtual ~IPuzzleSound() = default;
    virtual void PlayCommon(int slot) = 0;
    virtual bool StartLoop(int slot) = 0;
    virtual void StopLoop(int slot) = 0;
};

// The registered sound; null (the default) is silence.
void SetPuzzleSound(IPuzzleSound* sound);

namespace puzzlesound {

// Plays a common sound slot once (nothing when muted or without sound).
void PlayCommon(int slot);
// Starts a common sound slot looping in the effects group; false when nothing was started
// (no slot, muted, no sound).
bool StartLoop(int slot);
// Stops a common sound slot's sound.
void StopLoop(int slot);

} // namespace puzzlesound
