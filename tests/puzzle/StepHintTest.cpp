// The step hint: it names units whose departure leaves a dock that eats nothing, it changes
// nothing in the level, and, checked against the solver on a set of puzzles, every hint it
// gives at a state along a solution leaves a level that can still be won.
#include "core/gfx_meta.h"
#include "puzzle/LevelFile.h"
#include "support/PuzzleFixture.h"
#include "solver/PuzzleSolver.h"

#include <gtest/gtest.h>

#include <cstring>

using puzzletest::GameFolder;
using puzzletest::LevelTest;
using puzzletest::RULE_SPEC;

namespace {

// One type to register: its name, required flag and eating rules; WriteLevel gives every type no
// appetite for favourites.
struct TYPE_SPEC {
    const char* name;
    bool required;
    std::vector<RULE_SPEC> rules;
};

struct HintPuzzle {
    const char* name;
    int layout;
    std::vector<TYPE_SPEC> types;
    std::vector<std::pair<std::string, int>> units; // type, dock
};

// Registers the types, writes a 12-byte backdrop whose first byte is the layout index, then writes
// a version 1000 level file that places each unit.
void WriteLevel(GameFolder& folder, const HintPuzzle& puzzle)
{
    for (const TYPE_SPEC& type : puzzle.types)
        folder.AddType(type.name, type.required, false, type.rules);
    std::string backdrop(12, '\0');
    backdrop[0] = static_cast<char>(puzzle.layout);
    folder.Write("Background/b.bkf", backdrop);
    LEVEL_FILE level;
    level.nVersion = 1000;
    level.strBackdrop = "Background\\b.bkf";
    // next counts records per dock, so each unit takes the next free place on its dock, starting
    // at 0.
    std::vector<int> next(kMaxDocks, 0);
    for (const auto& [type, dock] : puzzle.units)
        level.Records.push_back({"Template\\" + type + ".puzz", dock, next[static_cast<size_t>(dock)]++});
    folder.Write("Puzzle/p.puz", LevelFileBytes(level));
}

// The hinted units on the boatman's dock, as board moves; empty when the hint is elsewhere.
std::vector<SOLVE_MOVE> HintedBoarding(const PuzzelManager& level)
{
    std::vector<SOLVE_MOVE> moves;
    // Each hint point is matched to a unit on the boatman's dock by exact position; a single
    // unmatched point makes the whole result empty, so a hint is never half applied.
    for (const auto& [x, y] : level.m_HintPoints) {
        bool found = false;
        for (int k = 0; k < kMaxPlaces && !found; ++k) {
            const CAnimal* unit = level.m_Docks[level.m_nCurrentDock][k];
            if (unit && unit->m_fX == x && unit->m_fY == y) {
                moves.push_back({SolveMoveKind::Board, level.m_nCurrentDock, k, -1});
                found = true;
            }
        }
        if (!found)
            return {};
    }
    return moves;
}

const RULE_SPEC kEatsGoat{1, "goat", 0};
const RULE_SPEC kEatsCabbage{1, "cabbage", 0};

void PrintTo(const HintPuzzle& puzzle, std::ostream* out) { *out << puzzle.name; }

class StepHintAgainstSolver : public ::testing::TestWithParam<HintPuzzle> {};

// For each step of the solver's solution, the level is reloaded and replayed to that step, then
// the hinted units are boarded and sailed, and the solver must still find a win from there.
TEST_P(StepHintAgainstSolver, EveryHintAlongASolutionLeavesAWinnableLevel)
{
    const HintPuzzle& puzzle = GetParam();
    LevelTest t;
    WriteLevel(t.m_Folder, puzzle);
    PuzzelManager& level = *t.m_pLevel;
    level.LoadLevel("Puzzle\\p.puz");
    const SOLVE_RESULT solution = SolveLevel(level);
    ASSERT_TRUE(solution.bSolvable);
    int checked = 0;
    for (size_t step = 0; step < solution.Moves.size(); ++step) {
        // The state before move `step`, replayed on a fresh level.
        level.LoadLevel("Puzzle\\p.puz");
        for (size_t i = 0; i < step; ++i)
            ASSERT_TRUE(ApplyMove(level, solution.Moves[i]));
        level.ShowStepHint();
        const std::vector<SOLVE_MOVE> boarding = HintedBoarding(level);
        // A hint that names units off the boatman's dock, or no hint at all, cannot be boarded and
        // is skipped.
        if (boarding.empty())
            continue;
        std::string hint;
        for (const SOLVE_MOVE& move : boarding) {
            hint += FormatMove(move) + "; ";
            ASSERT_TRUE(ApplyMove(level, move)) << hint;
        }
        // The hinted units are sailed across, so the check sees the dock they left behind.
        ASSERT_TRUE(ApplyMove(level, {SolveMoveKind::Sail}));
        ++checked;
        EXPECT_NE(level.m_nState, kStateLost) << "after move " << step << ": " << hint;
        EXPECT_TRUE(SolveLevel(level).bSolvable) << "after move " << step << ": " << hint;
    }
    // At least one step must have given a boardable hint, or the test would pass without checking
    // anything.
    EXPECT_GT(checked, 0);
}

// By the layout table, layouts 4 and 3 have one seat, layout 1 has two and layout 7 has three;
// layout 3 has four docks and so an island.
INSTANTIATE_TEST_SUITE_P(
    Puzzles, StepHintAgainstSolver,
    ::testing::Values(
        HintPuzzle{"WolfGoatCabbageOneSeat",
                   4,
                   {{"wolf", true, {kEatsGoat}}, {"goat", true, {kEatsCabbage}}, {"cabbage", true, {}}},
                   {{"wolf", 0}, {"goat", 0}, {"cabbage", 0}}},
        HintPuzzle{"WolfGoatCabbageTwoSeats",
                   1,
                   {{"wolf", true, {kEatsGoat}}, {"goat", true, {kEatsCabbage}}, {"cabbage", true, {}}},
                   {{"wolf", 0}, {"goat", 0}, {"cabbage", 0}, {"cabbage", 0}}},
        HintPuzzle{"WolvesOutnumberingSheep",
                   4,
                   {{"wolf", true, {{1, "sheep", 1}}}, {"sheep", true, {}}},
                   {{"wolf", 0}, {"wolf", 0}, {"sheep", 0}}},
        HintPuzzle{"GuardedFlock",
                   7,
                   {{"wolf", true, {{1, "sheep", 0}}}, {"sheep", true, {}}, {"GUARD", true, {}}},
                   {{"wolf", 0}, {"sheep", 0}, {"sheep", 0}, {"GUARD", 0}, {"wolf", 0}}},
        HintPuzzle{"ChainOverAnIsland",
                   3,
                   {{"wolf", true, {kEatsGoat}}, {"goat", true, {kEatsCabbage}}, {"cabbage", true, {}}},
                   {{"wolf", 0}, {"goat", 0}, {"cabbage", 0}}}),
    [](const ::testing::TestParamInfo<HintPuzzle>& param) { return std::string(param.param.name); });

// Layout 4 (two docks, one seat) with the boatman on dock 0, where the wolf, the goat and a
// cabbage stand. Only the goat's departure leaves a pair that eats nothing; the cabbage on dock 1
// plays no part.
TEST(StepHint, TheGoatGoesFirstAndTheLevelIsUntouched)
{
    LevelTest t(4, 0);
    t.m_Folder.AddType("wolf", true, false, {kEatsGoat});
    t.m_Folder.AddType("goat", true, false, {kEatsCabbage});
    t.m_Folder.AddType("cabbage", true, false);
    PuzzelManager& level = *t.m_pLevel;
    CAnimal* wolf = t.Add("wolf", 0);
    CAnimal* goat = t.Add("goat", 0);
    CAnimal* cabbage = t.Add("cabbage", 1);
    CAnimal* cabbage2 = t.Add("cabbage", 0);
    CAnimal* docks[kMaxDocks][kMaxPlaces];
    // The whole dock table is copied as raw pointers, so memcmp can show that ShowStepHint moved
    // no unit.
    std::memcpy(docks, level.m_Docks, sizeof(docks));
    const float goatX = goat->m_fX;
    level.ShowStepHint();
    EXPECT_EQ(std::memcmp(docks, level.m_Docks, sizeof(docks)), 0);
    EXPECT_EQ(level.m_nCurrentDock, 0);
    EXPECT_EQ(level.m_pActor, nullptr);
    EXPECT_EQ(level.m_pVictim, nullptr);
    EXPECT_EQ(level.m_nState, kStateIdle);
    EXPECT_EQ(goat->m_fX, goatX);
    ASSERT_EQ(level.m_HintPoints.size(), 1u);
    // The single hint point sits at the goat's x.
    EXPECT_EQ(level.m_HintPoints[0].first, goat->m_fX);
    EXPECT_EQ(level.m_nCalloutState, kCalloutStart);
    (void)wolf;
    (void)cabbage;
    (void)cabbage2;
}

TEST(StepHint, NoHintWithoutACrowdedDockAFreeSeatOrASafeChoice)
{
    LevelTest t(4, 0);
    t.m_Folder.AddType("wolf", true, false, {kEatsGoat});
    t.m_Folder.AddType("goat", true, false, {kEatsCabbage});
    t.m_Folder.AddType("cabbage", true, false);
    PuzzelManager& level = *t.m_pLevel;
    // One unit on dock 0 is no more than the seats.
    CAnimal* goat = t.Add("goat", 0);
    level.ShowStepHint();
    EXPECT_TRUE(level.m_HintPoints.empty());
    // The goat seated and two units on the dock: the boat is full.
    level.m_Docks[0][0] = nullptr;
    level.m_Boat[0] = goat;
    t.Add("wolf", 0);
    t.Add("cabbage", 0);
    level.ShowStepHint();
    EXPECT_TRUE(level.m_HintPoints.empty());
    // Wolf, two goats and a cabbage: whichever one leaves, the others eat. Nothing is shown.
    level.m_Boat[0] = nullptr;
    // The goat returns to dock 0 at place 5, so the dock holds the wolf, the cabbage and two
    // goats.
    level.PlaceUnit(goat, 0, 5);
    t.Add("goat", 0);
    level.ShowStepHint();
    EXPECT_TRUE(level.m_HintPoints.empty());
    // With no hint, the callout stays hidden.
    EXPECT_EQ(level.m_nCalloutState, kCalloutHidden);
}

} // namespace
