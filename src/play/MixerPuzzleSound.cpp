// The puzzle world's sounds through the common sound table and the sound manager.
#include "play/MixerPuzzleSound.h"

#include "audio/CommonSounds.h"
#include "audio/SoundManager.h"

// A negative slot, or no common sound table, plays nothing.
void CMixerPuzzleSound::PlayCommon(int slot)
{
    if (slot >= 0 && CommonSounds::Exists())
        CommonSounds::Get()->PlayCommon(slot, false);
}

// Returns false without both managers, while muted, or when the slot has no index; true only after
// the looping play starts.
bool CMixerPuzzleSound::StartLoop(int slot)
{
    if (slot < 0 || !CommonSounds::Exists() || !SoundManager::Exists() || CommonSounds::Get()->IsMuted())
        return false;
    int index = CommonSounds::Get()->Index(slot);
    if (index < 0)
        return false;
    SoundManager::Get()->Play(index, CommonSounds::kGroup, true);
    return true;
}

// Mute is not checked here, so a loop started before muting can still be stopped.
void CMixerPuzzleSound::StopLoop(int slot)
{
    if (slot < 0 || !CommonSounds::Exists() || !SoundManager::Exists())
        return;
    int index = CommonSounds::Get()->Index(slot);
    if (index >= 0)
        SoundManager::Get()->Stop(index, CommonSounds::kGroup);
}
