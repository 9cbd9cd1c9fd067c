// Music streams on SDL_mixer's music channel; the mixer plays one piece at a time.
#include "platform/desktop/MusicStream.h"

#include "platform/desktop/AudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

namespace plat {

namespace {
// The stream the mixer's music channel was last given.
const MusicStream* s_pCurrent = nullptr;
} // namespace

std::unique_ptr<MusicStream> MusicStream::Open(std::vector<uint8_t> bytes)
{
    if (!AudioDevice::IsAnyOpen() || bytes.empty())
        return nullptr;
    std::unique_ptr<MusicStream> stream(new MusicStream);
    stream->m_Bytes = std::move(bytes);
    SDL_RWops* source = SDL_RWFromConstMem(stream->m_Bytes.data(), static_cast<int>(stream->m_Bytes.size()));
    if (!source)
        return nullptr;
    stream->m_pMusic = Mix_LoadMUS_RW(source, 1);
    if (!stream->m_pMusic)
        return nullptr;
    stream->m_fDuration = Mix_MusicDuration(stream->m_pMusic);
    return stream;
}

MusicStream::~MusicStream()
{
    if (s_pCurrent == this)
        s_pCurrent = nullptr;
    if (m_pMusic)
        Mix_FreeMusic(m_pMusic); // halts it when it is playing
}

bool MusicStream::Play(bool repeat)
{
    m_bRepeat = repeat;
    m_bHalted = false;
    m_bStarted = true;
    s_pCurrent = this;
    return Mix_PlayMusic(m_pMusic, repeat ? -1 : 1) == 0;
}

void MusicStream::Stop()
{
    if (IsActive())
        Mix_HaltMusic();
    m_bHalted = true;
}

bool MusicStream::IsActive() const { return s_pCurrent == this && Mix_PlayingMusic() != 0; }

double MusicStream::Position() const
{
    // A piece the mixer finished by itself stands at its end, whatever the decoder reports.
    if (m_bStarted && !m_bHalted && !IsActive())
        return m_fDuration;
    return Mix_GetMusicPosition(m_pMusic);
}

bool MusicStream::Rewind()
{
    if (IsActive())
        return Mix_SetMusicPosition(0.0) == 0;
    if (m_bHalted)
        return true;
    return Play(m_bRepeat);
}

void MusicStream::SetVolume(long millibels)
{
    m_nVolume = millibels;
    Mix_VolumeMusic(MixerVolume(millibels));
}

} // namespace plat
