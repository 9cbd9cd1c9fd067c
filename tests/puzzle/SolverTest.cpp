// The solver: least crossings on known puzzles, unsolvable set-ups, margins, islands, and its
// solutions replayed move by move on a fresh level.
#include "puzzle/LevelFile.h"
#include "puzzle/PuzzleFixture.h"
#include "engine/gfx_meta.h"
#include "puzzle/PuzzleInfo.h"
#include "puzzle/PuzzleSolver.h"

#include <gtest/gtest.h>

#include <algorithm>

using puzzletest::LevelTest;
using puzzletest::RULE_SPEC;

namespace {

// A level file on a backdrop of the given layout with the units on their docks.
void WriteLevel(puzzletest::GameFolder& folder, int layout, const std::vector<std::pair<std::string, int>>& units)
{
    std::string backdrop(12, '\0');
    backdrop[0] = static_cast<char>(layout);
    folder.Write("Background/b.bkf", backdrop);
    LEVEL_FILE level;
    level.nVersion = 1000;
    level.strBackdrop = "Background\\b.bkf";
    std::vector<int> next(kMaxDocks, 0);
    for (const auto& [type, dock] : units)
        level.Records.push_back({"Template\\" + type + ".puzz", dock, next[static_cast<size_t>(dock)]++});
    folder.Write("Puzzle/p.puz", LevelFileBytes(level));
}

// Solves the level file, then replays the moves on a freshly loaded level and checks the win.
SOLVE_RESULT SolveAndReplay(PuzzelManager& level)
{
    level.LoadLevel("Puzzle\\p.puz");
    SOLVE_RESULT result = SolveLevel(level);
    if (!result.bSolvable)
        return result;
    EXPECT_TRUE(result.bReplayWon);
    level.LoadLevel("Puzzle\\p.puz");
    int sails = 0;
    for (const SOLVE_MOVE& move : result.Moves) {
        EXPECT_NE(level.m_nState, kStateWon) << "won before the last move";
        EXPECT_TRUE(ApplyMove(level, move)) << FormatMove(move);
        sails += move.kind == SolveMoveKind::Sail;
    }
    EXPECT_EQ(level.m_nState, kStateWon);
    EXPECT_EQ(sails, result.nCrossings);
    return result;
}

void AddWolfGoatCabbage(puzzletest::GameFolder& folder)
{
    folder.AddType("wolf", true, false, {{1, "goat", 0}});
    folder.AddType("goat", true, false, {{1, "cabbage", 0}});
    folder.AddType("cabbage", true, false);
}

TEST(Solver, WolfGoatCabbageTakesSevenCrossings)
{
    LevelTest t;
    AddWolfGoatCabbage(t.m_Folder);
    WriteLevel(t.m_Folder, 4, {{"wolf", 0}, {"goat", 0}, {"cabbage", 0}});
    SOLVE_RESULT result = SolveAndReplay(*t.m_pLevel);
    ASSERT_TRUE(result.bSolvable);
    EXPECT_EQ(result.nCrossings, 7);
    // A state is the boatman's dock and where each unit is: two docks times (every unit on one of
    // two banks, or one of the three in the one seat and the others on the banks) = 2 * (8 + 3 * 4).
    EXPECT_GT(result.nStates, 0u);
    EXPECT_LE(result.nStates, 40u);
    // The goat must go first: every other first passenger leaves it with its eater or its food.
    ASSERT_FALSE(result.Moves.empty());
    EXPECT_EQ(FormatMove(result.Moves[0]), "board 0 1");
}

TEST(Solver, TwoSeatsMakeItThree)
{
    LevelTest t;
    AddWolfGoatCabbage(t.m_Folder);
    WriteLevel(t.m_Folder, 1, {{"wolf", 0}, {"goat", 0}, {"cabbage", 0}});
    SOLVE_RESULT result = SolveAndReplay(*t.m_pLevel);
    ASSERT_TRUE(result.bSolvable);
    EXPECT_EQ(result.nCrossings, 3);
}

TEST(Solver, ASetUpThatCannotBeSolved)
{
    LevelTest t;
    t.m_Folder.AddType("wolf", true, false, {{1, "goat", 0}, {1, "cabbage", 0}});
    t.m_Folder.AddType("goat", true, false, {{1, "cabbage", 0}});
    t.m_Folder.AddType("cabbage", true, false);
    WriteLevel(t.m_Folder, 4, {{"wolf", 0}, {"goat", 0}, {"cabbage", 0}});
    SOLVE_RESULT result = SolveAndReplay(*t.m_pLevel);
    EXPECT_FALSE(result.bSolvable);
    EXPECT_TRUE(result.Moves.empty());
    EXPECT_GT(result.nStates, 1u);
    // Unsolvable leaves the level as it was loaded.
    EXPECT_EQ(t.m_pLevel->CountOnDock(0), 3);
}

TEST(Solver, MarginsLetWolvesEatOnlyWhenTheyOutnumber)
{
    // Two wolves and a sheep, one seat. With margin 1 one wolf alone with the sheep is harmless:
    // five crossings. With margin 0 it is not, and the sheep must shuttle: seven.
    for (auto [margin, crossings] : {std::pair{1, 5}, std::pair{0, 7}}) {
        LevelTest t;
        t.m_Folder.AddType("wolf", true, false, {{1, "sheep", margin}});
        t.m_Folder.AddType("sheep", true, false);
        WriteLevel(t.m_Folder, 4, {{"wolf", 0}, {"wolf", 0}, {"sheep", 0}});
        SOLVE_RESULT result = SolveAndReplay(*t.m_pLevel);
        ASSERT_TRUE(result.bSolvable) << margin;
        EXPECT_EQ(result.nCrossings, crossings) << margin;
    }
}

TEST(Solver, LosingAnOptionalUnitIsAllowed)
{
    // The cabbage is not required: the goat may eat it, and the puzzle shrinks to two units.
    LevelTest t;
    t.m_Folder.AddType("wolf", true, false, {{1, "goat", 0}});
    t.m_Folder.AddType("goat", true, false, {{1, "cabbage", 0}});
    t.m_Folder.AddType("cabbage", false, false);
    WriteLevel(t.m_Folder, 4, {{"wolf", 0}, {"goat", 0}, {"cabbage", 0}});
    SOLVE_RESULT result = SolveAndReplay(*t.m_pLevel);
    ASSERT_TRUE(result.bSolvable);
    EXPECT_LT(result.nCrossings, 7);
}

TEST(Solver, IslandsAreWalkedWithAnEmptyBoat)
{
    LevelTest t;
    t.m_Folder.AddType("goat");
    WriteLevel(t.m_Folder, 3, {{"goat", 0}});
    SOLVE_RESULT result = SolveAndReplay(*t.m_pLevel);
    ASSERT_TRUE(result.bSolvable);
    EXPECT_EQ(result.nCrossings, 2);
    std::vector<std::string> moves;
    for (const SOLVE_MOVE& move : result.Moves)
        moves.push_back(FormatMove(move));
    EXPECT_EQ(moves, (std::vector<std::string>{"board 0 0", "sail", "land 0", "walk", "board 2 9", "sail", "land 0"}));
}

TEST(Solver, IslandWithEatersOnSixDocks)
{
    LevelTest t;
    AddWolfGoatCabbage(t.m_Folder);
    WriteLevel(t.m_Folder, 8, {{"wolf", 0}, {"goat", 0}, {"cabbage", 0}});
    SOLVE_RESULT result = SolveAndReplay(*t.m_pLevel);
    ASSERT_TRUE(result.bSolvable);
    // Three seats carry everyone at once: one crossing per river.
    EXPECT_EQ(result.nCrossings, 3);
    EXPECT_EQ(std::count_if(result.Moves.begin(), result.Moves.end(),
                            [](const SOLVE_MOVE& m) { return m.kind == SolveMoveKind::Walk; }),
              2);
}

TEST(Solver, SurvivalGroupsComeInWhenTheLevelIsSolved)
{
    // One goat on dock 0, two more waiting, groups of two, two seats. Delivering the first and
    // sailing back brings the group in (the level is solved), which then crosses together.
    LevelTest t;
    t.m_Folder.AddType("goat");
    WriteLevel(t.m_Folder, 1, {{"goat", 0}});
    t.m_Folder.Write("Puzzle/p.inf", "2 5 1 2 goat goat 0");
    PuzzelManager& level = *t.m_pLevel;
    auto load = [&] {
        level.LoadLevel("Puzzle\\p.puz");
        CTokenReader info;
        ASSERT_TRUE(OpenPuzzleInfo("Puzzle\\p.puz", info));
        level.SetupSurvival(info);
    };
    load();
    SOLVE_RESULT result = SolveLevel(level);
    ASSERT_TRUE(result.bSolvable);
    EXPECT_TRUE(result.bReplayWon);
    EXPECT_EQ(result.nCrossings, 3);
    load();
    for (const SOLVE_MOVE& move : result.Moves)
        EXPECT_TRUE(ApplyMove(level, move)) << FormatMove(move);
    EXPECT_EQ(level.m_nState, kStateWon);
    EXPECT_TRUE(level.m_Waiting.empty());

    // With a wolf in the waiting group (it comes in first) the goats must never be left with it;
    // carrying the pair of the group together keeps it to three crossings.
    t.m_Folder.AddType("wolf", true, false, {{1, "goat", 0}});
    t.m_Folder.Write("Puzzle/p.inf", "2 5 1 2 goat wolf 0");
    load();
    result = SolveLevel(level);
    ASSERT_TRUE(result.bSolvable);
    EXPECT_TRUE(result.bReplayWon);
    EXPECT_EQ(result.nCrossings, 3);
    // A limit of zero crossings per group brings the next group after every move.
    t.m_Folder.Write("Puzzle/p.inf", "1 0 1 3 goat goat goat 0");
    load();
    result = SolveLevel(level);
    ASSERT_TRUE(result.bSolvable);
    EXPECT_TRUE(result.bReplayWon);
}

TEST(Solver, ApplyMoveRefusesWhatTheGameRefuses)
{
    LevelTest t;
    t.m_Folder.AddType("goat");
    WriteLevel(t.m_Folder, 3, {{"goat", 0}, {"goat", 0}});
    PuzzelManager& level = *t.m_pLevel;
    level.LoadLevel("Puzzle\\p.puz");
    EXPECT_FALSE(ApplyMove(level, {SolveMoveKind::Board, 1, 0, -1})); // not the boatman's dock
    EXPECT_FALSE(ApplyMove(level, {SolveMoveKind::Board, 0, 5, -1})); // empty place
    EXPECT_FALSE(ApplyMove(level, {SolveMoveKind::Walk}));           // dock 0 is a bank
    EXPECT_TRUE(ApplyMove(level, {SolveMoveKind::Board, 0, 0, -1}));
    EXPECT_FALSE(ApplyMove(level, {SolveMoveKind::Board, 0, 1, -1})); // boat full
    EXPECT_FALSE(ApplyMove(level, {SolveMoveKind::Land, -1, -1, 1})); // empty seat
    EXPECT_TRUE(ApplyMove(level, {SolveMoveKind::Sail}));
    EXPECT_FALSE(ApplyMove(level, {SolveMoveKind::Walk})); // the boat is loaded
    EXPECT_TRUE(ApplyMove(level, {SolveMoveKind::Land, -1, -1, 0}));
    EXPECT_TRUE(ApplyMove(level, {SolveMoveKind::Walk}));
    EXPECT_EQ(level.m_nCurrentDock, 2);
    EXPECT_EQ(level.CountOnDock(2), 1);
}

} // namespace
