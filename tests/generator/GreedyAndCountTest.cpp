// Greedy play and the count of shortest solutions on small puzzles of the game's own unit types
// whose answers are known by hand.
#include "generator/GeneratorFolder.h"
#include "generator/GreedyPlay.h"
#include "generator/PuzzleGenerator.h"
#include "generator/ShortestSolutions.h"
#include "puzzle/PuzzelManager.h"

#include <gtest/gtest.h>

using generatortest::GameFolderUse;

namespace {

struct KNOWN_CASE {
    const char* pszName;
    int nSeats;
    std::vector<std::string> Types;
    int nCrossings;
    uint64_t nSolutions;
    bool bGreedyWins;
};

LEVEL_FILE OnFirstDock(int seats, const std::vector<std::string>& types)
{
    LEVEL_FILE file;
    file.nVersion = 1000;
    file.strBackdrop = seats == 1 ? "Background\\doc2_bot1_meadow.bkf" : "Background\\doc2_bot2_meadow.bkf";
    for (size_t i = 0; i < types.size(); ++i)
        file.Records.push_back({"Template\\" + types[i] + ".puzz", 0, static_cast<int32_t>(i)});
    return file;
}

TEST(GreedyAndCount, KnownPuzzles)
{
    if (!GameFolderUse::Built())
        GTEST_SKIP() << "the game folder " << TIDEWICK_GAME_DIR << " is not built";
    GameFolderUse folder;
    const KNOWN_CASE cases[] = {
        // The classic: the sheep goes first, one of the others, the sheep comes back.
        {"wolf sheep cabbage, one seat", 1, {"Wolf", "Sheep", "Cabbage"}, 7, 2, false},
        // The sheep eats both goods, which are safe together.
        {"sheep hay cabbage, one seat", 1, {"Sheep", "Hay", "Cabbage"}, 7, 2, false},
        // Either may go first.
        {"sheep cabbage, one seat", 1, {"Sheep", "Cabbage"}, 3, 2, true},
        // First the sheep (1 way on), the wolf and cabbage (3: back empty, with the wolf or with
        // the cabbage), the sheep and wolf or sheep and cabbage (2 each: back with either);
        // the hint's first pair is the wolf and the cabbage, so greedy play wins.
        {"wolf sheep cabbage, two seats", 2, {"Wolf", "Sheep", "Cabbage"}, 3, 8, true},
        {"wolf cabbage, two seats", 2, {"Wolf", "Cabbage"}, 1, 1, true},
    };
    PuzzelManager level;
    for (const KNOWN_CASE& c : cases) {
        SCOPED_TRACE(c.pszName);
        const LEVEL_FILE file = OnFirstDock(c.nSeats, c.Types);
        BuildLevel(level, file);
        SHORTEST_SOLUTIONS count = CountShortestSolutions(level, 100000);
        ASSERT_TRUE(count.bCounted);
        EXPECT_EQ(count.nCrossings, c.nCrossings);
        EXPECT_EQ(count.nSolutions, c.nSolutions);
        BuildLevel(level, file);
        EXPECT_EQ(GreedyPlayWins(level), c.bGreedyWins);
    }
}

} // namespace
