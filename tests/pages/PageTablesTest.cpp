// The two page tables, the page base's show and hide, and the transition page's phases.
#include "PagesFixture.h"

#include "app/GameMenu.h"
#include "pages/LevelButtonsPage.h"
#include "app/MainMenu.h"
#include "pages/TransitionPage.h"
#include "ui/UILabel.h"

#include <string>

namespace {

// Puts a built page into a slot of a table in place of the page the table made there.
template <class Table>
PlainPage* Install(Table& table, int slot, const char* name, bool keepImages = true)
{
    auto* page = new PlainPage(name, keepImages);
    // The page the table built for this slot is deleted and the new page takes its place, so the
    // slot goes on holding exactly one page.
    delete table.m_pPages[slot];
    table.m_pPages[slot] = page;
    // Building creates the root window with a background image and adds one picture, which is why
    // the tests expect two image ids.
    page->Build();
    return page;
}

} // namespace

// Each test starts with the front-end's pages created and the transition page taken from the menu.
class PageTablesTest : public PagesTest {
protected:
    void SetUp() override
    {
        PagesTest::SetUp();
        m_Menu.CreatePages();
        m_pTrans = m_Menu.Transition();
        // RecordingApp writes through m_pLog without a null check, so it must point somewhere
        // before any transition ends; sharing the game's log puts game calls and mode switches
        // into one ordered list.
        m_App.m_pLog = &m_Game.m_Log;
    }
    // Steps the front-end's pages once per frame until the transition is idle; returns the
    // number of frames of each phase (1 fading out ... 4 fading in).
    std::vector<int> RunTransition()
    {
        // One counter for each phase value from 0 to 4; slot 0 stays zero because the loop stops
        // at idle.
        std::vector<int> frames(5, 0);
        // The guard ends the loop after 1000 frames even if the transition never goes idle, so a
        // stuck phase fails the caller's checks instead of hanging the test.
        for (int guard = 0; m_pTrans->m_nPhase != CTransitionPage::kIdle && guard < 1000; ++guard) {
            // The phase is counted before the update, so each frame is charged to the phase it
            // started in.
            ++frames[static_cast<size_t>(m_pTrans->m_nPhase)];
            m_Menu.UpdatePages();
        }
        return frames;
    }

    RecordingApp m_App;
    MainMenu m_Menu;
    CTransitionPage* m_pTrans = nullptr;
};

TEST_F(PageTablesTest, ShowingAShownPageChangesNothingAndImagesAreReleasedOnce)
{
    PlainPage* page = Install(m_Menu, MainMenu::kPlayPage, "main", false);
    // The ids are copied before any hide so the released list can be compared with them
    // afterwards.
    const std::vector<int> ids = page->Images();
    ASSERT_EQ(ids.size(), 2u);

    page->Show(true);
    // A second show of a shown page must neither add a window to the shown list nor release
    // anything.
    page->Show(true);
    EXPECT_EQ(m_pManager->ShownWindows().size(), 1u);
    EXPECT_TRUE(m_Backend.m_Released.empty());

    page->Show(false);
    // Hiding twice releases each of the two images exactly once, in the page's own order.
    page->Show(false);
    EXPECT_FALSE(Shown(page->Window()));
    EXPECT_EQ(m_Backend.m_Released, ids) << "each texture goes back once";

    // Shown again, the page keeps its image ids (they reload when drawn).
    page->Show(true);
    EXPECT_TRUE(Shown(page->Window()));
    EXPECT_EQ(page->Images(), ids);
    EXPECT_EQ(page->Window()->m_nBackground, ids[0]);
}

TEST_F(PageTablesTest, KeptImagesAreNeverReleased)
{
    // With keepImages true the page's images survive a hide.
    PlainPage* page = Install(m_Menu, MainMenu::kPlayPage, "main", true);
    page->Show(true);
    page->Show(false);
    EXPECT_TRUE(m_Backend.m_Released.empty());
}

TEST_F(PageTablesTest, PagesOutsideTheTablesAreNull)
{
    // A negative slot, the count itself and the unused slot all give null.
    for (int n : {-1, int(MainMenu::kPageCount), int(MainMenu::kUnusedPage)})
        EXPECT_EQ(m_Menu.Page(n), nullptr) << n;
    EXPECT_NE(m_Menu.Page(MainMenu::kTransitionPage), nullptr);
}

