// tidewick-exchange: the puzzle exchange server the game talks to.
#include "ExchangeServer.h"
#include "PuzzleJudge.h"
#include "Storage.h"
#include "platform/FileSystem.h"

#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <pthread.h>
#include <sys/resource.h>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// The usage text printed by --help, kept as a raw string so its line breaks and quotes reach
// standard output exactly as written.
constexpr const char* kUsage = R"(usage: tidewick-exchange --data DIR [options]
       tidewick-exchange --postgres CONNINFO [options]

The puzzle exchange server of the Tidewick game: puzzle uploads, lists, downloads and ratings,
high scores, and an outbox for e-mailed puzzles. Every upload is checked as a level file and
solved with the game's own solver; a puzzle that cannot be won is refused.

  --data DIR          keep everything in the SQLite database DIR/exchange.sqlite (made when missing)
  --postgres CONNINFO keep everything in PostgreSQL instead; CONNINFO is a libpq connection string
                      ("host=db dbname=tidewick user=exchange"); give the password through
                      PGPASSWORD or ~/.pgpass, never on the command line
  --game DIR          the game folder whose backdrops and unit types puzzles name
                      (default: the folder "game" beside the server's own folder)
  --port PORT         port to listen on (default 8080)
  --listen ADDRESS    address to listen on (default 127.0.0.1, this machine only;
                      0.0.0.0 for every interface)
  --trusted-proxy ADDRESS  the address of a proxy or load balancer in front of the server: for
                      its requests the client is the last address of X-Forwarded-For (ratings
                      count once per client address, e-mail limits are per client address)
  --threads N         requests handled at once (default 16)
  --max-connections N open connections, idle ones included; more are answered "busy" at once
                      (default 2048)
  --max-queued N      requests read and waiting for a request thread; more are answered "busy"
                      at once (default 1024)
  --max-request-bytes N  largest request body (default 65536)
  --timeout SECONDS   for a whole request (header and body) to arrive, and for an idle
                      connection (default 10)
  --solve-seconds N   time the solver may spend on one upload (default 5)
  --solve-megabytes N memory the solver may use for one upload (default 256)
  --solve-jobs N      solvers running at once (default 1)
  --mail-hook PROGRAM started for every queued e-mail with the arguments: outbox number,
                      recipient, sender's name, copy address, subject, message, path of the
                      puzzle file (removed when the program ends); no shell is involved
  --uploads-per-client N  puzzles stored from one client address per hour (default 60; 0: no limit)
  --mail-per-recipient N  e-mails to one address per hour (default 5)
  --mail-per-client N     e-mails from one client address per hour (default 20)
  --help              this text

The server never sends e-mail itself: e-mails wait in the outbox table for the hook or for
another program. It logs one line per request to standard error and stops on SIGTERM or
SIGINT after answering the requests in progress.
)";

// Every command-line and start-up failure goes through here: one message on standard error, and
// exit code 2, which main returns as it is.
int Fail(const std::string& message)
{
    std::fprintf(stderr, "tidewick-exchange: %s\n(see tidewick-exchange --help)\n", message.c_str());
    return 2;
}

// Accepts only a complete base-10 number within low..high. An empty text, trailing characters
// ("12x"), an overflow that strtol reports as ERANGE, or a value outside the range all give false
// and leave out untouched.
bool Number(const char* text, long low, long high, long& out)
{
    char* end = nullptr;
    errno = 0;
    long value = std::strtol(text, &end, 10);
    if (!*text || *end || errno == ERANGE || value < low || value > high)
        return false;
    out = value;
    return true;
}

// The absolute path of the running program, read from the /proc/self/exe link; empty when the link
// cannot be read.
std::string OwnProgram()
{
    char path[PATH_MAX];
    // readlink does not end the text with a NUL, so one byte is kept free and the end is written
    // after the call.
    ssize_t n = ::readlink("/proc/self/exe", path, sizeof(path) - 1);
    if (n <= 0)
        return {};
    path[n] = '\0';
    return path;
}

// True only when the path exists and is a directory; stat follows symbolic links, so a link to a
// folder counts.
bool IsFolder(const std::string& path)
{
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

} // namespace

