// CMixerPuzzleSound: the puzzle world's sounds through the common sound table and the sound
// manager (what the model's IPuzzleSound asks for).
#pragma once

#include "puzzle/PuzzleSound.h"

class CMixerPuzzleSound : public IPuzzleSound {
public:
    void PlayCommon(int slot) override;
    bool StartLoop(int slot) override;
    void StopLoop(int slot) override;
};
