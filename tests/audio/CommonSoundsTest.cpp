// The common sound table: load order and slots, muting, and the music kept alive by Update.
#include "audio/AudioFixture.h"
#include "audio/CommonSounds.h"
#include "audio/MusicPlayer.h"
#include "audio/SoundManager.h"
#include "audio/WaveFiles.h"
#include "core/SystemOptions.h"
#include "platform/desktop/MusicStream.h"

using namespace wavetest;

class CommonSoundsTest : public AudioFixture {
protected:
    // Every slot's file, each of a different length so a loaded sound shows which file it came from.
    void PutAllSounds()
    {
        for (int slot = 0; slot < CommonSounds::kSlots; ++slot)
            Put(CommonSounds::SlotFile(slot), SineWave(0.05 + 0.01 * slot));
        Put(CommonSounds::kRefusedFile, SineWave(0.3));
    }
    static uint32_t SlotBytes(int slot) { return static_cast<uint32_t>(SineSamples(0.05 + 0.01 * slot, 440).size()); }
};

TEST_F(CommonSoundsTest, SlotsHoldTheIndicesOfTheirFiles)
{
    PutAllSounds();
    SoundManager sounds(nullptr);
    ASSERT_TRUE(sounds.HasDevice());
    CommonSounds common;
    // Load order Walk, Bull, Cat, Hay, Tiger, Fox, Dog, Sheep, Skunk, Snake, Win, Lost, Boat,
    // SnakeWalk, fight, cling.
    const int expected[CommonSounds::kSlots] = {0, 1, 2, 5, 6, 3, 7, 8, 9, 4, 10, 11, 12, 13, 14, 15};
    // The refusing sound comes after the table, so the table keeps its indices.
    ASSERT_EQ(sounds.Count(CommonSounds::kGroup), CommonSounds::kSlots + 1);
    EXPECT_EQ(common.RefusedIndex(), CommonSounds::kSlots);
    ASSERT_NE(sounds.Sample(common.RefusedIndex(), CommonSounds::kGroup), nullptr);
    EXPECT_EQ(sounds.Sample(common.RefusedIndex(), CommonSounds::kGroup)->BufferSize(),
              static_cast<uint32_t>(SineSamples(0.3, 440).size()));
    EXPECT_EQ(common.Index(SOUND_FOX), 5);
    for (int slot = 0; slot < CommonSounds::kSlots; ++slot) {
        EXPECT_EQ(common.Index(slot), expected[slot]) << slot;
        CSoundSample* sample = sounds.Sample(common.Index(slot), CommonSounds::kGroup);
        ASSERT_NE(sample, nullptr) << slot;
        EXPECT_EQ(sample->BufferSize(), SlotBytes(slot)) << CommonSounds::SlotFile(slot);
    }
    EXPECT_EQ(common.Index(16), -1);
    EXPECT_EQ(common.Index(-1), -1);
    EXPECT_STREQ(common.MusicPath(0), "Sound\\Music1.ogg");
    EXPECT_STREQ(common.MusicPath(1), "Sound\\Music2.ogg");
    EXPECT_FALSE(common.IsMusicOn());
    EXPECT_FALSE(common.IsMuted());

    common.PlayCommon(SOUND_FOX, false);
    EXPECT_TRUE(sounds.IsPlaying(5, CommonSounds::kGroup));
    for (int slot : {-1, 16, 1000})
        common.PlayCommon(slot, false); // ignored
}

TEST_F(CommonSoundsTest, MissingFilesStillTakeTheirPlaces)
{
    SoundManager sounds(nullptr);
    CommonSounds common;
    EXPECT_EQ(sounds.Count(CommonSounds::kGroup), CommonSounds::kSlots + 1);
    EXPECT_EQ(common.Index(SOUND_TIGER), 4);
    for (int slot = 0; slot < CommonSounds::kSlots; ++slot) {
        EXPECT_EQ(sounds.Sample(common.Index(slot), CommonSounds::kGroup), nullptr);
        common.PlayCommon(slot, true);
    }
}

