// Ambient sounds: silent without slots, a random slot once the wait is over in game mode,
// nothing while muted, stopped in menu mode.
#include "audio/AudioFixture.h"
#include "audio/CommonSounds.h"
#include "audio/EnvSounds.h"
#include "audio/SoundManager.h"
#include "audio/WaveFiles.h"
#include "app/GameApp.h"
#include "platform/Clock.h"

class EnvSoundsTest : public AudioFixture {
protected:
    EnvSoundsTest() { plat::Clock::Instance().UseVirtualTime(true); }
    ~EnvSoundsTest() override { plat::Clock::Instance().UseVirtualTime(false); }
    static void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            plat::Clock::Instance().AdvanceFrame();
    }
};

TEST_F(EnvSoundsTest, PlaysAfterTheWaitInGameModeOnly)
{
    Put(CommonSounds::SlotFile(SOUND_CLING), wavetest::SineWave(3.0));
    CGameApp app; // holds the environment sounds and tells the mode
    SoundManager sounds(nullptr);
    ASSERT_TRUE(sounds.HasDevice());
    CommonSounds common;
    EnvSounds& env = app.m_EnvSounds;
    const int cling = common.Index(SOUND_CLING);

    // Without slots nothing ever plays.
    app.EnterGameMode();
    Frames(120);
    env.Update();
    EXPECT_EQ(env.Current(), -1);

    env.AddSound(SOUND_CLING);
    env.Update(); // the first second has passed: the one slot plays
    EXPECT_EQ(env.Current(), 0);
    EXPECT_TRUE(sounds.IsPlaying(cling, CommonSounds::kGroup));

    // Menu mode stops it.
    app.EnterMenuMode();
    env.Update();
    EXPECT_FALSE(sounds.IsPlaying(cling, CommonSounds::kGroup));

    // Back in game mode, the next one waits for the new random interval (at least 5 s).
    app.EnterGameMode();
    Frames(60 * 4);
    env.Update();
    EXPECT_FALSE(sounds.IsPlaying(cling, CommonSounds::kGroup));
    Frames(60 * 32);
    env.Update();
    EXPECT_TRUE(sounds.IsPlaying(cling, CommonSounds::kGroup));

    // Muted, the turn passes in silence; with a second slot the turn moves to the other one.
    sounds.Stop(-1, CommonSounds::kGroup);
    env.AddSound(SOUND_CLING);
    common.SetMuted(true);
    Frames(60 * 36);
    env.Update();
    EXPECT_EQ(env.Current(), 1);
    EXPECT_FALSE(sounds.IsPlaying(cling, CommonSounds::kGroup));
}
