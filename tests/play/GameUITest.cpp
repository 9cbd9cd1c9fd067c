// The game controller: starting games and missions from their info files, the typed word, the
// end of a level and the clicks after it, restarts, tutorials, and puzzles that cannot be played.
#include "core/MessageQueue.h"
#include "core/SystemOptions.h"
#include "pages/ExtraInfoRenderer.h"
#include "app/GameMenu.h"
#include "pages/LevelPage.h"
#include "pages/MenuPage.h"
#include "platform/desktop/WindowMessages.h"
#include "puzzle/Animal.h"
#include "puzzle/BackdropFile.h"
#include "play/GameUI.h"
#include "puzzle/LevelCheck.h"
#include "puzzle/LevelFile.h"
#include "support/PuzzleFixture.h"
#include "ui/UILabel.h"
#include "ui/UIManager.h"
#include "ui/UIWindow.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// A mouse event of that kind on no unit.
GameMouse OffUnits(GameMouseEvent kind)
{
    // Both the screen and the world coordinates are set to the same off-picture point, so the
    // event misses units whichever space the controller tests in; every other field keeps
    // GameMouse's defaults.
    GameMouse mouse;
    mouse.eKind = kind;
    mouse.fScreenX = mouse.fWorldX = -100.0f;
    mouse.fScreenY = mouse.fWorldY = -100.0f;
    return mouse;
}

using puzzletest::GameFolder;

// A page of the game table that only counts how often it was shown.
class CountingPage : public CMenuPage {
public:
    // Nothing to build: the tests only read how often the page was shown, so it needs no widgets.
    void Build() override {}
    // Replaces the page's Show, so nothing the real page would do on showing runs here.
    void Show(bool show) override
    {
        // Only showing counts; hiding changes the flag but never lowers m_nShown.
        if (show)
            ++m_nShown;
        // Keeps the inherited shown flag in step, since this override does not call the base
        // class's Show.
        m_bShown = show;
    }
    // A running total over the whole test. Tests compare it with an earlier reading or reset it to
    // 0 themselves.
    int m_nShown = 0;
};

// Builds a backdrop header in the same order the backdrop lambda in LevelCheckTest writes it:
// layout, picture, then decoration count. The count here is zero, so no decoration records follow.
std::string BackdropBytes(int layout)
{
    std::string bytes;
    PutInt32(bytes, layout);
    PutInt32(bytes, 0);
    PutInt32(bytes, 0);
    return bytes;
}

// Each test gets a fresh game folder holding three unit types, one backdrop and one level of three
// units. It also gets the controller with its queue, UI, overlay and menu, and counting pages in
// place of the two briefing pages and the level page.
class GameUITest : public ::testing::Test {
protected:
    // The members are already built in declaration order when this body runs, so it only fills the
    // folder and swaps pages into the menu.
    GameUITest()
    {
        // fox names hen and hen names corn in their last argument; corn takes the defaults.
        m_Folder.AddType("fox", true, true, {{1, "hen", 0}});
        m_Folder.AddType("hen", true, true, {{1, "corn", 0}});
        m_Folder.AddType("corn");
        // Files are written with forward slashes, while the level and game paths below use
        // backslashes.
        m_Folder.Write("Background/two.bkf", BackdropBytes(4));
        // The three units share 0 as the first number and take 0, 1 and 2 as the second. A record
        // with -1, -1 is one the level leaves out (see the last LevelCheck case).
        WriteLevel("Puzzle/classic.puz", {{"Template\\fox.puzz", 0, 0}, {"Template\\hen.puzz", 0, 1},
                                          {"Template\\corn.puzz", 0, 2}});
        // The fixture keeps raw pointers only to read counts. A test that swaps a page deletes the
        // old one itself before installing the new one.
        m_Menu.m_pPages[GameMenu::kMissionBriefPage] = m_pBriefing = new CountingPage;
        m_Menu.m_pPages[GameMenu::kSurvivalBriefPage] = m_pSurvivalBriefing = new CountingPage;
        m_Menu.m_pPages[GameMenu::kLevelPage] = m_pLevelPage = new CountingPage;
    }

    // Writes a level file of version 1000 on the fixture's backdrop with the given unit records.
    // The same bytes pass CheckLevelFile as "good".
    void WriteLevel(const std::string& path, const std::vector<LEVEL_RECORD>& records)
    {
        LEVEL_FILE level;
        level.nVersion = 1000;
        level.strBackdrop = "Background\\two.bkf";
        level.Records = records;
        m_Folder.Write(path, LevelFileBytes(level));
    }

    // Modes as the tests use them: 0 and 1 start missions whose series number is the mode in the
    // hook logs, 3 the creator, 4 a single puzzle. number is the mission number passed to the
    // hooks.
    void StartGame(int mode, const char* path = "Puzzle\\classic.puz", int number = 0)
    {
        PuzzleStartInfo info;
        info.SetPath(path);
        info.m_nMode = static_cast<GameStartMode>(mode);
        info.m_nNumber = number;
        m_Game.Start(info);
    }

    // The cast through unsigned char keeps any byte above 127 from becoming a negative key code.
    void Type(const std::string& keys)
    {
        for (char c : keys)
            m_Game.OnKeyDown(static_cast<unsigned char>(c));
    }

    // One pass of the main loop as the controller sees it.
    void Frame()
    {
        // The controller updates before the queue delivers. So a message posted before Frame, or
        // by the update itself, is handled within the same frame. Tests that wait on a message or
        // on re-enabled widgets call Frame, not just Update.
        m_Game.Update();
        m_Queue.Tick();
    }

    // Checks Level() first because a start that fails to load leaves no level.
    bool Won() const { return m_Game.Level() && m_Game.Level()->m_nState == kStateWon; }

