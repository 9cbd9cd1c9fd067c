// Level play without pictures: boarding and landing, sailing and the island walk with the
// eating search that follows, the boat messages, the boat buttons, the fight, score texts and
// survival groups.
#include "core/StringTable.h"
#include "puzzle/Boatman.h"
#include "support/LevelPlayFixture.h"
#include "support/PuzzleFixture.h"

#include <gtest/gtest.h>

using puzzletest::FakeControls;
using puzzletest::LevelTest;
using puzzletest::RunUntilSettled;

namespace {

class LevelPlay : public ::testing::Test {
protected:
    // A level of the layout with the boatman (and his boat) at dock 0.
    void Make(int layout)
    {
        m_pTest = std::make_unique<LevelTest>(layout, 0);
        m_pTest->m_Folder.AddType("wolf", true, false, {{1, "goat", 0}});
        m_pTest->m_Folder.AddType("goat", true, false);
        m_pTest->m_Folder.AddType("box", true, false);
        m_pTest->m_Folder.AddType("hay", false, false);
        m_pTest->m_Folder.AddType("fox", true, false, {{1, "hay", 0}});
        Level().SetControls(&m_Controls);
    }
    PuzzelManager& Level() { return *m_pTest->m_pLevel; }
    CAnimal* Add(const char* type, int dock) { return m_pTest->Add(type, dock); }
    // Clicks a unit and plays the move out.
    void Click(CAnimal* unit)
    {
        Level().OnUnitClick(unit);
        ASSERT_GT(RunUntilSettled(Level()), 0);
    }
    void Sail()
    {
        Level().SailAcross();
        ASSERT_EQ(Level().m_nState, kStateSailing);
        ASSERT_GT(RunUntilSettled(Level()), 0);
    }
    void TearDown() override
    {
        if (m_pTest)
            Level().SetControls(nullptr);
    }

