// The music player: missing and damaged files, playing, stopping, volume, reaching the end and
// starting over.
#include "audio/AudioFixture.h"
#include "audio/MusicPlayer.h"
#include "audio/SoundManager.h"
#include "audio/WaveFiles.h"
#include "platform/desktop/MusicStream.h"

using namespace wavetest;

class MusicPlayerTest : public AudioFixture {};

TEST_F(MusicPlayerTest, BadFilesGiveNoMusic)
{
    // Noise.ogg is 4000 copies of one byte, and Cut.ogg holds only six bytes beginning with the
    // Ogg page marker, so neither can be decoded as a piece.
    Put("Sound\\Noise.ogg", std::string(4000, '\x5A'));
    Put("Sound\\Cut.ogg", std::string("OggS\x00\x02", 6));
    SoundManager sounds(nullptr);
    ASSERT_TRUE(sounds.HasDevice());
    MusicPlayer music;
    // A missing file, both damaged files and a null path must each leave the player unusable, and
    // every later call on it must then do nothing.
    const char* const paths[] = {"Sound\\Missing.ogg", "Sound\\Noise.ogg", "Sound\\Cut.ogg", nullptr};
    for (const char* path : paths) {
        music.OpenMusic(path);
        EXPECT_FALSE(music.IsUsable()) << (path ? path : "null");
        EXPECT_FALSE(music.IsMusicPlaying());
        music.RewindMusic();
        EXPECT_FALSE(music.IsMusicPlaying());
        music.SetMusicVolume(40);
        music.StopMusic();
    }
}

TEST_F(MusicPlayerTest, NoDeviceGivesNoMusic)
{
    Put("Sound\\Music1.ogg", SineWave(0.5));
    MusicPlayer music; // no sound manager, so no device
    music.OpenMusic("Sound\\Music1.ogg");
    // With no SoundManager alive there is no open device, so even a readable piece leaves the
    // player unusable.
    EXPECT_FALSE(music.IsUsable());
    EXPECT_FALSE(music.IsMusicPlaying());
}

TEST_F(MusicPlayerTest, PlaysStopsAndSetsTheVolume)
{
    Put("Sound\\Music1.ogg", SineWave(2.0));
    SoundManager sounds(nullptr);
    ASSERT_TRUE(sounds.HasDevice());
    MusicPlayer music;
    // Set before any piece is open, the volume is stored and applied when OpenMusic starts one.
    music.SetMusicVolume(50);
    // Folder, name and extension differ in case from the file written above, yet the lookup still
    // finds it.
    music.OpenMusic("sound\\music1.OGG");
    ASSERT_TRUE(music.IsUsable());
    ASSERT_NE(music.Stream(), nullptr);
    EXPECT_TRUE(music.IsMusicPlaying());
    EXPECT_EQ(music.Stream()->Volume(), -1250); // the stored volume applies to a new piece

    const struct {
        int volume;
        long millibels;
    } volumes[] = {{100, 0}, {0, -10000}, {1, -2475}, {150, 0}, {-3, -10000}};
    for (const auto& v : volumes) {
        music.SetMusicVolume(v.volume);
        EXPECT_EQ(music.MusicVolume(), v.volume);
        EXPECT_EQ(music.Stream()->Volume(), v.millibels) << v.volume;
    }
    // Silent, but still running.
    music.SetMusicVolume(0);
    EXPECT_TRUE(music.IsMusicPlaying());

    music.StopMusic();
    EXPECT_FALSE(music.IsMusicPlaying());
    // After a stop, the piece stays stopped.
    Sleep(0.1);
    EXPECT_FALSE(music.IsMusicPlaying());
}

TEST_F(MusicPlayerTest, ReachesTheEndAndRewinds)
{
    Put("Sound\\Short.ogg", SineWave(0.3));
    SoundManager sounds(nullptr);
    ASSERT_TRUE(sounds.HasDevice());
    MusicPlayer music;
    // Seamless repeat is turned off so that the 0.3 s piece can end at all.
    music.SetSeamlessRepeat(false);
    music.OpenMusic("Sound\\Short.ogg");
    ASSERT_TRUE(music.IsMusicPlaying());
    ASSERT_TRUE(WaitFor([&] { return !music.IsMusicPlaying(); }, 3.0));
    // An ended piece reports a position at or past its stop position.
    EXPECT_GE(music.Stream()->Position(), music.Stream()->StopPosition());
    music.RewindMusic();
    EXPECT_TRUE(music.IsMusicPlaying());
    EXPECT_LT(music.Stream()->Position(), 0.2);
}

TEST_F(MusicPlayerTest, SeamlessRepeatNeverReachesTheEnd)
{
    Put("Sound\\Short.ogg", SineWave(0.3));
    SoundManager sounds(nullptr);
    ASSERT_TRUE(sounds.HasDevice());
    MusicPlayer music;
    music.OpenMusic("Sound\\Short.ogg");
    // Eight checks 0.1 s apart span about 0.8 s, over twice the piece's length, with repeat left
    // at its default.
    for (int check = 0; check < 8; ++check) {
        EXPECT_TRUE(music.IsMusicPlaying()) << check;
        Sleep(0.1);
    }
    // Opening another piece replaces the first.
    Put("Sound\\Other.ogg", SineWave(0.3, 880.0));
    music.OpenMusic("Sound\\Other.ogg");
    EXPECT_TRUE(music.IsMusicPlaying());
}
