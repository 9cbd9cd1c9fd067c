// The level page, the level buttons page on the level's hooks, and the rules list.
#include "PagesFixture.h"

#include "pages/CreatorPage.h"
#include "pages/ExtraInfoRenderer.h"
#include "app/GameMenu.h"
#include "pages/LevelButtonsPage.h"
#include "pages/LevelPage.h"
#include "app/MainMenu.h"
#include "pages/RuleItem.h"
#include "pages/RulesPage.h"
#include "pages/TransitionPage.h"
#include "platform/desktop/WindowMessages.h"
#include "puzzle/Animal.h"
#include "puzzle/PuzzelManager.h"
#include "support/PuzzleFixture.h"
#include "ui/UIButton.h"
#include "ui/UILabel.h"
#include "ui/UIListBox.h"

#include <cstdio>
#include <set>
#include <string>

using puzzletest::LevelTest;
using puzzletest::RULE_SPEC;

// Both menus' pages are built and the two level pages shown; the level is wired to the game menu's
// level controls so its hooks reach these buttons, and TearDown detaches them first so the level
// keeps no pointer to the pages.
class LevelPagesTest : public PagesTest {
protected:
    void SetUp() override
    {
        PagesTest::SetUp();
        // The level page's window takes the size of its full-screen frame picture.
        m_Backend.m_PathSizes["Resource\\gamebk.pic"] = {1024, 768};
        m_Menu.CreatePages();
        m_Pages.CreatePages();
        m_pLevelPage = static_cast<CLevelPage*>(m_Pages.Page(GameMenu::kLevelPage));
        m_pButtons = static_cast<CLevelButtonsPage*>(m_Pages.Page(GameMenu::kLevelButtonsPage));
        m_pLevelPage->Show(true);
        m_pButtons->Show(true);
        m_Level.m_pLevel->SetControls(m_Pages.LevelControls());
        // Dock 0 is made the current dock.
        m_Level.m_pLevel->m_nCurrentDock = 0;
    }
    void TearDown() override
    {
        m_Level.m_pLevel->SetControls(nullptr);
        PagesTest::TearDown();
    }
    PuzzelManager& Level() { return *m_Level.m_pLevel; }

    MainMenu m_Menu;
    GameMenu m_Pages;
    // The score tests read the counter from this overlay after pressing level buttons.
    ExtraInfoRenderer m_Overlay;
    LevelTest m_Level{1, 0};
    CLevelPage* m_pLevelPage = nullptr;
    CLevelButtonsPage* m_pButtons = nullptr;
};

// The creator's verdict belongs to the puzzle it was found for: a unit on any of the six docks a
// level can have makes another puzzle.
TEST_F(LevelPagesTest, TheCreatorsPuzzleSignatureSeesEveryDock)
{
    // The fox unit is a local, so each loop step puts back the dock's original pointer before the
    // test ends.
    CAnimal unit;
    std::snprintf(unit.m_szTypeFile, sizeof unit.m_szTypeFile, "%s", "Template\\Fox.puzz");
    // The signature of the empty level is seeded in the set, so every changed level must differ
    // from it as well as from one another.
    std::set<std::string> seen{CCreatorPage::LevelSignature()};
    for (int dock = 0; dock < kMaxDocks; ++dock) {
        CAnimal* kept = Level().m_Docks[dock][kMaxPlaces - 1];
        Level().m_Docks[dock][kMaxPlaces - 1] = &unit;
        // insert reports false on a duplicate, which would mean that dock did not change the
        // signature.
        EXPECT_TRUE(seen.insert(CCreatorPage::LevelSignature()).second) << "dock " << dock;
        Level().m_Docks[dock][kMaxPlaces - 1] = kept;
    }
}