TEST_F(PageTablesTest, ShowFrontEndLeavesARunningTransitionAlone)
{
    PlainPage* main = Install(m_Menu, MainMenu::kMainPage, "main");
    PlainPage* play = Install(m_Menu, MainMenu::kPlayPage, "main");
    play->Show(true);
    // The current page is set by hand so the transition has a page to hide.
    m_Menu.m_pCurrent = play;
    m_pTrans->SwitchTo(MainMenu::kMainPage, CTransitionPage::kShowPage);
    // One update moves the transition past its start, so it is mid fade when the front end is
    // hidden.
    m_Menu.UpdatePages();

    // Hiding the front end hides the pages but keeps the transition on screen, and the
    // transition's target is already the current page.
    m_Menu.ShowFrontEnd(false);
    EXPECT_FALSE(m_Menu.m_bFrontEnd);
    EXPECT_FALSE(play->IsShown());
    EXPECT_FALSE(main->IsShown());
    EXPECT_EQ(m_Menu.m_pCurrent, main);
    EXPECT_TRUE(m_pTrans->IsShown());
    EXPECT_EQ(m_pTrans->m_nPhase, CTransitionPage::kFadingOut);

    // It runs on to its end and shows its target.
    RunTransition();
    EXPECT_TRUE(main->IsShown());
    EXPECT_FALSE(m_pTrans->IsShown());

    // Showing the front end again leaves the target page shown.
    m_Menu.ShowFrontEnd(true);
    EXPECT_TRUE(m_Menu.m_bFrontEnd);
    EXPECT_TRUE(main->IsShown());
}

TEST_F(PageTablesTest, UpdatePagesStepsShownPagesOnly)
{
    PlainPage* shown = Install(m_Menu, MainMenu::kMainPage, "main");
    PlainPage* hidden = Install(m_Menu, MainMenu::kPlayPage, "main");
    shown->Show(true);
    // Two updates reach only the shown page; the hidden page is never stepped.
    m_Menu.UpdatePages();
    m_Menu.UpdatePages();
    EXPECT_EQ(shown->m_nUpdates, 2);
    EXPECT_EQ(hidden->m_nUpdates, 0);
}

TEST_F(PageTablesTest, TransitionToTheCurrentPageHidesItAtBlackAndShowsItAgain)
{
    PlainPage* play = Install(m_Menu, MainMenu::kPlayPage, "main");
    play->Show(true);
    m_Menu.m_pCurrent = play;
    m_pTrans->SwitchTo(MainMenu::kPlayPage, CTransitionPage::kShowPage);
    ASSERT_TRUE(m_pTrans->IsShown());
    // A fade of 255 is fully transparent and 0 is opaque black, per the messages here; the window
    // spans 1024 by 768.
    EXPECT_EQ(m_pTrans->Window()->m_nFade, 255) << "starts fully transparent";
    EXPECT_EQ(m_pTrans->Window()->Width(), 1024);
    EXPECT_EQ(m_pTrans->Window()->Height(), 768);

    std::vector<int> frames(5, 0);
    bool hiddenAtBlack = false;
    // No frame guard here; the assertion at the end of the loop bounds the fade frames instead.
    while (m_pTrans->m_nPhase != CTransitionPage::kIdle) {
        const int phase = m_pTrans->m_nPhase;
        ++frames[static_cast<size_t>(phase)];
        m_Menu.UpdatePages();
        // Checked after the black frame's update: by then the current page has been hidden and the
        // window is opaque.
        if (phase == CTransitionPage::kBlack) {
            hiddenAtBlack = !play->IsShown();
            EXPECT_EQ(m_pTrans->Window()->m_nFade, 0) << "opaque black";
        }
        ASSERT_LT(frames[1] + frames[4], 100);
    }
    EXPECT_TRUE(hiddenAtBlack);
    EXPECT_TRUE(play->IsShown());
    EXPECT_EQ(m_Menu.m_pCurrent, play);
    EXPECT_FALSE(m_pTrans->IsShown());
    // About 17 frames out and 32 in at the nominal rate.
    EXPECT_EQ(frames[1], 18);
    EXPECT_EQ(frames[4], 32);
    // Each of the two middle phases lasts exactly one frame.
    EXPECT_EQ(frames[2], 1);
    EXPECT_EQ(frames[3], 1);
}