    GameFolder m_Folder;
    // Tutorials are switched off through its m_bVerbose.
    SystemOptions m_Options;
    CMessageQueue m_Queue;
    // Built with a null backend, so no text is measured (see the rate-link test).
    UIManager m_UI{nullptr};
    // The tests read its minutes, paused and visible flags to see what the controller told the
    // clock.
    ExtraInfoRenderer m_Overlay;
    GameMenu m_Menu;
    CountingPage* m_pBriefing = nullptr;
    CountingPage* m_pSurvivalBriefing = nullptr;
    CountingPage* m_pLevelPage = nullptr;
    // Declared last, so it is built after and destroyed before everything it works with.
    GameUI m_Game;
};

TEST_F(GameUITest, TypedWordWinsInEitherCaseAndAtTheEndOfALongerSequence)
{
    struct Case {
        const char* keys;
        bool wins;
    };
    // Virtual-key codes are capitals; character codes of small letters are taken as well.
    const Case cases[] = {
        {"KIWIPLUMJAM", true},   {"kiwiplumjam", true},     {"XQKIWIPLUMJAM", true}, {"KIWIKIWIPLUMJAM", true},
        {"KIWIPLUMJA", false},   {"KIWIPLUMJXAM", false},   {"KIWI PLUMJAM", false}, {"MAJMULPIWIK", false},
    };
    for (const Case& c : cases) {
        // Each case starts the level again, so neither a win nor the keys of the case before carry
        // over.
        StartGame(4);
        ASSERT_NE(m_Game.Level(), nullptr);
        // Read before typing: a win adds 15 minutes to the overlay, and a miss adds none.
        const int minutes = m_Overlay.m_nMinutes;
        Type(c.keys);
        EXPECT_EQ(Won(), c.wins) << c.keys;
        EXPECT_EQ(m_Overlay.m_nMinutes, minutes + (c.wins ? 15 : 0)) << c.keys;
    }
}

TEST_F(GameUITest, TheWordWinsAsItsLastLetterIsPressedAndKeysAreKeptToThirty)
{
    StartGame(4);
    // Of 40 keys only the last 30 are kept.
    Type(std::string(40, 'Q'));
    EXPECT_EQ(m_Game.TypedKeys().size(), 30u);
    // Ten letters of the word leave it one short, so nothing is won yet.
    Type("KIWIPLUMJA");
    EXPECT_FALSE(Won());
    Type("M");
    EXPECT_TRUE(Won());
    // The M that completed the word leads the kept keys.
    EXPECT_EQ(m_Game.TypedKeys().front(), 'M');
}

TEST_F(GameUITest, TheWordDoesNothingInTheCreatorUnderADialogOrDuringATutorial)
{
    struct Case {
        const char* what;
        int mode;
        bool dialog;
        bool tutorial;
    };
    const Case cases[] = {
        {"the creator", 3, false, false},
        {"a dialog over the level", 4, true, false},
        {"a tutorial over the level", 1, false, true},
    };
    // Mode 1 on this level: a survival mission starting with a tutorial.
    m_Folder.Write("Puzzle/classic.inf", "2 5 1 1 hen 1 \"Template\\tour.txt\" 0\n");
    m_Folder.Write("Template/tour.txt", "1 101 1 700 300 10 10 50 50 90 90 0\n");
    CUIWindow dialog("dialog");
    // Get is used only after Exists confirms an options object.
    if (SystemOptions::Exists())
        SystemOptions::Get()->m_bEditorHelp = false; // no tour question when the creator starts
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A creator start, a plain start and a mission start with the tutorial. The ASSERT checks
        // that the tutorial runs only in the third case.
        StartGame(c.mode, "Puzzle\\classic.puz", 2);
        ASSERT_NE(m_Game.Level(), nullptr);
        ASSERT_EQ(m_Game.TutorialRunning(), c.tutorial);
        // The modal is set only while typing and cleared at once, so no later case inherits it.
        m_UI.m_pModal = c.dialog ? &dialog : nullptr;
        Type("KIWIPLUMJAM");
        m_UI.m_pModal = nullptr;
        EXPECT_NE(m_Game.Level()->m_nState, kStateWon);
        // The keys are not even recorded, so the word cannot be finished later from them.
        EXPECT_TRUE(m_Game.TypedKeys().empty());
    }
}

TEST_F(GameUITest, KeysAreIgnoredOnceTheLevelHasEnded)
{
    StartGame(4);
    // Setting the state alone does not end the phase; the next Update turns the state into
    // kPhaseEnded.
    m_Game.Level()->m_nState = kStateLost;
    m_Game.Update();
    ASSERT_EQ(m_Game.Phase(), kPhaseEnded);
    Type("KIWIPLUMJAM");
    EXPECT_EQ(m_Game.Level()->m_nState, kStateLost);
    EXPECT_TRUE(m_Game.TypedKeys().empty());
}

