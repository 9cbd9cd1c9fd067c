// The creator's solver verdict.
#include "pages/SolverVerdict.h"

#include "platform/Process.h"

#include <cstdlib>
#include <sstream>
#include <vector>

CSolverVerdict::~CSolverVerdict() { Join(); }

void CSolverVerdict::Join()
{
    // The flag is raised before joining so that RunProgram, which is handed it, can stop the
    // search, and it is lowered afterwards so that the next run does not start cancelled.
    m_bCancel = true;
    if (m_Worker.joinable())
        m_Worker.join();
    m_bCancel = false;
}

void CSolverVerdict::Cancel()
{
    Join();
    // The state is reset only after the join, so a finishing worker cannot overwrite kNone.
    std::lock_guard<std::mutex> hold(m_Lock);
    m_State = State::kNone;
}

void CSolverVerdict::Start(const std::string& solver, const std::string& gameFolder, const std::string& dataFolder,
                           const std::string& path)
{
    Join();
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        m_State = State::kRunning;
    }
    // For example, gameFolder G, dataFolder D and path p give the arguments --data G --max-states
    // 4000000 --user-data D p.
    std::vector<std::string> arguments{"--data", gameFolder, "--max-states", std::to_string(kMaxStates)};
    if (!dataFolder.empty() && dataFolder != gameFolder)
        arguments.insert(arguments.end(), {"--user-data", dataFolder});
    arguments.push_back(path);
    // solver and arguments are captured by value, because the caller's strings may be gone by the
    // time the thread runs.
    m_Worker = std::thread([this, solver, arguments] {
        const plat::ProgramRun run = plat::RunProgram(solver, arguments, m_bCancel, 1 << 20);
        // A cancelled run leaves the state as Cancel or the next Start sets it.
        if (run.cancelled)
            return;
        int crossings = 0;
        const State state = run.started ? FromOutput(run.output, run.exitCode, &crossings) : State::kFailed;
        std::lock_guard<std::mutex> hold(m_Lock);
        m_State = state;
        m_nCrossings = crossings;
    });
}

CSolverVerdict::State CSolverVerdict::Current(int* crossings) const
{
    std::lock_guard<std::mutex> hold(m_Lock);
    if (crossings)
        *crossings = m_nCrossings;
    return m_State;
}

CSolverVerdict::State CSolverVerdict::FromOutput(const std::string& output, int exitCode, int* crossings)
{
    std::istringstream lines(output);
    std::string word;
    lines >> word;
    if (exitCode == 0 && word == "crossings") {
        long count = -1;
        // "crossings 12" gives kSolvable with 12; a missing, negative or too large count gives
        // kFailed.
        if (lines >> count && count >= 0 && count < 1000000) {
            if (crossings)
                *crossings = static_cast<int>(count);
            return State::kSolvable;
        }
        return State::kFailed;
    }
    if (exitCode == 0 && word == "unsolvable")
        return State::kUnsolvable;
    if (exitCode == 3 && word == "undecided")
        return State::kGaveUp;
    return State::kFailed;
}
