// Image file decoding and PNG writing through SDL2_image. PNG, JPEG and BMP headers are read
// directly so that asking for an image's size does not decode it, and so that an image too large
// for the game is refused before it is decoded.
#include "platform/ImageDecoder.h"

#include <SDL.h>
#include <SDL_image.h>

#include "platform/FileSystem.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <unistd.h>

namespace plat {
namespace {

// This deleter lets unique_ptr free SDL surfaces on every return path of the decoder.
struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceFree>;

void InitOnce()
{
    // A function-local static is initialised once even with concurrent callers, so InitOnce calls
    // IMG_Init at most once.
    static const bool done = [] {
        IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
        return true;
    }();
    (void)done;
}

// Reads four bytes most significant first: 00 00 01 00 gives 256.
uint32_t BigEndian32(const unsigned char* p)
{
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

uint32_t LittleEndian32(const unsigned char* p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

// The header's bytes: enough for the chunks or markers before the pixel data of any file the game
// ships; a header that does not end within them is not read.
constexpr size_t kHeaderBytes = 256 * 1024;

enum class ImageKind { Unknown, Png, Jpeg, Bmp };

// Only the leading bytes are examined. A BMP needs 26 bytes so that ReadBmpHeader can read its
// short-header fields without another size check.
ImageKind KindOf(std::string_view bytes)
{
    static const unsigned char kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
    if (bytes.size() >= 8 && std::memcmp(b, kPng, 8) == 0)
        return ImageKind::Png;
    if (bytes.size() >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF)
        return ImageKind::Jpeg;
    if (bytes.size() >= 26 && b[0] == 'B' && b[1] == 'M')
        return ImageKind::Bmp;
    return ImageKind::Unknown;
}

// PNG: IHDR gives the size and colour type; a tRNS chunk before IDAT adds transparency.
bool ReadPngHeader(std::string_view bytes, uint32_t& width, uint32_t& height, PixelFormat& format)
{
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
    // 33 bytes cover the 8-byte signature and the whole IHDR chunk: length, type at 12, 13 data
    // bytes from 16, and a 4-byte CRC. Width sits at 16, height at 20 and colour type at 25.
    if (bytes.size() < 33 || std::memcmp(b + 12, "IHDR", 4) != 0)
        return false;
    width = BigEndian32(b + 16);
    height = BigEndian32(b + 20);
    const int colourType = b[25];
    bool alpha = colourType == 4 || colourType == 6;
    size_t at = 33;
    // The loop walks the chunks after IHDR, each 12 bytes of framing plus its data. It stops at
    // the first image-data or end chunk, so only transparency chunks before the pixels count.
    while (at + 8 <= bytes.size()) {
        const uint32_t length = BigEndian32(b + at);
        if (std::memcmp(b + at + 4, "IDAT", 4) == 0 || std::memcmp(b + at + 4, "IEND", 4) == 0)
            break;
        if (std::memcmp(b + at + 4, "tRNS", 4) == 0)
            alpha = true;
        // A length larger than all the bytes held ends the walk. A walk that runs out of bytes
        // keeps what it has already seen.
        if (length > bytes.size())
            break;
        at += 12 + static_cast<size_t>(length);
    }
    // Colour type 3 gives P8 even with a tRNS chunk. Alpha from the colour type or from tRNS gives
    // A8R8G8B8, and anything else gives X8R8G8B8.
    format = colourType == 3 ? PixelFormat::P8 : (alpha ? PixelFormat::A8R8G8B8 : PixelFormat::X8R8G8B8);
    return width > 0 && height > 0;
}

// JPEG: the first start-of-frame marker gives the size.
bool ReadJpegHeader(std::string_view bytes, uint32_t& width, uint32_t& height, PixelFormat& format)
{
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
    // The scan starts after the two bytes KindOf already matched. Each later marker must begin
    // with 0xFF, or the data is refused.
    size_t at = 2;
    while (at + 2 <= bytes.size()) {
        if (b[at] != 0xFF)
            return false;
        const int marker = b[at + 1];
        // A repeated 0xFF is fill before the marker byte and is skipped one byte at a time.
        if (marker == 0xFF) {
            ++at;
            continue;
        }
        at += 2;
        // These markers carry no length field, so the scan moves straight on to the next marker.
        if (marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01)
            continue;
        if (at + 2 > bytes.size())
            return false;
        // The length counts its own two bytes, so at += length lands on the next marker. A length
        // below 2 could not move the scan forward.
        const size_t length = (size_t(b[at]) << 8) | b[at + 1];
        if (length < 2)
            return false;
        const bool sof = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (sof) {
            if (at + 7 > bytes.size())
                return false;
            // After the two length bytes come one precision byte at at + 2, then the big-endian
            // height and width, so at + 7 bytes must be present.
            height = (uint32_t(b[at + 3]) << 8) | b[at + 4];
            width = (uint32_t(b[at + 5]) << 8) | b[at + 6];
            format = PixelFormat::X8R8G8B8;
            return width > 0 && height > 0;
        }
        at += length;
    }
    return false;
}

// BMP: the information header gives the size (a negative height means top-down rows) and depth.
bool ReadBmpHeader(std::string_view bytes, uint32_t& width, uint32_t& height, PixelFormat& format)
{
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
    // The info header size at offset 14 picks the layout. With 12, width and height are 16-bit
    // unsigned at 18 and 20, and the depth is at 24. With anything else, they are 32-bit signed at
    // 18 and 22, and the depth is at 28.
    const uint32_t infoSize = LittleEndian32(b + 14);
    int64_t w, h;
    int bits;
    if (infoSize == 12) {
        w = b[18] | (b[19] << 8);
        h = b[20] | (b[21] << 8);
        bits = bytes.size() >= 26 ? b[24] | (b[25] << 8) : 0;
    } else {
        if (bytes.size() < 30)
            return false;
        w = static_cast<int32_t>(LittleEndian32(b + 18));
        h = static_cast<int32_t>(LittleEndian32(b + 22));
        bits = b[28] | (b[29] << 8);
    }
    // A top-down image stores its height negated, so -480 becomes 480; the 64-bit holder keeps
    // even INT32_MIN negatable.
    if (h < 0)
        h = -h;
    if (w <= 0 || h <= 0)
        return false;
    width = static_cast<uint32_t>(w);
    height = static_cast<uint32_t>(h);
    // 8 bits per pixel gives P8, 32 gives A8R8G8B8, and any other depth gives X8R8G8B8.
    format = bits == 8 ? PixelFormat::P8 : (bits == 32 ? PixelFormat::A8R8G8B8 : PixelFormat::X8R8G8B8);
    return true;
}

bool ReadHeaderFromBytes(std::string_view bytes, uint32_t& width, uint32_t& height, PixelFormat& format)
{
    switch (KindOf(bytes)) {
    case ImageKind::Png: return ReadPngHeader(bytes, width, height, format);
    case ImageKind::Jpeg: return ReadJpegHeader(bytes, width, height, format);
    case ImageKind::Bmp: return ReadBmpHeader(bytes, width, height, format);
    default: return false;
    }
}

// The first bytes of a regular file, opened without blocking.
bool ReadFilePrefix(const std::string& path, std::string& bytes, size_t count)
{
    bytes.clear();
    int fd = OpenRegularFile(path);
    if (fd < 0)
        return false;
    bytes.resize(count);
    size_t got = 0;
    while (got < count) {
        ssize_t n = ::read(fd, bytes.data() + got, count - got);
        // An interrupted read is retried, while end of file or an error stops the loop with what
        // was read so far kept. A short or empty file therefore still returns true with fewer
        // bytes.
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

bool ImageSizeIsUsable(uint32_t width, uint32_t height)
{
    // The product is taken in 64 bits, since 65536 × 65536 would wrap to 0 in 32-bit arithmetic.
    return width > 0 && height > 0 && width <= kMaxImageSide && height <= kMaxImageSide &&
           uint64_t{width} * height <= kMaxImagePixels;
}

bool DecodeImageFile(const std::string& path, DecodedImage& image, std::string* error)
{
    InitOnce();
    // The image is cleared first so every failure below leaves an empty image rather than a stale
    // one.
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
    if (!ReadHeaderFromBytes(bytes, headerWidth, headerHeight, headerFormat)) {
        SetError(error, "the image is damaged or not a PNG, JPEG or BMP file");
        return false;
    }
    if (!ImageSizeIsUsable(headerWidth, headerHeight)) {
        SetError(error, "the image is larger than the game can use");
        return false;
    }
    // The memory source reads bytes in place and is closed right after the load call. Because
    // KindOf already matched during the header check, one of the three loaders runs.
    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* decoded = nullptr;
    switch (KindOf(bytes)) {
    case ImageKind::Png: decoded = IMG_LoadPNG_RW(source); break;
    case ImageKind::Jpeg: decoded = IMG_LoadJPG_RW(source); break;
    case ImageKind::Bmp: decoded = IMG_LoadBMP_RW(source); break;
    default: break;
    }
    if (source)
        SDL_RWclose(source);
    SurfacePtr surface(decoded);
    if (!surface) {
        SetError(error, std::string("the image is damaged: ") + IMG_GetError());
        return false;
    }
    const int w = surface->w, h = surface->h;
    // The decoded size is checked again because the decoder's dimensions, not the header's, size
    // the buffers below.
    if (w <= 0 || h <= 0 || !ImageSizeIsUsable(static_cast<uint32_t>(w), static_cast<uint32_t>(h))) {
        SetError(error, "the image is larger than the game can use");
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
                // With a colour key set, the keyed palette index becomes fully transparent: a key
                // of 5 gives entry 5 an alpha of 0. Other entries keep the palette's own alpha.
                uint32_t a = keyed && static_cast<Uint32>(i) == key ? 0 : c.a;
                image.palette[i] = (a << 24) | (uint32_t(c.r) << 16) | (uint32_t(c.g) << 8) | c.b;
            } else {
                // Entries past the palette's size are opaque black, so every possible index byte
                // maps to a defined colour.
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
            // Rows lie pitch bytes apart in the surface but are packed w apart in indices and
            // argb.
            const auto* row = static_cast<const uint8_t*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch;
            std::memcpy(image.indices.data() + static_cast<size_t>(y) * w, row, static_cast<size_t>(w));
            for (int x = 0; x < w; ++x)
                image.argb[static_cast<size_t>(y) * w + x] = image.palette[row[x]];
        }
        SDL_UnlockSurface(surface.get());
        return true;
    }
    Uint32 key = 0;
    // Alpha counts when the source pixel format has an alpha channel or when a colour key is set.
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
        // Each row is copied whole. For images without alpha, the top byte is then forced to 0xFF
        // so every pixel is opaque.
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
    std::string bytes;
    // Only the first kHeaderBytes are read, so sizing an image never loads the whole file.
    if (!ReadFilePrefix(path, bytes, kHeaderBytes))
        return false;
    uint32_t w = 0, h = 0;
    PixelFormat f = PixelFormat::Unknown;
    // Locals receive the parse, so the caller's outputs change only on success.
    if (!ReadHeaderFromBytes(bytes, w, h, f) || !ImageSizeIsUsable(w, h))
        return false;
    width = w;
    height = h;
    format = f;
    return true;
}

bool ReadImageHeaderFromBytes(std::string_view bytes, uint32_t& width, uint32_t& height, PixelFormat& format)
{
    uint32_t w = 0, h = 0;
    PixelFormat f = PixelFormat::Unknown;
    if (!ReadHeaderFromBytes(bytes, w, h, f) || !ImageSizeIsUsable(w, h))
        return false;
    width = w;
    height = h;
    format = f;
    return true;
}

bool WritePng(const std::string& path, const uint32_t* argb, uint32_t width, uint32_t height, int pitchBytes)
{
    InitOnce();
    if (!argb || width == 0 || height == 0)
        return false;
    // The surface wraps the caller's pixels without copying them. pitchBytes is the distance
    // between rows, for example width × 4 for packed rows.
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(argb), static_cast<int>(width),
                                                          static_cast<int>(height), 32, pitchBytes,
                                                          SDL_PIXELFORMAT_ARGB8888));
    if (!surface)
        return false;
    return IMG_SavePNG(surface.get(), path.c_str()) == 0;
}

} // namespace plat
