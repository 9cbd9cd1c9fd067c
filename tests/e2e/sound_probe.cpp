// Plays the game's own sounds and music through the game's sound classes into SDL's disk audio
// driver and checks what came out: every common sound loads, and a common sound and both
// pieces of music are heard, each as its own stretch of sound between silences.
// Usage: sound_probe GAME_FOLDER SCRATCH_FOLDER
#include "audio/CommonSounds.h"
#include "audio/MusicPlayer.h"
#include "audio/SoundManager.h"
#include "core/Files.h"
#include "core/SystemOptions.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

int Fail(const std::string& message)
{
    std::fprintf(stderr, "FAIL: %s\n", message.c_str());
    return 1;
}

void Wait(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
        return Fail("usage: sound_probe GAME_FOLDER SCRATCH_FOLDER");
    const std::string output = std::string(argv[2]) + "/audio.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
    SetFolders(argv[1], argv[2], false);

    {
        SystemOptions options;
        options.m_nMusicVolume = 100;
        SoundManager sounds(nullptr);
        if (!sounds.HasDevice())
            return Fail("the disk audio device did not open");
        MusicPlayer music;
        CommonSounds common;
        for (int slot = 0; slot < CommonSounds::kSlots; ++slot)
            if (!sounds.Sample(common.Index(slot), CommonSounds::kGroup))
                return Fail(std::string("cannot load ") + CommonSounds::SlotFile(slot));

        // Silence, a common sound, silence, music 1, silence, music 2, silence.
        Wait(0.5);
        common.PlayCommon(SOUND_CLING, false);
        Wait(0.5);
        sounds.StopAll();
        Wait(0.5);
        for (int piece = 0; piece < 2; ++piece) {
            music.OpenMusic(common.MusicPath(piece));
            if (!music.IsMusicPlaying())
                return Fail(std::string("music does not play: ") + common.MusicPath(piece));
            Wait(0.6);
            music.StopMusic();
            Wait(0.5);
        }
    }

    // The device wrote 16-bit stereo at 44.1 kHz; find the stretches louder than a whisper.
    std::ifstream raw(output, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(raw)), std::istreambuf_iterator<char>());
    std::vector<int16_t> samples(bytes.size() / 2, 0);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<int16_t>(static_cast<uint8_t>(bytes[2 * i]) |
                                          (static_cast<uint8_t>(bytes[2 * i + 1]) << 8));
    std::remove(output.c_str());
    const size_t window = 2 * 2205; // 50 ms of stereo frames
    if (samples.size() < window * 40)
        return Fail("the device wrote only " + std::to_string(samples.size() / 2) + " frames");
    std::vector<bool> loud;
    for (size_t start = 0; start + window <= samples.size(); start += window) {
        double sum = 0.0;
        for (size_t i = start; i < start + window; ++i)
            sum += static_cast<double>(samples[i]) * samples[i];
        loud.push_back(std::sqrt(sum / window) / 32768.0 > 0.01);
    }
    // A stretch begins after at least 0.2 s of quiet (music has short quiet moments of its own).
    int stretches = 0;
    size_t quiet = 4;
    std::string envelope;
    for (size_t i = 0; i < loud.size(); ++i) {
        envelope += loud[i] ? '#' : '.';
        if (loud[i] && quiet >= 4)
            ++stretches;
        quiet = loud[i] ? 0 : quiet + 1;
    }
    std::printf("%s\n", envelope.c_str());
    if (loud.front())
        return Fail("sound before anything was played");
    if (stretches != 3)
        return Fail("expected 3 stretches of sound (a common sound, music 1, music 2), heard " +
                    std::to_string(stretches));
    std::printf("ok: every common sound loads; a common sound and both pieces of music are heard\n");
    return 0;
}
