// Content tool: writes a PNG picture as a JPEG file (the launcher's pictures), through SDL2_image.
// Usage: png_to_jpeg IN.png OUT.jpg
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: png_to_jpeg IN.png OUT.jpg\n");
        return 2;
    }
    SDL_Surface* picture = IMG_Load(argv[1]);
    if (!picture) {
        std::fprintf(stderr, "png_to_jpeg: cannot read %s: %s\n", argv[1], IMG_GetError());
        return 1;
    }
    const int result = IMG_SaveJPG(picture, argv[2], 92);
    SDL_FreeSurface(picture);
    if (result != 0) {
        std::fprintf(stderr, "png_to_jpeg: cannot write %s: %s\n", argv[2], IMG_GetError());
        return 1;
    }
    return 0;
}
