// The system's mouse cursor over the game window: the game hides it and draws its own.
#pragma once

namespace plat {

// Shows or hides the system cursor; harmless when there is no display.
void ShowSystemCursor(bool show);

} // namespace plat
