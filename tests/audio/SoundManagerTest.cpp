// The sound manager: volume mapping, loading into groups, playing, restarting, stopping by group,
// group volumes, and silence without a device.
#include "audio/AudioFixture.h"
#include "audio/SoundManager.h"
#include "audio/WaveFiles.h"
#include "platform/desktop/AudioDevice.h"
#include "platform/desktop/Window.h"

using namespace wavetest;

TEST(SoundVolumeTest, MapsVolumesToHundredthsOfADecibel)
{
    // The cases fit (volume - 100) × 25 for 1 to 100, so 50 gives -1250 and 1 gives -2475; 0 and
    // below map to -10000, and anything above 100 maps to 0.
    const struct {
        int volume;
        long expected;
    } cases[] = {{0, -10000}, {1, -2475}, {50, -1250}, {99, -25}, {100, 0}, {150, 0}, {-5, -10000}};
    for (const auto& c : cases)
        EXPECT_EQ(SoundManager::DeviceVolume(c.volume), c.expected) << c.volume;
}

TEST(SoundVolumeTest, MixerVolumeFollowsTheDecibels)
{
    // 128 * 10^(mB / 2000): 20 dB down is a tenth, 6 dB down about a half.
    const struct {
        long millibels;
        int expected;
    } cases[] = {{0, 128}, {-602, 64}, {-2000, 13}, {-2475, 7}, {-10000, 0}, {500, 128}, {-20000, 0}};
    // Results round to the nearest step: -2000 gives 12.8, kept as 13, and -2475 gives about 7.4,
    // kept as 7; positive values clamp to 128, and very low ones reach 0.
    for (const auto& c : cases)
        EXPECT_EQ(plat::MixerVolume(c.millibels), c.expected) << c.millibels;
}

class SoundManagerTest : public AudioFixture {};

