// Music through the platform's music stream; file bytes come from the file service.
#include "audio/MusicPlayer.h"

#include "audio/SoundManager.h"
#include "core/Files.h"
#include "platform/desktop/MusicStream.h"

#include <cstdint>
#include <vector>

namespace {

// The whole file (program folder first, then data folder); empty when missing or too large.
std::vector<uint8_t> ReadMusicFile(const char* path)
{
    std::vector<uint8_t> bytes;
    // A null path opens nothing and gives an empty result.
    FileHandle* file = path ? OpenFile(path, FILE_READ, false) : nullptr;
    if (!file)
        return bytes;
    // Taken right after opening, the bytes left are the size of the whole file.
    int64_t length = BytesLeft(file);
    if (length > 0 && static_cast<uint64_t>(length) <= MusicPlayer::kMaxFileBytes) {
        bytes.resize(static_cast<size_t>(length));
        // A short read gives an empty result rather than part of a piece.
        if (ReadBytes(bytes.data(), 1, bytes.size(), file) != bytes.size())
            bytes.clear();
    }
    CloseFile(file);
    return bytes;
}

} // namespace

MusicPlayer::MusicPlayer() : Singleton<MusicPlayer>(this) {}

MusicPlayer::~MusicPlayer() { Release(); }

void MusicPlayer::Release()
{
    // The stream is stopped before it is freed, so nothing keeps sounding.
    if (m_pStream)
        m_pStream->Stop();
    m_pStream.reset();
    m_bPlaying = false;
}

bool MusicPlayer::CanSeek() const { return m_pStream && m_pStream->CanSeek(); }

void MusicPlayer::OpenMusic(const char* path)
{
    // The old piece goes first, so a failed open leaves no music rather than the old piece.
    Release();
    m_pStream = plat::MusicStream::Open(ReadMusicFile(path));
    if (!m_pStream) {
        m_bUsable = false;
        return;
    }
    // A stream that cannot seek is kept and played but marked unusable, and IsMusicPlaying and
    // RewindMusic treat it as having no music.
    m_bUsable = m_pStream->CanSeek();
    m_pStream->SetVolume(SoundManager::DeviceVolume(m_nVolume));
    // A stream that will not start is dropped, and the player is marked unusable.
    if (!m_pStream->Play(m_bSeamlessRepeat)) {
        m_bUsable = false;
        m_pStream.reset();
        return;
    }
    m_bPlaying = true;
    SetMusicVolume(m_nVolume);
}

void MusicPlayer::StopMusic()
{
    if (!m_pStream)
        return;
    // The stream is kept, so RewindMusic can bring the same piece back.
    m_pStream->Stop();
    m_bPlaying = false;
}

bool MusicPlayer::IsMusicPlaying() const
{
    if (!CanSeek() || !m_bPlaying)
        return false;
    return m_pStream->Position() < m_pStream->StopPosition();
}

void MusicPlayer::RewindMusic()
{
    if (CanSeek() && m_pStream->Rewind())
        m_bPlaying = true;
}

void MusicPlayer::SetMusicVolume(int volume)
{
    // The volume is stored even without a stream, so the next OpenMusic starts at this volume.
    m_nVolume = volume;
    if (m_pStream)
        m_pStream->SetVolume(SoundManager::DeviceVolume(volume));
}