TEST_F(GameUITest, ThePauseStopsTheLevelAndTheClockUntilAKeyOrAClick)
{
    struct Case {
        const char* what;
        int pauseKey;     // 0: the window loses the focus
        GameMouse resume; // a click, or a key when its kind is a move
    } cases[] = {
        {"B, then a key", 'B', OffUnits(kMouseMove)},
        {"the pause key, then a click", VK_PAUSE, OffUnits(kMouseLeftUp)},
        {"focus lost, then a right click", 0, OffUnits(kMouseRightUp)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartGame(4);
        ASSERT_NE(m_Game.Level(), nullptr);
        Frame();
        ASSERT_FALSE(m_Overlay.m_bPaused);
        // OnKeyDown returns true when the controller takes the key, here as the pause key.
        if (c.pauseKey)
            EXPECT_TRUE(m_Game.OnKeyDown(c.pauseKey));
        else
            m_Game.Pause();
        ASSERT_TRUE(m_Game.Paused());
        EXPECT_TRUE(m_Overlay.m_bPaused) << "the clock stands still";
        EXPECT_FALSE(m_UI.m_bInputEnabled) << "the level page's buttons are not pressed through the pause";
        EXPECT_FALSE(m_Game.LevelKeysOpen());
        // The typed word is a key like any other: its first letter ends the pause, no more.
        if (c.resume.eKind == kMouseMove) {
            // Only the K ends the pause, so the remaining letters never spell the whole word.
            Type("KIWIPLUMJAM");
            EXPECT_FALSE(Won()) << "the key that ended the pause counted for nothing";
        } else {
            // A press keeps the pause, and only the release in c.resume ends it.
            m_Game.OnMouse(OffUnits(kMouseLeftDown));
            EXPECT_TRUE(m_Game.Paused()) << "a press does not end the pause; the release does";
            m_Game.OnMouse(c.resume);
        }
        EXPECT_FALSE(m_Game.Paused());
        EXPECT_FALSE(m_Overlay.m_bPaused);
        EXPECT_FALSE(m_UI.m_bInputEnabled) << "the widgets wait a frame, so the click presses nothing";
        // The frame after the pause ends is the one that gives the widgets their input back.
        Frame();
        EXPECT_TRUE(m_UI.m_bInputEnabled);
        EXPECT_TRUE(m_Game.LevelKeysOpen());
    }
    // No pause over an ended level, in the creator or under a dialog.
    StartGame(4);
    // With the level lost and the frame run, B is no longer a pause key and OnKeyDown reports it
    // unhandled.
    m_Game.Level()->m_nState = kStateLost;
    Frame();
    EXPECT_FALSE(m_Game.OnKeyDown('B'));
    EXPECT_FALSE(m_Game.Paused());
    CUIWindow dialog("dialog");
    StartGame(4);
    // Under a modal window Pause does nothing, so clearing the modal afterwards finds the game
    // running.
    m_UI.m_pModal = &dialog;
    m_Game.Pause();
    m_UI.m_pModal = nullptr;
    EXPECT_FALSE(m_Game.Paused());
}

TEST_F(GameUITest, AnEndedLevelGrowsItsEndTextAndAWinStopsThePages)
{
    StartGame(4);
    m_Game.Level()->m_nState = kStateWon;
    // One update after the win ends the phase, takes input from the widgets and stops the clock.
    m_Game.Update();
    EXPECT_EQ(m_Game.Phase(), kPhaseEnded);
    EXPECT_FALSE(m_UI.m_bInputEnabled);
    EXPECT_TRUE(m_Overlay.m_bPaused);
    // A hundred updates are more than the end text needs: it grows to 2 and stays there.
    for (int frame = 0; frame < 100; ++frame)
        m_Game.Update();
    EXPECT_FLOAT_EQ(m_Game.EndTextScale(), 2.0f);
}

// After a loss a click only lets a tutorial page go on; after a win it leaves the game.
TEST_F(GameUITest, AClickAfterALossOnlyPostsTheClickMessage)
{
    StartGame(4);
    m_Game.Level()->m_nState = kStateLost;
    m_Game.Update();
    m_Game.OnMouse(OffUnits(kMouseLeftUp));
    // Take succeeds only if message 101, the click message, was posted by the click after the
    // loss.
    EXPECT_TRUE(m_Queue.Take(101, nullptr, nullptr));
    EXPECT_EQ(m_Game.Phase(), kPhaseEnded);
    ASSERT_NE(m_Game.Level(), nullptr);
    // Unlike a win, a loss leaves the widgets their input.
    EXPECT_TRUE(m_UI.m_bInputEnabled) << "the restart and exit buttons still work after a loss";

    StartGame(4);
    m_Game.Level()->m_nState = kStateWon;
    m_Game.Update();
    m_Game.OnMouse(OffUnits(kMouseLeftDown));
    EXPECT_EQ(m_Game.Phase(), kPhaseEnded) << "a press does not end the game; the release does";
    m_Game.OnMouse(OffUnits(kMouseLeftUp));
    EXPECT_EQ(m_Game.Phase(), kPhaseLeaving);
    // The release after a win leaves at once, and the level is gone with it.
    EXPECT_EQ(m_Game.Level(), nullptr) << "without the front-end's transition the game is left at once";
    EXPECT_TRUE(m_UI.m_bInputEnabled);
}

TEST_F(GameUITest, AMissionShowsItsBriefingOnceAndARestartNeitherBriefsNorReadsTheComic)
{
    m_Folder.Write("Puzzle/classic.inf", "0 1 \"Resource\\comic1.pic\"\n");
    // The info file names a comic, so the mission opens on it and keeps the overlay hidden until
    // ComicDone.
    StartGame(0, "Puzzle\\classic.puz", 3);
    EXPECT_EQ(m_Game.Phase(), kPhaseComic);
    EXPECT_FALSE(m_Overlay.m_bVisible);
    EXPECT_EQ(m_pBriefing->m_nShown, 0) << "the comic comes before the briefing";
    m_Game.ComicDone();
    EXPECT_EQ(m_Game.Phase(), kPhasePlaying);
    EXPECT_TRUE(m_Overlay.m_bVisible);
    EXPECT_EQ(m_pBriefing->m_nShown, 1) << "the briefing follows the comic";
    EXPECT_TRUE(m_Game.BriefingShown()) << "so the result panel follows the win";

    // A restart stays in play, skips the comic and the briefing, and leaves StartInfo's m_bFlag at
    // 1.
    m_Game.Restart();
    EXPECT_EQ(m_Game.Phase(), kPhasePlaying) << "a restart does not read the comic";
    EXPECT_TRUE(m_Overlay.m_bVisible);
    EXPECT_EQ(m_pBriefing->m_nShown, 1);
    EXPECT_EQ(m_Game.StartInfo().m_bFlag, 1);

    // Without a comic the briefing is shown straight away on start.
    m_Folder.Write("Puzzle/classic.inf", "0 0\n");
    StartGame(0, "Puzzle\\classic.puz", 3);
    EXPECT_EQ(m_pBriefing->m_nShown, 2);
    EXPECT_TRUE(m_Game.BriefingShown());
    EXPECT_GE(m_pLevelPage->m_nShown, 1);
    m_Game.Restart();
    EXPECT_EQ(m_pBriefing->m_nShown, 2) << "no second briefing";
    EXPECT_TRUE(m_Game.BriefingShown()) << "the result panel still follows the first briefing";
    // Mode 0 uses the mission briefing only; the survival briefing page is never shown.
    EXPECT_EQ(m_pSurvivalBriefing->m_nShown, 0);
}

TEST_F(GameUITest, AMissingInfoFileStartsAPlainMission)
{
    m_Folder.Write("Puzzle/classic.inf", "2 5 1 1 hen 1 \"Template\\tour.txt\" 0\n");
    // Mode 1 on a level without an info file: no survival, tutorial or comic.
    WriteLevel("Puzzle/plain.puz", {{"Template\\fox.puzz", 0, 0}});
    // The plain level has no info file beside it, so mode 1 falls back to a plain mission and
    // shows the survival briefing at once.
    StartGame(1, "Puzzle\\plain.puz", 2);
    ASSERT_NE(m_Game.Level(), nullptr);
    EXPECT_FALSE(m_Game.Level()->m_bSurvival);
    EXPECT_FALSE(m_Game.TutorialRunning());
    EXPECT_EQ(m_Game.Phase(), kPhasePlaying);
    EXPECT_EQ(m_pSurvivalBriefing->m_nShown, 1);

    // The same mode with the info file: survival, and the tutorial it names.
    m_Folder.Write("Template/tour.txt", "1 101 1 700 300 10 10 50 50 90 90 0\n");
    // Now the info file is there: survival with one unit waiting, and the tutorial holds input and
    // the clock before the briefing.
    StartGame(1, "Puzzle\\classic.puz", 2);
    EXPECT_TRUE(m_Game.Level()->m_bSurvival);
    EXPECT_EQ(m_Game.Level()->m_Waiting.size(), 1u);
    EXPECT_TRUE(m_Game.TutorialRunning());
    EXPECT_FALSE(m_UI.m_bInputEnabled);
    EXPECT_TRUE(m_Overlay.m_bPaused);
    EXPECT_EQ(m_pSurvivalBriefing->m_nShown, 1) << "the tutorial comes before the briefing";
    // The first click shows the typing text whole, the second ends the one page.
    m_Game.OnMouse(OffUnits(kMouseLeftUp));
    Frame();
    EXPECT_TRUE(m_Game.TutorialRunning());
    m_Game.OnMouse(OffUnits(kMouseLeftUp));
    Frame();
    EXPECT_FALSE(m_Game.TutorialRunning());
    EXPECT_EQ(m_pSurvivalBriefing->m_nShown, 2) << "the briefing follows the tutorial";
    EXPECT_TRUE(m_Game.BriefingShown());
}

TEST_F(GameUITest, AGameTutorialEndsOnItsMessageAndGivesInputBack)
{
    // Two pages: the first waits on message 205, which the clicks below do not send.
    m_Folder.Write("Template/tour.txt", "2  205 1 700 300 10 10 50 50 90 90 0  101 0\n");
    m_Folder.Write("Puzzle/classic.inf", "1 \"Template\\tour.txt\" 0\n");
    StartGame(0, "Puzzle\\classic.puz", 4);
    ASSERT_TRUE(m_Game.TutorialRunning());
    // The click is followed by three frames to show that clicks alone do not turn the first page.
    m_Game.OnMouse(OffUnits(kMouseLeftUp));
    for (int frame = 0; frame < 3; ++frame)
        Frame();
    EXPECT_EQ(m_Game.Tutorial().CurrentPage(), 0) << "the first page waits for message 205";
    EXPECT_TRUE(m_Game.TutorialRunning());
    // Posting 205 and running one frame turns the page.
    m_Queue.Post(205, 0, 0);
    Frame();
    EXPECT_EQ(m_Game.Tutorial().CurrentPage(), 1);
    m_Game.OnMouse(OffUnits(kMouseLeftUp));
    Frame();
    EXPECT_FALSE(m_Game.TutorialRunning());
    // Ending the tutorial gives input back and starts the clock again.
    EXPECT_TRUE(m_UI.m_bInputEnabled);
    EXPECT_FALSE(m_Overlay.m_bPaused);
}

TEST_F(GameUITest, TutorialsSwitchedOffAreNotStarted)
{
    // With this option off the tutorial is marked finished without running, and the briefing
    // appears at once.
    m_Options.m_bVerbose = false;
    m_Folder.Write("Template/tour.txt", "1 101 0\n");
    m_Folder.Write("Puzzle/classic.inf", "1 \"Template\\tour.txt\" 0\n");
    StartGame(0, "Puzzle\\classic.puz", 4);
    EXPECT_FALSE(m_Game.TutorialRunning());
    EXPECT_TRUE(m_Game.Tutorial().Finished());
    EXPECT_EQ(m_pBriefing->m_nShown, 1);
}

// A puzzle that cannot be played leaves nothing half-loaded behind and is reported on the next
// update (a message box, then the menus).
TEST_F(GameUITest, APuzzleThatCannotBePlayedIsNotShown)
{
    // The explicit length 13 keeps the two leading bytes and the eleven letters, followed by 200
    // filler bytes.
    m_Folder.Write("Puzzle/crossword.puz", std::string("\x12\x34" "ACROSS&DOWN", 13) + std::string(200, 'x'));
    struct Case {
        const char* path;
        int problem;
    };
    const Case cases[] = {{"Puzzle\\nothere.puz", kLevelMissing}, {"Puzzle\\crossword.puz", kLevelForeign}};
    for (const Case& c : cases) {
        // Reset per case, so a page shown by an earlier case cannot hide a wrong show here.
        m_pLevelPage->m_nShown = 0;
        StartGame(4, c.path);
        // The start records which problem CheckLevelFile found, and the message box reads it on
        // the next update.
        EXPECT_EQ(m_Game.LoadProblem(), c.problem) << c.path;
        EXPECT_EQ(m_Game.Level(), nullptr) << c.path;
        EXPECT_EQ(m_Game.Phase(), kPhaseLeaving) << c.path;
        EXPECT_EQ(m_pLevelPage->m_nShown, 0) << c.path;
        // Keys and a release on a game with no level are sent with nothing asserted; the test
        // passes only if they cope with the null level.
        Type("KIWIPLUMJAM");
        m_Game.OnMouse(OffUnits(kMouseLeftUp));
    }
    // A good start after the failures loads normally, so a load problem does not stick.
    StartGame(4);
    EXPECT_EQ(m_Game.LoadProblem(), kLevelOk);
    EXPECT_NE(m_Game.Level(), nullptr);
}

TEST_F(GameUITest, FirstCrossingOfTheFirstMissionBringsItsTutorialOnce)
{
    m_Folder.Write("Template/first_swap.txt", "2 101 0 101 0\n");
    // Mission 0 of mode 0 arms the first-swap tutorial instead of starting it.
    StartGame(0, "Puzzle\\classic.puz", 0);
    ASSERT_TRUE(m_Game.FirstSwapPending());
    m_Game.OnMouse(OffUnits(kMouseLeftUp));
    Frame();
    EXPECT_FALSE(m_Game.TutorialRunning()) << "the boatman is still at dock 0";
    // The dock the boatman is at changes, so the next release starts the tutorial within OnMouse
    // itself.
    m_Game.Level()->m_nCurrentDock = 1;
    m_Game.OnMouse(OffUnits(kMouseLeftUp));
    EXPECT_TRUE(m_Game.TutorialRunning());
    EXPECT_FALSE(m_Game.FirstSwapPending());
    // The click that started the tutorial (and one before it) does not turn its first page.
    for (int frame = 0; frame < 3; ++frame)
        Frame();
    EXPECT_TRUE(m_Game.TutorialRunning());
    EXPECT_EQ(m_Game.Tutorial().CurrentPage(), 0);
    // From here each release followed by a frame turns one page: 0 to 1, then the end.
    m_Game.OnMouse(OffUnits(kMouseLeftUp));
    Frame();
    EXPECT_EQ(m_Game.Tutorial().CurrentPage(), 1);
    m_Game.OnMouse(OffUnits(kMouseLeftUp));
    Frame();
    EXPECT_FALSE(m_Game.TutorialRunning());
    // Mission 1 of the same series leaves the first-swap tutorial unarmed.
    StartGame(0, "Puzzle\\classic.puz", 1);
    EXPECT_FALSE(m_Game.FirstSwapPending());
}

// A won mission asks its state before it is marked, marks it with what NextGroup answers, and
// goes on to the result panel, or to the win screen when the series is finished.
TEST_F(GameUITest, AWonMissionIsMarkedThenShowsItsResultOrTheWinScreen)
{
    m_Folder.Write("Puzzle/classic.inf", "0 0\n");
    std::vector<std::string> log;
    int state = 1;
    int next = 4;
    // The hooks only log their arguments; state and next are set per case below.
    m_Game.Hooks().missionState = [&](int series, int number) {
        log.push_back("state " + std::to_string(series) + " " + std::to_string(number));
        return state;
    };
    m_Game.Hooks().nextGroup = [&](int series, int number) {
        log.push_back("next " + std::to_string(series) + " " + std::to_string(number));
        return next;
    };
    m_Game.Hooks().markCompleted = [&](int series, int number, int unlocked) {
        log.push_back("mark " + std::to_string(series) + " " + std::to_string(number) + " " + std::to_string(unlocked));
        // Marking makes the mission's state 2, as a real store would. The result must still say
        // "first" because the state was read before the mark.
        state = 2;
    };
    m_Game.Hooks().showResult = [&](int series, bool firstTime) {
        log.push_back("result " + std::to_string(series) + (firstTime ? " first" : " again"));
    };
    m_Game.Hooks().setUpWinScreen = [&](int series) { log.push_back("win screen " + std::to_string(series)); };
    struct Case {
        const char* what;
        int mode, number, state, next;
        bool won;
        std::vector<std::string> expected;
    };
    // Traced: a first win reads state 1, so the result is "first" although the mark moves it to 2,
    // while state 2 gives "again". A next of 0xFFFF means the series is finished, so the win
    // screen replaces the result. A loss and mode 4 call no hook.
    const std::vector<Case> cases = {
        {"a first win", 0, 3, 1, 4, true, {"state 0 3", "next 0 3", "mark 0 3 4", "result 0 first"}},
        {"a second win", 1, 2, 2, -1, true, {"state 1 2", "next 1 2", "mark 1 2 -1", "result 1 again"}},
        {"the series finished", 0, 60, 1, 0xFFFF, true, {"state 0 60", "next 0 60", "mark 0 60 65535", "win screen 0"}},
        {"a mission left without a win", 0, 3, 1, 4, false, {}},
        {"a single puzzle", 4, 0, 1, 4, true, {}},
    };
    for (const Case& c : cases) {
        log.clear();
        state = c.state;
        next = c.next;
        StartGame(c.mode, "Puzzle\\classic.puz", c.number);
        // EndLevel is called directly, without the frames and click a real win goes through.
        m_Game.EndLevel(c.won);
        EXPECT_EQ(log, c.expected) << c.what;
    }
}

// The win is kept the moment the level is won, not at the click after "Well done!": a game closed
// on that screen loses nothing. The click then shows it with what held before the win.
TEST_F(GameUITest, AWonMissionIsKeptTheMomentTheLevelIsWon)
{
    m_Folder.Write("Puzzle/classic.inf", "0 0\n");
    std::vector<std::string> log;
    int state = 1;
    m_Game.Hooks().missionState = [&](int, int) { return state; };
    // The next group depends on the state: 4 before the win is kept, -1 after.
    m_Game.Hooks().nextGroup = [&](int, int) { return state == 1 ? 4 : -1; };
    m_Game.Hooks().keepWin = [&](int series, int number, int unlocked) {
        log.push_back("keep " + std::to_string(series) + " " + std::to_string(number) + " " + std::to_string(unlocked));
        state = 2;
    };
    m_Game.Hooks().markCompleted = [&](int series, int number, int unlocked) {
        log.push_back("mark " + std::to_string(series) + " " + std::to_string(number) + " " + std::to_string(unlocked));
    };
    m_Game.Hooks().showResult = [&](int series, bool firstTime) {
        log.push_back("result " + std::to_string(series) + (firstTime ? " first" : " again"));
    };
    // The info file holds no comic, so the level is playable straight after the start.
    StartGame(0, "Puzzle\\classic.puz", 3);
    ASSERT_TRUE(m_Game.Level());
    m_Game.Level()->m_nState = kStateWon;
    // The frame that sees the win keeps it at once: the state is still 1, so the unlocked group is
    // 4, and keeping then sets the state to 2.
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"keep 0 3 4"}));
    // The click's marking still uses 4 and "first", the values from before the win, not the -1 and
    // "again" the state now gives.
    m_Game.EndLevel(true);
    EXPECT_EQ(log, (std::vector<std::string>{"keep 0 3 4", "mark 0 3 4", "result 0 first"}));
}

