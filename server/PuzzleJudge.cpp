// The solver child: spawning, limits, and reading its one-line answer.
#include "PuzzleJudge.h"


#include "core/Files.h"
#include "core/common.h"
#include "platform/FileSystem.h"
#include "puzzle/LevelCheck.h"
#include "puzzle/PuzzelManager.h"
#include "solver/PuzzleSolver.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <poll.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

// Judges an uploaded level by running this same executable again as a solver child. Judge answers
// from a cache of settled judgements; otherwise it waits for one of nParallel slots, with both the
// number of waiters and the wait time bounded. RunChild writes the level to a scratch file and
// starts the child through SpawnProgram with its stdout on a pipe. It reads until the pipe closes
// or the wall-clock deadline passes, and turns the child's one line into a JUDGEMENT.
// SolveWorkerMain is the child's side. The mutex guards the counters, the file number and the
// cache.
extern char** environ;

namespace exchange_server {

namespace {

// Once 512 distinct levels are cached, each newly cached answer evicts the oldest one, in order of
// insertion.
constexpr size_t kCacheEntries = 512;
// Address space the child needs beyond the search's own tables: the program and its libraries.
constexpr uint64_t kChildOverheadBytes = uint64_t(768) << 20;

bool WriteWholeFile(const std::string& path, const std::string& bytes)
{
    // Mode 0600 makes the file readable only by the server's user, and O_TRUNC overwrites any file
    // left behind under the same name.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        // A write interrupted by a signal is retried; a short write continues from where it
        // stopped.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ::close(fd);
            return false;
        }
        done += static_cast<size_t>(n);
    }
    // A failing close counts as a failed write, so the caller does not hand the child a file that
    // may be incomplete.
    return ::close(fd) == 0;
}

// settled defaults to true, so only calls that pass false keep an answer out of the cache.
JUDGEMENT Answer(Verdict verdict, std::string detail, int crossings = 0, bool settled = true)
{
    JUDGEMENT j;
    j.bSettled = settled;
    j.verdict = verdict;
    j.nCrossings = crossings;
    j.strDetail = std::move(detail);
    return j;
}

} // namespace

int SpawnProgram(const std::string& program, const std::vector<std::string>& arguments, int stdoutFd)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child reads nothing from stdin. Its stdout becomes the pipe's write end when one is
    // given, and stderr stays the server's.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    if (stdoutFd >= 0)
        posix_spawn_file_actions_adddup2(&actions, stdoutFd, 1);
    // Listening and client sockets, database files: nothing of the server goes to the child.
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    // The child starts with no signal blocked and with SIGTERM, SIGINT and SIGPIPE at their
    // default actions, whatever the server blocks or handles.
    posix_spawnattr_setsigmask(&attributes, &none);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGTERM);
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    std::vector<char*> argv;
    // argv starts with the program path and ends with a null pointer, as exec requires. The
    // const_cast is needed only for posix_spawn's parameter type.
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    // posix_spawn returns an error number instead of setting errno; the caller sees only -1.
    int rc = posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

CPuzzleJudge::CPuzzleJudge(std::string program, std::string gameDir, std::string scratchDir, JUDGE_LIMITS limits)
    : m_strProgram(std::move(program)), m_strGameDir(std::move(gameDir)), m_strScratchDir(std::move(scratchDir)),
      m_Limits(limits)
{
    // With zero or fewer slots no upload could ever run, so at least one is kept.
    if (m_Limits.nParallel < 1)
        m_Limits.nParallel = 1;
}

