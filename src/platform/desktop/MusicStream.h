// A piece of music streamed by SDL_mixer from file bytes held in memory (Ogg Vorbis, WAV ...):
// play, stop, rewind while playing, position against stop position, volume in hundredths of a dB.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

struct _Mix_Music;

namespace plat {

class MusicStream {
public:
    // Decodes the header of the file bytes; null without an open sound device or a decoder for them.
    static std::unique_ptr<MusicStream> Open(std::vector<uint8_t> bytes);
    ~MusicStream();
    MusicStream(const MusicStream&) = delete;
    MusicStream& operator=(const MusicStream&) = delete;

    // Starts from the beginning. With repeat the mixer starts the piece over by itself when it
    // ends, without a gap; otherwise it stops at the end and the position stays there.
    bool Play(bool repeat);
    void Stop();
    // Whether the mixer is playing this stream now.
    bool IsActive() const;
    // Seconds from the start; the stop position is the length of the piece. -1 when unknown.
    double Position() const;
    double StopPosition() const { return m_fDuration; }
    bool CanSeek() const { return m_fDuration > 0; }
    // Back to 0, playing on; a stream that has run to its end starts again, a stopped one stays stopped.
    bool Rewind();
    // Music volume of the mixer, -10000 (silence) to 0.
    void SetVolume(long millibels);
    long Volume() const { return m_nVolume; }

private:
    MusicStream() = default;

    std::vector<uint8_t> m_Bytes; // the mixer reads from these while the stream lives
    _Mix_Music* m_pMusic = nullptr;
    double m_fDuration = -1;
    long m_nVolume = 0;
    bool m_bRepeat = true;
    bool m_bStarted = false;
    bool m_bHalted = false; // stopped by Stop, not by reaching its end
};

} // namespace plat
