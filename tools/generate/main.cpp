// generate: makes a new puzzle from a seed at a difficulty, proved by the solver, and writes it
// as a level file the game opens like any other. Prints
//   crossings N
//   shortest solutions M
// The same seed and options always give the same bytes. Exit code 0 when written, 2 for a wrong
// command line, a game folder it cannot use or a file it cannot write, 3 when no puzzle passed.
#include "core/Files.h"
#include "core/common.h"
#include "generator/PuzzleGenerator.h"
#include "platform/FileSystem.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

int Usage()
{
    // Returns 2 so callers can end with return Usage() for a wrong command line.
    std::fprintf(stderr,
                 "usage: generate --seed N --difficulty easy|medium|hard|expert [--docks 2|4|6] [--seats 1|2]\n"
                 "                [--units K] [--data DIR] --out FILE\n"
                 "       generate --date YYYY-MM-DD [--data DIR] --out FILE\n"
                 "  --seed N        any whole number from 0 to 2^64 - 1\n"
                 "  --difficulty D  least crossings: easy 5-9, medium 10-15, hard 16-22, expert 23 or more\n"
                 "  --date D        the daily puzzle of that date (medium on weekdays, hard at weekends)\n"
                 "  --data DIR      the game folder (default: the current folder)\n"
                 "  --out FILE      the level file to write (.puz)\n");
    return 2;
}

bool ParseNumber(const char* text, unsigned long long most, unsigned long long& value)
{
    // A leading '-' is refused because strtoull would accept "-1" and wrap it to the largest
    // value.
    if (!text || !*text || *text == '-')
        return false;
    char* end = nullptr;
    // strtoull sets errno only on failure, so it is cleared first to tell an overflow from a stale
    // error.
    errno = 0;
    value = std::strtoull(text, &end, 10);
    // Trailing text such as "7x" leaves end on 'x' and fails, as does a value over the limit.
    return end && !*end && errno == 0 && value <= most;
}

// Writes the bytes beside the target and renames them over it, so a failed write leaves an
// existing file as it was.
bool WriteWhole(const std::string& path, const std::string& bytes)
{
    const std::string temporary = path + ".part";
    {
        // The inner scope closes the stream before the rename.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out.write(bytes.data(), static_cast<std::streamsize>(bytes.size())) || !out.flush()) {
            out.close();
            // A failed write or flush removes the partial file and leaves the target untouched.
            std::remove(temporary.c_str());
            return false;
        }
    }
    std::error_code error;
    // The error_code form of rename reports failure instead of throwing.
    std::filesystem::rename(temporary, path, error);
    if (error)
        std::remove(temporary.c_str());
    return !error;
}

} // namespace

int main(int argc, char** argv)
{
    GENERATE_OPTIONS options;
    // These flags record which options were given, for the combination check after the loop.
    bool seed = false, difficulty = false, date = false;
    std::string data, out;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        // Every option but --help takes a value, so an option with nothing after it ends in the
        // usage text.
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        unsigned long long number = 0;
        if (std::strcmp(arg, "--help") == 0) {
            Usage();
            return 0;
        }
        if (!value)
            return Usage();
        // The value is consumed here; an option whose value fails to parse falls through to the
        // last else and the usage text, so "--docks 0" exits with 2.
        ++i;
        if (std::strcmp(arg, "--seed") == 0 && ParseNumber(value, UINT64_MAX, number)) {
            options.nSeed = number;
            seed = true;
        } else if (std::strcmp(arg, "--difficulty") == 0 && ParseDifficulty(value, options.difficulty)) {
            difficulty = true;
        } else if (std::strcmp(arg, "--docks") == 0 && ParseNumber(value, 6, number) && number > 0) {
            options.nDocks = static_cast<int>(number);
        } else if (std::strcmp(arg, "--seats") == 0 && ParseNumber(value, 3, number) && number > 0) {
            options.nSeats = static_cast<int>(number);
        } else if (std::strcmp(arg, "--units") == 0 && ParseNumber(value, 10, number) && number > 0) {
            options.nUnits = static_cast<int>(number);
        } else if (std::strcmp(arg, "--date") == 0) {
            int year = 0, month = 0, day = 0;
            char tail = 0;
            // A character after the day fills tail and makes the count 4, so trailing text is
            // refused; DailyOptions then rejects an impossible day.
            if (std::sscanf(value, "%4d-%2d-%2d%c", &year, &month, &day, &tail) != 3 || !DailyOptions(year, month, day, options)) {
                std::fprintf(stderr, "generate: not a date: %s\n", value);
                return 2;
            }
            date = true;
        } else if (std::strcmp(arg, "--data") == 0) {
            data = value;
        } else if (std::strcmp(arg, "--out") == 0) {
            out = value;
        } else {
            return Usage();
        }
    }
    // With --date no seed, difficulty or count may be given; without it both seed and difficulty
    // are required, and --out is always needed.
    if (out.empty() || (date ? seed || difficulty || options.nDocks || options.nSeats || options.nUnits : !seed || !difficulty))
        return Usage();
    if (std::string problem = OptionsProblem(options); !problem.empty()) {
        std::fprintf(stderr, "generate: %s\n", problem.c_str());
        return 2;
    }
    // The output stays where it was named after moving into the game folder.
    std::error_code error;
    if (!plat::IsAbsolutePath(out))
        out = std::filesystem::absolute(out, error).string();
    if (!data.empty() && !plat::SetCurrentFolder(data)) {
        std::fprintf(stderr, "generate: cannot use the game folder %s\n", data.c_str());
        return 2;
    }
    const std::string folder = plat::CurrentFolder();
    // The chosen folder becomes both program and data folder for the generator.
    SetFolders(folder, folder, false);

    // A game folder lacking what generation needs ends with 2 before any work.
    if (std::string missing = GameFolderProblem(); !missing.empty()) {
        std::fprintf(stderr, "generate: %s\n", missing.c_str());
        return 2;
    }
    GENERATED_PUZZLE puzzle;
    std::string problem;
    try {
        // No puzzle passing the generator's checks ends with 3 and the generator's reason.
        if (!GeneratePuzzle(options, puzzle, problem)) {
            std::fprintf(stderr, "generate: %s\n", problem.c_str());
            return 3;
        }
    } catch (Exception* e) {
        std::fprintf(stderr, "generate: the game folder %s is not usable: %s (%s)\n", folder.c_str(), e->Description().c_str(),
                     e->Parameters() ? e->Parameters() : "");
        delete e;
        return 2;
    }
    if (!WriteWhole(out, LevelFileBytes(puzzle.Level))) {
        std::fprintf(stderr, "generate: cannot write %s\n", out.c_str());
        return 2;
    }
    // Only the counts go to standard output; the summary of seed and draws goes to standard error.
    std::printf("crossings %d\nshortest solutions %llu\n", puzzle.nCrossings, static_cast<unsigned long long>(puzzle.nShortestSolutions));
    std::fprintf(stderr, "generate: %s puzzle of seed %llu after %d draws\n", DifficultyName(options.difficulty),
                 static_cast<unsigned long long>(options.nSeed), puzzle.nDraws);
    return 0;
}
