// Image file decoding and PNG writing through SDL2_image. PNG, JPEG and BMP headers are read
// directly so that asking for an image's size does not decode it, and so that an image too large
// for the game is refused before it is decoded.
#include "platform/desktop/ImageDecoder.h"

#include <SDL.h>
#include <SDL_image.h>

#include "platform/FileSystem.h"
#include "platform/desktop/ImageHeader.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <unistd.h>

namespace plat {
namespace {

// Lets a unique_ptr free an SDL surface, so every early return below releases the decoded and
// converted surfaces.
struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceFree>;

void InitOnce()
{
    // A function-local static is initialised exactly once, even when threads race, so IMG_Init
    // runs a single time; its result is not checked.
    static const bool done = [] {
        IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
        return true;
    }();
    (void)done;
}

// The first bytes of a regular file, opened without blocking.
bool ReadFilePrefix(const std::string& path, std::string& bytes, size_t count)
{
    bytes.clear();
    int fd = OpenRegularFile(path);
    if (fd < 0)
        return false;
    // Reads until count bytes arrive, the file ends or a read fails, and retries reads interrupted
    // by a signal; a short file still returns true with fewer bytes, and only a failed open
    // returns false.
    bytes.resize(count);
    size_t got = 0;
    while (got < count) {
        ssize_t n = ::read(fd, bytes.data() + got, count - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    bytes.resize(got);
    return true;
}

void SetError(std::string* error, const std::string& text)
{
    if (error)
        *error = text;
}

} // namespace

bool DecodeImageFile(const std::string& path, DecodedImage& image, std::string* error)
{
    InitOnce();
    // Reset first, so a failed decode leaves an empty image rather than an earlier image's pixels.
    image = DecodedImage{};
    // The file is read without blocking and its header checked before any pixel is decoded, so a
    // file that claims a huge size costs neither the time nor the memory of decoding it.
    std::string bytes;
    if (!ReadRegularFile(path, bytes, kMaxImageFileBytes)) {
        SetError(error, "the file cannot be read");
        return false;
    }
    uint32_t headerWidth = 0, headerHeight = 0;
    PixelFormat headerFormat = PixelFormat::Unknown;
    if (!ReadImageHeaderBytes(bytes, headerWidth, headerHeight, headerFormat)) {
        SetError(error, "the image is damaged or not a PNG, JPEG or BMP file");
        return false;
    }
    if (!ImageSizeIsUsable(headerWidth, headerHeight)) {
        SetError(error, "the image is larger than the game can use");
        return false;
    }
    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* decoded = nullptr;
    // The decoder is chosen by the file's content, not its name; any kind that passed the header
    // check matches one of the three cases.
    switch (ImageKindOf(bytes)) {
    case ImageKind::Png: decoded = IMG_LoadPNG_RW(source); break;
    case ImageKind::Jpeg: decoded = IMG_LoadJPG_RW(source); break;
    case ImageKind::Bmp: decoded = IMG_LoadBMP_RW(source); break;
    default: break;
    }
    // The stream is closed here after decoding, whether or not decoding succeeded.
    if (source)
        SDL_RWclose(source);
    SurfacePtr surface(decoded);
    if (!surface) {
        SetError(error, std::string("the image is damaged: ") + IMG_GetError());
        return false;
    }
    const int w = surface->w, h = surface->h;
    // The decoded surface's size is checked again, because the decoder and not the header read
    // above sets the real size.
    if (w <= 0 || h <= 0 || !ImageSizeIsUsable(static_cast<uint32_t>(w), static_cast<uint32_t>(h))) {
        SetError(error, "the image is larger than the game can use");
        return false;
    }
    image.width = static_cast<uint32_t>(w);
    image.height = static_cast<uint32_t>(h);
    image.argb.resize(static_cast<size_t>(w) * h);
    SDL_Palette* palette = surface->format->palette;
    // Only 8-bit palettized surfaces keep their indices as P8; palettized surfaces with fewer bits
    // go through the ARGB conversion below.
    if (palette && surface->format->BitsPerPixel == 8) {
        image.format = PixelFormat::P8;
        Uint32 key = 0;
        const bool keyed = SDL_GetColorKey(surface.get(), &key) == 0;
        for (int i = 0; i < 256; ++i) {
            if (i < palette->ncolors) {
                const SDL_Color& c = palette->colors[i];
                // The colour-key entry becomes fully transparent. For r 0x12, g 0x34, b 0x56 and
                // alpha 255, the entry is 0xFF123456. Entries past ncolors are opaque black.
                uint32_t a = keyed && static_cast<Uint32>(i) == key ? 0 : c.a;
                image.palette[i] = (a << 24) | (uint32_t(c.r) << 16) | (uint32_t(c.g) << 8) | c.b;
            } else {
                image.palette[i] = 0xFF000000u;
            }
        }
        image.indices.resize(static_cast<size_t>(w) * h);
        if (SDL_LockSurface(surface.get()) != 0) {
            if (error)
                *error = SDL_GetError();
            return false;
        }
        for (int y = 0; y < h; ++y) {
            // Rows are copied one at a time because pitch may be wider than the row's width in
            // bytes; each index is also expanded through the palette into argb.
            const auto* row = static_cast<const uint8_t*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch;
            std::memcpy(image.indices.data() + static_cast<size_t>(y) * w, row, static_cast<size_t>(w));
            for (int x = 0; x < w; ++x)
                image.argb[static_cast<size_t>(y) * w + x] = image.palette[row[x]];
        }
        SDL_UnlockSurface(surface.get());
        return true;
    }
    Uint32 key = 0;
    // A colour key counts as alpha even when the pixel format has none, so such an image is
    // reported as A8R8G8B8.
    const bool alpha = SDL_ISPIXELFORMAT_ALPHA(surface->format->format) || SDL_GetColorKey(surface.get(), &key) == 0;
    // The conversion gives one 32-bit ARGB word per pixel, whatever the source depth.
    SurfacePtr argb(SDL_ConvertSurfaceFormat(surface.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    if (!argb) {
        if (error)
            *error = SDL_GetError();
        return false;
    }
    image.format = alpha ? PixelFormat::A8R8G8B8 : PixelFormat::X8R8G8B8;
    SDL_LockSurface(argb.get());
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) +
                                                            static_cast<size_t>(y) * argb->pitch);
        uint32_t* out = image.argb.data() + static_cast<size_t>(y) * w;
        std::memcpy(out, row, static_cast<size_t>(w) * 4);
        // Opaque images have alpha forced to 255, as DecodedImage promises for X8R8G8B8, whatever
        // the converted alpha byte held.
        if (!alpha)
            for (int x = 0; x < w; ++x)
                out[x] |= 0xFF000000u;
    }
    SDL_UnlockSurface(argb.get());
    return true;
}

bool ReadImageHeader(const std::string& path, uint32_t& width, uint32_t& height, PixelFormat& format)
{
    std::string bytes;
    // Only the first kImageHeaderBytes are read, so asking for a size does not load the whole
    // file.
    if (!ReadFilePrefix(path, bytes, kImageHeaderBytes))
        return false;
    uint32_t w = 0, h = 0;
    PixelFormat f = PixelFormat::Unknown;
    if (!ReadImageHeaderBytes(bytes, w, h, f) || !ImageSizeIsUsable(w, h))
        return false;
    // The outputs are written only on success; on failure the caller's values stay as they were.
    width = w;
    height = h;
    format = f;
    return true;
}

bool WritePng(const std::string& path, const uint32_t* argb, uint32_t width, uint32_t height, int pitchBytes)
{
    InitOnce();
    // Zero sizes are refused before SDL is asked to build a surface.
    if (!argb || width == 0 || height == 0)
        return false;
    // The surface wraps the caller's pixels without copying them, and freeing it leaves them
    // alone. The const_cast exists only because SDL takes a non-const pointer, and pitchBytes is
    // the stride between rows.
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(argb), static_cast<int>(width),
                                                          static_cast<int>(height), 32, pitchBytes,
                                                          SDL_PIXELFORMAT_ARGB8888));
    if (!surface)
        return false;
    return IMG_SavePNG(surface.get(), path.c_str()) == 0;
}

} // namespace plat
