// Pixel format sizes, vertex sizes and pixel conversions of the software device.
#include "platform/gfx/PixelConvert.h"

#include <cstring>

namespace plat {
namespace {

// Widen an n-bit channel to 8 bits (truncating, as the image conversions of the game do).
constexpr uint32_t Widen(uint32_t v, uint32_t max) { return v * 255u / max; }
// Narrow an 8-bit channel to max steps, rounding to the nearest.
constexpr uint32_t Narrow(uint32_t v, uint32_t max) { return (v * max + 127u) / 255u; }

// Converts pixels between the device's pixel formats and 32-bit ARGB, and gives the byte sizes of
// pixels and vertices. ReadPixelArgb and WritePixelArgb handle a single pixel; the row functions
// step through memory by FormatBytesPerPixel and call them, except where a 32-bit format allows a
// plain copy. Narrow channels are widened by a truncating scale and narrowed with rounding. For
// P8, writing searches the palette for the nearest entry. 16-bit values are stored low byte first,
// and 32-bit formats as native uint32 values.
uint32_t Argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) { return (a << 24) | (r << 16) | (g << 8) | b; }

// Uses squared distance over all four channels, alpha included. Ties keep the lowest index. The
// largest possible sum, 4*255² = 260100, fits easily in int.
uint8_t NearestPaletteIndex(uint32_t argb, const std::array<uint32_t, 256>* palette)
{
    if (!palette)
        return 0;
    int best = 0;
    int bestDistance = 0x7FFFFFFF;
    for (int i = 0; i < 256; ++i) {
        int distance = 0;
        for (int shift = 0; shift < 32; shift += 8) {
            int d = static_cast<int>((argb >> shift) & 0xFF) - static_cast<int>(((*palette)[i] >> shift) & 0xFF);
            distance += d * d;
        }
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    return static_cast<uint8_t>(best);
}

} // namespace

// Returns 0 for formats not listed; IsSurfaceFormat relies on that.
int FormatBytesPerPixel(PixelFormat format)
{
    switch (format) {
    case PixelFormat::A8R8G8B8:
    case PixelFormat::X8R8G8B8:
        return 4;
    case PixelFormat::R8G8B8:
        return 3;
    case PixelFormat::R5G6B5:
    case PixelFormat::X1R5G5B5:
    case PixelFormat::A1R5G5B5:
    case PixelFormat::A4R4G4B4:
    case PixelFormat::A8R3G3B2:
    case PixelFormat::X4R4G4B4:
    case PixelFormat::D16:
        return 2;
    case PixelFormat::R3G3B2:
    case PixelFormat::A8:
    case PixelFormat::P8:
        return 1;
    default:
        return 0;
    }
}

bool IsSurfaceFormat(PixelFormat format)
{
    // D16 has a size but is not accepted as a colour surface.
    return format != PixelFormat::D16 && FormatBytesPerPixel(format) > 0;
}

// Sums the byte size of each component present: position 12, position with rhw 16, normal 12,
// diffuse and specular 4 each, texture coordinates 8. For example, xyz | diffuse | tex1 gives 24.
uint32_t FvfVertexSize(uint32_t fvf)
{
    uint32_t size = 0;
    if (fvf & kFvfXyz)
        size += 12;
    if (fvf & kFvfXyzRhw)
        size += 16;
    if (fvf & kFvfNormal)
        size += 12;
    if (fvf & kFvfDiffuse)
        size += 4;
    if (fvf & kFvfSpecular)
        size += 4;
    if (fvf & kFvfTex1)
        size += 8;
    return size;
}

uint32_t ReadPixelArgb(PixelFormat format, const uint8_t* p, const std::array<uint32_t, 256>* palette)
{
    uint32_t v16 = static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8);
    switch (format) {
    case PixelFormat::A8R8G8B8: {
        uint32_t v;
        std::memcpy(&v, p, 4);
        return v;
    }
    case PixelFormat::X8R8G8B8: {
        uint32_t v;
        std::memcpy(&v, p, 4);
        return v | 0xFF000000u;
    }
    case PixelFormat::R8G8B8:
        return Argb(255, p[2], p[1], p[0]);
    case PixelFormat::R5G6B5:
        // For example, the value 0xF800 gives red 31*255/31 = 255 and green and blue 0. A 5-bit
        // value of 16 widens to 4080/31 = 131.
        return Argb(255, Widen(v16 >> 11, 31), Widen((v16 >> 5) & 63, 63), Widen(v16 & 31, 31));
    case PixelFormat::X1R5G5B5:
    case PixelFormat::A1R5G5B5: {
        // X1R5G5B5 is always opaque; A1R5G5B5 is opaque only when the top bit is set, otherwise
        // alpha is 0.
        uint32_t a = (format == PixelFormat::X1R5G5B5 || (v16 & 0x8000)) ? 255 : 0;
        return Argb(a, Widen((v16 >> 10) & 31, 31), Widen((v16 >> 5) & 31, 31), Widen(v16 & 31, 31));
    }
    case PixelFormat::A4R4G4B4:
    case PixelFormat::X4R4G4B4: {
        uint32_t a = format == PixelFormat::X4R4G4B4 ? 255 : Widen(v16 >> 12, 15);
        return Argb(a, Widen((v16 >> 8) & 15, 15), Widen((v16 >> 4) & 15, 15), Widen(v16 & 15, 15));
    }
    case PixelFormat::A8R3G3B2:
        // Alpha is the whole high byte; the colour is 3-3-2 bits in the low byte.
        return Argb(v16 >> 8, Widen((v16 >> 5) & 7, 7), Widen((v16 >> 2) & 7, 7), Widen(v16 & 3, 3));
    case PixelFormat::R3G3B2:
        return Argb(255, Widen((p[0] >> 5) & 7, 7), Widen((p[0] >> 2) & 7, 7), Widen(p[0] & 3, 3));
    case PixelFormat::A8:
        return static_cast<uint32_t>(p[0]) << 24;
    case PixelFormat::P8:
        // Without a palette, a P8 pixel reads as transparent black (0).
        return palette ? (*palette)[p[0]] : 0;
    default:
        return 0;
    }
}