// The rate link is offered for a downloaded puzzle the player has not rated yet, and only then.
TEST_F(GameUITest, TheRateLinkShowsForADownloadedPuzzleNotYetRated)
{
    // The counting level page is replaced by a real one, deleted first since the menu slot is
    // simply overwritten.
    delete m_Menu.m_pPages[GameMenu::kLevelPage];
    auto* levelPage = new CLevelPage;
    m_Menu.m_pPages[GameMenu::kLevelPage] = levelPage;
    levelPage->Build();
    std::vector<std::string> asked;
    bool rated = false;
    m_Game.Hooks().isRated = [&](const char* path) {
        asked.push_back(path);
        return rated;
    };
    struct Case {
        bool downloaded;
        bool rated;
        bool shown;
    };
    // Downloaded and unrated shows the link; rated or not downloaded hides it.
    const Case cases[] = {{true, false, true}, {true, true, false}, {false, false, false}};
    for (const Case& c : cases) {
        rated = c.rated;
        PuzzleStartInfo info;
        info.SetPath("Puzzle\\classic.puz");
        info.m_nMode = kModeSinglePuzzle;
        info.m_bDownloaded = c.downloaded;
        m_Game.Start(info);
        EXPECT_EQ(levelPage->m_pRate->IsVisible(), c.shown) << c.downloaded << c.rated;
    }
    // isRated is asked once per downloaded start and never for the puzzle that was not downloaded.
    EXPECT_EQ(asked, (std::vector<std::string>{"Puzzle\\classic.puz", "Puzzle\\classic.puz"}));
}

