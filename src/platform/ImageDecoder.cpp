// Image file decoding and PNG writing through SDL2_image. PNG and JPEG headers are read
// directly so that asking for an image's size does not decode it.
#include "platform/ImageDecoder.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>

namespace plat {
namespace {

struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceFree>;

void InitOnce()
{
    static const bool done = [] {
        IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
        return true;
    }();
    (void)done;
}

uint32_t BigEndian32(const unsigned char* p)
{
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

// PNG: IHDR gives the size and colour type; a tRNS chunk before IDAT adds transparency.
bool ReadPngHeader(std::ifstream& in, uint32_t& width, uint32_t& height, PixelFormat& format)
{
    unsigned char head[33];
    if (!in.read(reinterpret_cast<char*>(head), 33) || std::memcmp(head + 12, "IHDR", 4) != 0)
        return false;
    width = BigEndian32(head + 16);
    height = BigEndian32(head + 20);
    const int colourType = head[25];
    bool alpha = colourType == 4 || colourType == 6;
    for (int chunks = 0; chunks < 1000; ++chunks) {
        unsigned char chunk[8];
        if (!in.read(reinterpret_cast<char*>(chunk), 8))
            break;
        const uint32_t length = BigEndian32(chunk);
        if (std::memcmp(chunk + 4, "IDAT", 4) == 0 || std::memcmp(chunk + 4, "IEND", 4) == 0)
            break;
        if (std::memcmp(chunk + 4, "tRNS", 4) == 0)
            alpha = true;
        in.seekg(static_cast<std::streamoff>(length) + 4, std::ios::cur);
    }
    format = colourType == 3 ? PixelFormat::P8 : (alpha ? PixelFormat::A8R8G8B8 : PixelFormat::X8R8G8B8);
    return width > 0 && height > 0;
}

// JPEG: the first start-of-frame marker gives the size.
bool ReadJpegHeader(std::ifstream& in, uint32_t& width, uint32_t& height, PixelFormat& format)
{
    in.seekg(2);
    for (int markers = 0; markers < 10000; ++markers) {
        unsigned char m[4];
        if (!in.read(reinterpret_cast<char*>(m), 2) || m[0] != 0xFF)
            return false;
        const int marker = m[1];
        if (marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01 || marker == 0xFF) {
            if (marker == 0xFF)
                in.seekg(-1, std::ios::cur);
            continue;
        }
        if (!in.read(reinterpret_cast<char*>(m), 2))
            return false;
        const int length = (m[0] << 8) | m[1];
        if (length < 2)
            return false;
        const bool sof = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (sof) {
            unsigned char f[5];
            if (!in.read(reinterpret_cast<char*>(f), 5))
                return false;
            height = (uint32_t(f[1]) << 8) | f[2];
            width = (uint32_t(f[3]) << 8) | f[4];
            format = PixelFormat::X8R8G8B8;
            return width > 0 && height > 0;
        }
        in.seekg(length - 2, std::ios::cur);
    }
    return false;
}

} // namespace

bool DecodeImageFile(const std::string& path, DecodedImage& image, std::string* error)
{
    InitOnce();
    image = DecodedImage{};
    SurfacePtr surface(IMG_Load(path.c_str()));
    if (!surface) {
        if (error)
            *error = IMG_GetError();
        return false;
    }
    const int w = surface->w, h = surface->h;
    if (w <= 0 || h <= 0 || w > 16384 || h > 16384) {
        if (error)
            *error = "image size out of range";
        return false;
    }
    image.width = static_cast<uint32_t>(w);
    image.height = static_cast<uint32_t>(h);
    image.argb.resize(static_cast<size_t>(w) * h);
    SDL_Palette* palette = surface->format->palette;
    if (palette && surface->format->BitsPerPixel == 8) {
        image.format = PixelFormat::P8;
        Uint32 key = 0;
        const bool keyed = SDL_GetColorKey(surface.get(), &key) == 0;
        for (int i = 0; i < 256; ++i) {
            if (i < palette->ncolors) {
                const SDL_Color& c = palette->colors[i];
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
            const auto* row = static_cast<const uint8_t*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch;
            std::memcpy(image.indices.data() + static_cast<size_t>(y) * w, row, static_cast<size_t>(w));
            for (int x = 0; x < w; ++x)
                image.argb[static_cast<size_t>(y) * w + x] = image.palette[row[x]];
        }
        SDL_UnlockSurface(surface.get());
        return true;
    }
    Uint32 key = 0;
    const bool alpha = SDL_ISPIXELFORMAT_ALPHA(surface->format->format) || SDL_GetColorKey(surface.get(), &key) == 0;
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
        if (!alpha)
            for (int x = 0; x < w; ++x)
                out[x] |= 0xFF000000u;
    }
    SDL_UnlockSurface(argb.get());
    return true;
}

bool ReadImageHeader(const std::string& path, uint32_t& width, uint32_t& height, PixelFormat& format)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    unsigned char magic[8] = {};
    in.read(reinterpret_cast<char*>(magic), 8);
    in.clear();
    in.seekg(0);
    static const unsigned char kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (std::memcmp(magic, kPng, 8) == 0)
        return ReadPngHeader(in, width, height, format);
    if (magic[0] == 0xFF && magic[1] == 0xD8)
        return ReadJpegHeader(in, width, height, format);
    DecodedImage image;
    if (!DecodeImageFile(path, image))
        return false;
    width = image.width;
    height = image.height;
    format = image.format;
    return true;
}

bool WritePng(const std::string& path, const uint32_t* argb, uint32_t width, uint32_t height, int pitchBytes)
{
    InitOnce();
    if (!argb || width == 0 || height == 0)
        return false;
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(argb), static_cast<int>(width),
                                                          static_cast<int>(height), 32, pitchBytes,
                                                          SDL_PIXELFORMAT_ARGB8888));
    if (!surface)
        return false;
    return IMG_SavePNG(surface.get(), path.c_str()) == 0;
}

} // namespace plat