void WritePixelArgb(PixelFormat format, uint8_t* p, uint32_t argb, const std::array<uint32_t, 256>* palette)
{
    uint32_t a = argb >> 24, r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
    uint32_t v16 = 0;
    switch (format) {
    case PixelFormat::A8R8G8B8:
        std::memcpy(p, &argb, 4);
        return;
    case PixelFormat::X8R8G8B8: {
        uint32_t v = argb | 0xFF000000u;
        std::memcpy(p, &v, 4);
        return;
    }
    case PixelFormat::R8G8B8:
        p[0] = static_cast<uint8_t>(b);
        p[1] = static_cast<uint8_t>(g);
        p[2] = static_cast<uint8_t>(r);
        return;
    case PixelFormat::R5G6B5:
        // Rounds: r = 200 gives (6200 + 127)/255 = 24, which widens back to 24*255/31 = 197.
        v16 = (Narrow(r, 31) << 11) | (Narrow(g, 63) << 5) | Narrow(b, 31);
        break;
    case PixelFormat::X1R5G5B5:
        v16 = 0x8000 | (Narrow(r, 31) << 10) | (Narrow(g, 31) << 5) | Narrow(b, 31);
        break;
    case PixelFormat::A1R5G5B5:
        // A single alpha bit is set from alpha 128 and up.
        v16 = (a >= 128 ? 0x8000 : 0) | (Narrow(r, 31) << 10) | (Narrow(g, 31) << 5) | Narrow(b, 31);
        break;
    case PixelFormat::A4R4G4B4:
        v16 = (Narrow(a, 15) << 12) | (Narrow(r, 15) << 8) | (Narrow(g, 15) << 4) | Narrow(b, 15);
        break;
    case PixelFormat::X4R4G4B4:
        v16 = 0xF000 | (Narrow(r, 15) << 8) | (Narrow(g, 15) << 4) | Narrow(b, 15);
        break;
    case PixelFormat::A8R3G3B2:
        v16 = (a << 8) | (Narrow(r, 7) << 5) | (Narrow(g, 7) << 2) | Narrow(b, 3);
        break;
    case PixelFormat::R3G3B2:
        p[0] = static_cast<uint8_t>((Narrow(r, 7) << 5) | (Narrow(g, 7) << 2) | Narrow(b, 3));
        return;
    case PixelFormat::A8:
        p[0] = static_cast<uint8_t>(a);
        return;
    case PixelFormat::P8:
        p[0] = NearestPaletteIndex(argb, palette);
        return;
    default:
        return;
    }
    // The 16-bit formats break here and store their value low byte first, matching how
    // ReadPixelArgb reads v16.
    p[0] = static_cast<uint8_t>(v16 & 0xFF);
    p[1] = static_cast<uint8_t>(v16 >> 8);
}

void ReadRowArgb(PixelFormat format, const uint8_t* src, uint32_t* dst, uint32_t count,
                 const std::array<uint32_t, 256>* palette)
{
    // ARGB is read by a straight copy; X8R8G8B8 is copied the same way and then forced opaque.
    if (format == PixelFormat::A8R8G8B8) {
        std::memcpy(dst, src, count * 4u);
        return;
    }
    if (format == PixelFormat::X8R8G8B8) {
        std::memcpy(dst, src, count * 4u);
        for (uint32_t i = 0; i < count; ++i)
            dst[i] |= 0xFF000000u;
        return;
    }
    const int bpp = FormatBytesPerPixel(format);
    for (uint32_t i = 0; i < count; ++i)
        dst[i] = ReadPixelArgb(format, src + static_cast<size_t>(i) * bpp, palette);
}

void WriteRowArgb(PixelFormat format, const uint32_t* src, uint8_t* dst, uint32_t count,
                  const std::array<uint32_t, 256>* palette)
{
    // Only A8R8G8B8 is copied directly. X8R8G8B8 goes pixel by pixel so that its top byte is
    // written as 0xFF.
    if (format == PixelFormat::A8R8G8B8) {
        std::memcpy(dst, src, count * 4u);
        return;
    }
    const int bpp = FormatBytesPerPixel(format);
    for (uint32_t i = 0; i < count; ++i)
        WritePixelArgb(format, dst + static_cast<size_t>(i) * bpp, src[i], palette);
}

} // namespace plat
