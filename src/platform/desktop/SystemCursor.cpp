// System cursor visibility through SDL.
#include "platform/desktop/SystemCursor.h"

#include <SDL.h>

namespace plat {

void ShowSystemCursor(bool show)
{
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
        return;
    SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}

} // namespace plat