// Parses and checks the options, prepares signals, descriptors and storage, then serves until a
// stop signal or the server ends on its own.
int main(int argc, char** argv)
{
    // The solver's own process (started by the server for each upload).
    if (argc == 5 && std::strcmp(argv[1], "--solve-worker") == 0)
        return exchange_server::SolveWorkerMain(argv[2], argv[3], argv[4]);

    exchange_server::SERVER_OPTIONS options;
    bool postgres = false;
    // Apart from --help, every option takes one value, so the loop consumes options in pairs.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // --help wins wherever it stands, as long as no earlier option has already failed.
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        // An option in last place has no value; an unknown word in last place ends up here too,
        // hence the joint message.
        if (i + 1 >= argc)
            return Fail("unknown option or missing value: " + arg);
        const char* value = argv[++i];
        long number = 0;
        if (arg == "--data") {
            options.strDataDir = value;
        } else if (arg == "--postgres") {
            options.strPostgres = value;
            postgres = true;
        } else if (arg == "--game") {
            options.strGameDir = value;
        } else if (arg == "--listen") {
            options.strListen = value;
        } else if (arg == "--trusted-proxy") {
            options.strTrustedProxy = value;
        } else if (arg == "--mail-hook") {
            options.strMailHook = value;
        } else if (arg == "--port" && Number(value, 0, 65535, number)) {
            options.nPort = static_cast<int>(number);
        } else if (arg == "--threads" && Number(value, 1, 1024, number)) {
            options.nThreads = static_cast<int>(number);
        } else if (arg == "--max-connections" && Number(value, 1, 100000, number)) {
            options.nMaxConnections = static_cast<int>(number);
        } else if (arg == "--max-queued" && Number(value, 1, 100000, number)) {
            options.nMaxQueued = static_cast<int>(number);
        } else if (arg == "--max-request-bytes" && Number(value, 1024, 64L << 20, number)) {
            options.nMaxRequestBytes = static_cast<size_t>(number);
        } else if (arg == "--timeout" && Number(value, 1, 3600, number)) {
            options.nTimeoutSeconds = static_cast<int>(number);
        } else if (arg == "--solve-seconds" && Number(value, 1, 3600, number)) {
            options.Judge.nSeconds = static_cast<int>(number);
        } else if (arg == "--solve-megabytes" && Number(value, 16, 65536, number)) {
            // Megabytes become bytes by shifting 20 places: 256 gives 268435456.
            options.Judge.nMaxBytes = static_cast<uint64_t>(number) << 20;
        } else if (arg == "--solve-jobs" && Number(value, 1, 64, number)) {
            options.Judge.nParallel = static_cast<int>(number);
        } else if (arg == "--uploads-per-client" && Number(value, 0, 1000000, number)) {
            options.nUploadsPerClient = static_cast<int>(number);
        } else if (arg == "--mail-per-recipient" && Number(value, 0, 1000000, number)) {
            options.Mail.nPerRecipient = static_cast<int>(number);
        } else if (arg == "--mail-per-client" && Number(value, 0, 1000000, number)) {
            options.Mail.nPerClient = static_cast<int>(number);
        } else {
            return Fail("unknown option or bad value: " + arg + " " + value);
        }
    }
    // Half of the request threads at most wait for the solver (each for a bounded time, below);
    // the others stay free for the rest.
    options.Judge.nMaxWaiting = options.nThreads / 2 > 1 ? options.nThreads / 2 : 1;
    // Waiting for a solver and solving together stay within the time the game's client waits
    // for an answer; what is left of it after the solver's own limit is the time to wait.
    const int waitSeconds = exchange_server::kUploadAnswerSeconds - options.Judge.nSeconds;
    // A negative remainder means no waiting for a solver at all (zero milliseconds), besides the
    // warning below.
    options.Judge.nMaxWaitMilliseconds = waitSeconds > 0 ? waitSeconds * 1000 : 0;
    if (waitSeconds < 0)
        exchange_server::LogLine("warning: --solve-seconds " + std::to_string(options.Judge.nSeconds) +
                                 " is longer than the game waits for an answer; slow uploads will fail in the game");
    // Exactly one store must be named. With both given, true == true; with neither, false ==
    // false; either way this fails.
    if (postgres == !options.strDataDir.empty())
        return Fail("give either --data DIR or --postgres CONNINFO");
    const std::string program = OwnProgram();
    if (program.empty())
        return Fail("cannot find the server's own program file");
    if (options.strGameDir.empty())
        options.strGameDir = program.substr(0, program.rfind('/')) + "/../game";
    if (!IsFolder(options.strGameDir))
        return Fail("the game folder " + options.strGameDir + " does not exist (give it with --game)");
    // The hook is tested now, with the server's own rights, so a wrong path stops start-up instead
    // of failing on the first e-mail.
    if (!options.strMailHook.empty() && ::access(options.strMailHook.c_str(), X_OK) != 0)
        return Fail("the mail hook " + options.strMailHook + " is not an executable file");
    // The solver child changes into the game folder, so it gets an absolute path.
    if (options.strGameDir[0] != '/')
        options.strGameDir = plat::CurrentFolder() + "/" + options.strGameDir;
    // The data folder is made absolute as well, so a later change of the working folder cannot
    // move the database.
    if (!options.strDataDir.empty() && options.strDataDir[0] != '/')
        options.strDataDir = plat::CurrentFolder() + "/" + options.strDataDir;

    // Signals are taken by one thread of their own; every other thread is started with them blocked.
    sigset_t stopSignals;
    // The mask is set before any thread exists, so every thread started later inherits the block.
    // sigwait in the signal thread needs the signals blocked to receive them.
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // With SIGPIPE ignored, writing to a socket the client has closed returns an error instead of
    // ending the process.
    std::signal(SIGPIPE, SIG_IGN);

    // Idle connections cost the front reader only a descriptor each: take as many as allowed.
    rlimit files{};
    // The soft limit is raised to the hard one, then read back, because setrlimit may refuse and
    // the checks below need the limit actually in force.
    if (::getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
        files.rlim_cur = files.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &files);
        ::getrlimit(RLIMIT_NOFILE, &files);
    }
    // Descriptors are kept back for the database, the solver and the mail hook.
    const long reserve = 64 + 2L * options.nThreads;
    // Example: a limit of 1024 with 16 threads keeps back 64 + 32 = 96, so 928 connections fit and
    // --max-connections 2048 is lowered to 928.
    if (files.rlim_cur != RLIM_INFINITY && static_cast<long>(files.rlim_cur) - reserve < options.nMaxConnections) {
        const long fit = static_cast<long>(files.rlim_cur) - reserve;
        if (fit < 1)
            return Fail("too few file descriptors allowed (ulimit -n)");
        exchange_server::LogLine("only " + std::to_string(fit) + " connections fit the descriptor limit; --max-connections lowered");
        options.nMaxConnections = static_cast<int>(fit);
    }

    // The database holds e-mail addresses: nothing the server makes is readable by other users.
    ::umask(077);
    std::unique_ptr<exchange_server::IStorage> storage;
    try {
        // One session per request thread and one for the mail hook's status.
        const int sessions = options.nThreads + 1;
        // Either store reports failure as a StorageError, which becomes an ordinary start-up
        // failure with exit code 2.
        storage = postgres ? exchange_server::OpenPostgresStorage(options.strPostgres, sessions)
                           : exchange_server::OpenSqliteStorage(options.strDataDir, sessions);
    } catch (const exchange_server::StorageError& error) {
        return Fail(error.what());
    }
    // The name is read here because storage is moved into the server on the next step and is empty
    // afterwards.
    const std::string storageName = storage->Name();
    std::unique_ptr<exchange_server::CExchangeServer> made;
    try {
        // The server's constructor can also throw StorageError, so it is caught the same way.
        made = std::make_unique<exchange_server::CExchangeServer>(options, std::move(storage), program);
    } catch (const exchange_server::StorageError& error) {
        return Fail(error.what());
    }
    exchange_server::CExchangeServer& server = *made;
    // A failed bind ends the program with exit code 1 instead of the option-error code 2.
    if (!server.Bind())
        return 1;

    // The thread waits for SIGTERM or SIGINT and then asks the server to stop; server is captured
    // by reference and outlives the thread, which is joined before main returns.
    std::thread signals([&server, stopSignals] {
        int signal = 0;
        sigwait(&stopSignals, &signal);
        exchange_server::LogLine(std::string("stopping on ") + (signal == SIGTERM ? "SIGTERM" : "SIGINT"));
        server.Stop();
    });
    exchange_server::LogLine("listening on " + options.strListen + " port " + std::to_string(server.Port()) + " with " +
                      storageName + ", game folder " + options.strGameDir);
    // Blocks until Stop is called or the server ends by itself.
    server.Serve();
    exchange_server::LogLine("stopped");
    // The signal thread is still waiting when the server stopped for another reason.
    if (signals.joinable()) {
        // SIGTERM is blocked in every thread: it only ends the signal thread's sigwait.
        pthread_kill(signals.native_handle(), SIGTERM); // NOLINT(bugprone-bad-signal-to-kill-thread)
        // The join must come before main returns, while server, which the thread refers to, still
        // exists.
        signals.join();
    }
    return 0;
}
