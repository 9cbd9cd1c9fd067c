// posix_spawn of programs; a detached thread reaps each child so none is left a zombie.
#include "platform/Process.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <sys/stat.h>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace plat {

bool StartProgram(const std::string& program, const std::vector<std::string>& arguments)
{
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t child = 0;
    // The child inherits the umask: whatever ours is, what it writes is never writable by others
    // (the spawn has no attribute for it, so ours is tightened around the spawn).
    const mode_t ours = ::umask(022);
    ::umask(ours | 022);
    int result = program.find('/') == std::string::npos
                     ? posix_spawnp(&child, program.c_str(), nullptr, nullptr, argv.data(), environ)
                     : posix_spawn(&child, program.c_str(), nullptr, nullptr, argv.data(), environ);
    ::umask(ours);
    if (result != 0)
        return false;
    std::thread([child] {
        int status = 0;
        waitpid(child, &status, 0);
    }).detach();
    return true;
}

ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                      const std::atomic<bool>& cancel, size_t maxOutput)
{
    ProgramRun run;
    int pipeEnds[2];
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0)
        return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t child = 0;
    const int result = posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[1]);
    if (result != 0) {
        ::close(pipeEnds[0]);
        return run;
    }
    run.started = true;
    char buffer[4096];
    while (true) {
        if (cancel.load()) {
            ::kill(child, SIGKILL);
            run.cancelled = true;
            break;
        }
        pollfd watch{pipeEnds[0], POLLIN, 0};
        const int ready = ::poll(&watch, 1, 20);
        if (ready < 0 && errno != EINTR)
            break;
        if (ready <= 0)
            continue;
        const ssize_t got = ::read(pipeEnds[0], buffer, sizeof buffer);
        if (got < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (got <= 0)
            break; // the program closed its output: it has ended or is about to
        if (run.output.size() < maxOutput)
            run.output.append(buffer, std::min(static_cast<size_t>(got), maxOutput - run.output.size()));
    }
    ::close(pipeEnds[0]);
    // A program that closed its output may still run: the cancel flag still ends it.
    int status = 0;
    while (true) {
        const pid_t ended = ::waitpid(child, &status, WNOHANG);
        if (ended == child || (ended < 0 && errno != EINTR))
            break;
        if (cancel.load() && !run.cancelled) {
            ::kill(child, SIGKILL);
            run.cancelled = true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (!run.cancelled && WIFEXITED(status))
        run.exitCode = WEXITSTATUS(status);
    return run;
}

bool OpenInBrowser(const std::string& address) { return StartProgram("xdg-open", {address}); }

} // namespace plat
