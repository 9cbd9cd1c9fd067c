// Benchmarks of the puzzle generator: the CPU time to a proved puzzle that passes every check, one
// seed per repetition, for each difficulty (the median over the repetitions is the figure), with
// a memcpy of 64 MiB as the floor the figures are compared with.
#include "core/Files.h"
#include "generator/PuzzleGenerator.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The built game folder for reading, a temporary one for anything written.
void UseGameFolder()
{
    static bool done = false;
    if (done)
        return;
    std::string pattern = (fs::temp_directory_path() / "tidewick-generate-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("no temporary folder");
    SetFolders(TIDEWICK_GAME_DIR, pattern, false);
    done = true;
}

void BM_MemcpyFloor(benchmark::State& state)
{
    std::vector<char> from(64u << 20, 1), to(64u << 20);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size());
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MemcpyFloor)->Unit(benchmark::kMillisecond);

void BM_Generate(benchmark::State& state)
{
    UseGameFolder();
    const Difficulty difficulty = static_cast<Difficulty>(state.range(0));
    // Each repetition draws the next seed, so the median runs over different puzzles.
    static uint64_t seeds[4] = {};
    int crossings = 0, draws = 0;
    for (auto _ : state) {
        GENERATE_OPTIONS options;
        options.difficulty = difficulty;
        options.nSeed = seeds[state.range(0)]++;
        GENERATED_PUZZLE puzzle;
        std::string error;
        if (!GeneratePuzzle(options, puzzle, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        crossings = puzzle.nCrossings;
        draws = puzzle.nDraws;
    }
    state.counters["crossings"] = crossings;
    state.counters["draws"] = draws;
    state.SetLabel(DifficultyName(difficulty));
}
BENCHMARK(BM_Generate)
    ->DenseRange(0, 3)
    ->Iterations(1)
    ->Repetitions(9)
    ->ComputeStatistics("max", [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); })
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

} // namespace
