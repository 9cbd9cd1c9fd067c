// A modal message box over the game window (or, with no display, a line on standard error).
#pragma once

namespace plat {

void ShowMessageBox(const char* title, const char* text);

} // namespace plat