TEST_F(CommonSoundsTest, MutingStopsSoundsAndSilencesMusicOnce)
{
    PutAllSounds();
    Put("Sound\\Music1.ogg", SineWave(2.0));
    SystemOptions options;
    options.m_nMusicVolume = 70;
    SoundManager sounds(nullptr);
    ASSERT_TRUE(sounds.HasDevice());
    MusicPlayer music;
    CommonSounds common;
    music.SetMusicVolume(30);
    music.OpenMusic(common.MusicPath(0));
    ASSERT_TRUE(music.IsMusicPlaying());
    common.PlayCommon(SOUND_CAT, true);
    sounds.Play(0, 1, true); // nothing loaded in group 1: ignored

    common.SetMuted(true);
    EXPECT_TRUE(common.IsMuted());
    EXPECT_FALSE(sounds.IsPlaying(common.Index(SOUND_CAT), CommonSounds::kGroup));
    EXPECT_EQ(music.MusicVolume(), 0);
    EXPECT_EQ(music.Stream()->Volume(), -10000);
    EXPECT_TRUE(music.IsMusicPlaying()); // silenced, not stopped

    // Muted: common sounds do not play.
    common.PlayCommon(SOUND_CAT, false);
    EXPECT_FALSE(sounds.IsPlaying(common.Index(SOUND_CAT), CommonSounds::kGroup));

    // Muting again changes nothing: a sound played directly and a new music volume survive it.
    sounds.Play(common.Index(SOUND_DOG), CommonSounds::kGroup, true);
    music.SetMusicVolume(40);
    common.SetMuted(true);
    EXPECT_TRUE(sounds.IsPlaying(common.Index(SOUND_DOG), CommonSounds::kGroup));
    EXPECT_EQ(music.MusicVolume(), 40);

    // Unmuting restores the setting, not the volume before muting.
    common.SetMuted(false);
    EXPECT_FALSE(common.IsMuted());
    EXPECT_EQ(music.MusicVolume(), 70);
    EXPECT_EQ(music.Stream()->Volume(), SoundManager::DeviceVolume(70));
    // Unmuting again changes nothing either.
    music.SetMusicVolume(20);
    common.SetMuted(false);
    EXPECT_EQ(music.MusicVolume(), 20);
    common.PlayCommon(SOUND_CAT, false);
    EXPECT_TRUE(sounds.IsPlaying(common.Index(SOUND_CAT), CommonSounds::kGroup));
}

TEST_F(CommonSoundsTest, UpdateRestartsMusicThatReachedItsEnd)
{
    Put("Sound\\Music2.ogg", SineWave(0.3));
    SoundManager sounds(nullptr);
    ASSERT_TRUE(sounds.HasDevice());
    MusicPlayer music;
    music.SetSeamlessRepeat(false);
    CommonSounds common;
    music.OpenMusic(common.MusicPath(1));
    ASSERT_TRUE(music.IsMusicPlaying());

    // Music off: an ended piece stays ended.
    ASSERT_TRUE(WaitFor([&] { return !music.IsMusicPlaying(); }, 3.0));
    common.Update();
    EXPECT_FALSE(music.IsMusicPlaying());

    // Music on: the next update starts it over, and again when it ends again.
    common.SetMusicOn(true);
    common.Update();
    EXPECT_TRUE(music.IsMusicPlaying());
    EXPECT_LT(music.Stream()->Position(), 0.2);
    EXPECT_TRUE(WaitFor([&] {
        common.Update();
        return music.Stream()->Position() > 0.15;
    }, 3.0));
    EXPECT_TRUE(WaitFor([&] {
        common.Update();
        return music.Stream()->Position() < 0.1;
    }, 3.0));
    EXPECT_TRUE(music.IsMusicPlaying());

    // Stopped music (a won level) stays stopped once music on is cleared.
    music.StopMusic();
    common.SetMusicOn(false);
    common.Update();
    EXPECT_FALSE(music.IsMusicPlaying());
}