// A won level takes no widget input, yet its rate link still opens the rate dialog: the click
// on the link rates, a click anywhere else leaves.
TEST_F(GameUITest, AWonDownloadedPuzzleIsRatedFromItsLinkBeforeItIsLeft)
{
    delete m_Menu.m_pPages[GameMenu::kLevelPage];
    auto* levelPage = new CLevelPage;
    m_Menu.m_pPages[GameMenu::kLevelPage] = levelPage;
    levelPage->Build();
    // Calls the base class Show directly rather than CLevelPage's override.
    levelPage->CMenuPage::Show(true);
    // The null backend measures no text: the link gets the room its caption would take.
    levelPage->m_pRate->m_Rect = {60, 10, 260, 40};
    auto* rateDialog = new CountingPage;
    m_Menu.m_pPages[GameMenu::kRatePage] = rateDialog;
    bool rated = false;
    m_Game.Hooks().isRated = [&](const char*) { return rated; };
    // The cursor is moved through the UI manager, because the game's own mouse event below carries
    // the off-units point.
    auto cursorAt = [&](int x, int y) { m_UI.HandleMessage(nullptr, WM_MOUSEMOVE, 0, MakeMouseLParam(x, y)); };
    struct Case {
        const char* what;
        bool downloaded, rated;
        int x, y;
        int dialogs;  // rate dialogs opened by the click
        bool leaves;  // the click ends the level
    };
    const Case cases[] = {
        {"on the link", true, false, 100, 25, 1, false},
        {"beside the link", true, false, 400, 300, 0, true},
        {"on a link already rated", true, true, 100, 25, 0, true},
        {"on the link's place, not downloaded", false, false, 100, 25, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rated = c.rated;
        PuzzleStartInfo info;
        info.SetPath("Puzzle\\classic.puz");
        info.m_nMode = kModeSinglePuzzle;
        info.m_bDownloaded = c.downloaded;
        m_Game.Start(info);
        m_Game.Level()->m_nState = kStateWon;
        m_Game.Update();
        // The won level has taken input from the widgets, yet the release below still reaches the
        // link.
        ASSERT_FALSE(m_UI.m_bInputEnabled);
        const int before = rateDialog->m_nShown;
        cursorAt(c.x, c.y);
        // Whether the release rates or leaves depends on where cursorAt put the UI cursor, not on
        // this event's coordinates.
        m_Game.OnMouse(OffUnits(kMouseLeftUp));
        EXPECT_EQ(rateDialog->m_nShown - before, c.dialogs);
        EXPECT_EQ(m_Game.Phase(), c.leaves ? kPhaseLeaving : kPhaseEnded);
        if (!c.leaves) {
            // Rated (the link hides), the next click on its place leaves.
            levelPage->ShowRateLink(false);
            m_Game.OnMouse(OffUnits(kMouseLeftUp));
            EXPECT_EQ(rateDialog->m_nShown - before, c.dialogs);
            EXPECT_EQ(m_Game.Phase(), kPhaseLeaving);
        }
    }
}

TEST(LevelCheckTest, FilesThatCannotBePlayedAreNamed)
{
    GameFolder folder;
    folder.AddType("hen");
    // Builds level bytes through LevelFileBytes, with the version open so a case can use one other
    // than 1000.
    auto level = [](const std::string& backdrop, const std::vector<LEVEL_RECORD>& records, int version = 1000) {
        LEVEL_FILE file;
        file.nVersion = version;
        file.strBackdrop = backdrop;
        file.Records = records;
        return LevelFileBytes(file);
    };
    // The bytes are written by hand, so the count in the header can differ from the records that
    // follow it.
    auto backdrop = [](int layout, int count, const std::vector<BACKDROP_RECORD>& records) {
        BACKDROP_FILE file;
        file.nLayout = layout;
        file.nPicture = 0;
        file.Records = records;
        std::string bytes;
        PutInt32(bytes, layout);
        PutInt32(bytes, 0);
        PutInt32(bytes, count);
        for (const BACKDROP_RECORD& r : records) {
            // Each record takes a 256-byte path field and four 4-byte values: 256 + 16 = 272
            // bytes, the record size the crowded case pads with.
            PutField(bytes, r.strPath.c_str(), 256);
            PutFloat(bytes, r.fX);
            PutFloat(bytes, r.fY);
            PutInt32(bytes, r.nFacing);
            PutFloat(bytes, r.fScale);
        }
        return bytes;
    };
    folder.Write("Background/two.bkf", backdrop(1, 0, {}));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    folder.Write("Background/nan.bkf", backdrop(1, 1, {{"Object\\tree.obj", nan, 1.0f, 1, 1.0f}}));
    folder.Write("Background/far.bkf", backdrop(1, 1, {{"Object\\tree.obj", 1.0f, 3e30f, 1, 1.0f}}));
    folder.Write("Background/scale.bkf", backdrop(1, 1, {{"Object\\tree.obj", 1.0f, 1.0f, 1, inf}}));
    folder.Write("Background/flat.bkf", backdrop(1, 1, {{"Object\\tree.obj", 1.0f, 1.0f, 1, 0.0f}}));
    // kMaxDecorations + 1 zeroed records of 272 bytes make the file long enough, so only the count
    // is at fault.
    folder.Write("Background/crowd.bkf", backdrop(1, kMaxDecorations + 1, {}) + std::string(272 * (kMaxDecorations + 1), '\0'));
    // The count claims three records but no record bytes follow.
    folder.Write("Background/short.bkf", backdrop(1, 3, {}));
    folder.Write("Background/layout.bkf", backdrop(9, 0, {}));
    // Begins with the PNG signature, so the file is a picture, not a backdrop.
    folder.Write("Background/picture.bkf", std::string("\x89PNG\r\n\x1a\n", 8) + std::string(40, 'p'));
    // Unit types that cannot make a unit: the level would play without a unit it needs.
    const std::string hen = puzzletest::TypeFileText("hen", true, false, {});
    // Replaces the first " 2.5 " in the hen text, the value the cases below call the walk speed.
    // If the text held no " 2.5 ", find would give npos and replace would throw std::out_of_range.
    auto withSpeed = [&](const std::string& speed) {
        std::string text = hen;
        text.replace(text.find(" 2.5 "), 5, " " + speed + " ");
        return text;
    };
    folder.Write("Template/still.puzz", withSpeed("0"));
    folder.Write("Template/back.puzz", withSpeed("-1.5"));
    folder.Write("Template/nan.puzz", withSpeed("nan"));
    folder.Write("Template/fast.puzz", withSpeed("1e30"));
    folder.Write("Template/crawl.puzz", withSpeed("0.001"));
    // An ELF signature (10 bytes with its zeros, hence the explicit length) put in front of an
    // otherwise valid hen text.
    folder.Write("Template/binary.puzz", std::string("\x7f" "ELF\x02\x01\x01\0\0\0", 10) + hen);
    // The text itself is valid, with 70 KiB of spaces added after it.
    folder.Write("Template/huge.puzz", hen + std::string(70 * 1024, ' '));
    folder.Write("Template/few.puzz", "\"a.spt\" \"b.pic\" 1 \"hen\"");
    // A folder under the type file's name, so the path exists but cannot be read as a file.
    std::filesystem::create_directories(folder.Path("Template/folder.puzz"));
    // Patches the record count after the header: a 4-byte version plus the 512-byte backdrop path
    // puts it at offset 516. It is written low byte first, so -1 becomes four 0xFF bytes.
    auto withCount = [&](int32_t count) {
        std::string bytes = level("Background\\two.bkf", {{"Template\\hen.puzz", 0, 0}});
        for (int i = 0; i < 4; ++i)
            bytes[516 + i] = static_cast<char>(static_cast<uint32_t>(count) >> (8 * i));
        return bytes;
    };
    std::string openPath = level("Background\\two.bkf", {});
    // Fills the whole 512-byte backdrop path field with 'b', leaving it no terminating zero.
    std::fill(openPath.begin() + 4, openPath.begin() + 516, 'b');
    // Two hen records, so that cutting ten bytes off the end cuts the second record.
    const std::string good = level("Background\\two.bkf", {{"Template\\hen.puzz", 0, 0}, {"Template\\hen.puzz", 1, 0}});
    struct Case {
        const char* name;
        std::string bytes;
        LevelProblem problem;
    };
    const Case cases[] = {
        {"good", good, kLevelOk},
        {"no units", level("Background\\two.bkf", {}), kLevelOk},
        {"another version", level("Background\\two.bkf", {}, 7), kLevelOk},
        {"empty", "", kLevelDamaged},
        {"cut in the header", good.substr(0, 300), kLevelDamaged},
        {"cut in a record", good.substr(0, good.size() - 10), kLevelDamaged},
        {"no backdrop", level("", {}), kLevelDamaged},
        {"crossword", std::string("\x01\x02" "ACROSS&DOWN\0", 14) + std::string(600, 'c'), kLevelForeign},
        {"text", std::string(700, 'a'), kLevelForeign},
        {"backdrop above the folder", level("..\\two.bkf", {}), kLevelUnsafe},
        {"absolute backdrop", level("/etc/two.bkf", {}), kLevelUnsafe},
        {"type above the folder", level("Background\\two.bkf", {{"Template\\..\\..\\hen.puzz", 0, 0}}), kLevelUnsafe},
        {"drive path", level("Background\\two.bkf", {{"C:\\hen.puzz", 0, 0}}), kLevelUnsafe},
        {"count -1", withCount(-1), kLevelDamaged},
        {"count INT_MIN", withCount(INT32_MIN), kLevelDamaged},
        {"count beyond the file", withCount(2), kLevelDamaged},
        {"count beyond any layout", withCount(kMaxLevelRecords + 1), kLevelDamaged},
        {"backdrop path without its end", openPath, kLevelDamaged},
        {"missing backdrop", level("Background\\none.bkf", {}), kLevelDamaged},
        {"backdrop that is a picture", level("Background\\picture.bkf", {}), kLevelDamaged},
        {"backdrop that is a type file", level("Template\\hen.puzz", {}), kLevelDamaged},
        {"backdrop that is a folder", level("Background", {}), kLevelDamaged},
        {"backdrop shorter than its count", level("Background\\short.bkf", {}), kLevelDamaged},
        {"backdrop layout 9", level("Background\\layout.bkf", {}), kLevelDamaged},
        {"decoration at NaN", level("Background\\nan.bkf", {}), kLevelDamaged},
        {"decoration far off", level("Background\\far.bkf", {}), kLevelDamaged},
        {"decoration scale infinite", level("Background\\scale.bkf", {}), kLevelDamaged},
        {"decoration scale 0", level("Background\\flat.bkf", {}), kLevelDamaged},
        {"too many decorations", level("Background\\crowd.bkf", {}), kLevelDamaged},
        {"walk speed 0", level("Background\\two.bkf", {{"Template\\still.puzz", 0, 0}}), kLevelDamaged},
        {"walk speed negative", level("Background\\two.bkf", {{"Template\\back.puzz", 0, 0}}), kLevelDamaged},
        {"walk speed NaN", level("Background\\two.bkf", {{"Template\\nan.puzz", 0, 0}}), kLevelDamaged},
        {"walk speed huge", level("Background\\two.bkf", {{"Template\\fast.puzz", 0, 0}}), kLevelDamaged},
        {"walk speed too slow to arrive", level("Background\\two.bkf", {{"Template\\crawl.puzz", 0, 0}}), kLevelDamaged},
        {"type file binary", level("Background\\two.bkf", {{"Template\\binary.puzz", 0, 0}}), kLevelDamaged},
        {"type file too long", level("Background\\two.bkf", {{"Template\\huge.puzz", 0, 0}}), kLevelDamaged},
        {"type file cut short", level("Background\\two.bkf", {{"Template\\few.puzz", 0, 0}}), kLevelDamaged},
        {"type file a folder", level("Background\\two.bkf", {{"Template\\folder.puzz", 0, 0}}), kLevelDamaged},
        {"type file missing", level("Background\\two.bkf", {{"Template\\none.puzz", 0, 0}}), kLevelDamaged},
        // A record the level leaves out (in the boat when saved) needs no type file.
        {"unplaced record", level("Background\\two.bkf", {{"Template\\none.puzz", -1, -1}}), kLevelOk},
    };
    for (const Case& c : cases) {
        // Every case overwrites the same file, so nothing from an earlier case is left behind.
        folder.Write("Puzzle/case.puz", c.bytes);
        EXPECT_EQ(CheckLevelFile("Puzzle\\case.puz"), c.problem) << c.name;
    }
    EXPECT_EQ(CheckLevelFile("Puzzle\\none.puz"), kLevelMissing);
    folder.Write("Puzzle/case.puz", level("Background\\two.bkf", {{"C:\\hen.puzz", 0, 0}}));
    // The level itself is opened by absolute path, while the drive path inside it still makes it
    // unsafe.
    EXPECT_EQ(CheckLevelFile(folder.Path("Puzzle/case.puz").c_str()), kLevelUnsafe) << "an absolute path is opened";
    const int messages[] = {LevelProblemMessage(kLevelMissing), LevelProblemMessage(kLevelDamaged),
                            LevelProblemMessage(kLevelForeign), LevelProblemMessage(kLevelUnsafe)};
    // The set of four messages has four members only if no two problems share a text.
    EXPECT_EQ(std::set<int>(std::begin(messages), std::end(messages)).size(), 4u) << "each problem has its own text";
}

} // namespace
