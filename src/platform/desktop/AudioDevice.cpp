// The sound device and its sound buffers on SDL_mixer: one mixer channel per buffer, channel
// groups for the game's sound groups, sound data converted to the device format on Unlock.
#include "platform/desktop/AudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace plat {

namespace {

// This flag is set by Open and cleared only by the destructor, so at most one AudioDevice exists
// at a time. Open returns null while one is alive.
bool s_bDeviceOpen = false;

constexpr int kDeviceFrequency = 44100;
constexpr int kDeviceChannels = 2;
constexpr int kDeviceChunkSamples = 1024;
// Largest sound a buffer holds once converted to the device's format (about six minutes).
constexpr uint64_t kMaxDeviceBytes = 64u << 20;

// The tail of the GUID that names a wave format inside an extensible format record.
constexpr uint8_t kFormatGuidTail[12] = {0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

// The plain format tag of a format record: extensible records name theirs in the sub-format GUID.
uint16_t EffectiveTag(const WaveFormat& format)
{
    // For an extensible record, extra holds the sub-format GUID from offset 6. Its first two
    // bytes, little-endian, are the tag, the next two must be zero, and the last twelve must match
    // kFormatGuidTail. A short or mismatched record gives 0.
    if (format.formatTag != kWaveFormatExtensible)
        return format.formatTag;
    if (format.extra.size() < 22 || std::memcmp(format.extra.data() + 10, kFormatGuidTail, sizeof kFormatGuidTail) != 0)
        return 0;
    if (format.extra[8] != 0 || format.extra[9] != 0)
        return 0;
    return static_cast<uint16_t>(format.extra[6] | (format.extra[7] << 8));
}

// The SDL sample format for the data; 24-bit samples are widened to 32 bits before conversion.
bool SourceFormat(const WaveFormat& format, SDL_AudioFormat& out)
{
    // Channel count and rate are bounded before they scale any size. blockAlign must equal
    // channels times bytes per sample (for example 4 for 16-bit stereo), so bytes / blockAlign
    // counts whole frames.
    if (format.channels < 1 || format.channels > 8)
        return false;
    if (format.samplesPerSec < 1000 || format.samplesPerSec > 384000)
        return false;
    if (format.bitsPerSample == 0 || format.bitsPerSample % 8 != 0 ||
        format.blockAlign != format.channels * (format.bitsPerSample / 8))
        return false;
    switch (EffectiveTag(format)) {
    case kWaveFormatPcm:
        switch (format.bitsPerSample) {
        case 8: out = AUDIO_U8; return true;
        case 16: out = AUDIO_S16LSB; return true;
        // 24-bit data is declared as 32-bit because Unlock widens each sample to four bytes.
        case 24:
        case 32: out = AUDIO_S32LSB; return true;
        default: return false;
        }
    case kWaveFormatFloat:
        if (format.bitsPerSample != 32)
            return false;
        out = AUDIO_F32LSB;
        return true;
    default:
        return false;
    }
}

} // namespace

int MixerVolume(long millibels)
{
    millibels = std::clamp(millibels, kVolumeMin, kVolumeMax);
    // The value is clamped, then MIX_MAX_VOLUME is scaled by 10^(mB/2000). 0 mB gives 128, and
    // -2000 mB gives 12.8, rounded to 13.
    return static_cast<int>(std::lround(MIX_MAX_VOLUME * std::pow(10.0, static_cast<double>(millibels) / 2000.0)));
}

std::unique_ptr<AudioDevice> AudioDevice::Open()
{
    if (s_bDeviceOpen)
        return nullptr;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return nullptr;
    // Ogg Vorbis for the music; without it music stays silent and sound effects still play.
    Mix_Init(MIX_INIT_OGG);
    // Each failure undoes the earlier steps in reverse order before returning null.
    if (Mix_OpenAudio(kDeviceFrequency, AUDIO_S16SYS, kDeviceChannels, kDeviceChunkSamples) != 0) {
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<AudioDevice> device(new AudioDevice);
    // The device may grant a different rate, format or channel count than requested. The granted
    // values are kept, and buffers convert to them.
    if (!Mix_QuerySpec(&device->m_nFrequency, &device->m_nFormat, &device->m_nChannels)) {
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // The mixer starts with no channels, and AcquireChannel adds them one per buffer.
    Mix_AllocateChannels(0);
    s_bDeviceOpen = true;
    return device;
}

bool AudioDevice::IsAnyOpen() { return s_bDeviceOpen; }

AudioDevice::~AudioDevice()
{
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    s_bDeviceOpen = false;
}

std::unique_ptr<SoundBuffer> AudioDevice::CreateBuffer(const WaveFormat& format, uint32_t bytes, uint32_t flags,
                                                       int group)
{
    SDL_AudioFormat source;
    if (bytes == 0 || !SourceFormat(format, source))
        return nullptr;
    // A low rate and a small sample format can grow many times over in conversion.
    const uint64_t frames = bytes / format.blockAlign;
    // Example: 22050 bytes of 8-bit mono at 11025 Hz are 22050 frames. On a 44100 Hz 16-bit stereo
    // device that becomes 88201 frames × 2 × 2 = 352804 bytes. The + 1 covers the rounded-down
    // division.
    const uint64_t deviceFrames = frames * static_cast<uint64_t>(m_nFrequency) / format.samplesPerSec + 1;
    if (deviceFrames * static_cast<uint64_t>(m_nChannels) * SDL_AUDIO_BITSIZE(m_nFormat) / 8 > kMaxDeviceBytes)
        return nullptr;
    return std::unique_ptr<SoundBuffer>(new SoundBuffer(this, format, bytes, flags, group));
}

void AudioDevice::HaltGroup(int group) { Mix_HaltGroup(group); }

// Freed channels are reused last-in first-out. Only when none is free does the mixer grow by one,
// so the first buffer gets channel 0.
int AudioDevice::AcquireChannel(int group)
{
    int channel;
    if (!m_FreeChannels.empty()) {
        channel = m_FreeChannels.back();
        m_FreeChannels.pop_back();
    } else {
        channel = m_nAllocated++;
        Mix_AllocateChannels(m_nAllocated);
    }
    Mix_GroupChannel(channel, group);
    // A reused channel may keep its last buffer's volume, so the volume is reset to full.
    Mix_Volume(channel, MIX_MAX_VOLUME);
    return channel;
}

void AudioDevice::ReleaseChannel(int channel)
{
    Mix_HaltChannel(channel);
    // This removes the panning effect SetPan registers, so the next buffer on the channel starts
    // unpanned.
    Mix_UnregisterAllEffects(channel);
    Mix_GroupChannel(channel, -1);
    m_FreeChannels.push_back(channel);
}

// Each buffer holds one channel from construction until its destructor releases it. The data
// starts as bytes zeros.
SoundBuffer::SoundBuffer(AudioDevice* device, const WaveFormat& format, uint32_t bytes, uint32_t flags, int group)
    : m_pDevice(device), m_Format(format), m_nFlags(flags), m_nChannel(device->AcquireChannel(group)), m_Data(bytes, 0)
{
}

SoundBuffer::~SoundBuffer()
{
    FreeChunk();
    m_pDevice->ReleaseChannel(m_nChannel);
}

void SoundBuffer::FreeChunk()
{
    if (!m_pChunk)
        return;
    Mix_HaltChannel(m_nChannel);
    Mix_FreeChunk(m_pChunk); // the samples belong to m_Converted
    m_pChunk = nullptr;
}

uint8_t* SoundBuffer::Lock() { return m_Data.data(); }

DeviceResult SoundBuffer::Unlock()
{
    // The chunk reads m_Converted in place, so it must be freed before m_Converted is cleared.
    FreeChunk();
    m_Converted.clear();
    SDL_AudioFormat source;
    if (!SourceFormat(m_Format, source))
        return kDevInvalidArg;

    // Whole frames only; 24-bit samples become 32-bit ones with the low byte zero.
    const uint32_t frame = m_Format.blockAlign;
    // A partial last frame is dropped: 1003 bytes at blockAlign 4 give 1000.
    const uint32_t frames = Size() / frame;
    std::vector<uint8_t> widened;
    const uint8_t* input = m_Data.data();
    uint32_t inputBytes = frames * frame;
    if (m_Format.bitsPerSample == 24) {
        const size_t samples = static_cast<size_t>(frames) * m_Format.channels;
        widened.resize(samples * 4);
        // Each 3-byte little-endian sample fills bytes 1..3 of a 4-byte slot. Its value is thus
        // multiplied by 256, and its sign stays in the top byte.
        for (size_t i = 0; i < samples; ++i) {
            widened[i * 4] = 0;
            std::memcpy(&widened[i * 4 + 1], &m_Data[i * 3], 3);
        }
        input = widened.data();
        inputBytes = static_cast<uint32_t>(widened.size());
    }
    // With nothing to convert, m_pChunk stays null and Play succeeds silently.
    if (inputBytes == 0)
        return kDevOk; // nothing to hear

    SDL_AudioStream* stream = SDL_NewAudioStream(source, static_cast<Uint8>(m_Format.channels),
                                                 static_cast<int>(m_Format.samplesPerSec), m_pDevice->m_nFormat,
                                                 static_cast<Uint8>(m_pDevice->m_nChannels), m_pDevice->m_nFrequency);
    if (!stream)
        return kDevFail;
    bool ok = SDL_AudioStreamPut(stream, input, static_cast<int>(inputBytes)) == 0 && SDL_AudioStreamFlush(stream) == 0;
    if (ok) {
        // The buffer is sized to what the flushed stream holds, then trimmed to what Get returned,
        // or emptied on failure.
        m_Converted.resize(static_cast<size_t>(SDL_AudioStreamAvailable(stream)));
        int got = SDL_AudioStreamGet(stream, m_Converted.data(), static_cast<int>(m_Converted.size()));
        ok = got >= 0;
        m_Converted.resize(ok ? static_cast<size_t>(got) : 0);
    }
    SDL_FreeAudioStream(stream);
    if (!ok)
        return kDevFail;
    if (m_Converted.empty())
        return kDevOk;
    m_pChunk = Mix_QuickLoad_RAW(m_Converted.data(), static_cast<Uint32>(m_Converted.size()));
    return m_pChunk ? kDevOk : kDevOutOfMemory;
}

DeviceResult SoundBuffer::Play(bool loop)
{
    m_bLooping = loop;
    // The loop choice is kept even without a chunk, so Rewind can use it.
    if (!m_pChunk)
        return kDevOk;
    return Mix_PlayChannel(m_nChannel, m_pChunk, loop ? -1 : 0) < 0 ? kDevFail : kDevOk;
}

DeviceResult SoundBuffer::Stop()
{
    Mix_HaltChannel(m_nChannel);
    return kDevOk;
}

bool SoundBuffer::IsPlaying() const { return m_pChunk && Mix_Playing(m_nChannel) != 0; }

DeviceResult SoundBuffer::Rewind()
{
    // Only a playing buffer restarts from its start, with the recorded loop choice; a stopped
    // buffer stays stopped.
    if (IsPlaying())
        return Play(m_bLooping);
    return kDevOk;
}

DeviceResult SoundBuffer::SetVolume(long millibels)
{
    // The call is refused unless the buffer was created with the matching control flag, before the
    // value is even checked.
    if (!(m_nFlags & kBufferCtrlVolume))
        return kDevInvalidCall;
    if (millibels < kVolumeMin || millibels > kVolumeMax)
        return kDevInvalidArg;
    m_nVolume = millibels;
    Mix_Volume(m_nChannel, MixerVolume(millibels));
    return kDevOk;
}

DeviceResult SoundBuffer::SetPan(long pan)
{
    if (!(m_nFlags & kBufferCtrlPan))
        return kDevInvalidCall;
    if (pan < -10000 || pan > 10000)
        return kDevInvalidArg;
    // The far side is attenuated by |pan| hundredths of a decibel.
    auto side = [](long attenuation) {
        return static_cast<Uint8>(std::lround(255.0 * std::pow(10.0, -static_cast<double>(attenuation) / 2000.0)));
    };
    // A positive pan quiets the left side and a negative pan quiets the right. Pan 2000 gives left
    // 255 × 0.1 = 25.5, rounded to 26, and right 255.
    Uint8 left = pan > 0 ? side(pan) : 255;
    Uint8 right = pan < 0 ? side(-pan) : 255;
    return Mix_SetPanning(m_nChannel, left, right) ? kDevOk : kDevFail;
}

} // namespace plat
