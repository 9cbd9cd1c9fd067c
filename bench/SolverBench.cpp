// Benchmarks of the puzzle solver: the classic three-unit puzzle; ten distinct units with two
// seats on four and on six docks (two predators, each eating four of the others), solved and,
// with an eleventh unit that cannot move, searched to the end; and nine units with two optional
// ones on six docks, where which unit eats depends on places.
#include "core/Files.h"
#include "puzzle/BackdropFile.h"
#include "puzzle/LevelFile.h"
#include "puzzle/PuzzelManager.h"
#include "solver/PuzzleSolver.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct UNIT_SPEC {
    std::string name;
    std::vector<std::string> eats;
    bool bSelectable = true;
    int nDock = 0;
    bool bRequired = true;
    int nPlace = -1; // -1: the dock's next place
};

// A game folder under the temporary folder holding the unit types, a backdrop and the level.
class PuzzleFolder {
public:
    PuzzleFolder(int layout, const std::vector<UNIT_SPEC>& units)
    {
        std::string pattern = (fs::temp_directory_path() / "tidewick-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("no temporary folder");
        m_Root = pattern;
        fs::create_directories(m_Root / "Template");
        fs::create_directories(m_Root / "Background");
        fs::create_directories(m_Root / "Puzzle");
        SetFolders(m_Root.string(), m_Root.string(), true);
        LEVEL_FILE level;
        level.nVersion = 1000;
        level.strBackdrop = "Background\\b.bkf";
        std::vector<int> places(kMaxDocks, 0);
        for (const UNIT_SPEC& unit : units) {
            std::ofstream type(m_Root / "Template" / (unit.name + ".puzz"));
            type << "\"Resource\\" << unit.name << ".spt\" \"Resource\\" << unit.name << ".pic\" 1 \"" << unit.name
                 << "\" l n 2 0 0 " << (unit.bRequired ? 1 : 0) << " " << (unit.bSelectable ? 1 : 0) << " 0 255 255 255 -1 -1 -1 "
                 << unit.eats.size() << "\n";
            for (const std::string& victim : unit.eats)
                type << "1 \"" << victim << "\" 0 1 \"eats\"\n";
            int place = unit.nPlace >= 0 ? unit.nPlace : places[static_cast<size_t>(unit.nDock)]++;
            level.Records.push_back({"Template\\" + unit.name + ".puzz", unit.nDock, place});
        }
        BACKDROP_FILE backdrop;
        backdrop.nLayout = layout;
        std::ofstream(m_Root / "Puzzle" / "p.puz", std::ios::binary) << LevelFileBytes(level);
        WriteBackdropFile("Background\\b.bkf", backdrop);
    }
    ~PuzzleFolder() { fs::remove_all(m_Root); }

private:
    fs::path m_Root;
};

std::vector<UNIT_SPEC> TenUnits()
{
    std::vector<UNIT_SPEC> units = {{"u0", {"u1", "u2", "u3", "u4"}}, {"u5", {"u6", "u7", "u8", "u9"}}};
    for (const char* name : {"u1", "u2", "u3", "u4", "u6", "u7", "u8", "u9"})
        units.push_back({name, {}});
    return units;
}

void Solve(benchmark::State& state, int layout, const std::vector<UNIT_SPEC>& units)
{
    PuzzleFolder folder(layout, units);
    PuzzelManager level;
    uint64_t states = 0;
    int crossings = 0;
    bool places = false;
    uint64_t bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        level.LoadLevel("Puzzle\\p.puz");
        state.ResumeTiming();
        SOLVE_RESULT result = SolveLevel(level);
        states = result.nStates;
        crossings = result.nCrossings;
        places = result.bPlaces;
        bytes = result.nBytes;
        benchmark::DoNotOptimize(result);
    }
    state.counters["states"] = static_cast<double>(states);
    state.counters["crossings"] = crossings;
    state.counters["places"] = places;
    state.counters["MB"] = static_cast<double>(bytes) / (1 << 20);
}

void BM_SolveClassic(benchmark::State& state)
{
    Solve(state, 4, {{"wolf", {"goat"}}, {"goat", {"cabbage"}}, {"cabbage", {}}});
}
BENCHMARK(BM_SolveClassic)->Unit(benchmark::kMicrosecond);

void BM_SolveTenUnitsFourDocks(benchmark::State& state) { Solve(state, 0, TenUnits()); }
BENCHMARK(BM_SolveTenUnitsFourDocks)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SolveTenUnitsSixDocks(benchmark::State& state) { Solve(state, 2, TenUnits()); }
BENCHMARK(BM_SolveTenUnitsSixDocks)->Unit(benchmark::kMillisecond)->Iterations(1);

// The same ten units with an eleventh on the first island that can never be moved: no win
// exists, so every state
// the ten can reach is searched (the lower bound prunes nothing).
void BM_SolveTenUnitsSixDocksExhausted(benchmark::State& state)
{
    std::vector<UNIT_SPEC> units = TenUnits();
    units.push_back({"anchor", {}, false, 1});
    Solve(state, 2, units);
}
BENCHMARK(BM_SolveTenUnitsSixDocksExhausted)->Unit(benchmark::kMillisecond)->Iterations(1);

// Wolf and dog eat sheep, sheep and dog eat hay, cat eats mouse, mouse eats cheese, fox eats
// hen; hay and cheese are not required. Two able eaters often share a dock, so the search
// follows places, steered by the distances of the counting model.
void BM_SolveNineUnitsFollowingPlaces(benchmark::State& state)
{
    Solve(state, 2,
          {{"hay", {}, true, 0, false, 1},
           {"wolf", {"sheep"}, true, 0, true, 6},
           {"dog", {"sheep", "hay"}, true, 0, true, 7},
           {"sheep", {"hay"}, true, 0, true, 4},
           {"cat", {"mouse"}, true, 0, true, 0},
           {"mouse", {"cheese"}, true, 0, true, 8},
           {"cheese", {}, true, 0, false, 3},
           {"fox", {"hen"}, true, 0, true, 2},
           {"hen", {}, true, 0, true, 5}});
}
BENCHMARK(BM_SolveNineUnitsFollowingPlaces)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
