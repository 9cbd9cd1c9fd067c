// solve: proves a puzzle solvable. Reads a level file from the game folder, searches the
// player's moves for the least number of boat crossings and prints
//   crossings N        (or "unsolvable")
//   one move per line: "board DOCK PLACE", "land SEAT", "sail", "walk", and for survival
//   missions (--survival, with the groups of the level's info file) "dismiss" and "spawn"
// The number of states explored goes to standard error. Exit code 0 for both answers, 2 for
// a file it cannot read or a wrong command line, 3 ("undecided") when the search reached its
// limit of states or memory before an answer.
#include "core/Files.h"
#include "core/common.h"
#include "platform/FileSystem.h"
#include "puzzle/LevelCheck.h"
#include "puzzle/PuzzelManager.h"
#include "core/gfx_meta.h"
#include "puzzle/PuzzleInfo.h"
#include "solver/PuzzleSolver.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

int Usage()
{
    std::fprintf(stderr, "usage: solve [--data DIR] [--survival] [--max-states N] LEVEL\n"
                         "  LEVEL  a level file (.puz, .spz), relative to the game folder or absolute\n"
                         "  --data DIR  the game folder (default: the current folder)\n"
                         "  --survival  play it as a survival mission, with the groups of its info file\n"
                         "  --max-states N  give up (\"undecided\", exit code 3) beyond N states\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    std::string data;
    std::string levelPath;
    bool survival = false;
    SOLVE_OPTIONS options;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--data") == 0 && i + 1 < argc)
            data = argv[++i];
        else if (std::strcmp(argv[i], "--max-states") == 0 && i + 1 < argc) {
            char* end = nullptr;
            unsigned long long limit = std::strtoull(argv[++i], &end, 10);
            if (!end || *end || limit == 0)
                return Usage();
            options.nMaxStates = limit;
        }
        else if (std::strcmp(argv[i], "--survival") == 0)
            survival = true;
        else if (std::strcmp(argv[i], "--help") == 0) {
            Usage();
            return 0;
        } else if (argv[i][0] == '-' || !levelPath.empty())
            return Usage();
        else
            levelPath = argv[i];
    }
    if (levelPath.empty())
        return Usage();
    // A level named relative to where solve was started stays reachable after moving into the game folder.
    std::error_code error;
    if (!plat::IsAbsolutePath(levelPath) && std::filesystem::exists(levelPath, error))
        levelPath = std::filesystem::absolute(levelPath, error).string();
    if (!data.empty() && !plat::SetCurrentFolder(data)) {
        std::fprintf(stderr, "solve: cannot use the game folder %s\n", data.c_str());
        return 2;
    }
    std::string folder = plat::CurrentFolder();
    SetFolders(folder, folder, false);

    // A file that is not a level of ours, or cannot be played as made, is not answered.
    if (LevelProblem problem = CheckLevelFile(levelPath.c_str()); problem != kLevelOk) {
        std::fprintf(stderr, "solve: cannot read the level %s: %s\n", levelPath.c_str(), LevelProblemName(problem));
        return 2;
    }
    try {
        PuzzelManager level;
        level.LoadLevel(levelPath.c_str());
        if (survival) {
            CTokenReader info;
            if (!OpenPuzzleInfo(levelPath, info)) {
                std::fprintf(stderr, "solve: no info file %s\n", InfoPathFor(levelPath).c_str());
                return 2;
            }
            level.SetupSurvival(info);
        }
        SOLVE_RESULT result = SolveLevel(level, options);
        if (!result.bDecided) {
            std::printf("undecided\n");
            std::fprintf(stderr, "solve: gave up after %llu states%s%s\n", static_cast<unsigned long long>(result.nStates),
                         result.strNote.empty() ? "" : "; places had to be followed: ", result.strNote.c_str());
            if (result.nAtMost >= 0)
                std::fprintf(stderr, "solve: the least crossings are between %d and %d\n", result.nAtLeast, result.nAtMost);
            else if (result.nAtLeast > 0)
                std::fprintf(stderr, "solve: the least crossings are at least %d\n", result.nAtLeast);
            return 3;
        }
        if (!result.bSolvable) {
            std::printf("unsolvable\n");
        } else {
            std::printf("crossings %d\n", result.nCrossings);
            for (const SOLVE_MOVE& move : result.Moves)
                std::printf("%s\n", FormatMove(move).c_str());
            if (!result.bReplayWon)
                std::fprintf(stderr, "solve: warning: the solution did not win when replayed on the level\n");
        }
        std::fprintf(stderr, "states %llu\n", static_cast<unsigned long long>(result.nStates));
        if (result.bPlaces)
            std::fprintf(stderr, "places followed: %s\n", result.strNote.c_str());
        else if (!result.strNote.empty())
            std::fprintf(stderr, "solve: %s\n", result.strNote.c_str());
    } catch (Exception* e) {
        std::fprintf(stderr, "solve: %s (%s)\n", e->Description().c_str(), e->Parameters() ? e->Parameters() : "");
        delete e;
        return 2;
    }
    return 0;
}
