// Generating a puzzle on a worker thread.
#include "frontend/GeneratorJob.h"

#include "platform/Process.h"

#include <sstream>

CGeneratorJob::~CGeneratorJob() { Join(); }

// The cancel flag is raised before the wait, so the run in flight stops instead of being awaited
// to its end. It is lowered again so the next run does not start cancelled.
void CGeneratorJob::Join()
{
    m_bCancel = true;
    if (m_Worker.joinable())
        m_Worker.join();
    m_bCancel = false;
}

void CGeneratorJob::Cancel()
{
    // Joining first keeps a finishing worker from writing its outcome after the state is reset
    // here.
    Join();
    std::lock_guard<std::mutex> hold(m_Lock);
    m_State = State::kNone;
}

void CGeneratorJob::Start(const std::string& generator, const std::string& gameFolder,
                          const std::vector<std::string>& options, const std::string& out)
{
    // A joinable std::thread must not be assigned over, so any earlier run is cancelled and joined
    // before m_Worker is replaced.
    Join();
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        m_State = State::kRunning;
        m_nCrossings = 0;
    }
    std::vector<std::string> arguments{"--data", gameFolder};
    arguments.insert(arguments.end(), options.begin(), options.end());
    arguments.insert(arguments.end(), {"--out", out});
    // The worker copies the generator and arguments, but uses this. The destructor's Join keeps
    // the job alive until the thread is done.
    m_Worker = std::thread([this, generator, arguments] {
        const plat::ProgramRun run = plat::RunProgram(generator, arguments, m_bCancel, 1 << 16);
        // A cancelled run writes nothing; the state stays as Cancel or Start left it.
        if (run.cancelled)
            return;
        int crossings = 0;
        const State state = run.started ? FromOutput(run.output, run.exitCode, &crossings) : State::kFailed;
        std::lock_guard<std::mutex> hold(m_Lock);
        m_State = state;
        m_nCrossings = crossings;
    });
}

CGeneratorJob::State CGeneratorJob::Current(int* crossings) const
{
    std::lock_guard<std::mutex> hold(m_Lock);
    if (crossings)
        *crossings = m_nCrossings;
    return m_State;
}

CGeneratorJob::State CGeneratorJob::FromOutput(const std::string& output, int exitCode, int* crossings)
{
    std::istringstream lines(output);
    std::string word;
    long count = -1;
    // The first token must be "crossings" followed by a count from 1 to 100000, with exit code 0.
    // For example, "crossings 12" gives kDone with 12, while "crossings 0" or any nonzero exit
    // gives kFailed. Later output is not read.
    if (exitCode != 0 || !(lines >> word) || word != "crossings" || !(lines >> count) || count <= 0 || count > 100000)
        return State::kFailed;
    if (crossings)
        *crossings = static_cast<int>(count);
    return State::kDone;
}