TEST_F(LevelPagesTest, ANewLayoutShowsOnlyTheFirstBoatButton)
{
    // All buttons are shown first, so the hiding that SetLayout does can be seen.
    for (int i = 0; i < kLevelButtonCount; ++i)
        m_pButtons->ShowLevelButton(i, true);
    Level().SetLayout(1);
    EXPECT_TRUE(m_pButtons->m_pNextDock[0]->IsVisible());
    EXPECT_FALSE(m_pButtons->m_pNextDock[1]->IsVisible());
    EXPECT_FALSE(m_pButtons->m_pNextRiver[0]->IsVisible());
    EXPECT_FALSE(m_pButtons->m_pNextRiver[1]->IsVisible());
    EXPECT_FALSE(m_pButtons->m_pDismiss->IsVisible());
    // The level's numbering reaches the same four buttons.
    EXPECT_EQ(m_pButtons->LevelButton(kNextDockButton2), m_pButtons->m_pNextDock[1]);
    EXPECT_EQ(m_pButtons->LevelButton(kNextRiverButton1), m_pButtons->m_pNextRiver[0]);
    // A number one past the last button gives no button at all.
    EXPECT_EQ(m_pButtons->LevelButton(kLevelButtonCount), nullptr);
    EXPECT_EQ(m_pButtons->LevelButtonWidth(kNextDockButton1), m_pButtons->m_pNextDock[0]->Width());
}

TEST_F(LevelPagesTest, TheNextDockButtonSailsWhereTheLevelPutIt)
{
    // The button is moved first, so the click lands where the level put it.
    m_pButtons->MoveLevelButton(kNextDockButton1, 300, 200);
    ClickOn(m_pButtons->m_pNextDock[0]);
    EXPECT_EQ(Level().m_nState, 8) << "sailing";
    EXPECT_EQ(Level().m_nCrossings, 1);
    // Busy: a second click is a command the level ignores.
    ClickOn(m_pButtons->m_pNextDock[0]);
    // The crossing count stays at 1, which shows the second click was ignored.
    EXPECT_EQ(Level().m_nCrossings, 1);
}

TEST_F(LevelPagesTest, LoadingAndSurvivalSetUpPlaceTheDismissAndSpawnButtons)
{
    // The float position is stored as whole pixels in the dismiss button's rectangle, while the
    // button itself stays hidden.
    m_pButtons->OnLevelLoaded(1940.0f, 250.0f);
    EXPECT_FALSE(m_pButtons->m_pDismiss->IsVisible());
    EXPECT_EQ(m_pButtons->m_pDismiss->m_Rect.left, 1940);
    EXPECT_EQ(m_pButtons->m_pDismiss->m_Rect.top, 250);
    EXPECT_FALSE(m_pLevelPage->m_pSpawn->IsVisible());

    // Survival set-up shows the dismiss button disabled and shows the spawn button.
    m_pButtons->OnSurvivalSetUp();
    EXPECT_TRUE(m_pButtons->m_pDismiss->IsVisible());
    EXPECT_FALSE(m_pButtons->m_pDismiss->IsEnabled());
    EXPECT_TRUE(m_pLevelPage->m_pSpawn->IsVisible());

    m_pButtons->SetDismissEnabled(true);
    EXPECT_TRUE(m_pButtons->m_pDismiss->IsEnabled());
    m_pButtons->HideSpawnButton();
    EXPECT_FALSE(m_pLevelPage->m_pSpawn->IsVisible());
}

TEST_F(LevelPagesTest, DismissDisablesItsButtonAndScoresTheLastDock)
{
    m_Level.m_Folder.AddType("sheep");
    // One sheep is put on the last dock so the dismiss has a group to score.
    ASSERT_NE(m_Level.Add("sheep", Level().LastDock()), nullptr);
    Level().m_bSurvival = true;
    m_pButtons->OnSurvivalSetUp();
    m_pButtons->SetDismissEnabled(true);
    // The button is placed where ClickOn can hit it.
    m_pButtons->m_pDismiss->SetPosition(500, 300);

    ClickOn(m_pButtons->m_pDismiss);
    EXPECT_FALSE(m_pButtons->m_pDismiss->IsEnabled());
    EXPECT_EQ(Level().m_nState, 17) << "the group leaves";
    // The score is counted up on the overlay, not shown at once.
    EXPECT_EQ(m_Overlay.m_nCounterTarget, 50);
    EXPECT_EQ(m_Overlay.m_nCounter, 0);
}

