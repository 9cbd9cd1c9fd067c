// CSoundSample: one sound effect on the device, its buffers filled from the WAV reader that
// stays with it so the buffers can be filled again.
#pragma once

#include "audio/WaveReader.h"
#include "platform/desktop/AudioDevice.h"

#include <memory>
#include <vector>

class CSoundSample {
public:
    // Reads the WAV file and creates `buffers` buffers holding it; null on any failure.
    static std::unique_ptr<CSoundSample> Create(plat::AudioDevice* device, const char* path, uint32_t flags,
                                                int buffers, int group);
    // The same from a reader that has already parsed the file.
    static std::unique_ptr<CSoundSample> Create(plat::AudioDevice* device, std::unique_ptr<CWaveReader> reader,
                                                uint32_t flags, int buffers, int group);
    CSoundSample(const CSoundSample&) = delete;
    CSoundSample& operator=(const CSoundSample&) = delete;

    // Plays from a free buffer; frequency -1 leaves the rate alone.
    bool Play(int priority, bool loop, long volume, long frequency, long pan);
    void Stop();
    // Every buffer back to the start.
    void Reset();
    bool IsPlaying() const;

    int BufferCount() const { return static_cast<int>(m_apBuffers.size()); }
    plat::SoundBuffer* Buffer(int index) const { return m_apBuffers[static_cast<size_t>(index)].get(); }
    uint32_t BufferSize() const { return m_dwBufferSize; }

private:
    CSoundSample() = default;
    // Copies the sound data into the buffer, padding what the file lacks with silence.
    bool FillBuffer(plat::SoundBuffer* buffer);
    plat::SoundBuffer* FreeBuffer();

    std::vector<std::unique_ptr<plat::SoundBuffer>> m_apBuffers;
    uint32_t m_dwBufferSize = 0;
    uint32_t m_dwCreationFlags = 0;
    std::unique_ptr<CWaveReader> m_pWaveFile;
    unsigned m_nRandom = 1; // picks a busy buffer when all are playing
};
