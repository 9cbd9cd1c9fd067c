// The common sound table, muting and the music keep-alive.
#include "audio/CommonSounds.h"

#include "audio/MusicPlayer.h"
#include "audio/SoundManager.h"
#include "core/SystemOptions.h"

#include <cstdio>

namespace {

// Indexed by CommonSound slot, so the order must match the enum; SlotFile and the constructor look
// files up by slot number.
const char* const kSlotFiles[CommonSounds::kSlots] = {
    "sound\\Walk.wav",  "sound\\Bull.wav",  "sound\\Cat.wav",       "sound\\Fox.wav",
    "sound\\Dog.wav",   "sound\\Hay.wav",   "sound\\Sheep.wav",     "sound\\Skunk.wav",
    "sound\\Snake.wav", "sound\\Tiger.wav", "sound\\Win.wav",       "sound\\Lost.wav",
    "sound\\Boat.wav",  "sound\\SnakeWalk.wav", "sound\\fight.wav", "sound\\cling.wav",
};

// The order the files are loaded in, as slots; it decides their indices in the group.
const int kLoadOrder[CommonSounds::kSlots] = {
    SOUND_WALK,  SOUND_BULL, SOUND_CAT,  SOUND_HAY,  SOUND_TIGER,     SOUND_FOX,   SOUND_DOG,   SOUND_SHEEP,
    SOUND_SKUNK, SOUND_SNAKE, SOUND_WIN, SOUND_LOST, SOUND_BOAT, SOUND_SNAKEWALK, SOUND_FIGHT, SOUND_CLING,
};

} // namespace

const char* CommonSounds::SlotFile(int slot) { return slot >= 0 && slot < kSlots ? kSlotFiles[slot] : nullptr; }

CommonSounds::CommonSounds() : Singleton<CommonSounds>(this)
{
    SoundManager* sounds = SoundManager::Get();
    // Files are loaded in kLoadOrder, not slot order, so the manager's indices differ from the
    // slot numbers; m_nTable maps each slot to the index its file received.
    for (int slot : kLoadOrder)
        m_nTable[slot] = sounds->LoadSound(kSlotFiles[slot], kGroup);
    // Loaded after the table, so the slots keep their indices.
    m_nRefused = sounds->LoadSound(kRefusedFile, kGroup);
    // snprintf truncates the path to the 512-byte buffer and always terminates it.
    std::snprintf(m_szMusic1, sizeof m_szMusic1, "%s", "Sound\\Music1.ogg");
    std::snprintf(m_szMusic2, sizeof m_szMusic2, "%s", "Sound\\Music2.ogg");
}

CommonSounds::~CommonSounds() = default;

int CommonSounds::Index(int slot) const { return slot >= 0 && slot < kSlots ? m_nTable[slot] : -1; }

void CommonSounds::PlayCommon(int slot, bool loop)
{
    // Nothing plays while muted, for a slot outside 0..15, or before the sound manager exists.
    if (m_bMuted || slot < 0 || slot >= kSlots || !SoundManager::Exists())
        return;
    SoundManager::Get()->Play(m_nTable[slot], kGroup, loop);
}

void CommonSounds::SetMuted(bool muted)
{
    // A call with the current value does nothing, so muting twice does not stop sounds again.
    if (muted == m_bMuted)
        return;
    m_bMuted = muted;
    if (muted) {
        if (SoundManager::Exists())
            SoundManager::Get()->StopAll();
        if (MusicPlayer::Exists())
            MusicPlayer::Get()->SetMusicVolume(0);
    } else if (MusicPlayer::Exists() && SystemOptions::Exists()) {
        // The music volume is restored from the options only when both the player and the options
        // exist; otherwise it stays at the 0 that muting set.
        MusicPlayer::Get()->SetMusicVolume(SystemOptions::Get()->m_nMusicVolume);
    }
}

void CommonSounds::Update()
{
    if (!m_bMusicOn || !MusicPlayer::Exists())
        return;
    MusicPlayer* music = MusicPlayer::Get();
    // Polled once per frame: when the piece has stopped it is rewound, so the music loops for as
    // long as m_bMusicOn is set.
    if (!music->IsMusicPlaying())
        music->RewindMusic();
}
