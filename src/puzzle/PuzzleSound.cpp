// The puzzle world's sound calls, handed to the registered sound or silent.
#include "puzzle/PuzzleSound.h"

namespace {
IPuzzleSound* g_pSound = nullptr;
} // namespace

void SetPuzzleSound(IPuzzleSound* sound) { g_pSound = sound; }

namespace puzzlesound {

void PlayCommon(int slot)
{
    if (g_pSound)
        g_pSound->PlayCommon(slot);
}

bool StartLoop(int slot) { return g_pSound && g_pSound->StartLoop(slot); }

void StopLoop(int slot)
{
    if (g_pSound)
        g_pSound->StopLoop(slot);
}

} // namespace puzzlesound
