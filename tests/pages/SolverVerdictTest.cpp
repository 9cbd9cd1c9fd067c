// The creator's solver verdict: reading the solver's answer, and the worker that runs it, with
// small stand-in solver programs.
#include "pages/SolverVerdict.h"
#include "platform/Process.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

namespace fs = std::filesystem;

namespace {

using State = CSolverVerdict::State;

// Each case pairs the solver's printed text and exit code with the state and count FromOutput must
// give: only exit 0 with a numeric crossings line or the word unsolvable, or exit 3 with
// undecided, gives an answer, and every other pairing here, including unsolvable with exit 3, is a
// failure.
TEST(SolverVerdict, ReadsTheSolversAnswer)
{
    struct Case {
        const char* output;
        int exitCode;
        State state;
        int crossings;
    } cases[] = {
        {"crossings 9\nboard 0 1\nsail\n", 0, State::kSolvable, 9},
        {"crossings 1\nsail\n", 0, State::kSolvable, 1},
        {"unsolvable\n", 0, State::kUnsolvable, 0},
        {"undecided\n", 3, State::kGaveUp, 0},
        {"", 2, State::kFailed, 0},               // a file the solver cannot read
        {"crossings 9\n", 1, State::kFailed, 0},  // an answer with a failing exit code is not trusted
        {"crossings many\n", 0, State::kFailed, 0},
        {"crossings -4\n", 0, State::kFailed, 0},
        {"unsolvable\n", 3, State::kFailed, 0},
    };
    for (const Case& c : cases) {
        // Reset for each case so a count left by an earlier case cannot pass; every non-solvable
        // case expects it left at 0.
        int crossings = 0;
        EXPECT_EQ(CSolverVerdict::FromOutput(c.output, c.exitCode, &crossings), c.state) << c.output;
        EXPECT_EQ(crossings, c.crossings) << c.output;
    }
}

class VerdictWorker : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id in the name keeps parallel test runs from sharing a folder.
        m_Folder = fs::temp_directory_path() / ("tidewick-verdict-" + std::to_string(::getpid()));
        fs::create_directories(m_Folder);
    }
    void TearDown() override { fs::remove_all(m_Folder); }
    // A stand-in solver: a shell script with body, which gets the solver's arguments.
    std::string Solver(const std::string& name, const std::string& body)
    {
        const fs::path path = m_Folder / name;
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before its permissions change.
        std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
        // owner_all sets read, write and execute for the owner, which the shell needs to run the
        // script directly.
        fs::permissions(path, fs::perms::owner_all);
        return path.string();
    }
    // Waits (up to a generous bound) until the verdict is no longer being searched.
    static State Settled(const CSolverVerdict& verdict, int* crossings)
    {
        // 2000 waits of 5 ms give the solver up to about ten seconds.
        for (int i = 0; i < 2000 && verdict.Current() == State::kRunning; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // If the search is still running after the wait, kRunning comes back and the caller's
        // expectation fails on it.
        return verdict.Current(crossings);
    }
    fs::path m_Folder;
};

TEST_F(VerdictWorker, RunsTheSolverOnThePuzzleWithTheGameFolder)
{
    // The stand-in answers with the number of its arguments, so the call is checked as well.
    const std::string solver = Solver("solve", "[ \"$1\" = --data ] && [ \"$2\" = /game ] && "
                                               "[ \"$3\" = --max-states ] && [ \"$5\" = /game/p.puz ] || exit 2\n"
                                               "echo crossings $#; echo sail");
    // The script exits 2, a failure, unless its arguments are --data, the game folder,
    // --max-states, an unchecked value and the puzzle path; it then reports $#, so 5 crossings
    // means exactly five arguments.
    CSolverVerdict verdict;
    // Before Start there is no verdict at all.
    EXPECT_EQ(verdict.Current(), State::kNone);
    verdict.Start(solver, "/game", "/game", "/game/p.puz");
    int crossings = 0;
    EXPECT_EQ(Settled(verdict, &crossings), State::kSolvable);
    EXPECT_EQ(crossings, 5);
}

TEST_F(VerdictWorker, ADataFolderBesideTheGameFolderIsHandedToTheSolverToo)
{
    const std::string solver = Solver("solve", "[ \"$1\" = --data ] && [ \"$2\" = /game ] && [ \"$5\" = --user-data ] && "
                                               "[ \"$6\" = /home/me/data ] && [ \"$7\" = /home/me/data/p.puz ] || exit 2\n"
                                               "echo crossings $#; echo sail");
    // With a separate data folder the call grows to seven arguments: --user-data and that folder
    // come before the puzzle path.
    CSolverVerdict verdict;
    verdict.Start(solver, "/game", "/home/me/data", "/home/me/data/p.puz");
    int crossings = 0;
    EXPECT_EQ(Settled(verdict, &crossings), State::kSolvable);
    EXPECT_EQ(crossings, 7);
}

TEST_F(VerdictWorker, ASolverThatCannotRunIsAFailureNotAnAnswer)
{
    CSolverVerdict verdict;
    // A program that does not exist yields kFailed, and a null count pointer is accepted.
    verdict.Start((m_Folder / "missing").string(), "/game", "/game", "/game/p.puz");
    EXPECT_EQ(Settled(verdict, nullptr), State::kFailed);
}

TEST_F(VerdictWorker, CancellingOrStartingAgainStopsTheSearchInFlight)
{
    const fs::path marker = m_Folder / "finished";
    // The marker is touched only after the slow script's 30 second sleep, so its absence shows the
    // script did not get that far.
    const std::string slow = Solver("slow", "sleep 30; touch " + marker.string() + "; echo unsolvable");
    const std::string quick = Solver("quick", "echo crossings 4");
    CSolverVerdict verdict;
    verdict.Start(slow, "/game", "/game", "/game/p.puz");
    // Start returns at once with the search running in the background; Cancel sets the state back
    // to kNone.
    EXPECT_EQ(verdict.Current(), State::kRunning);
    verdict.Cancel();
    EXPECT_EQ(verdict.Current(), State::kNone);
    verdict.Start(slow, "/game", "/game", "/game/p.puz");
    // Starting again while the slow search runs replaces it, and the settled answer is the quick
    // script's.
    verdict.Start(quick, "/game", "/game", "/game/p.puz"); // an edit and a new save
    int crossings = 0;
    EXPECT_EQ(Settled(verdict, &crossings), State::kSolvable);
    EXPECT_EQ(crossings, 4);
    EXPECT_FALSE(fs::exists(marker)) << "the slow search was not stopped";
}

TEST_F(VerdictWorker, RunProgramCollectsOutputAndExitCode)
{
    std::atomic<bool> cancel{false};
    // An empty argument list, a cancel flag left false and a 1024 byte cap; the script's exit
    // status 7 comes back unchanged.
    const plat::ProgramRun run = plat::RunProgram(Solver("talk", "echo one; echo two >&2; exit 7"), {}, cancel, 1024);
    EXPECT_TRUE(run.started);
    EXPECT_FALSE(run.cancelled);
    EXPECT_EQ(run.exitCode, 7);
    EXPECT_EQ(run.output, "one\n"); // standard error is dropped
    // A cap of 10 bytes cuts seq's output at exactly 10 bytes, and the exit code is still the
    // program's own 0.
    const plat::ProgramRun capped = plat::RunProgram(Solver("long", "seq 1 1000"), {}, cancel, 10);
    EXPECT_EQ(capped.output.size(), 10u);
    EXPECT_EQ(capped.exitCode, 0);
}

} // namespace