    FakeControls m_Controls;
    std::unique_ptr<LevelTest> m_pTest;
};

TEST_F(LevelPlay, BoardingAndLandingOnlyFromTheBoatmansDock)
{
    Make(1);
    CAnimal* here = Add("goat", 0);
    CAnimal* there = Add("goat", 1);
    // A unit on a dock where the boatman is not is ignored.
    Level().OnUnitClick(there);
    EXPECT_EQ(Level().m_nState, kStateIdle);
    EXPECT_EQ(Level().m_pActor, nullptr);
    Click(here);
    EXPECT_EQ(Level().SeatOf(here), 0);
    EXPECT_EQ(Level().FindUnit(here).nDock, -1);
    EXPECT_EQ(Level().FindUnit(there).nDock, 1);
    // The unit walked to its seat.
    EXPECT_EQ(here->m_fX, Level().m_pBoatman->SeatPosition(0).first);
    Sail();
    EXPECT_EQ(Level().m_nCurrentDock, 1);
    // A seated unit lands on the boatman's dock, on its first free place: both on the last dock wins.
    Click(here);
    EXPECT_EQ(Level().SeatOf(here), -1);
    EXPECT_EQ(Level().FindUnit(here).nDock, 1);
    EXPECT_EQ(Level().FindUnit(here).nPlace, 1);
    EXPECT_EQ(Level().m_pLastUnloaded, here);
    EXPECT_EQ(Level().m_nState, kStateWon);
}

TEST_F(LevelPlay, AFullBoatShowsMessage162WithAPointerOverTheSeatedUnit)
{
    StringTable::Instance().Parse("161 \"Empty the boat first\"\n162 \"The boat is full\"\n");
    Make(4); // one seat
    CAnimal* seated = Add("goat", 0);
    CAnimal* other = Add("box", 0);
    Click(seated);
    ASSERT_EQ(Level().SeatOf(seated), 0);
    Level().OnUnitClick(other);
    ASSERT_GT(RunUntilSettled(Level()), 0);
    EXPECT_EQ(Level().FindUnit(other).nDock, 0);
    EXPECT_EQ(Level().m_strCallout, "The boat is full");
    ASSERT_EQ(Level().m_HintPoints.size(), 1u);
    EXPECT_EQ(Level().m_HintPoints[0].first, seated->m_fX);
    EXPECT_EQ(Level().m_nCalloutState, kCalloutStart);
    // The callout fades in, holds and fades out; then the pointers and the text are gone.
    Level().Update();
    EXPECT_EQ(Level().m_nCalloutState, kCalloutFadingIn);
    Level().SailAcross(); // every command fades the callout out
    for (int i = 0; i < 20 && Level().m_nCalloutState != kCalloutHidden; ++i)
        Level().Update();
    EXPECT_EQ(Level().m_nCalloutState, kCalloutHidden);
    EXPECT_TRUE(Level().m_HintPoints.empty());
    EXPECT_EQ(Level().m_strCallout, "");
}

TEST_F(LevelPlay, WalkingWithALoadedBoatShowsMessage161AndStays)
{
    StringTable::Instance().Parse("161 \"Empty the boat first\"\n");
    m_pTest = std::make_unique<LevelTest>(0, 1);
    m_pTest->m_Folder.AddType("goat");
    Level().SetControls(&m_Controls);
    CAnimal* goat = Add("goat", 1);
    Click(goat);
    ASSERT_EQ(Level().SeatOf(goat), 0);
    Level().WalkOver();
    EXPECT_EQ(Level().m_nState, kStateWalkingOver);
    ASSERT_GT(RunUntilSettled(Level()), 0);
    EXPECT_EQ(Level().m_nCurrentDock, 1);
    EXPECT_FALSE(Level().m_pBoatman->m_bWalking);
    EXPECT_EQ(Level().m_strCallout, "Empty the boat first");
    EXPECT_EQ(Level().m_HintPoints.size(), 1u);
}

TEST_F(LevelPlay, SailingMovesTheSeatedUnitsAndSearchesTheDockLeftBehind)
{
    Make(1);
    CAnimal* wolf = Add("wolf", 0);
    CAnimal* goat = Add("goat", 0);
    CAnimal* box = Add("box", 0);
    // An eater and its victim on the far dock: the boatman arrives there, so they stay safe.
    CAnimal* farWolf = Add("wolf", 1);
    CAnimal* farGoat = Add("goat", 1);
    Click(box);
    const float boxX = box->m_fX;
    const float boatX = Level().m_pBoatman->m_fX;
    Level().SailAcross();
    int frames = 0;
    while (Level().m_nState == kStateSailing && frames++ < 1000)
        Level().Update();
    EXPECT_EQ(Level().m_nCurrentDock, 1);
    EXPECT_EQ(box->m_fX - boxX, Level().m_pBoatman->m_fX - boatX);
    EXPECT_GT(box->m_fX - boxX, 300.0f);
    EXPECT_EQ(Level().m_nCrossings, 1);
    // The search ran on dock 0: its wolf walks to its goat and eats it; the level is lost.
    ASSERT_GT(RunUntilSettled(Level()), 0);
    EXPECT_EQ(Level().m_nState, kStateLost);
    EXPECT_EQ(Level().CountType(0, "goat"), 0);
    EXPECT_EQ(Level().FindUnit(wolf).nDock, 0);
    EXPECT_EQ(Level().FindUnit(farWolf).nDock, 1);
    EXPECT_EQ(Level().FindUnit(farGoat).nDock, 1);
    (void)goat; // destroyed by the eating
}

TEST_F(LevelPlay, AnEaterBesideItsVictimOnTheBoatmansDockWaitsUntilHeLeaves)
{
    Make(1);
    Add("wolf", 0);
    Add("goat", 0);
    for (int i = 0; i < 300; ++i)
        Level().Update();
    EXPECT_EQ(Level().m_nState, kStateIdle);
    EXPECT_EQ(Level().CountType(0, "goat"), 1);
    Sail();
    EXPECT_EQ(Level().CountType(0, "goat"), 0);
    EXPECT_EQ(Level().m_nState, kStateLost);
}

TEST_F(LevelPlay, AnOptionalVictimIsEatenAndPlayGoesOn)
{
    Make(1);
    CAnimal* fox = Add("fox", 0);
    Add("box", 0);
    CAnimal* hay = Add("hay", 0);
    const DOCK_PLACE hayPlace = Level().FindUnit(hay);
    Sail();
    EXPECT_EQ(Level().m_nState, kStateIdle);
    Level().Update();
    EXPECT_EQ(Level().CountType(0, "hay"), 0);
    // The eater takes the victim's place.
    EXPECT_EQ(Level().FindUnit(fox).nPlace, hayPlace.nPlace);
    EXPECT_EQ(Level().m_pActor, nullptr);
    EXPECT_FALSE(Level().m_bSmokePlaying);
}

TEST_F(LevelPlay, TheIslandWalkReindexesTheIslandUnderTheNewDock)
{
    m_pTest = std::make_unique<LevelTest>(0, 1);
    m_pTest->m_Folder.AddType("wolf", true, false, {{1, "goat", 0}});
    m_pTest->m_Folder.AddType("goat", true, false);
    Level().SetControls(&m_Controls);
    CAnimal* islandWolf = Add("wolf", 1);
    CAnimal* islandGoat = Add("goat", 1);
    CAnimal* bankWolf = Add("wolf", 0);
    Add("goat", 0);
    const float wolfX = islandWolf->m_fX;
    Level().WalkOver();
    ASSERT_EQ(Level().m_nState, kStateWalkingOver);
    Level().Update();
    EXPECT_TRUE(Level().m_pBoatman->m_bWalking);
    ASSERT_GT(RunUntilSettled(Level()), 0);
    EXPECT_EQ(Level().m_nCurrentDock, 2);
    EXPECT_EQ(Level().CountOnDock(1), 0);
    EXPECT_EQ(Level().m_Docks[2][9], islandWolf);
    EXPECT_EQ(Level().m_Docks[2][8], islandGoat);
    EXPECT_EQ(islandWolf->m_fX, wolfX);
    // The search skipped dock 2 only: the bank's wolf ate, the island's did not.
    EXPECT_EQ(Level().m_nState, kStateLost);
    EXPECT_EQ(Level().CountType(0, "goat"), 0);
    EXPECT_EQ(Level().CountType(2, "goat"), 1);
    EXPECT_EQ(Level().FindUnit(bankWolf).nDock, 0);
    // The boat waits at dock 2's boat stop (no picture: half its width is 0).
    EXPECT_EQ(Level().m_pBoatman->m_fX, static_cast<float>(Level().Dock(2).nStopX));
}

TEST_F(LevelPlay, BanksHaveNoIslandToWalkOver)
{
    Make(0);
    Level().WalkOver();
    EXPECT_EQ(Level().m_nState, kStateIdle);
    Level().m_nCurrentDock = 3;
    Level().WalkOver();
    EXPECT_EQ(Level().m_nState, kStateIdle);
}

TEST_F(LevelPlay, CommandsWhileBusyAreIgnored)
{
    Make(1);
    CAnimal* goat = Add("goat", 0);
    Level().SailAcross();
    Level().Update();
    ASSERT_EQ(Level().m_nState, kStateSailing);
    Level().OnUnitClick(goat);
    Level().SailAcross();
    Level().WalkOver();
    Level().ShowStepHint();
    EXPECT_EQ(Level().m_nState, kStateSailing);
    EXPECT_EQ(Level().m_pActor, nullptr);
    EXPECT_EQ(Level().m_nCrossings, 1);
    EXPECT_EQ(Level().m_nCalloutState, kCalloutFadingOut);
    ASSERT_GT(RunUntilSettled(Level()), 0);
    EXPECT_EQ(Level().m_nCurrentDock, 1);
}

TEST_F(LevelPlay, LandingOnAFullDockDoesNothing)
{
    Make(4); // one seat, eight places per dock
    CAnimal* seated = Add("box", 0);
    Click(seated);
    for (int i = 0; i < 8; ++i)
        ASSERT_NE(Add("box", 0), nullptr);
    Level().OnUnitClick(seated);
    EXPECT_EQ(Level().m_nState, kStateLanding);
    ASSERT_GT(RunUntilSettled(Level()), 0);
    EXPECT_EQ(Level().SeatOf(seated), 0);
}

// The boat buttons shown at each dock of layout 0 (river right of docks 0 and 2).
TEST_F(LevelPlay, ShowButtonsOffersTheMovesOfTheDock)
{
    Make(0);
    struct Case {
        int dock;
        std::array<bool, kLevelButtonCount> shown;
    };
    const Case cases[] = {
        {0, {true, false, false, false}},
        {1, {false, true, false, true}},
        {2, {true, false, true, false}},
        {3, {false, true, false, false}},
    };
    for (const Case& c : cases) {
        m_Controls.m_Shown = {true, true, true, true};
        Level().m_nCurrentDock = c.dock;
        Level().ShowButtons();
        EXPECT_EQ(m_Controls.m_Shown, c.shown) << "dock " << c.dock;
    }
    // Sailing hides them all until the boat arrives.
    Level().m_nCurrentDock = 0;
    Level().SailAcross();
    Level().Update();
    EXPECT_EQ(m_Controls.m_Shown, (std::array<bool, kLevelButtonCount>{}));
}

TEST_F(LevelPlay, TheBoatButtonsFollowTheBoat)
{
    Make(1);
    m_Controls.m_Widths = {60, 60, 30, 50};
    Level().m_pBoatman->m_fX = 400.7f;
    Level().m_pBoatman->m_fY = 440.0f;
    Level().PlaceLevelButtons();
    // Next-dock buttons centred under the boat; next-river buttons 10 pixels to either side.
    EXPECT_EQ(m_Controls.m_Places[kNextDockButton1], (std::array<int, 2>{370, 445}));
    EXPECT_EQ(m_Controls.m_Places[kNextDockButton2], (std::array<int, 2>{370, 445}));
    EXPECT_EQ(m_Controls.m_Places[kNextRiverButton1], (std::array<int, 2>{330, 445}));
    EXPECT_EQ(m_Controls.m_Places[kNextRiverButton2], (std::array<int, 2>{440, 445}));
}

TEST_F(LevelPlay, ScoreTextsOfOneDismissLeaveOneAfterAnother)
{
    Make(1);
    Level().m_bSurvival = true;
    Level().m_nCurrentDock = 1;
    Add("goat", 1);
    Add("box", 1);
    Add("box", 1);
    Level().Dismiss();
    ASSERT_EQ(Level().m_nState, kStateGroupLeaving);
    ASSERT_EQ(Level().m_ScoreTexts.size(), 3u);
    EXPECT_EQ(m_Controls.m_nScore, 50 + 100 + 100);
    const float startY = Level().m_ScoreTexts.front().fY;
    EXPECT_EQ(startY, 440.0f - 98.0f);
    // Follow the texts by their start order; each starts once the one before it is at y 310.
    std::vector<const FLOAT_TEXT*> texts;
    for (const FLOAT_TEXT& text : Level().m_ScoreTexts)
        texts.push_back(&text);
    // Until the first fades out (below y 170) all three are in the list.
    for (int frame = 0; frame < 120; ++frame) {
        std::vector<float> previousY;
        for (const FLOAT_TEXT* text : texts)
            previousY.push_back(text->fY);
        Level().Update();
        for (size_t i = 1; i < texts.size(); ++i) {
            const bool moved = texts[i]->fY != previousY[i];
            // It moves exactly when the text before it has risen to 310 or above (this frame's step
            // of that text included: they are stepped in order).
            EXPECT_EQ(moved, texts[i - 1]->fY <= 310.0f) << "text " << i << " frame " << frame;
            EXPECT_EQ(texts[i]->bShown, texts[i]->fY != startY);
        }
    }
    // Score texts fade out above y 170 and are removed; the units walked off the last dock.
    for (int frame = 0; frame < 1000 && !Level().m_ScoreTexts.empty(); ++frame)
        Level().Update();
    EXPECT_TRUE(Level().m_ScoreTexts.empty());
    EXPECT_EQ(Level().CountOnDock(1), 0);
    EXPECT_EQ(Level().m_nState, kStateIdle);
}

TEST_F(LevelPlay, SurvivalGroupsWalkInWhenTheLevelIsSolved)
{
    Make(1);
    PuzzelManager& level = Level();
    level.m_bSurvival = true;
    level.m_nGroupSize = 2;
    for (int i = 0; i < 3; ++i)
        level.m_Waiting.push_back(level.CreateUnit("Template\\goat.puzz", -1));
    CAnimal* first = level.m_Waiting.back();
    CAnimal* blocker = Add("box", 0);
    // Not solved and crossings below the limit: no group.
    level.BringGroup(false);
    EXPECT_EQ(level.m_nState, kStateIdle);
    EXPECT_EQ(level.m_Waiting.size(), 3u);
    // Forced: two units walk in from off the left edge to dock 0's free places.
    level.BringGroup(true);
    EXPECT_EQ(level.m_nState, kStateGroupArriving);
    EXPECT_EQ(level.m_Waiting.size(), 1u);
    EXPECT_EQ(level.m_Arriving.size(), 2u);
    EXPECT_EQ(level.FindUnit(first).nPlace, 1);
    EXPECT_LT(first->m_fX, 0.0f);
    EXPECT_FALSE(m_Controls.m_bSpawnHidden);
    ASSERT_GT(RunUntilSettled(level), 0);
    EXPECT_EQ(first->m_fX, level.PlacePosition(0, 1).first);
    EXPECT_TRUE(level.m_Arriving.empty());
    // Once no unit waits, the spawn button hides.
    level.RemoveUnit(blocker);
    level.BringGroup(true);
    EXPECT_TRUE(level.m_Waiting.empty());
    EXPECT_TRUE(m_Controls.m_bSpawnHidden);
}

TEST_F(LevelPlay, LeavingWithoutRoomForTheNextGroupReturnsToIdle)
{
    Make(1);
    PuzzelManager& level = Level();
    level.m_bSurvival = true;
    level.m_nGroupSize = 3;
    level.m_nCurrentDock = 1;
    level.m_Waiting.push_back(level.CreateUnit("Template\\goat.puzz", -1));
    // Dock 0 holds optional units that leave room for fewer than a group.
    for (int i = 0; i < 6; ++i)
        Add("hay", 0);
    Add("goat", 1);
    level.Dismiss();
    ASSERT_EQ(level.m_nState, kStateGroupLeaving);
    ASSERT_GT(RunUntilSettled(level), 0);
    EXPECT_EQ(level.m_nState, kStateIdle);
    EXPECT_EQ(level.m_Waiting.size(), 1u);
    EXPECT_EQ(level.CountOnDock(1), 0);
}

} // namespace
