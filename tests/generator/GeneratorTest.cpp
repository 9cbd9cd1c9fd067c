// The puzzle generator: the same options give the same bytes; every generated puzzle, read back
// from its file as the game reads it, is won by the solver in the difficulty's window, is not
// won by greedy play, needs every required unit and uses the game's backdrops and unit types.
#include "generator/GeneratorCatalogue.h"
#include "generator/GreedyPlay.h"
#include "generator/PuzzleGenerator.h"
#include "generator/GeneratorFolder.h"
#include "puzzle/Animal.h"
#include "puzzle/PuzzelManager.h"
#include "solver/PuzzleSolver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using generatortest::GameFolderUse;

namespace {

// An unbraced if, so the message streamed after the macro attaches to GTEST_SKIP, which returns
// from the test body. It must therefore come first in a void test body, and the semicolon at the
// use site ends the statement. Each test that reads the real backdrops or unit types starts with
// it, so an unbuilt tree skips those tests instead of failing them.
#define REQUIRE_GAME_FOLDER()                                                                                          \
    if (!GameFolderUse::Built())                                                                                       \
    GTEST_SKIP() << "the game folder " << TIDEWICK_GAME_DIR << " is not built (cmake --build build --target game_data)"

// Runs the generator, records a nonfatal failure carrying the generator's own error text if it
// refuses, and copies the puzzle out when asked. It returns the level's file bytes so callers can
// compare runs byte for byte or write them to disk. On refusal it still returns the bytes of
// whatever puzzle.Level holds.
std::string Generate(const GENERATE_OPTIONS& options, GENERATED_PUZZLE* out = nullptr)
{
    GENERATED_PUZZLE puzzle;
    std::string error;
    // EXPECT rather than ASSERT, because gtest's fatal assertions only compile in functions
    // returning void, and this one returns a string.
    EXPECT_TRUE(GeneratePuzzle(options, puzzle, error)) << error;
    if (out)
        *out = puzzle;
    return LevelFileBytes(puzzle.Level);
}

// Docks, seats and units default to zero. The tests treat zero as not chosen:
// ChosenDocksSeatsAndUnitsAreKept checks only the nonzero fields.
GENERATE_OPTIONS Options(Difficulty difficulty, uint64_t seed, int docks = 0, int seats = 0, int units = 0)
{
    GENERATE_OPTIONS options;
    options.difficulty = difficulty;
    options.nSeed = seed;
    options.nDocks = docks;
    options.nSeats = seats;
    options.nUnits = units;
    return options;
}

// Every type the generator may use.
std::set<std::string> GameTypeFiles()
{
    // A set, so a type named in more than one family, or both in a family and among the optional
    // types, counts once. It is used to check that each loaded unit's type file is one the
    // generator may use.
    std::set<std::string> files;
    for (const auto& family : generator::TypeFamilies())
        for (const std::string& name : family)
            files.insert(generator::TypeFile(name));
    for (const std::string& name : generator::OptionalTypes())
        files.insert(generator::TypeFile(name));
    return files;
}

TEST(Generator, SameOptionsGiveTheSameBytes)
{
    REQUIRE_GAME_FOLDER();
    // Lives for the whole test body; its destructor puts the previous program and data folders
    // back.
    GameFolderUse folder;
    for (Difficulty difficulty : {Difficulty::kEasy, Difficulty::kMedium, Difficulty::kHard, Difficulty::kExpert}) {
        std::set<std::string> distinct;
        // The last seed is the largest uint64_t value, so the top of the seed range is covered
        // too.
        for (uint64_t seed : {1ull, 77ull, 18446744073709551615ull}) {
            SCOPED_TRACE(std::string(DifficultyName(difficulty)) + " seed " + std::to_string(seed));
            const std::string first = Generate(Options(difficulty, seed));
            // A second run in the same process must match, so the output depends on the options
            // alone and not on state left by the first run.
            EXPECT_EQ(first, Generate(Options(difficulty, seed)));
            // Three seeds per difficulty, so the check below passes as long as at least two of
            // them differ.
            distinct.insert(first);
        }
        // Different seeds draw different puzzles.
        EXPECT_GT(distinct.size(), 1u) << DifficultyName(difficulty);
    }
}

// Seeds per difficulty for the window and quality checks, sized by measured CPU time so the test
// command stays quick: 50 easy, medium and hard seeds take about 0.3, 1.1 and 9 s; expert
// puzzles take about 2 s each, so 15 of them.
struct QUALITY_CASE {
    Difficulty difficulty;
    int nSeeds;
};

// Has no members of its own; each QUALITY_CASE given at the instantiation below runs as a separate
// test.
class GeneratorQuality : public testing::TestWithParam<QUALITY_CASE> {};

TEST_P(GeneratorQuality, EveryPuzzleIsProvedInItsWindowAndPassesTheRules)
{
    REQUIRE_GAME_FOLDER();
    GameFolderUse folder;
    const QUALITY_CASE c = GetParam();
    const std::set<std::string> types = GameTypeFiles();
    // The range starts at 1000 and runs for nSeeds seeds; for easy that is 1000 to 1049.
    for (int seed = 1000; seed < 1000 + c.nSeeds; ++seed) {
        SCOPED_TRACE(std::string(DifficultyName(c.difficulty)) + " seed " + std::to_string(seed));
        GENERATED_PUZZLE puzzle;
        const std::string bytes = Generate(Options(c.difficulty, static_cast<uint64_t>(seed)), &puzzle);
        // Each seed overwrites the same file. The checks then load it through PuzzelManager, so
        // they see the puzzle as the game reads it and not the generator's in-memory level.
        const std::string path = folder.Write("generated.puz", bytes);
        EXPECT_GE(puzzle.nShortestSolutions, 1u);

        PuzzelManager level;
        level.LoadLevel(path.c_str());
        const int docks = level.DockCount();
        const int seats = level.SeatCount();
        // The file's backdrop must be one allowed for the dock and seat counts the loaded level
        // reports, so picture and layout agree.
        const std::vector<std::string> backdrops = generator::BackdropsFor(docks, seats);
        EXPECT_NE(std::find(backdrops.begin(), backdrops.end(), puzzle.Level.strBackdrop), backdrops.end());
        int required = 0;
        // Fatal, because the unit checks and the record-removal loop below assume one loaded unit
        // per record.
        ASSERT_EQ(level.m_Units.size(), puzzle.Level.Records.size()) << "every unit loads";
        for (const CAnimal* unit : level.m_Units) {
            EXPECT_TRUE(types.count(unit->m_szTypeFile)) << unit->m_szTypeFile;
            EXPECT_TRUE(unit->m_bSelectable);
            // No unit may start on the last dock.
            EXPECT_NE(level.FindUnit(unit).nDock, level.LastDock()) << "a unit that never has to move";
            // Adding the bool counts the required units; the count feeds the trivial-crossing
            // bound and the removal check below.
            required += unit->m_bRequired;
        }

        // The solver proves it, in the window, with the crossings the generator printed.
        SOLVE_RESULT solved = SolveLevel(level);
        // Fatal, because crossing counts from an undecided or unsolvable result would make the
        // following checks meaningless.
        ASSERT_TRUE(solved.bDecided && solved.bSolvable);
        EXPECT_TRUE(solved.bReplayWon);
        EXPECT_EQ(solved.nCrossings, puzzle.nCrossings);
        EXPECT_TRUE(InWindow(c.difficulty, solved.nCrossings)) << solved.nCrossings;
        EXPECT_GT(solved.nCrossings, TrivialCrossings(docks, seats, required));

        // Greedy play by the step hint does not win.
        level.LoadLevel(path.c_str());
        // The level is loaded again first, so greedy play starts from the file's own position and
        // not from wherever solving left it.
        EXPECT_FALSE(GreedyPlayWins(level));

        // Taking any one required unit away changes the answer or leaves a trivial puzzle.
        for (size_t r = 0; r < puzzle.Level.Records.size(); ++r) {
            // A copy of the level with record r taken out, written to its own file and loaded back
            // through the game's reader.
            LEVEL_FILE less = puzzle.Level;
            less.Records.erase(less.Records.begin() + static_cast<std::ptrdiff_t>(r));
            level.LoadLevel(folder.Write("less.puz", LevelFileBytes(less)).c_str());
            int left = 0;
            for (const CAnimal* unit : level.m_Units)
                left += unit->m_bRequired;
            // The number of required units is unchanged, so the removed record was an optional one
            // and is not tested.
            if (left == required)
                continue; // an optional unit
            SOLVE_RESULT smaller = SolveLevel(level);
            ASSERT_TRUE(smaller.bDecided);
            // Passes if the smaller puzzle is unsolvable, or needs a different number of
            // crossings, or is only the trivial case for the required units left. It fails when,
            // for instance, the puzzle needs the same number of crossings with and without the
            // record and that number is above the trivial one.
            EXPECT_TRUE(!smaller.bSolvable || smaller.nCrossings != solved.nCrossings ||
                        smaller.nCrossings == TrivialCrossings(docks, seats, left))
                << "record " << r << " (" << puzzle.Level.Records[r].strTypeFile << ") does not matter";
        }
    }
}

// The name generator gives each instance its difficulty's name as a suffix, so a failure reports
// which difficulty it came from.
INSTANTIATE_TEST_SUITE_P(Difficulties, GeneratorQuality,
                         testing::Values(QUALITY_CASE{Difficulty::kEasy, 50}, QUALITY_CASE{Difficulty::kMedium, 50},
                                         QUALITY_CASE{Difficulty::kHard, 50}, QUALITY_CASE{Difficulty::kExpert, 15}),
                         [](const testing::TestParamInfo<QUALITY_CASE>& param) { return std::string(DifficultyName(param.param.difficulty)); });

TEST(Generator, ChosenDocksSeatsAndUnitsAreKept)
{
    REQUIRE_GAME_FOLDER();
    GameFolderUse folder;
    struct CASE {
        Difficulty difficulty;
        int nDocks, nSeats, nUnits;
    };
    // Every case uses seed 5. Zero fields are left to the generator and are not checked below.
    const CASE cases[] = {
        {Difficulty::kEasy, 2, 1, 0},  {Difficulty::kEasy, 0, 2, 0},  {Difficulty::kMedium, 4, 0, 0},
        {Difficulty::kMedium, 2, 0, 5}, {Difficulty::kHard, 6, 2, 0}, {Difficulty::kExpert, 6, 1, 0},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(std::string(DifficultyName(c.difficulty)) + " docks " + std::to_string(c.nDocks) + " seats " +
                     std::to_string(c.nSeats) + " units " + std::to_string(c.nUnits));
        GENERATED_PUZZLE puzzle;
        Generate(Options(c.difficulty, 5, c.nDocks, c.nSeats, c.nUnits), &puzzle);
        PuzzelManager level;
        // Builds the level in memory instead of through a file, since only the counts and the
        // window are checked here.
        BuildLevel(level, puzzle.Level);
        if (c.nDocks) {
            EXPECT_EQ(level.DockCount(), c.nDocks);
        }
        if (c.nSeats) {
            EXPECT_EQ(level.SeatCount(), c.nSeats);
        }
        if (c.nUnits) {
            EXPECT_EQ(static_cast<int>(level.m_Units.size()), c.nUnits);
        }
        EXPECT_TRUE(InWindow(c.difficulty, puzzle.nCrossings)) << puzzle.nCrossings;
    }
}

// No game-folder check: these options are expected to be refused, with the named reason, whether
// or not the folder is built.
TEST(Generator, WrongOptionsAreRefusedWithTheReason)
{
    struct CASE {
        Difficulty difficulty;
        int nDocks, nSeats, nUnits;
        const char* pszReason;
    };
    // Each reason only has to appear somewhere within the error text.
    const CASE cases[] = {
        {Difficulty::kEasy, 3, 0, 0, "docks"},  {Difficulty::kEasy, 8, 0, 0, "docks"},  {Difficulty::kEasy, 0, 4, 0, "seats"},
        {Difficulty::kEasy, 0, 3, 0, "three seats"}, {Difficulty::kEasy, 2, 0, 9, "units"}, {Difficulty::kEasy, 4, 0, 11, "units"},
    };
    for (const CASE& c : cases) {
        GENERATED_PUZZLE puzzle;
        std::string error;
        EXPECT_FALSE(GeneratePuzzle(Options(c.difficulty, 1, c.nDocks, c.nSeats, c.nUnits), puzzle, error));
        EXPECT_NE(error.find(c.pszReason), std::string::npos) << error;
    }
}

// Options no puzzle can meet: one unit on one river is never a puzzle of ten crossings.
TEST(Generator, ImpossibleOptionsEndWithAReasonInsteadOfAPuzzle)
{
    REQUIRE_GAME_FOLDER();
    GameFolderUse folder;
    GENERATED_PUZZLE puzzle;
    std::string error;
    EXPECT_FALSE(GeneratePuzzle(Options(Difficulty::kMedium, 3, 2, 2, 1), puzzle, error));
    EXPECT_NE(error.find("no medium puzzle"), std::string::npos) << error;
    // A refused run leaves the puzzle without records.
    EXPECT_TRUE(puzzle.Level.Records.empty());
}

TEST(Generator, AGameFolderWithoutTheTypesIsNamed)
{
    // Points both folders at an empty temporary folder so that no unit types can be found. Only
    // nonfatal checks come before the restore at the end, so that restore is reached.
    testsupport::TempFolder empty;
    const std::string program = ProgramFolder(), data = DataFolder();
    const bool writable = IsProgramFolderWritable();
    SetFolders(empty.Str(), (empty.Path() / "data").string(), false);
    GENERATED_PUZZLE puzzle;
    std::string error;
    EXPECT_FALSE(GeneratePuzzle(Options(Difficulty::kEasy, 1), puzzle, error));
    EXPECT_NE(error.find("the game folder has no"), std::string::npos) << error;
    SetFolders(program, data, writable);
}

TEST(Generator, DailyPuzzleFollowsTheDate)
{
    struct CASE {
        int nYear, nMonth, nDay;
        bool bValid;
        Difficulty difficulty;
    };
    const CASE cases[] = {
        {2026, 12, 14, true, Difficulty::kMedium}, // a Monday
        {2026, 12, 18, true, Difficulty::kMedium}, // a Friday
        {2026, 12, 19, true, Difficulty::kHard},   // a Saturday
        {2026, 12, 20, true, Difficulty::kHard},   // a Sunday
        {2024, 2, 29, true, Difficulty::kMedium},  // a Thursday of a leap year
        {2000, 1, 1, true, Difficulty::kHard},     // a Saturday
        {2023, 2, 29, false, Difficulty::kEasy},   {2100, 2, 29, false, Difficulty::kEasy},
        {2026, 13, 1, false, Difficulty::kEasy},   {2026, 4, 31, false, Difficulty::kEasy},
    };
    std::set<uint64_t> seeds;
    for (const CASE& c : cases) {
        SCOPED_TRACE(std::to_string(c.nYear) + "-" + std::to_string(c.nMonth) + "-" + std::to_string(c.nDay));
        GENERATE_OPTIONS options;
        // Fatal on the validity flag. The invalid cases include a month of 13, a day past a
        // month's end, and the 29th of February in a plain year and in a century year that is not
        // a leap year; they skip the remaining checks.
        ASSERT_EQ(DailyOptions(c.nYear, c.nMonth, c.nDay, options), c.bValid);
        if (!c.bValid)
            continue;
        EXPECT_EQ(options.difficulty, c.difficulty);
        GENERATE_OPTIONS again;
        DailyOptions(c.nYear, c.nMonth, c.nDay, again);
        EXPECT_EQ(options.nSeed, again.nSeed);
        seeds.insert(options.nSeed);
    }
    // Six of the cases are valid, and each must get a seed of its own.
    EXPECT_EQ(seeds.size(), 6u) << "each date has its own seed";
}

TEST(Generator, DailyPuzzleOfAFixedDateIsTheSameFile)
{
    REQUIRE_GAME_FOLDER();
    GameFolderUse folder;
    for (auto [year, month, day] : {std::tuple{2026, 12, 14}, std::tuple{2026, 12, 19}}) {
        GENERATE_OPTIONS options;
        ASSERT_TRUE(DailyOptions(year, month, day, options));
        GENERATED_PUZZLE puzzle;
        const std::string bytes = Generate(options, &puzzle);
        // Generating again from the same daily options must give the same file.
        EXPECT_EQ(bytes, Generate(options));
        EXPECT_TRUE(InWindow(options.difficulty, puzzle.nCrossings));
    }
}

} // namespace