TEST_F(LevelPagesTest, ScoresAddToTheOverlayAtOnceOrCountedUp)
{
    // With false, only the target rises, so the overlay counts the score up.
    m_pButtons->AddScore(150, false);
    EXPECT_EQ(m_Overlay.m_nCounterTarget, 150);
    EXPECT_EQ(m_Overlay.m_nCounter, 0);
    // With true, the counter is also raised by the same amount: 0 plus 100 gives 100, while the
    // target becomes 150 plus 100, or 250.
    m_pButtons->AddScore(100, true);
    EXPECT_EQ(m_Overlay.m_nCounterTarget, 250);
    EXPECT_EQ(m_Overlay.m_nCounter, 100);
}

TEST_F(LevelPagesTest, ExitLeavesTheLevelOrReturnsATestPlayToTheCreator)
{
    // In normal play, Exit tells the game "end" and starts no transition.
    ClickOn(m_pLevelPage->m_pExit);
    EXPECT_EQ(m_Game.m_Log, std::vector<std::string>{"end"});
    EXPECT_FALSE(m_Menu.Transition()->IsShown());

    m_Game.m_Log.clear();
    // In a test play, Exit logs nothing and instead starts a transition back into mode 3 from the
    // cache file, with no label shown.
    m_Game.m_Info.m_bTestPlay = 1;
    ClickOn(m_pLevelPage->m_pExit);
    EXPECT_TRUE(m_Game.m_Log.empty());
    CTransitionPage* trans = m_Menu.Transition();
    EXPECT_TRUE(trans->IsShown());
    EXPECT_EQ(trans->m_nAction, CTransitionPage::kStartGame);
    EXPECT_EQ(trans->m_Info.m_nMode, 3);
    EXPECT_STREQ(trans->m_Info.m_szPath, "Puzzle\\cache.tmp");
    EXPECT_FALSE(trans->m_bShowLabel);
}

TEST_F(LevelPagesTest, RestartGoesToTheController)
{
    ClickOn(m_pLevelPage->m_pRestart);
    EXPECT_EQ(m_Game.m_Log, std::vector<std::string>{"restart"});
}

TEST_F(LevelPagesTest, UndoAndRedoFollowTheHistoryAndTheLossMessageOffersUndo)
{
    // Each case sets the undo and redo flags and the level state, and says whether the loss
    // message's undo should be shown.
    struct Case {
        bool canUndo, canRedo;
        int state;
        bool lossUndo;
    } cases[] = {
        {false, false, kStateIdle, false}, {true, false, kStateIdle, false}, {false, true, kStateIdle, false},
        {true, true, kStateLost, true},    {false, false, kStateLost, false},
    };
    for (const Case& c : cases) {
        // The trace prints the flags and state of the failing case.
        SCOPED_TRACE(testing::Message() << c.canUndo << c.canRedo << " state " << c.state);
        m_Game.m_bCanUndo = c.canUndo;
        m_Game.m_bCanRedo = c.canRedo;
        Level().m_nState = c.state;
        m_pLevelPage->Update();
        EXPECT_EQ(m_pLevelPage->m_pUndo->IsEnabled(), c.canUndo);
        EXPECT_EQ(m_pLevelPage->m_pRedo->IsEnabled(), c.canRedo);
        EXPECT_EQ(m_pLevelPage->m_pLossUndo->IsVisible(), c.lossUndo);
        // The log is cleared so only this case's clicks are counted.
        m_Game.m_Log.clear();
        // Both buttons are clicked whatever their state, so a disabled one must add nothing to the
        // log.
        ClickOn(m_pLevelPage->m_pUndo);
        ClickOn(m_pLevelPage->m_pRedo);
        if (c.lossUndo)
            ClickOn(m_pLevelPage->m_pLossUndo);
        std::vector<std::string> expected;
        if (c.canUndo)
            expected.push_back("undo");
        if (c.canRedo)
            expected.push_back("redo");
        if (c.lossUndo)
            expected.push_back("undo");
        EXPECT_EQ(m_Game.m_Log, expected) << "a disabled button does nothing";
    }
}

