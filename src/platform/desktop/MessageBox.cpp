// Message boxes through SDL; without a display the text goes to standard error.
#include "platform/desktop/MessageBox.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>

namespace plat {

void ShowMessageBox(const char* title, const char* text)
{
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool display = driver && std::strcmp(driver, "dummy") != 0 && std::strcmp(driver, "offscreen") != 0;
    if (!display || SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title, text, nullptr) != 0)
        std::fprintf(stderr, "%s: %s\n", title, text);
}

} // namespace plat
