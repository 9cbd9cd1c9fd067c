// Undo and redo of level moves (boarding, landing, crossing, island walk, survival dismiss and
// spawn, a loss) and the click remembered while a move is on.
#include "puzzle/Boatman.h"
#include "support/LevelPlayFixture.h"
#include "support/PuzzleFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using puzzletest::FakeControls;
using puzzletest::LevelTest;
using puzzletest::RunUntilSettled;

namespace {

using Move = std::function<void(PuzzelManager&)>;

// A command given at rest, played out until the level rests again.
Move Board(int dock, int place)
{
    return [=](PuzzelManager& level) { level.OnUnitClick(level.m_Docks[dock][place]); };
}
Move Land(int seat)
{
    return [=](PuzzelManager& level) { level.OnUnitClick(level.m_Boat[seat]); };
}
Move Sail() { return [](PuzzelManager& level) { level.SailAcross(); }; }
Move Walk() { return [](PuzzelManager& level) { level.WalkOver(); }; }
Move Dismiss() { return [](PuzzelManager& level) { level.Dismiss(); }; }
Move Spawn() { return [](PuzzelManager& level) { level.BringGroup(true); }; }

class LevelHistory : public ::testing::Test {
protected:
    // Layout 0 (two banks, an island between) or 1 (two banks), the boatman at dock 0.
    void Make(int layout)
    {
        // One level at a time: the cases of a table each start afresh.
        m_pTest.reset();
        m_Controls = FakeControls{};
        m_pTest = std::make_unique<LevelTest>(layout, 0);
        m_pTest->m_Folder.AddType("wolf", true, false, {{1, "goat", 0}});
        m_pTest->m_Folder.AddType("goat", true, false);
        m_pTest->m_Folder.AddType("box", true, false);
        Level().SetControls(&m_Controls);
    }
    void MakeSurvival()
    {
        Make(1);
        PuzzelManager& level = Level();
        level.m_bSurvival = true;
        level.m_nGroupSize = 2;
        level.m_nDismissCount = 1;
        for (const char* type : {"box", "goat", "goat"})
            level.m_Waiting.push_back(level.CreateUnit((std::string("Template\\") + type + ".puzz").c_str(), -1));
    }
    PuzzelManager& Level() { return *m_pTest->m_pLevel; }
    void Play(const Move& move)
    {
        move(Level());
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

struct HistoryCase {
    const char* name;
    int layout; // -1: survival on layout 1
    std::vector<std::pair<const char*, int>> units;
    std::vector<Move> moves;
    int finalState;
};

// Each move kind, undone back to the start and redone to the end: every state on the way is
// the one playing straight passed through, the score included.
TEST_F(LevelHistory, UndoToTheStartAndRedoToTheEndRetraceThePlay)
{
    const std::vector<HistoryCase> cases = {
        {"board, cross, land, walk over the island, cross",
         0,
         {{"goat", 0}, {"box", 0}},
         {Board(0, 0), Sail(), Land(0), Walk(), Board(2, 9), Sail(), Land(0)},
         kStateIdle},
        {"a crossing that ends in an eating",
         1,
         {{"wolf", 0}, {"goat", 0}, {"box", 0}},
         {Board(0, 2), Sail()},
         kStateLost},
        {"survival: spawn, board, cross, land, dismiss",
         -1,
         {},
         {Spawn(), Board(0, 0), Sail(), Land(0), Dismiss()},
         kStateIdle},
    };
    for (const HistoryCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.layout < 0)
            MakeSurvival();
        else
            Make(c.layout);
        for (const auto& [type, dock] : c.units)
            m_pTest->Add(type, dock);
        PuzzelManager& level = Level();
        EXPECT_EQ(level.UndoDepth(), 0);
        EXPECT_FALSE(level.Undo());

        std::vector<LEVEL_SNAPSHOT> states{level.TakeSnapshot()};
        std::vector<int> scores{m_Controls.m_nScore};
        for (const Move& move : c.moves) {
            Play(move);
            states.push_back(level.TakeSnapshot());
            scores.push_back(m_Controls.m_nScore);
            ASSERT_NE(states.back(), states[states.size() - 2]) << "a move changed nothing";
        }
        ASSERT_EQ(level.m_nState, c.finalState);
        const int moves = static_cast<int>(c.moves.size());
        EXPECT_EQ(level.UndoDepth(), moves);
        EXPECT_EQ(level.RedoDepth(), 0);

        for (int i = moves - 1; i >= 0; --i) {
            ASSERT_TRUE(level.Undo()) << "undo to " << i;
            EXPECT_EQ(level.TakeSnapshot(), states[static_cast<size_t>(i)]) << "undo to " << i;
            EXPECT_EQ(m_Controls.m_nScore, scores[static_cast<size_t>(i)]) << "undo to " << i;
            EXPECT_EQ(level.UndoDepth(), i);
            EXPECT_EQ(level.RedoDepth(), moves - i);
            // Every unit of the state is really on its place, seat or in the waiting list.
            for (int d = 0; d < level.DockCount(); ++d)
                for (CAnimal* unit : level.m_Docks[d])
                    EXPECT_TRUE(!unit || std::find(level.m_Units.begin(), level.m_Units.end(), unit) != level.m_Units.end());
        }
        EXPECT_FALSE(level.Undo());
        EXPECT_EQ(level.m_nState, kStateIdle);

        for (int i = 1; i <= moves; ++i) {
            ASSERT_TRUE(level.Redo()) << "redo to " << i;
            EXPECT_EQ(level.TakeSnapshot(), states[static_cast<size_t>(i)]) << "redo to " << i;
            EXPECT_EQ(m_Controls.m_nScore, scores[static_cast<size_t>(i)]) << "redo to " << i;
        }
        EXPECT_FALSE(level.Redo());
        EXPECT_EQ(level.m_nState, c.finalState);
        // The level plays on from a restored state as from the one it was.
        if (c.finalState == kStateIdle) {
            for (int i = 0; i < 60; ++i)
                level.Update();
            EXPECT_EQ(level.TakeSnapshot(), states.back());
        }
    }
}

TEST_F(LevelHistory, ALossIsUndoneWithTheEatenUnitBackAndPlayGoesOn)
{
    Make(1);
    CAnimal* wolf = m_pTest->Add("wolf", 0);
    m_pTest->Add("goat", 0);
    m_pTest->Add("box", 0);
    const float boatX = Level().m_pBoatman->m_fX;
    Play(Board(0, 2));
    Play(Sail());
    PuzzelManager& level = Level();
    ASSERT_EQ(level.m_nState, kStateLost);
    ASSERT_EQ(level.CountType(0, "goat"), 0);
    // The boat is away: the wolf stands where the goat was.
    ASSERT_EQ(level.FindUnit(wolf).nDock, 0);
    ASSERT_TRUE(level.Undo());
    EXPECT_EQ(level.m_nState, kStateIdle);
    EXPECT_EQ(level.m_nCurrentDock, 0);
    EXPECT_EQ(level.CountType(0, "goat"), 1);
    EXPECT_EQ(level.CountType(0, "wolf"), 1);
    EXPECT_TRUE(level.m_Boat[0] && level.m_Boat[0]->IsType("box"));
    EXPECT_EQ(level.m_nCrossings, 0);
    EXPECT_EQ(level.m_pBoatman->m_fX, boatX);
    EXPECT_EQ(level.m_Types.size(), 3u);
    // Play goes on: land the box, take the goat over instead; nothing is eaten.
    Play(Land(0));
    Play(Board(0, 1));
    Play(Sail());
    EXPECT_EQ(level.m_nState, kStateIdle);
    EXPECT_EQ(level.CountType(0, "box"), 1);
    EXPECT_EQ(level.CountType(0, "wolf"), 1);
}

TEST_F(LevelHistory, ANewMoveClearsRedoAndUndoWaitsForRest)
{
    Make(4); // one seat
    m_pTest->Add("goat", 0);
    m_pTest->Add("box", 0);
    PuzzelManager& level = Level();
    Play(Board(0, 0));
    ASSERT_TRUE(level.Undo());
    EXPECT_EQ(level.RedoDepth(), 1);
    Play(Board(0, 1));
    EXPECT_EQ(level.RedoDepth(), 0);
    EXPECT_FALSE(level.Redo());
    ASSERT_EQ(level.UndoDepth(), 1);
    // A move that changes nothing (boarding with the boat full) adds no step.
    Play(Board(0, 0));
    EXPECT_EQ(level.UndoDepth(), 1);
    Play(Sail());
    EXPECT_EQ(level.UndoDepth(), 2);
    // A move on its way cannot be taken back.
    level.OnUnitClick(level.m_Boat[0]);
    level.Update();
    ASSERT_NE(level.m_nState, kStateIdle);
    EXPECT_FALSE(level.Undo());
    ASSERT_GT(RunUntilSettled(level), 0);
    EXPECT_EQ(level.UndoDepth(), 3);
    // Loading a level starts a new history.
    level.Clear();
    EXPECT_EQ(level.UndoDepth(), 0);
    EXPECT_EQ(level.RedoDepth(), 0);
}

struct QueuedCase {
    const char* name;
    // Clicks during the goat's walk to its seat: units by their place on dock 0 (-1: the goat
    // itself, 10 + k: place k of dock 1).
    std::vector<int> clicks;
    std::vector<const char*> seated;
};

// One click during a walk is carried out once the level is at rest; only the newest, and only
// when it would be taken then.
TEST_F(LevelHistory, AClickDuringAWalkIsCarriedOutAtRest)
{
    const std::vector<QueuedCase> cases = {
        {"another unit of the dock boards next", {1}, {"goat", "box"}},
        {"only the newest click counts", {1, 2}, {"goat", "wolf"}},
        {"the walking unit itself is not sent back", {-1}, {"goat", nullptr}},
        {"a unit on another dock is dropped at rest", {10}, {"goat", nullptr}},
    };
    for (const QueuedCase& c : cases) {
        SCOPED_TRACE(c.name);
        Make(1);
        CAnimal* goat = m_pTest->Add("goat", 0);
        m_pTest->Add("box", 0);
        m_pTest->Add("wolf", 0);
        m_pTest->Add("box", 1);
        PuzzelManager& level = Level();
        level.OnUnitClick(goat);
        for (int i = 0; i < 3; ++i)
            level.Update();
        ASSERT_EQ(level.m_nState, kStateWalkToSeat);
        for (int click : c.clicks)
            level.OnUnitClick(click < 0 ? goat : click >= 10 ? level.m_Docks[1][click - 10] : level.m_Docks[0][click]);
        ASSERT_GT(RunUntilSettled(level), 0);
        for (size_t seat = 0; seat < c.seated.size(); ++seat) {
            const CAnimal* unit = level.m_Boat[seat];
            if (c.seated[seat])
                EXPECT_TRUE(unit && unit->IsType(c.seated[seat])) << "seat " << seat;
            else
                EXPECT_EQ(unit, nullptr) << "seat " << seat;
        }
        EXPECT_EQ(level.m_nState, kStateIdle);
        EXPECT_EQ(level.m_pQueuedClick, nullptr);
    }
}

TEST_F(LevelHistory, AQueuedClickOnAUnitEatenMeanwhileIsForgotten)
{
    Make(1);
    m_pTest->Add("wolf", 0);
    CAnimal* goat = m_pTest->Add("goat", 0);
    m_pTest->Add("box", 0);
    PuzzelManager& level = Level();
    Play(Board(0, 2));
    level.SailAcross();
    level.Update();
    level.OnUnitClick(goat);
    ASSERT_EQ(level.m_pQueuedClick, goat);
    ASSERT_GT(RunUntilSettled(level), 0);
    EXPECT_EQ(level.m_nState, kStateLost);
    EXPECT_EQ(level.m_pQueuedClick, nullptr);
}

} // namespace