TEST_F(LevelPagesTest, TheLevelKeysPressTheLevelsButtons)
{
    Level().m_nState = kStateIdle;
    m_pButtons->OnLevelLoaded(0.0f, 0.0f); // no send-off button outside survival
    // ShowButtons shows the buttons that fit the idle state, so the next-dock button can take the
    // key.
    Level().ShowButtons();
    // Space presses the shown next-dock button: the boat sails.
    EXPECT_TRUE(m_pLevelPage->OnKey(VK_SPACE));
    EXPECT_EQ(Level().m_nState, kStateSailing);
    // On a bank there is no island to walk over, and no send-off outside survival: not taken.
    Level().m_nState = kStateIdle;
    EXPECT_FALSE(m_pLevelPage->OnKey('G'));
    EXPECT_FALSE(m_pLevelPage->OnKey('D'));
    EXPECT_EQ(Level().m_nState, kStateIdle);
    // Keys the level does not use are left for others.
    EXPECT_FALSE(m_pLevelPage->OnKey('Q'));
    EXPECT_FALSE(m_pLevelPage->OnKey(VK_RETURN));
}

TEST_F(LevelPagesTest, HelpOpensAtTheSurvivalTopicInASurvivalMission)
{
    auto* help = new TopicPage();
    // The help page is swapped for a TopicPage that records its topic and how often it opened; the
    // old page is deleted and the menu owns the new one.
    delete m_Menu.m_pPages[MainMenu::kHelpPage];
    m_Menu.m_pPages[MainMenu::kHelpPage] = help;
    help->Build();
    const struct {
        int mode;
        int topic;
    } cases[] = {{1, 4}, {0, 1}, {4, 1}};
    for (const auto& c : cases) {
        m_Game.m_Info.m_nMode = static_cast<GameStartMode>(c.mode);
        // The topic is reset so each case reads its own value.
        help->m_nTopic = 0;
        ClickOn(m_pLevelPage->m_pHelp);
        EXPECT_EQ(help->m_nTopic, c.topic) << "mode " << c.mode;
    }
    // Three clicks, so the page was opened three times.
    EXPECT_EQ(help->m_nOpened, 3);
}

TEST_F(LevelPagesTest, SpawnBringsAGroupOnlyWhenTheLevelIsIdle)
{
    m_Level.m_Folder.AddType("sheep");
    Level().m_bSurvival = true;
    Level().m_nGroupSize = 1;
    for (int i = 0; i < 2; ++i)
        Level().m_Waiting.push_back(Level().CreateUnit("Template\\sheep.puzz", -1));
    m_pLevelPage->ShowSpawnButton(true);

    // In state 1 the spawn click brings nobody.
    Level().m_nState = 1;
    ClickOn(m_pLevelPage->m_pSpawn);
    EXPECT_EQ(Level().m_Waiting.size(), 2u);
    // In state 0 one group of one comes on, so the queue drops from 2 to 1.
    Level().m_nState = 0;
    ClickOn(m_pLevelPage->m_pSpawn);
    EXPECT_EQ(Level().m_Waiting.size(), 1u);
}