JUDGEMENT CPuzzleJudge::Judge(const std::string& levelBytes)
{
    {
        std::unique_lock lock(m_Mutex);
        // A settled answer for identical bytes is returned without taking a slot or starting a
        // child.
        auto found = m_Cache.find(levelBytes);
        if (found != m_Cache.end())
            return found->second;
        // An upload is turned away at once only when every slot is busy and the queue is already
        // full. With a free slot, it passes straight through the wait below.
        if (m_nRunning >= m_Limits.nParallel && m_nWaiting >= m_Limits.nMaxWaiting)
            return Answer(Verdict::Busy, "too many uploads waiting for the solver", 0, false);
        // An upload waits for a solver only as long as its answer still comes before the game's
        // client gives up; later it is told to come back rather than answered after it left.
        ++m_nWaiting;
        // The predicate is checked before sleeping and after every wakeup, so a spurious wakeup
        // cannot let two uploads share one slot. The call returns false only when the time runs
        // out with every slot still taken.
        const bool free = m_Slot.wait_for(lock, std::chrono::milliseconds(m_Limits.nMaxWaitMilliseconds),
                                          [this] { return m_nRunning < m_Limits.nParallel; });
        --m_nWaiting;
        if (!free)
            return Answer(Verdict::Busy, "no solver came free in time", 0, false);
        ++m_nRunning;
    }
    JUDGEMENT judgement;
    try {
        // The child runs outside the mutex, so other uploads can read the cache and queue up
        // meanwhile.
        judgement = RunChild(levelBytes);
    } catch (...) {
        judgement = Answer(Verdict::Undecided, "the solver could not be started", 0, false);
    }
    {
        std::lock_guard lock(m_Mutex);
        --m_nRunning;
        // emplace does nothing when another thread has already cached the same bytes, so
        // m_CacheOrder never holds a key twice.
        if (judgement.bSettled && m_Cache.emplace(levelBytes, judgement).second) {
            m_CacheOrder.push_back(levelBytes);
            if (m_CacheOrder.size() > kCacheEntries) {
                m_Cache.erase(m_CacheOrder.front());
                m_CacheOrder.pop_front();
            }
        }
    }
    // Wakes one waiting upload, now that this slot has been given back under the lock.
    m_Slot.notify_one();
    return judgement;
}

JUDGEMENT CPuzzleJudge::RunChild(const std::string& levelBytes)
{
    uint64_t number;
    {
        std::lock_guard lock(m_Mutex);
        // The counter together with the process id gives every scratch file its own name, even for
        // two uploads of the same bytes.
        number = ++m_nNextFile;
    }
    const std::string path = m_strScratchDir + "/level-" + std::to_string(::getpid()) + "-" + std::to_string(number) + ".puz";
    if (!WriteWholeFile(path, levelBytes)) {
        ::unlink(path.c_str());
        return Answer(Verdict::Undecided, "the level could not be written for the solver", 0, false);
    }
    int pipeFds[2];
    // O_CLOEXEC keeps both ends out of other children. The child's stdout gets its copy through
    // dup2, which does not carry that flag.
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
        ::unlink(path.c_str());
        return Answer(Verdict::Undecided, "the solver could not be started (no pipe)", 0, false);
    }
    // The server closes its write end right after spawning, so that the read below sees end of
    // file once the child's stdout closes.
    const int pid = SpawnProgram(m_strProgram, {"--solve-worker", m_strGameDir, path, std::to_string(m_Limits.nMaxBytes)},
                                 pipeFds[1]);
    ::close(pipeFds[1]);
    if (pid < 0) {
        ::close(pipeFds[0]);
        ::unlink(path.c_str());
        return Answer(Verdict::Undecided, "the solver could not be started", 0, false);
    }

    std::string output;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(m_Limits.nSeconds);
    bool timedOut = false;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        // The loop ends at the deadline, at end of file, or on a read error.
        if (left.count() <= 0) {
            timedOut = true;
            break;
        }
        pollfd fd{pipeFds[0], POLLIN, 0};
        int ready = ::poll(&fd, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR)
            continue;
        // A poll timeout loops back to the deadline check above.
        if (ready <= 0)
            continue;
        char buffer[256];
        ssize_t n = ::read(pipeFds[0], buffer, sizeof(buffer));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        // Output past 4096 bytes is still read but dropped, so the child never blocks on a full
        // pipe and the string stops growing.
        if (output.size() < 4096)
            output.append(buffer, static_cast<size_t>(n));
    }
    ::close(pipeFds[0]);
    // Only a child still running at the deadline is killed. waitpid then reaps the child in every
    // case.
    if (timedOut)
        ::kill(pid, SIGKILL);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    ::unlink(path.c_str());

    // A timeout keeps the default settled flag, so it is cached like a real verdict.
    if (timedOut)
        return Answer(Verdict::Undecided, "the search passed its time limit");
    // Only the first line counts. For example, "crossings 7" gives Solvable with 7, while a
    // negative count falls through to the later cases.
    std::string line = output.substr(0, output.find('\n'));
    int crossings = 0;
    if (std::sscanf(line.c_str(), "crossings %d", &crossings) == 1 && crossings >= 0)
        return Answer(Verdict::Solvable, line, crossings);
    if (line == "unsolvable")
        return Answer(Verdict::Unsolvable, line);
    // Broken answers are never cached, so the same bytes are checked again on the next upload.
    if (line.rfind("broken", 0) == 0)
        return Answer(Verdict::Broken, line, 0, false);
    if (line == "undecided")
        return Answer(Verdict::Undecided, "the search passed its memory or state limit");
    // Reached only when no known line came. An ending by signal is settled Undecided, with the
    // signal's number kept for the log.
    if (WIFSIGNALED(status))
        return Answer(Verdict::Undecided, "the solver ended by signal " + std::to_string(WTERMSIG(status)));
    // No line and no signal: not settled, so the level is tried again next time.
    return Answer(Verdict::Undecided, "the solver gave no answer", 0, false);
}