TEST_F(PageTablesTest, StartPuzzleShowsTheLoadingLabelAtBlackAndStartsTheGameWithACopy)
{
    PlainPage* main = Install(m_Menu, MainMenu::kMainPage, "main");
    main->Show(true);
    m_Menu.m_pCurrent = main;
    PuzzleStartInfo info;
    info.SetPath("Puzzle\\river.puz");
    info.m_nMode = kModeSinglePuzzle;
    // The request is taken by copy: the path changed right after must not reach the started game.
    m_pTrans->StartPuzzle(info, true);
    info.SetPath("changed");
    EXPECT_EQ(m_pTrans->m_nAction, CTransitionPage::kStartGame);

    bool labelAtBlack = false;
    while (m_pTrans->m_nPhase != CTransitionPage::kIdle) {
        m_Menu.UpdatePages();
        // The label is visible during the black phase and hidden again once fading in starts.
        if (m_pTrans->m_nPhase == CTransitionPage::kBlack)
            labelAtBlack = m_pTrans->m_pLabel->IsVisible();
        if (m_pTrans->m_nPhase == CTransitionPage::kFadingIn) {
            EXPECT_FALSE(m_pTrans->m_pLabel->IsVisible());
        }
    }
    EXPECT_TRUE(labelAtBlack);
    // At the end the label flag is cleared, the old page is hidden and the game was started once
    // with the original path.
    EXPECT_FALSE(m_pTrans->m_bShowLabel);
    EXPECT_FALSE(main->IsShown());
    ASSERT_EQ(m_App.m_Started.size(), 1u);
    EXPECT_STREQ(m_App.m_Started[0].m_szPath, "Puzzle\\river.puz");
    EXPECT_EQ(m_App.m_Started[0].m_nMode, 4);

    // Without the label flag the label stays hidden throughout.
    m_pTrans->StartPuzzle(info, false);
    while (m_pTrans->m_nPhase != CTransitionPage::kIdle) {
        m_Menu.UpdatePages();
        EXPECT_FALSE(m_pTrans->m_pLabel->IsVisible());
    }
}

TEST_F(PageTablesTest, LeavingTheGameReleasesTheLevelEntersTheMenusAndShowsTheTarget)
{
    PlainPage* main = Install(m_Menu, MainMenu::kMainPage, "main");
    PlainPage* map = Install(m_Menu, MainMenu::kStandardMissions, "mission");
    main->Show(true);
    m_Menu.m_pCurrent = main;
    // Leaving the game releases images, closes the level and enters menu mode in that order, then
    // shows the target page.
    m_pTrans->SwitchTo(MainMenu::kStandardMissions, CTransitionPage::kLeaveGame);
    RunTransition();
    EXPECT_EQ(m_Game.m_Log, (std::vector<std::string>{"release", "leave", "menu mode"}));
    EXPECT_FALSE(main->IsShown());
    EXPECT_TRUE(map->IsShown());
    // The next transition hides the page that is on screen.
    EXPECT_EQ(m_Menu.m_pCurrent, map);

    // Leaving to the main menu leaves it to the menu mode switch.
    m_Game.m_Log.clear();
    // The main menu as target gives the same three calls in the same order.
    m_pTrans->SwitchTo(MainMenu::kMainPage, CTransitionPage::kLeaveGame);
    RunTransition();
    EXPECT_EQ(m_Game.m_Log, (std::vector<std::string>{"release", "leave", "menu mode"}));
}

TEST_F(PageTablesTest, HideAllHidesEveryGamePageUnlessKept)
{
    GameMenu game;
    // The game menu is a separate table with its own pages; only the brief slot is replaced.
    game.CreatePages();
    PlainPage* brief = Install(game, GameMenu::kMissionBriefPage, "sld");
    game.Page(GameMenu::kLevelPage)->Show(true);
    game.Page(GameMenu::kLevelButtonsPage)->Show(true);
    brief->Show(true);

    // With true the three shown pages all stay in the shown list; with false the list is emptied.
    game.HideAll(true);
    EXPECT_EQ(m_pManager->ShownWindows().size(), 3u);
    game.HideAll(false);
    EXPECT_TRUE(m_pManager->ShownWindows().empty());
    // Slot 0 holds no page, and LevelControls is the level buttons page seen through its
    // ILevelControls interface.
    EXPECT_EQ(game.Page(0), nullptr);
    EXPECT_EQ(game.LevelControls(), dynamic_cast<ILevelControls*>(game.Page(GameMenu::kLevelButtonsPage)));
}
