// Starting other programs and opening web pages, without a shell.
#pragma once

#include <atomic>
#include <string>
#include <vector>

namespace plat {

// Starts program (a path) with the arguments, not waiting for it; false when it cannot start.
bool StartProgram(const std::string& program, const std::vector<std::string>& arguments);
// What RunProgram saw: whether the program started, whether it was stopped by the cancel flag,
// its exit code (-1 when it did not end normally) and its standard output.
struct ProgramRun {
    bool started = false;
    bool cancelled = false;
    int exitCode = -1;
    std::string output;
};
// Runs program (a path) with the arguments and waits for it, collecting at most maxOutput bytes
// of its standard output (its standard error is dropped). When cancel becomes true the program
// is killed within a few milliseconds. Meant for a worker thread.
ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                      const std::atomic<bool>& cancel, size_t maxOutput);
// Opens an address in the desktop's default browser (xdg-open).
bool OpenInBrowser(const std::string& address);

} // namespace plat