TEST_F(LevelPagesTest, RateLinkShowsTheRateDialogSlotWhenThereIsOne)
{
    m_pLevelPage->ShowRateLink(true);
    auto* rate = new TopicPage();
    // The rate page is swapped for a recording page, as with help.
    delete m_Pages.m_pPages[GameMenu::kRatePage];
    m_Pages.m_pPages[GameMenu::kRatePage] = rate;
    rate->Build();
    ClickOn(m_pLevelPage->m_pRate);
    EXPECT_EQ(rate->m_nOpened, 1);
    m_pLevelPage->ShowRateLink(false);
    ClickOn(m_pLevelPage->m_pRate);
    // While the link is hidden, the click opens nothing and the count stays at 1.
    EXPECT_EQ(rate->m_nOpened, 1);
}

class RulesListTest : public LevelPagesTest {
protected:
    CRulesPage* Rules() { return static_cast<CRulesPage*>(m_Pages.Page(GameMenu::kRulesPage)); }
    // Each list row is a widget that is treated as a rule item.
    CRuleItem* Item(int i) { return static_cast<CRuleItem*>(Rules()->m_pRules->ItemWidget(i)); }
};

TEST_F(RulesListTest, ARuleNamingATypeTheLevelLacksShowsNoItem)
{
    // The third number adds to the left count when positive and to the right count when negative:
    // -2 gives right 3, 2 gives left 3.
    m_Level.m_Folder.AddType("fox", true, true, {{1, "goose", 0}, {0, "dog", -2}});
    m_Level.m_Folder.AddType("goose", true, true, {{1, "corn", 0}});
    m_Level.m_Folder.AddType("dog", true, true, {{1, "fox", 2}});
    m_Level.Add("fox", 0);
    m_Level.Add("goose", 0);
    m_Level.Add("dog", 0);

    Rules()->Fill();
    // The corn rule is dropped, so three of the four rules show.
    ASSERT_EQ(Rules()->m_pRules->GetCount(), 3) << "goose eats corn: no corn in this level";
    // fox eats goose; fox fears dogs (two more of them); dog eats fox with two more dogs.
    const struct {
        int left, right, picture;
        const char* relation;
    } expected[] = {{1, 1, Rules()->m_nEatPicture, "eats"},
                    {1, 3, Rules()->m_nNotEatPicture, "fears"},
                    {3, 1, Rules()->m_nEatPicture, "eats"}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Item(i)->m_nLeftCount, expected[i].left) << i;
        EXPECT_EQ(Item(i)->m_nRightCount, expected[i].right) << i;
        EXPECT_EQ(Item(i)->m_nPicture, expected[i].picture) << i;
        // The relation text comes from string 134 for eats and 135 for fears.
        EXPECT_EQ(Item(i)->m_strRelation, GetString(expected[i].relation[0] == 'e' ? 134 : 135)) << i;
        EXPECT_STREQ(Item(i)->m_pDesc->GetText(), "rule");
    }
    // Filled again, the list does not grow.
    Rules()->Fill();
    EXPECT_EQ(Rules()->m_pRules->GetCount(), 3);
}

TEST_F(RulesListTest, TheDialogRunsModallyUntilBack)
{
    m_Level.m_Folder.AddType("fox", true, true, {{1, "fox", 0}});
    m_Level.Add("fox", 0);
    int pumps = 0;
    // The pump stands in for the modal loop: on its first call it checks that the rules window is
    // modal, then clicks Back.
    m_Backend.m_Pump = [&] {
        ++pumps;
        EXPECT_EQ(m_pManager->m_pModal, Rules()->Window());
        ClickOn(Rules()->m_pBack);
        return true;
    };
    Rules()->Show(true);
    // Back ends the loop after one pump and clears the modal pointer.
    EXPECT_EQ(pumps, 1);
    EXPECT_EQ(m_pManager->m_pModal, nullptr);
    // Showing fills the list, so it holds the one fox rule.
    EXPECT_EQ(Rules()->m_pRules->GetCount(), 1);
    // Hiding a dialog that is not running changes nothing.
    Rules()->Show(false);
    EXPECT_EQ(m_pManager->m_pModal, nullptr);
}
