// SoundManager: the sound device and every loaded sound effect, kept in three groups with a
// volume each; plays, stops and tests sounds by group and index. Without a device (no sound
// card, headless run) every sound is a null entry and the game is silent.
#pragma once

#include "audio/SoundSample.h"
#include "core/type.h"

#include <memory>
#include <vector>

namespace plat {
class AudioDevice;
class Window;
} // namespace plat

class SoundManager : public Singleton<SoundManager> {
public:
    static constexpr int kGroups = 3;

    // Opens the default output for the game window; a headless window opens nothing.
    explicit SoundManager(const plat::Window* window);
    ~SoundManager();

    // Appends the WAV file's sound (or null when it cannot be loaded) to the group; returns its index.
    int LoadSound(const char* path, int group);
    // Restarts a playing sound; plays at the group's volume.
    void Play(int index, int group, bool loop);
    // A negative index stops every sound of the group.
    void Stop(int index, int group);
    void StopAll();
    // 0 to 100; sounds playing now change at once.
    void SetGroupVolume(int volume, int group);
    bool IsPlaying(int index, int group) const;

    // Device volume in hundredths of a decibel for a volume of 0 to 100 (25 dB above silence).
    static long DeviceVolume(int volume);

    bool HasDevice() const { return m_pDevice != nullptr; }
    int Count(int group) const;
    int GroupVolume(int group) const;
    // The sound at the index, null when it failed to load or does not exist.
    CSoundSample* Sample(int index, int group) const;

private:
    static bool ValidGroup(int group) { return group >= 0 && group < kGroups; }

    std::unique_ptr<plat::AudioDevice> m_pDevice;
    std::vector<std::unique_ptr<CSoundSample>> m_Groups[kGroups];
    int m_nGroupVolume[kGroups] = {100, 100, 100};
    bool m_bVolumeEnabled = true;
};
