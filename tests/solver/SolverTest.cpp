// The solver: least crossings on known puzzles, unsolvable set-ups, margins, islands, places
// that decide eating, survival groups, and its solutions replayed move by move on a fresh level
// and checked against an exhaustive search over every unit's place.
#include "puzzle/LevelFile.h"
#include "support/PuzzleFixture.h"
#include "core/gfx_meta.h"
#include "puzzle/PuzzleInfo.h"
#include "solver/PuzzleSolver.h"
#include "solver/SolverOracle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <tuple>

using puzzletest::LevelTest;
using puzzletest::RULE_SPEC;

namespace {

// A level file with each unit on a given dock and place, records in the order given.
void WriteLevelAt(puzzletest::GameFolder& folder, int layout, const std::vector<std::tuple<std::string, int, int>>& units)
{
    std::string backdrop(12, '\0');
    backdrop[0] = static_cast<char>(layout);
    folder.Write("Background/b.bkf", backdrop);
    LEVEL_FILE level;
    level.nVersion = 1000;
    level.strBackdrop = "Background\\b.bkf";
    for (const auto& [type, dock, place] : units)
        level.Records.push_back({"Template\\" + type + ".puzz", dock, place});
    folder.Write("Puzzle/p.puz", LevelFileBytes(level));
}

// The same with the units on their docks' first places.
void WriteLevel(puzzletest::GameFolder& folder, int layout, const std::vector<std::pair<std::string, int>>& units)
{
    std::vector<std::tuple<std::string, int, int>> placed;
    std::vector<int> next(kMaxDocks, 0);
    for (const auto& [type, dock] : units)
        placed.emplace_back(type, dock, next[static_cast<size_t>(dock)]++);
    WriteLevelAt(folder, layout, placed);
}

// Loads "Puzzle\\p.puz", with the groups of its info file in survival mode.
void LoadPuzzle(PuzzelManager& level, bool survival)
{
    level.LoadLevel("Puzzle\\p.puz");
    if (!survival)
        return;
    CTokenReader info;
    ASSERT_TRUE(OpenPuzzleInfo("Puzzle\\p.puz", info));
    level.SetupSurvival(info);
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

// The exhaustive search over every unit's place agrees with the solver on the loaded level.
void ExpectOracleAgrees(PuzzelManager& level, const SOLVE_RESULT& result, const std::string& what)
{
    puzzletest::ORACLE_RESULT oracle = puzzletest::OracleSolve(level);
    ASSERT_FALSE(oracle.bGaveUp) << what;
    EXPECT_EQ(result.bSolvable, oracle.bSolvable) << what;
    if (oracle.bSolvable) {
        EXPECT_EQ(result.nCrossings, oracle.nCrossings) << what;
    }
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
    auto load = [&] { LoadPuzzle(level, true); };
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

TEST(Solver, WhoEatsFollowsPlacesNotTheOrderOfTheFile)
{
    // Wolf eats sheep, sheep eats hay (not required), dog eats sheep, then hay; one seat. Left
    // with the wolf and the hay, the sheep eats the hay when it stands first and is eaten when
    // the wolf does: which unit acts is the first able one in place order.
    using UNITS = std::vector<std::tuple<std::string, int, int>>;
    struct CASE {
        UNITS units; // records in file order: type, dock, place
        int nCrossings;
    };
    const CASE cases[] = {
        // The sheep stands last but can be landed again on the free place 1, ahead of the wolf:
        // then it may stay with the wolf and eat the hay, and five crossings do.
        {{{"hay", 0, 3}, {"wolf", 0, 2}, {"dog", 0, 0}, {"sheep", 0, 4}}, 5},
        // The sheep is first in the file but stands behind the wolf with no free place ahead of
        // it: the hay has to be kept from the sheep by carrying, seven crossings.
        {{{"sheep", 0, 3}, {"dog", 0, 0}, {"hay", 0, 1}, {"wolf", 0, 2}}, 7},
    };
    for (const CASE& c : cases) {
        LevelTest t;
        t.m_Folder.AddType("wolf", true, false, {{1, "sheep", 0}});
        t.m_Folder.AddType("sheep", true, false, {{1, "hay", 0}});
        t.m_Folder.AddType("dog", true, false, {{1, "sheep", 0}, {1, "hay", 0}});
        t.m_Folder.AddType("hay", false, false);
        WriteLevelAt(t.m_Folder, 4, c.units);
        SOLVE_RESULT result = SolveAndReplay(*t.m_pLevel);
        ASSERT_TRUE(result.bSolvable) << c.nCrossings;
        EXPECT_EQ(result.nCrossings, c.nCrossings);
        EXPECT_TRUE(result.bPlaces);
        t.m_pLevel->LoadLevel("Puzzle\\p.puz");
        ExpectOracleAgrees(*t.m_pLevel, result, std::to_string(c.nCrossings));
    }
}

TEST(Solver, IslandEndsAreSeparateDocksUntilTheBoatmanWalksOver)
{
    // Units the file puts on an island's far end are not under the boatman when he lands at its
    // near end, and units on its two ends do not meet until he walks over it.
    using UNITS = std::vector<std::tuple<std::string, int, int>>;
    struct CASE {
        int nLayout;
        UNITS units;
        bool bSolvable;
        int nCrossings;
    };
    const CASE cases[] = {
        // Wolf and sheep on dock 2: the first sail takes the boatman to dock 1 and the wolf eats.
        {3, {{"wolf", 2, 0}, {"sheep", 2, 1}}, false, 0},
        // Six docks, one seat: wolf on dock 3, sheep on dock 4, both ends of the second island.
        // Apart they are safe; the walk gathers them under the boatman, who then takes the
        // sheep over and comes back for the wolf.
        {5, {{"wolf", 3, 0}, {"sheep", 4, 0}}, true, 5},
    };
    for (const CASE& c : cases) {
        LevelTest t;
        t.m_Folder.AddType("wolf", true, false, {{1, "sheep", 0}});
        t.m_Folder.AddType("sheep", true, false);
        WriteLevelAt(t.m_Folder, c.nLayout, c.units);
        SOLVE_RESULT result = SolveAndReplay(*t.m_pLevel);
        EXPECT_EQ(result.bSolvable, c.bSolvable) << c.nLayout;
        if (c.bSolvable) {
            EXPECT_EQ(result.nCrossings, c.nCrossings);
        }
        t.m_pLevel->LoadLevel("Puzzle\\p.puz");
        ExpectOracleAgrees(*t.m_pLevel, result, std::to_string(c.nLayout));
    }
}

TEST(Solver, SurvivalGroupsComeInFromTheFirstFreePlace)
{
    // Two seats, eight places a dock, groups of three, two goats waiting. Six stones that cannot
    // be moved stand on dock 0. A group comes in only when the places from dock 0's first free
    // one to its end hold it: with a gap at place 0 that is all eight, and the goats come in
    // (on places 0 and 7); with the stones on places 0 to 5 it is two, and they never can.
    struct CASE {
        int nFirstStone;
        bool bSolvable;
    };
    for (const CASE& c : {CASE{1, true}, CASE{0, false}}) {
        LevelTest t;
        t.m_Folder.AddType("stone", false, false, {}, false);
        t.m_Folder.AddType("goat");
        std::vector<std::tuple<std::string, int, int>> units;
        for (int k = 0; k < 6; ++k)
            units.emplace_back("stone", 0, c.nFirstStone + k);
        WriteLevelAt(t.m_Folder, 1, units);
        t.m_Folder.Write("Puzzle/p.inf", "3 5 1 2 goat goat 0");
        PuzzelManager& level = *t.m_pLevel;
        LoadPuzzle(level, true);
        SOLVE_RESULT result = SolveLevel(level);
        EXPECT_EQ(result.bSolvable, c.bSolvable) << c.nFirstStone;
        if (c.bSolvable) {
            EXPECT_TRUE(result.bReplayWon);
            EXPECT_EQ(result.nCrossings, 1);
        }
        LoadPuzzle(level, true);
        ExpectOracleAgrees(level, result, std::to_string(c.nFirstStone));
    }
}

TEST(Solver, GivesUpAtItsLimitWithoutAnAnswer)
{
    LevelTest t;
    AddWolfGoatCabbage(t.m_Folder);
    WriteLevel(t.m_Folder, 4, {{"wolf", 0}, {"goat", 0}, {"cabbage", 0}});
    PuzzelManager& level = *t.m_pLevel;
    level.LoadLevel("Puzzle\\p.puz");
    SOLVE_OPTIONS options;
    options.nMaxStates = 5;
    SOLVE_RESULT result = SolveLevel(level, options);
    EXPECT_FALSE(result.bDecided);
    EXPECT_FALSE(result.bSolvable);
    EXPECT_TRUE(result.Moves.empty());
    EXPECT_EQ(level.CountOnDock(0), 3);
    // Following places from the start gives the same answer as counting.
    options = {};
    options.bFollowPlaces = true;
    result = SolveLevel(level, options);
    EXPECT_TRUE(result.bDecided);
    EXPECT_TRUE(result.bReplayWon);
    EXPECT_EQ(result.nCrossings, 7);
}

TEST(Solver, AgreesWithAnExhaustiveSearchOverPlaces)
{
    // Small puzzles drawn from a fixed seed. Half have random types: eaters with one or two
    // rules (eating and not rules, margins, guards, favourites, a type name shared by two type
    // files), optional units and random flags. The other half are a food chain where two
    // eaters can act on one dock: e1 eats v1, v1 eats t (optional), e2 eats v1 and then t.
    // Units stand on scattered places of every dock but the last, on two to four docks; some
    // are survival missions.
    std::mt19937 random(20240611);
    auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    int placesMattered = 0;
    constexpr int kPuzzles = 60;
    for (int n = 0; n < kPuzzles; ++n) {
        LevelTest t;
        static const int kLayouts[] = {4, 1, 7, 3, 0};
        int layout = kLayouts[pick(0, 4)];
        int docks = GetLayout(layout).nDocks;
        std::string what = "puzzle " + std::to_string(n) + ":";
        std::vector<std::string> files;
        auto addType = [&](const std::string& file, const std::string& name, bool required, bool eatsFavourite,
                           const std::vector<RULE_SPEC>& rules) {
            t.m_Folder.Write("Template/" + file + ".puzz", puzzletest::TypeFileText(name, required, eatsFavourite, rules));
            files.push_back(file);
            what += " " + file + "=" + name + (required ? "" : "*") + (eatsFavourite ? "+fav" : "") + "[";
            for (const RULE_SPEC& rule : rules)
                what += (rule.nKind ? "eats " : "not ") + rule.strName + " " + std::to_string(rule.nMargin) + ";";
            what += "]";
        };
        if (n % 2 == 0) {
            int types = pick(2, 4);
            std::vector<std::string> names;
            for (int i = 0; i < types; ++i)
                names.push_back(pick(0, 7) == 0 ? "GUARD" : pick(0, 7) == 0 ? "FAV" : pick(0, 5) == 0 && i ? names[0] : "t" + std::to_string(i));
            for (int i = 0; i < types; ++i) {
                std::vector<RULE_SPEC> rules;
                for (int r = pick(0, 3) ? pick(1, 2) : 0; r > 0; --r)
                    rules.push_back({pick(0, 4) ? 1 : 0, names[static_cast<size_t>(pick(0, types - 1))], pick(0, 3) ? 0 : pick(1, 2)});
                addType("f" + std::to_string(i), names[static_cast<size_t>(i)], pick(0, 3) != 0, pick(0, 1) == 1, rules);
            }
        } else {
            addType("e1", "e1", true, false, {{1, "v1", 0}});
            addType("v1", "v1", true, false, {{1, "t", 0}});
            addType("e2", "e2", true, false, {{1, "v1", 0}, {1, "t", 0}});
            addType("t", "t", false, false, pick(0, 1) ? std::vector<RULE_SPEC>{{1, "e1", 0}} : std::vector<RULE_SPEC>{});
        }
        std::vector<std::tuple<std::string, int, int>> units;
        std::vector<std::pair<int, int>> taken;
        for (int u = pick(3, docks > 2 ? 4 : 5); u > 0; --u) {
            int dock = pick(0, 3) ? 0 : pick(0, docks - 2);
            int place = pick(0, 2) ? pick(0, 4) : pick(0, 7);
            if (std::find(taken.begin(), taken.end(), std::pair{dock, place}) != taken.end())
                continue;
            taken.emplace_back(dock, place);
            units.emplace_back(files[static_cast<size_t>(pick(0, static_cast<int>(files.size()) - 1))], dock, place);
            what += " " + std::get<0>(units.back()) + "@" + std::to_string(dock) + "." + std::to_string(place);
        }
        WriteLevelAt(t.m_Folder, layout, units);
        bool survival = pick(0, 4) == 0;
        if (survival) {
            std::string info = std::to_string(pick(1, 3)) + " " + std::to_string(pick(0, 3)) + " " + std::to_string(pick(1, 2)) + " 2 " +
                               files[static_cast<size_t>(pick(0, static_cast<int>(files.size()) - 1))] + " " +
                               files[static_cast<size_t>(pick(0, static_cast<int>(files.size()) - 1))] + " 0";
            t.m_Folder.Write("Puzzle/p.inf", info);
            what += " survival " + info;
        }
        PuzzelManager& level = *t.m_pLevel;
        LoadPuzzle(level, survival);
        SOLVE_RESULT result = SolveLevel(level);
        if (result.bSolvable) {
            EXPECT_TRUE(result.bReplayWon) << what;
        }
        placesMattered += !result.strNote.empty();
        LoadPuzzle(level, survival);
        ExpectOracleAgrees(level, result, what);
    }
    // The draw holds puzzles where places can matter and puzzles where they cannot.
    EXPECT_GT(placesMattered, 0);
    EXPECT_LT(placesMattered, kPuzzles);
}

} // namespace
