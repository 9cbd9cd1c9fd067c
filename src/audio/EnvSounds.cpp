// Ambient sounds during play.
#include "audio/EnvSounds.h"

#include "audio/CommonSounds.h"
#include "audio/SoundManager.h"
#include "core/AppControl.h"
#include "core/Random.h"

// The first ambient sound waits at least for the timer's first second of play.
EnvSounds::EnvSounds() : Singleton<EnvSounds>(this) { m_Timer.Start(1000); }

EnvSounds::~EnvSounds() = default;

int EnvSounds::CurrentIndex() const
{
    // With no position picked yet, or no common sounds, there is no index to stop or test.
    if (m_nCurrent < 0 || !CommonSounds::Exists())
        return -1;
    return CommonSounds::Get()->Index(m_Slots[static_cast<size_t>(m_nCurrent)]);
}

void EnvSounds::Update()
{
    if (m_Slots.empty() || !SoundManager::Exists())
        return;
    SoundManager* sounds = SoundManager::Get();
    const int index = CurrentIndex();
    const IAppControl* app = AppControl();
    const bool gameMode = app && app->Mode() == IAppControl::kGameMode;
    // Leaving game mode, or having no application object, stops the current ambient sound at once.
    if (!gameMode) {
        if (index >= 0)
            sounds->Stop(index, CommonSounds::kGroup);
        return;
    }
    if (index >= 0 && sounds->IsPlaying(index, CommonSounds::kGroup))
        return;
    if (!m_Timer.Fired())
        return;
    const int count = static_cast<int>(m_Slots.size());
    int position = RandomInt(0, count);
    // Up to ten fresh draws avoid repeating the last position; with a single slot the same one
    // plays again.
    for (int retry = 0; retry < 10 && position == m_nCurrent; ++retry)
        position = RandomInt(0, count);
    m_nCurrent = position;
    if (CommonSounds::Exists())
        CommonSounds::Get()->PlayCommon(m_Slots[static_cast<size_t>(position)], false);
    // The next wait starts when the sound does, and the playing check above still holds the next
    // pick back until the sound has ended.
    m_Timer.Start(RandomInt(5000, 35000));
}
