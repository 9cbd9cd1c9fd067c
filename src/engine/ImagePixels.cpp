// 16-bit pixel conversions of the image table.
#include "engine/ImagePixels.h"

using plat::PixelFormat;

// Each channel widens by value × 255 / max: 5-bit 16 gives 131, and 1-bit alpha gives 0 or 255.
// The X formats unpack the same bits as the A ones, and A8R3G3B2 keeps its alpha byte as it is.
uint32_t UnpackPixel(PixelFormat format, uint16_t p)
{
    uint32_t a, r, g, b;
    switch (format) {
    case PixelFormat::X1R5G5B5:
    case PixelFormat::A1R5G5B5:
        a = (p & 0x8000) ? 255 : 0;
        r = ((p >> 10) & 31) * 255 / 31;
        g = ((p >> 5) & 31) * 255 / 31;
        b = (p & 31) * 255 / 31;
        break;
    case PixelFormat::A4R4G4B4:
    case PixelFormat::X4R4G4B4:
        a = ((p >> 12) & 15) * 255 / 15;
        r = ((p >> 8) & 15) * 255 / 15;
        g = ((p >> 4) & 15) * 255 / 15;
        b = (p & 15) * 255 / 15;
        break;
    case PixelFormat::A8R3G3B2:
        a = p >> 8;
        r = ((p >> 5) & 7) * 255 / 7;
        g = ((p >> 2) & 7) * 255 / 7;
        b = (p & 3) * 255 / 3;
        break;
    default:
        return 0;
    }
    return (a << 24) | (r << 16) | (g << 8) | b;
}

// Packing truncates, so unpacking 5-bit 16 to 131 and packing again gives 15; in the 1-bit formats
// alpha is set only for 255.
uint16_t PackPixel(PixelFormat format, uint32_t argb)
{
    const uint32_t a = argb >> 24, r = (argb >> 16) & 255, g = (argb >> 8) & 255, b = argb & 255;
    switch (format) {
    case PixelFormat::X1R5G5B5:
    case PixelFormat::A1R5G5B5:
        return static_cast<uint16_t>(((a / 255) << 15) | ((r * 31 / 255) << 10) | ((g * 31 / 255) << 5) | (b * 31 / 255));
    case PixelFormat::A4R4G4B4:
    case PixelFormat::X4R4G4B4:
        return static_cast<uint16_t>(((a * 15 / 255) << 12) | ((r * 15 / 255) << 8) | ((g * 15 / 255) << 4) | (b * 15 / 255));
    case PixelFormat::A8R3G3B2:
        return static_cast<uint16_t>((a << 8) | ((r * 7 / 255) << 5) | ((g * 7 / 255) << 2) | (b * 3 / 255));
    default:
        return 0;
    }
}
