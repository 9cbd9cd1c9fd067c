// CommonSounds: the game's fixed table of sound effects (loaded into group 2 of the sound
// manager at start-up), the two music files, the mute switch, and the music keep-alive.
#pragma once

#include "core/type.h"

// Table slots; unit types name their sounds by these numbers.
enum CommonSound {
    SOUND_WALK = 0,
    SOUND_BULL = 1,
    SOUND_CAT = 2,
    SOUND_FOX = 3,
    SOUND_DOG = 4,
    SOUND_HAY = 5,
    SOUND_SHEEP = 6,
    SOUND_SKUNK = 7,
    SOUND_SNAKE = 8,
    SOUND_TIGER = 9,
    SOUND_WIN = 10,
    SOUND_LOST = 11,
    SOUND_BOAT = 12,
    SOUND_SNAKEWALK = 13,
    SOUND_FIGHT = 14,
    SOUND_CLING = 15,
};

class CommonSounds : public Singleton<CommonSounds> {
public:
    static constexpr int kSlots = 16;
    static constexpr int kGroup = 2;

    // Loads the sixteen sounds (needs the sound manager) and sets the music paths.
    CommonSounds();
    ~CommonSounds();

    // Plays the slot's sound unless muted; slots outside the table are ignored.
    void PlayCommon(int slot, bool loop);
    // Muting stops every sound and silences the music; unmuting restores the music volume setting.
    void SetMuted(bool muted);
    bool IsMuted() const { return m_bMuted; }
    // Each frame: restarts the music when it is on and has reached its end.
    void Update();

    // The sound manager's index (group 2) of a slot's sound; -1 outside the table.
    int Index(int slot) const;
    // Music piece 0 or 1.
    const char* MusicPath(int piece) const { return piece == 0 ? m_szMusic1 : m_szMusic2; }
    void SetMusicOn(bool on) { m_bMusicOn = on; }
    bool IsMusicOn() const { return m_bMusicOn; }

    // The sound manager's index (group 2) of the short sound that refuses a typed character.
    int RefusedIndex() const { return m_nRefused; }
    static constexpr const char* kRefusedFile = "sound\\Refused.wav";

    // The file of each slot, as the game's data folder spells it.
    static const char* SlotFile(int slot);

private:
    int m_nTable[kSlots];
    int m_nRefused = -1;
    char m_szMusic1[512];
    char m_szMusic2[512];
    bool m_bMusicOn = false;
    bool m_bMuted = false;
};
