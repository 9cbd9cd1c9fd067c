// Sound effects on the device: buffer creation and filling, playing from a free buffer.
#include "audio/SoundSample.h"

#include <cstring>

std::unique_ptr<CSoundSample> CSoundSample::Create(plat::AudioDevice* device, const char* path, uint32_t flags,
                                                   int buffers, int group)
{
    // Without a device, the file is not read at all.
    if (!device)
        return nullptr;
    auto reader = std::make_unique<CWaveReader>();
    if (!reader->Open(path))
        return nullptr;
    return Create(device, std::move(reader), flags, buffers, group);
}

std::unique_ptr<CSoundSample> CSoundSample::Create(plat::AudioDevice* device, std::unique_ptr<CWaveReader> reader,
                                                   uint32_t flags, int buffers, int group)
{
    // A reader with no sound data, or a request for fewer than one buffer, gives no sample.
    if (!device || !reader || buffers < 1 || reader->Size() == 0)
        return nullptr;
    std::unique_ptr<CSoundSample> sample(new CSoundSample);
    sample->m_dwBufferSize = reader->Size();
    sample->m_dwCreationFlags = flags;
    // The reader stays with the sample so that FillBuffer can read the sound again for each
    // buffer.
    sample->m_pWaveFile = std::move(reader);
    for (int i = 0; i < buffers; ++i) {
        auto buffer = device->CreateBuffer(sample->m_pWaveFile->Format(), sample->m_dwBufferSize, flags, group);
        // One failed buffer fails the whole sample; the buffers already made are freed with it.
        if (!buffer || !sample->FillBuffer(buffer.get()))
            return nullptr;
        sample->m_apBuffers.push_back(std::move(buffer));
    }
    return sample;
}

bool CSoundSample::FillBuffer(plat::SoundBuffer* buffer)
{
    uint8_t* bytes = buffer->Lock();
    const uint32_t size = buffer->Size();
    // Every fill starts at the beginning of the sound data, so each buffer holds the whole sound.
    m_pWaveFile->ResetFile();
    const uint32_t read = m_pWaveFile->Read(bytes, size);
    // The data chunk may state more bytes than the file holds, and Read then returns fewer than
    // the buffer size.
    if (read < size) {
        // Silence is the middle value for unsigned 8-bit samples and zero for every wider format.
        const uint8_t silence = m_pWaveFile->Format().bitsPerSample == 8 ? 0x80 : 0x00;
        std::memset(bytes + read, silence, size - read);
    }
    // A negative unlock result counts as a failed fill.
    return buffer->Unlock() >= 0;
}

plat::SoundBuffer* CSoundSample::FreeBuffer()
{
    // The first buffer that is not playing is taken.
    for (auto& buffer : m_apBuffers)
        if (!buffer->IsPlaying())
            return buffer.get();
    // When all buffers are busy, a linear congruential step picks one to cut off. From the
    // starting value 1 the state becomes 1103527590, whose bits above the sixteenth give 16838, so
    // with two buffers index 0 is taken.
    m_nRandom = m_nRandom * 1103515245u + 12345u;
    return m_apBuffers[(m_nRandom >> 16) % m_apBuffers.size()].get();
}

bool CSoundSample::Play(int priority, bool loop, long volume, long frequency, long pan)
{
    plat::SoundBuffer* buffer = FreeBuffer();
    // Volume and pan are set only when the buffer was created with that control.
    if (m_dwCreationFlags & plat::kBufferCtrlVolume)
        buffer->SetVolume(volume);
    if (m_dwCreationFlags & plat::kBufferCtrlPan)
        buffer->SetPan(pan);
    (void)priority;  // the mixer has no voice priorities
    (void)frequency; // nor rate control; no sound asks for it
    return buffer->Play(loop) >= 0;
}

void CSoundSample::Stop()
{
    for (auto& buffer : m_apBuffers)
        buffer->Stop();
}

void CSoundSample::Reset()
{
    for (auto& buffer : m_apBuffers)
        buffer->Rewind();
}

bool CSoundSample::IsPlaying() const
{
    // One playing buffer is enough for the sample to count as playing.
    for (auto& buffer : m_apBuffers)
        if (buffer->IsPlaying())
            return true;
    return false;
}
