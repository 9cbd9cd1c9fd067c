// The HUD overlay's clock, pulse and score counter, and the comic page's fade.
#include "PagesFixture.h"

#include "pages/ComicPage.h"
#include "pages/ExtraInfoRenderer.h"
#include "app/GameMenu.h"
#include "platform/desktop/WindowMessages.h"
#include "ui/UIButton.h"
#include "ui/UIPicture.h"

// The overlay is reset, then its clock is shown and unpaused, because Reset leaves the clock
// hidden and paused.
class HudTest : public PagesTest {
protected:
    void SetUp() override
    {
        PagesTest::SetUp();
        m_App.m_pLog = &m_Log;
        m_Overlay.Reset();
        m_Overlay.m_bShowTime = true;
        m_Overlay.m_bPaused = false;
    }
    // n frames of 1/60 s.
    void Run(int frames)
    {
        // Each frame moves the shared platform clock on once, and Update then reads it.
        for (int i = 0; i < frames; ++i) {
            plat::Clock::Instance().AdvanceFrame();
            m_Overlay.Update();
        }
    }
    // Total elapsed seconds, minutes counted as sixty each.
    int Seconds() const { return m_Overlay.m_nMinutes * 60 + m_Overlay.m_nSeconds; }

    RecordingApp m_App;
    ExtraInfoRenderer m_Overlay;
};

TEST_F(HudTest, ElapsedTimeStopsWhileADialogIsOpenOrTheWindowIsInactive)
{
    // 121 frames at 1/60 s is about 2.02 s, so two whole seconds show.
    Run(121);
    EXPECT_EQ(Seconds(), 2);

    CUIWindow* dialog = m_pManager->CreateWindow("sld", 0, 0, 100, 100, 2);
    // Setting the manager's modal pointer stands for an open dialog without running a modal loop.
    m_pManager->m_pModal = dialog;
    Run(180);
    EXPECT_EQ(Seconds(), 2) << "a dialog holds the clock";
    m_pManager->m_pModal = nullptr;
    Run(60);
    EXPECT_EQ(Seconds(), 3);

    // WM_ACTIVATE with a first argument of 0 makes the window inactive and 1 makes it active
    // again, as in Win32.
    m_App.WindowProc(WM_ACTIVATE, 0, 0);
    Run(180);
    EXPECT_EQ(Seconds(), 3) << "an inactive window holds the clock";
    m_App.WindowProc(WM_ACTIVATE, 1, 0);
    Run(60);
    EXPECT_EQ(Seconds(), 4);

    // The overlay's own pause flag also stops the clock.
    m_Overlay.m_bPaused = true;
    Run(120);
    EXPECT_EQ(Seconds(), 4);
}

TEST_F(HudTest, SecondsRollOverIntoMinutes)
{
    // 59 seconds plus 60 frames gives one more second, which rolls over to 1:00.
    m_Overlay.m_nSeconds = 59;
    Run(60);
    EXPECT_EQ(m_Overlay.m_nMinutes, 1);
    EXPECT_EQ(m_Overlay.m_nSeconds, 0);
}

TEST_F(HudTest, TheScoreClimbsByFiveAFrameAndStopsAtItsTarget)
{
    m_Overlay.m_nCounterTarget = 23;
    std::vector<int> shown;
    for (int i = 0; i < 6; ++i) {
        Run(1);
        shown.push_back(m_Overlay.m_nCounter);
    }
    // The counter rises 5 a frame and is clamped at the target: after 20, the next step would give
    // 25 but stops at 23.
    EXPECT_EQ(shown, (std::vector<int>{5, 10, 15, 20, 23, 23}));
}

TEST_F(HudTest, ThePointersPulseBetweenFiftyAndFullAndTheDockPointerBobs)
{
    int low = 255, high = 0, bobLow = 100, bobHigh = -100;
    Run(1);
    // One frame in, the alpha has only begun to rise and is still below the pulse range.
    EXPECT_EQ(m_Overlay.m_nPointerAlpha, 4);
    for (int i = 0; i < 400; ++i) {
        Run(1);
        // The first frames are skipped so the early rise does not count as the low end; after that
        // the alpha must stay between 50 and 255.
        if (i > 70) {
            low = std::min(low, m_Overlay.m_nPointerAlpha);
            high = std::max(high, m_Overlay.m_nPointerAlpha);
        }
        // The bob is tracked over every frame and must run from 0 to 40.
        bobLow = std::min(bobLow, m_Overlay.m_nBob);
        bobHigh = std::max(bobHigh, m_Overlay.m_nBob);
    }
    EXPECT_EQ(low, 50);
    EXPECT_EQ(high, 255);
    EXPECT_EQ(bobLow, 0);
    EXPECT_EQ(bobHigh, 40);
}

