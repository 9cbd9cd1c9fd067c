// CGeneratorJob: draws up a new puzzle with the game's generator program (tools/generate next to
// the game) on a worker thread, so the menus keep drawing while it runs; leaving the page or
// starting again kills a run in flight.
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class CGeneratorJob {
public:
    enum class State { kNone, kRunning, kDone, kFailed };

    CGeneratorJob() = default;
    ~CGeneratorJob();
    CGeneratorJob(const CGeneratorJob&) = delete;
    CGeneratorJob& operator=(const CGeneratorJob&) = delete;

    // Runs the generator with the options (such as "--date", "2026-12-14") on the game folder,
    // writing the level to out (absolute); a run in flight is cancelled first.
    void Start(const std::string& generator, const std::string& gameFolder, const std::vector<std::string>& options,
               const std::string& out);
    // Stops a run in flight and forgets the outcome.
    void Cancel();
    // The outcome; when done, the least crossings of the puzzle written.
    State Current(int* crossings = nullptr) const;
    // The generator's output ("crossings N" and "shortest solutions M") and exit code as an outcome.
    static State FromOutput(const std::string& output, int exitCode, int* crossings);

private:
    void Join();

    std::thread m_Worker;
    std::atomic<bool> m_bCancel{false};
    mutable std::mutex m_Lock;
    State m_State = State::kNone; // under m_Lock
    int m_nCrossings = 0;         // under m_Lock
};