TEST_F(SoundManagerTest, LoadsIntoGroupsWithNullEntriesForBadFiles)
{
    Put("sound\\Good.wav", SineWave(0.2));
    // The first 40 bytes of a SineWave are the 12-byte RIFF header, the 24-byte fmt chunk and the
    // data id, so Cut.wav ends before the data size.
    Put("sound\\Cut.wav", SineWave(0.2).substr(0, 40));
    Put("sound\\Noise.wav", std::string(5000, '\xEE'));
    // The reader accepts ADPCM with extra bytes (see WaveReaderTest), so the refusal expected for
    // this file comes from the manager's load, not from parsing.
    Put("sound\\Adpcm.wav", Riff(Chunk("fmt ", Format(2, 1, 22050, 4, std::string(32, '\0'))) + Chunk("data", "abcd")));
    // Bytes 12 and 13 of the record hold the block alignment written by Format; the replacement
    // makes it disagree with 3 channels of 16 bits, which need 6.
    Put("sound\\Odd.wav", Riff(Chunk("fmt ", Format(1, 3, 22050, 16).replace(12, 2, "\x05\x00", 2)) +
                               Chunk("data", std::string(60, '\0'))));
    std::string guid("\x01\x00\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 16);
    std::string extensible = std::string("\x10\x00\x04\x00\x00\x00", 6) + guid;
    // 8-bit mono at 1000 Hz stating 1 MiB: 176 MiB once converted for the device.
    Put("sound\\Huge.wav", Riff(Chunk("fmt ", Format(1, 1, 1000, 8)) + Chunk("data", "abcd", 1 << 20)));
    Put("sound\\Extensible.wav", Riff(Chunk("fmt ", Format(0xFFFE, 1, 22050, 16, extensible)) +
                                      Chunk("data", SineSamples(0.1, 440))));

    SoundManager sounds(nullptr);
    ASSERT_TRUE(sounds.HasDevice());
    const struct {
        const char* path;
        bool loads;
    } files[] = {{"sound\\Good.wav", true},  {"sound\\Missing.wav", false}, {"sound\\Cut.wav", false},
                 {"sound\\Noise.wav", false}, {"sound\\Adpcm.wav", false},   {"sound\\Odd.wav", false},
                 {"sound\\Huge.wav", false},  {"sound\\Extensible.wav", true}, {nullptr, false}};
    int expected = 0;
    // Every call takes the next index of group 2, whether it loads or not, so a failed file leaves
    // a null entry and indices follow load order; the null path takes index 8.
    for (const auto& f : files) {
        EXPECT_EQ(sounds.LoadSound(f.path, 2), expected) << (f.path ? f.path : "null");
        EXPECT_EQ(sounds.Sample(expected, 2) != nullptr, f.loads) << (f.path ? f.path : "null");
        ++expected;
    }
    EXPECT_EQ(sounds.Count(2), expected);
    EXPECT_EQ(sounds.Count(0), 0);
    // Group 3 is refused with -1, while group 0 numbers its own entries from 0.
    EXPECT_EQ(sounds.LoadSound("sound\\Good.wav", 3), -1);
    EXPECT_EQ(sounds.LoadSound("sound\\Good.wav", 0), 0);

    // Null entries and indices outside a group are silent, whatever is asked of them.
    for (int index : {1, 2, 99, -1}) {
        // Indices 1 and 2 are null entries (Missing and Cut); 99 and -1 lie outside the group.
        sounds.Play(index, 2, false);
        EXPECT_FALSE(sounds.IsPlaying(index, 2)) << index;
        sounds.Stop(index, 2);
    }
    sounds.Play(0, 7, false);
    EXPECT_FALSE(sounds.IsPlaying(0, 7));
}

TEST_F(SoundManagerTest, FillsMissingSamplesWithSilence)
{
    // Both data chunks state 64 bytes, but the files end after 16 of them.
    const std::string bytes(16, '\x11');
    // The RIFF size is also stated larger than the file, at 200, and the file must still load.
    Put("sound\\Eight.wav", Riff(Chunk("fmt ", Format(1, 1, 8000, 8)) + Chunk("data", bytes, 64), 200));
    Put("sound\\Sixteen.wav", Riff(Chunk("fmt ", Format(1, 1, 8000, 16)) + Chunk("data", bytes, 64), 200));
    SoundManager sounds(nullptr);
    ASSERT_TRUE(sounds.HasDevice());
    const struct {
        const char* path;
        // 8-bit samples are unsigned, so their silence is 0x80; 16-bit samples are signed, so
        // theirs is zero bytes.
        uint8_t silence;
    } cases[] = {{"sound\\Eight.wav", 0x80}, {"sound\\Sixteen.wav", 0x00}};
    for (const auto& c : cases) {
        int index = sounds.LoadSound(c.path, 2);
        CSoundSample* sample = sounds.Sample(index, 2);
        ASSERT_NE(sample, nullptr) << c.path;
        // The buffer takes the stated 64 bytes, not the 16 present.
        ASSERT_EQ(sample->BufferSize(), 64u);
        const uint8_t* data = sample->Buffer(0)->Lock();
        for (size_t i = 0; i < 64; ++i)
            ASSERT_EQ(data[i], i < 16 ? 0x11 : c.silence) << c.path << " byte " << i;
        // Unlock must return a value above -1 and leave device-ready data in the buffer.
        EXPECT_GT(sample->Buffer(0)->Unlock(), -1);
        EXPECT_FALSE(sample->Buffer(0)->DeviceData().empty());
    }
}

TEST_F(SoundManagerTest, PlayingASoundAgainStartsItOver)
{
    Put("sound\\Long.wav", SineWave(1.5));
    SoundManager sounds(nullptr);
    ASSERT_TRUE(sounds.HasDevice());
    const int restarted = sounds.LoadSound("sound\\Long.wav", 2);
    // Loading the same file twice gives two separate entries, so one can be restarted while the
    // other plays out once.
    const int once = sounds.LoadSound("sound\\Long.wav", 2);
    sounds.Play(restarted, 2, false);
    sounds.Play(once, 2, false);
    EXPECT_TRUE(sounds.IsPlaying(restarted, 2));
    Sleep(1.0);
    // At 1 s the 1.5 s sound is still running, so the next Play restarts a playing sound rather
    // than starting a stopped one.
    ASSERT_TRUE(sounds.IsPlaying(restarted, 2));
    sounds.Play(restarted, 2, false);
    // The one played once ends at 1.5 s; the restarted one runs on to 2.5 s.
    EXPECT_TRUE(WaitFor([&] { return !sounds.IsPlaying(once, 2); }, 3.0));
    EXPECT_TRUE(sounds.IsPlaying(restarted, 2));
    sounds.Stop(restarted, 2);
    EXPECT_FALSE(sounds.IsPlaying(restarted, 2));
}

TEST_F(SoundManagerTest, StopsByGroupAndAll)
{
    Put("sound\\Tone.wav", SineWave(0.3));
    SoundManager sounds(nullptr);
    ASSERT_TRUE(sounds.HasDevice());
    for (int group = 0; group < SoundManager::kGroups; ++group) {
        ASSERT_EQ(sounds.LoadSound("sound\\Tone.wav", group), 0);
        ASSERT_EQ(sounds.LoadSound("sound\\Tone.wav", group), 1);
    }
    // Sounds play looping so that the 0.3 s tone is still running when each check is made.
    auto playAll = [&] {
        for (int group = 0; group < SoundManager::kGroups; ++group)
            for (int index = 0; index < 2; ++index)
                sounds.Play(index, group, true);
    };
    playAll();
    // Index -1 stops every sound of group 2 and leaves groups 0 and 1 playing.
    sounds.Stop(-1, 2);
    for (int index = 0; index < 2; ++index) {
        EXPECT_TRUE(sounds.IsPlaying(index, 0));
        EXPECT_TRUE(sounds.IsPlaying(index, 1));
        EXPECT_FALSE(sounds.IsPlaying(index, 2));
    }
    sounds.Stop(1, 0);
    EXPECT_TRUE(sounds.IsPlaying(0, 0));
    EXPECT_FALSE(sounds.IsPlaying(1, 0));
    EXPECT_TRUE(sounds.IsPlaying(1, 1));

    playAll();
    sounds.StopAll();
    for (int group = 0; group < SoundManager::kGroups; ++group)
        for (int index = 0; index < 2; ++index)
            EXPECT_FALSE(sounds.IsPlaying(index, group)) << group << "/" << index;

    // A looping sound keeps playing past its length.
    sounds.Play(0, 2, true);
    Sleep(0.6);
    EXPECT_TRUE(sounds.IsPlaying(0, 2));
}

TEST_F(SoundManagerTest, GroupVolumeReachesPlayingAndLaterSounds)
{
    Put("sound\\Tone.wav", SineWave(0.3));
    SoundManager sounds(nullptr);
    ASSERT_TRUE(sounds.HasDevice());
    ASSERT_EQ(sounds.LoadSound("sound\\Tone.wav", 2), 0);
    ASSERT_EQ(sounds.LoadSound("sound\\Tone.wav", 2), 1);
    ASSERT_EQ(sounds.LoadSound("sound\\Tone.wav", 1), 0);
    sounds.Play(0, 2, true);
    sounds.Play(0, 1, true);
    // Reads the volume stored on a sample's first buffer, in hundredths of a decibel as given by
    // DeviceVolume.
    auto volume = [&](int index, int group) { return sounds.Sample(index, group)->Buffer(0)->Volume(); };
    EXPECT_EQ(volume(0, 2), 0);

    sounds.SetGroupVolume(50, 2);
    EXPECT_EQ(sounds.GroupVolume(2), 50);
    EXPECT_EQ(volume(0, 2), -1250); // playing: changed at once
    EXPECT_EQ(volume(1, 2), 0);     // not playing: changed when it plays
    EXPECT_EQ(volume(0, 1), 0);     // another group
    sounds.Play(1, 2, false);
    EXPECT_EQ(volume(1, 2), -1250);

    // Volume 0 still plays, at silence.
    sounds.SetGroupVolume(0, 2);
    sounds.Play(1, 2, false);
    EXPECT_TRUE(sounds.IsPlaying(1, 2));
    EXPECT_EQ(volume(1, 2), -10000);
}

TEST_F(SoundManagerTest, HeadlessWindowOpensNoDevice)
{
    Put("sound\\Tone.wav", SineWave(0.3));
    // SDL's dummy video driver lets the headless window be created without a display.
    testsupport::ScopedEnv video("SDL_VIDEODRIVER", "dummy");
    plat::Window window;
    plat::WindowOptions options;
    options.headless = true;
    ASSERT_TRUE(window.Create(options));
    {
        // Given a headless window, the manager opens no device; LoadSound still hands out index 0,
        // but with a null sample, and every later call is ignored.
        SoundManager sounds(&window);
        EXPECT_FALSE(sounds.HasDevice());
        EXPECT_FALSE(plat::AudioDevice::IsAnyOpen());
        EXPECT_EQ(sounds.LoadSound("sound\\Tone.wav", 2), 0);
        EXPECT_EQ(sounds.Sample(0, 2), nullptr);
        sounds.Play(0, 2, true);
        sounds.SetGroupVolume(30, 2);
        EXPECT_FALSE(sounds.IsPlaying(0, 2));
        sounds.StopAll();
    }
    // The manager's scope has ended before this call, so the window it was given outlives it.
    window.Destroy();
}
