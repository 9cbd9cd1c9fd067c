// MusicPlayer: plays one piece of music from a file, reports whether it has reached its end,
// rewinds it and sets its volume. Any failure leaves the game without music, silently.
#pragma once

#include "core/type.h"

#include <memory>

namespace plat {
class MusicStream;
}

class MusicPlayer : public Singleton<MusicPlayer> {
public:
    MusicPlayer();
    ~MusicPlayer();

    // Replaces the current piece and starts the new one at the stored volume.
    void OpenMusic(const char* path);
    void StopMusic();
    // True while the piece's position is before its stop position.
    bool IsMusicPlaying() const;
    // Back to the start, playing on.
    void RewindMusic();
    // 0 to 100 (hundredths of a decibel as for sound effects: 0 is silence, 100 full volume).
    void SetMusicVolume(int volume);
    int MusicVolume() const { return m_nVolume; }
    bool IsUsable() const { return m_bUsable; }
    // The open piece, null when none.
    const plat::MusicStream* Stream() const { return m_pStream.get(); }

    // With seamless repeat (the default) the stream itself starts the piece over when it ends,
    // so no gap is heard; the rewind in CommonSounds::Update stays as the fallback.
    void SetSeamlessRepeat(bool on) { m_bSeamlessRepeat = on; }

    // Largest music file that is read into memory.
    static constexpr size_t kMaxFileBytes = 64u << 20;

private:
    void Release();
    bool CanSeek() const;

    std::unique_ptr<plat::MusicStream> m_pStream; // graph, control and volume in one
    bool m_bUsable = true;
    bool m_bPlaying = false;
    int m_nVolume = 100;
    bool m_bSeamlessRepeat = true;
};