int SolveWorkerMain(const char* gameDir, const char* levelPath, const char* maxBytesText)
{
    // The child goes when the server goes.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // strtoull gives 0 for text that is not a number, which leaves only the overhead as the limit.
    const uint64_t maxBytes = std::strtoull(maxBytesText, nullptr, 10);
    rlimit memory{};
    // Soft and hard limits are the same, so the child cannot raise its own limit.
    memory.rlim_cur = memory.rlim_max = static_cast<rlim_t>(maxBytes + kChildOverheadBytes);
    ::setrlimit(RLIMIT_AS, &memory);
    // Line buffering sends each answer line to the pipe as soon as it is printed.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);

    if (!plat::SetCurrentFolder(gameDir)) {
        std::printf("broken the game folder cannot be used\n");
        return 2;
    }
    const std::string folder = plat::CurrentFolder();
    // The folder's absolute path, read back after the change, is passed for both folders.
    SetFolders(folder, folder, false);
    // The game's own check before it opens a level: a level it would refuse to play (a backdrop
    // that is a particle template, a unit type that does not load) is not solved as if it played.
    if (LevelProblem problem = CheckLevelFile(levelPath); problem != kLevelOk) {
        std::printf("broken the game refuses to open it as %s\n", LevelProblemName(problem));
        return 2;
    }
    try {
        // Game exceptions are thrown as pointers, which the handler deletes. Running out of
        // address space during the search becomes "undecided" with exit code 3.
        PuzzelManager level;
        level.LoadLevel(levelPath);
        SOLVE_OPTIONS options;
        options.nMaxBytes = maxBytes;
        SOLVE_RESULT result = SolveLevel(level, options);
        if (!result.bDecided)
            std::printf("undecided\n");
        else if (!result.bSolvable)
            std::printf("unsolvable\n");
        else
            std::printf("crossings %d\n", result.nCrossings);
    } catch (Exception* e) {
        std::printf("broken %s\n", e->Description().c_str());
        delete e;
        return 2;
    } catch (const std::bad_alloc&) {
        std::printf("undecided\n");
        return 3;
    }
    // The server reads only the printed line and whether a signal ended the child; the exit codes
    // do not enter the verdict.
    return 0;
}

} // namespace exchange_server
