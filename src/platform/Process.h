// Starting other programs and opening web pages, without a shell.
#pragma once

#include <string>
#include <vector>

namespace plat {

// Starts program (a path) with the arguments, not waiting for it; false when it cannot start.
bool StartProgram(const std::string& program, const std::vector<std::string>& arguments);
// Opens an address in the desktop's default browser (xdg-open).
bool OpenInBrowser(const std::string& address);

} // namespace plat
