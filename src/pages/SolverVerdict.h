// CSolverVerdict: whether the puzzle being made can be won, and in how many crossings. The game's
// solver program (tools/solve next to the game, built from the game's solver library) runs on a
// worker thread on a snapshot of the puzzle, so the creator never waits for it; starting again
// or cancelling kills a search in flight.
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>

class CSolverVerdict {
public:
    enum class State { kNone, kRunning, kSolvable, kUnsolvable, kGaveUp, kFailed };
    // The search gives up beyond this many states (the solver's own memory limit holds too).
    static constexpr unsigned long kMaxStates = 4000000;

    CSolverVerdict() = default;
    ~CSolverVerdict();
    CSolverVerdict(const CSolverVerdict&) = delete;
    CSolverVerdict& operator=(const CSolverVerdict&) = delete;

    // Solves the level file at path (absolute) with the game folder gameFolder and, when it is
    // another folder, the data folder dataFolder (where backdrops made in the editor may be); a
    // search in flight is cancelled first.
    void Start(const std::string& solver, const std::string& gameFolder, const std::string& dataFolder,
               const std::string& path);
    // Stops a search in flight and forgets the verdict.
    void Cancel();
    State Current(int* crossings = nullptr) const;

    // The verdict in the solver's output ("crossings N", "unsolvable", "undecided") and exit code.
    static State FromOutput(const std::string& output, int exitCode, int* crossings);

private:
    void Join();

    std::thread m_Worker;
    std::atomic<bool> m_bCancel{false};
    mutable std::mutex m_Lock;
    State m_State = State::kNone; // under m_Lock
    int m_nCrossings = 0;         // under m_Lock
};
