// The sound device: SDL audio and SDL_mixer on the default output. One device can be open at a
// time (the mixer is process-wide); without one the game is silent and nothing fails.
#pragma once

#include "platform/DeviceResult.h"

#include <cstdint>
#include <memory>
#include <vector>

struct Mix_Chunk;

namespace plat {

// The format of sound data as a RIFF "fmt " chunk gives it; extra holds the bytes announced by
// the chunk's extra-size field (none for plain PCM).
struct WaveFormat {
    uint16_t formatTag = 0;
    uint16_t channels = 0;
    uint32_t samplesPerSec = 0;
    uint32_t avgBytesPerSec = 0;
    uint16_t blockAlign = 0;
    uint16_t bitsPerSample = 0;
    std::vector<uint8_t> extra;
};

constexpr uint16_t kWaveFormatPcm = 1;
constexpr uint16_t kWaveFormatFloat = 3;
constexpr uint16_t kWaveFormatExtensible = 0xFFFE;

// Sound buffer creation flags (the classic capability bits).
constexpr uint32_t kBufferCtrlFrequency = 0x20;
constexpr uint32_t kBufferCtrlPan = 0x40;
constexpr uint32_t kBufferCtrlVolume = 0x80;

// Volumes are given in hundredths of a decibel, -10000 (silence) to 0 (full).
constexpr long kVolumeMin = -10000;
constexpr long kVolumeMax = 0;
// The mixer volume (0 to 128) of a volume in hundredths of a decibel: 128 * 10^(mB / 2000).
int MixerVolume(long millibels);

class SoundBuffer;

class AudioDevice {
public:
    // Opens the default output. Null when there is no usable device (no sound card, a device
    // already open); the caller then runs silent.
    static std::unique_ptr<AudioDevice> Open();
    // True while a device is open anywhere in the process (the music stream needs one).
    static bool IsAnyOpen();
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // A buffer of bytes sound data in the given format, playing in the given channel group.
    // Null when the format cannot be played (unknown tag, odd sizes) or bytes is 0.
    std::unique_ptr<SoundBuffer> CreateBuffer(const WaveFormat& format, uint32_t bytes, uint32_t flags, int group);

    // Stops every buffer of a channel group.
    void HaltGroup(int group);

    int Frequency() const { return m_nFrequency; }
    int Channels() const { return m_nChannels; }

private:
    friend class SoundBuffer;
    AudioDevice() = default;
    // Every buffer plays on a mixer channel of its own, so its status and volume are its own.
    int AcquireChannel(int group);
    void ReleaseChannel(int channel);

    int m_nFrequency = 0;
    uint16_t m_nFormat = 0;
    int m_nChannels = 0;
    int m_nAllocated = 0;
    std::vector<int> m_FreeChannels;
};

// One sound's data on the device. Filled through Lock/Unlock in its own format; Unlock converts
// it to the device's format. Play always starts from the beginning.
class SoundBuffer {
public:
    ~SoundBuffer();
    SoundBuffer(const SoundBuffer&) = delete;
    SoundBuffer& operator=(const SoundBuffer&) = delete;

    uint32_t Size() const { return static_cast<uint32_t>(m_Data.size()); }
    uint32_t Flags() const { return m_nFlags; }
    const WaveFormat& Format() const { return m_Format; }

    // The whole buffer for writing; Unlock makes the new contents playable.
    uint8_t* Lock();
    DeviceResult Unlock();

    DeviceResult Play(bool loop);
    DeviceResult Stop();
    bool IsPlaying() const;
    // Back to the start; a playing buffer keeps playing from there.
    DeviceResult Rewind();
    // Needs kBufferCtrlVolume / kBufferCtrlPan; pan runs from -10000 (left) to 10000 (right).
    DeviceResult SetVolume(long millibels);
    DeviceResult SetPan(long pan);
    long Volume() const { return m_nVolume; }

    // The bytes the mixer plays, in the device's format (for checks).
    const std::vector<uint8_t>& DeviceData() const { return m_Converted; }

private:
    friend class AudioDevice;
    SoundBuffer(AudioDevice* device, const WaveFormat& format, uint32_t bytes, uint32_t flags, int group);
    void FreeChunk();

    AudioDevice* m_pDevice;
    WaveFormat m_Format;
    uint32_t m_nFlags;
    int m_nChannel;
    bool m_bLooping = false;
    long m_nVolume = kVolumeMax;
    std::vector<uint8_t> m_Data;
    std::vector<uint8_t> m_Converted;
    Mix_Chunk* m_pChunk = nullptr;
};

} // namespace plat
