// Sound groups on the device: loading, playing, stopping and group volumes.
#include "audio/SoundManager.h"

#include "platform/desktop/AudioDevice.h"
#include "platform/desktop/Window.h"

#include <algorithm>

SoundManager::SoundManager(const plat::Window* window) : Singleton<SoundManager>(this)
{
    // A null window still opens the device; only a headless one skips it, which leaves every
    // loaded sound null.
    if (!window || !window->IsHeadless())
        m_pDevice = plat::AudioDevice::Open();
}

SoundManager::~SoundManager()
{
    // The sounds go before the device they play on.
    for (auto& group : m_Groups)
        group.clear();
    m_pDevice.reset();
}

long SoundManager::DeviceVolume(int volume)
{
    volume = std::clamp(volume, 0, 100);
    if (volume == 0)
        return plat::kVolumeMin;
    // The scale runs linearly from 0 dB at 100 down to -25 dB at 1. For example, 50 gives
    // (50-100)*2500/100 = -1250, that is -12.5 dB; 0 goes to the device minimum instead.
    return (volume - 100) * 2500 / 100;
}

int SoundManager::LoadSound(const char* path, int group)
{
    if (!ValidGroup(group))
        return -1;
    std::unique_ptr<CSoundSample> sample;
    if (m_pDevice)
        sample = CSoundSample::Create(m_pDevice.get(), path, plat::kBufferCtrlVolume, 1, group);
    // A failed or deviceless load still takes a place, so indices follow load order: the third
    // sound loaded into a group is index 2 whether or not the second one loaded.
    m_Groups[group].push_back(std::move(sample));
    return static_cast<int>(m_Groups[group].size()) - 1;
}

CSoundSample* SoundManager::Sample(int index, int group) const
{
    if (!ValidGroup(group) || index < 0 || index >= static_cast<int>(m_Groups[group].size()))
        return nullptr;
    return m_Groups[group][static_cast<size_t>(index)].get();
}

int SoundManager::Count(int group) const
{
    return ValidGroup(group) ? static_cast<int>(m_Groups[group].size()) : 0;
}

int SoundManager::GroupVolume(int group) const { return ValidGroup(group) ? m_nGroupVolume[group] : 0; }

void SoundManager::Play(int index, int group, bool loop)
{
    CSoundSample* sample = Sample(index, group);
    if (!sample)
        return;
    // Rewinding every buffer of a playing sound makes a repeated Play start it over rather than
    // leave it running.
    if (sample->IsPlaying())
        sample->Reset();
    // Priority 0, frequency -1 to leave the rate alone, and pan 0.
    sample->Play(0, loop, DeviceVolume(m_nGroupVolume[group]), -1, 0);
}

void SoundManager::Stop(int index, int group)
{
    if (!ValidGroup(group))
        return;
    // A negative index halts the whole group on the device; without a device there is nothing to
    // halt.
    if (index < 0) {
        if (m_pDevice)
            m_pDevice->HaltGroup(group);
        return;
    }
    if (CSoundSample* sample = Sample(index, group))
        sample->Stop();
}

void SoundManager::StopAll()
{
    for (int group = 0; group < kGroups; ++group)
        Stop(-1, group);
}

void SoundManager::SetGroupVolume(int volume, int group)
{
    if (!m_bVolumeEnabled || !ValidGroup(group))
        return;
    m_nGroupVolume[group] = volume;
    // Only buffer 0 is changed, because LoadSound creates each sample with one buffer. Sounds that
    // are not playing get the new volume on their next Play.
    for (auto& sample : m_Groups[group])
        if (sample && sample->IsPlaying())
            sample->Buffer(0)->SetVolume(DeviceVolume(volume));
}

bool SoundManager::IsPlaying(int index, int group) const
{
    CSoundSample* sample = Sample(index, group);
    return sample && sample->IsPlaying();
}
