// Runs the game's puzzle solver on an uploaded level, in a child process of its own so that a
// hostile puzzle can neither take the server's memory nor its time: the child is limited in
// address space and CPU time, and killed when it passes its wall-clock limit.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <list>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace exchange_server {

enum class Verdict {
    Solvable,   // nCrossings holds the least number of boat crossings
    Unsolvable, // the search proved that no sequence of moves wins
    Undecided,  // the search reached its time or memory limit first
    Broken,     // the game could not load the level
    Busy,       // too many uploads are waiting for the solver already
};

struct JUDGEMENT {
    Verdict verdict = Verdict::Undecided;
    int nCrossings = 0;
    std::string strDetail; // for the log
    bool bSettled = true;  // the same bytes would get the same answer (kept for later uploads)
};

struct JUDGE_LIMITS {
    int nSeconds = 5;
    uint64_t nMaxBytes = uint64_t(256) << 20;
    int nParallel = 1; // solver processes at once
    int nMaxWaiting = 8; // uploads waiting for a solver; more are turned away (request threads stay free)
    int nMaxWaitMilliseconds = 1000; // how long one upload waits for a solver before it is turned away
};

class CPuzzleJudge {
public:
    // program: the server's own executable (started again in its solver mode); gameDir: the
    // game folder whose backdrops and unit types the levels name; scratchDir: where levels are
    // written for the child to read.
    CPuzzleJudge(std::string program, std::string gameDir, std::string scratchDir, JUDGE_LIMITS limits);
    JUDGEMENT Judge(const std::string& levelBytes);

private:
    JUDGEMENT RunChild(const std::string& levelBytes);

    std::string m_strProgram;
    std::string m_strGameDir;
    std::string m_strScratchDir;
    JUDGE_LIMITS m_Limits;
    std::mutex m_Mutex;
    std::condition_variable m_Slot;
    int m_nRunning = 0;
    int m_nWaiting = 0;
    uint64_t m_nNextFile = 0;
    // Settled answers by the level's bytes (the same puzzle is often uploaded again).
    std::map<std::string, JUDGEMENT> m_Cache;
    std::list<std::string> m_CacheOrder;
};

// The child's side: loads the level from the game folder, solves it within the limits and
// prints one line ("crossings N", "unsolvable", "undecided", "broken REASON"). Returns the exit code.
int SolveWorkerMain(const char* gameDir, const char* levelPath, const char* maxBytes);

// Starts program with its arguments (never through a shell), stdin from /dev/null, stdout to
// stdoutFd when not -1, no descriptor of the server inherited. Returns the process id or -1.
int SpawnProgram(const std::string& program, const std::vector<std::string>& arguments, int stdoutFd);

} // namespace exchange_server