TEST_F(HudTest, ResetShowsTheCounterInASurvivalMissionOnly)
{
    // Of modes 0, 1 and 4, only mode 1 shows the counter.
    for (int mode : {0, 1, 4}) {
        m_Game.m_Info.m_nMode = static_cast<GameStartMode>(mode);
        // Values other than the defaults are set first so Reset is seen clearing them.
        m_Overlay.m_nCounterTarget = 80;
        m_Overlay.m_bShowTime = true;
        m_Overlay.Reset();
        EXPECT_EQ(m_Overlay.m_bShowCounter, mode == 1) << mode;
        EXPECT_EQ(m_Overlay.m_nCounterTarget, 0);
        EXPECT_FALSE(m_Overlay.m_bShowTime);
        EXPECT_TRUE(m_Overlay.m_bPaused);
        EXPECT_EQ(m_Overlay.m_nDock, -1);
    }
}

class ComicTest : public PagesTest {
protected:
    void SetUp() override
    {
        PagesTest::SetUp();
        m_Pages.CreatePages();
        m_pComic = static_cast<CComicPage*>(m_Pages.Page(GameMenu::kComicPage));
    }
    // Steps the game pages until the comic has gone; returns the frames taken.
    int RunFade(int limit = 200)
    {
        int frames = 0;
        while (m_pComic->IsShown() && frames < limit) {
            m_Pages.UpdatePages();
            ++frames;
        }
        return frames;
    }

    GameMenu m_Pages;
    CComicPage* m_pComic = nullptr;
};

TEST_F(ComicTest, ClickingTwiceStartsTheFadeOnce)
{
    m_pManager->m_bInputEnabled = false;
    m_pComic->ShowComic("Resource\\comic1.pic");
    // Showing the comic turns input on so it can take clicks, keeping the earlier value to put
    // back later.
    EXPECT_TRUE(m_pManager->m_bInputEnabled) << "the comic takes clicks while the game's input is off";
    EXPECT_TRUE(m_pComic->IsShown());
    EXPECT_TRUE(m_pComic->m_pComic->IsVisible());
    EXPECT_GE(m_pComic->m_pComic->Image(), 0);
    EXPECT_FALSE(m_pComic->m_pBlack->IsVisible());

    // Nothing moves until it is clicked.
    m_Pages.UpdatePages();
    EXPECT_FALSE(m_pComic->m_bClosing);

    Click(500, 300); // the hot zone
    // A click in the hot zone starts the close and puts back the saved input switch, here false.
    EXPECT_TRUE(m_pComic->m_bClosing);
    EXPECT_FALSE(m_pManager->m_bInputEnabled) << "the saved input switch is back";
    for (int i = 0; i < 10; ++i)
        m_Pages.UpdatePages();
    // The black cover's transparency after ten fade frames, kept to check that a second click does
    // not restart the fade.
    const int darkened = m_pComic->m_pBlack->m_nExtraTransparency;
    // Input is turned on again so the second click reaches the close button at all.
    m_pManager->m_bInputEnabled = true;
    ClickOn(m_pComic->m_pClose);
    EXPECT_EQ(m_pComic->m_pBlack->m_nExtraTransparency, darkened) << "a second click restarts nothing";

    const int frames = RunFade();
    EXPECT_FALSE(m_pComic->IsShown());
    EXPECT_EQ(m_Game.m_Log, std::vector<std::string>{"comic done"});
    // 255 down by 10 a frame, then up again: about 26 frames each way.
    EXPECT_EQ(frames + 10, 52);
}

TEST_F(ComicTest, AComicOutsideTheGameFoldersIsNotLoaded)
{
    const size_t loaded = m_Backend.m_Loaded.size();
    m_pComic->ShowComic("/etc/passwd");
    // An absolute path outside the game folders is refused, so the image stays -1.
    EXPECT_EQ(m_pComic->m_pComic->Image(), -1);
    m_pComic->ShowComic("..\\..\\secret.pic");
    // A relative path that climbs out with ".." is refused the same way.
    EXPECT_EQ(m_pComic->m_pComic->Image(), -1);
    EXPECT_EQ(m_Backend.m_Loaded.size(), loaded) << "nothing was loaded";
}

TEST_F(ComicTest, ThePictureIsReleasedWhenTheComicEndsAndListedOnce)
{
    m_pComic->ShowComic("Resource\\comic1.pic");
    const int picture = m_pComic->m_pComic->Image();
    m_pComic->Close();
    RunFade();
    m_pComic->ShowComic("Resource\\comic1.pic");
    m_pComic->Close();
    RunFade();
    // Both showings use the same file, and the count of two means the picture id was released once
    // per showing.
    const auto released = std::count(m_Backend.m_Released.begin(), m_Backend.m_Released.end(), picture);
    EXPECT_EQ(released, 2) << "once per showing";
}
