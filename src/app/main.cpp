// The game's entry point: makes the game folder current, runs the application object and turns an
// escaped failure into the error log.
#include "app/CommandLine.h"
#include "core/Files.h"
#include "app/GameApp.h"
#include "core/common.h"
#include "platform/FileSystem.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

// The one application object, built before main runs.
CGameApp s_TheApp;

int ReportFailure(Exception* failure)
{
    // The log goes beside the game; when its folder is read-only, into the user's data folder.
    bool written = WriteErrorLog(*failure);
    std::string where = "ErrorLog.html";
    if (!written) {
        where = plat::JoinPath(DataFolder(), "ErrorLog.html");
        written = WriteErrorLog(*failure, where.c_str());
    }
    std::fprintf(stderr, "tidewick: %s\n", failure->Description().c_str());
    if (const char* parameters = failure->Parameters())
        std::fprintf(stderr, "tidewick: details: %s\n", parameters);
    if (written)
        std::fprintf(stderr, "tidewick: the error log is %s\n", where.c_str());
    delete failure;
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    LaunchOptions options = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (!options.error.empty()) {
        std::fprintf(stderr, "tidewick: %s\nTry 'tidewick --help' for more information.\n", options.error.c_str());
        return 2;
    }
    if (options.showHelp) {
        std::fputs(CommandLineHelp().c_str(), stdout);
        return 0;
    }
    if (options.showVersion) {
        std::printf("Tidewick %s\n", TIDEWICK_VERSION);
        return 0;
    }

    // A relative puzzle or script path means the folder the game was started from.
    const std::string startFolder = plat::CurrentFolder();
    if (!options.puzzlePath.empty())
        options.puzzlePath = plat::JoinPath(startFolder, options.puzzlePath);
    if (!options.scriptPath.empty())
        options.scriptPath = plat::JoinPath(startFolder, options.scriptPath);
    std::string gameFolder = options.dataFolder.empty() ? plat::ExecutableFolder()
                                                        : plat::JoinPath(startFolder, options.dataFolder);
    if (!plat::SetCurrentFolder(gameFolder)) {
        std::fprintf(stderr, "tidewick: cannot use the game folder %s\n", gameFolder.c_str());
        return 2;
    }

    int exitCode = 0;
    try {
        s_TheApp.Run(options);
        exitCode = s_TheApp.ExitCode();
    } catch (Exception* failure) {
        exitCode = ReportFailure(failure);
    }
    plat::SetCurrentFolder(startFolder);
    return exitCode;
}
