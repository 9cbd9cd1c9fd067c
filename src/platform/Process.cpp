// posix_spawn of programs; a detached thread reaps each child so none is left a zombie.
#include "platform/Process.h"

#include <spawn.h>
#include <sys/wait.h>
#include <thread>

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
    int result = program.find('/') == std::string::npos
                     ? posix_spawnp(&child, program.c_str(), nullptr, nullptr, argv.data(), environ)
                     : posix_spawn(&child, program.c_str(), nullptr, nullptr, argv.data(), environ);
    if (result != 0)
        return false;
    std::thread([child] {
        int status = 0;
        waitpid(child, &status, 0);
    }).detach();
    return true;
}

bool OpenInBrowser(const std::string& address) { return StartProgram("xdg-open", {address}); }

} // namespace plat
