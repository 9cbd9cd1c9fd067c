// Image file headers (PNG, JPEG, BMP) read from bytes: the size and pixel format a file states,
// without decoding it, and the largest size the game accepts.
#include "platform/desktop/ImageHeader.h"

#include <cstring>

namespace plat {
namespace {

// Four bytes read big-endian, the order PNG stores its integers in.
uint32_t BigEndian32(const unsigned char* p)
{
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

uint32_t LittleEndian32(const unsigned char* p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

} // namespace

ImageKind ImageKindOf(std::string_view bytes)
{
    // Only the signatures are compared here; BMP also needs 26 bytes, so ReadBmpHeader can read
    // its core fields without a length check of its own.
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

namespace {

// PNG: IHDR gives the size and colour type; a tRNS chunk before IDAT adds transparency.
bool ReadPngHeader(std::string_view bytes, uint32_t& width, uint32_t& height, PixelFormat& format)
{
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
    // 33 bytes cover the 8-byte signature and the whole IHDR chunk: type at 12, width at 16,
    // height at 20, colour type at 25, and the CRC ending at 32.
    if (bytes.size() < 33 || std::memcmp(b + 12, "IHDR", 4) != 0)
        return false;
    width = BigEndian32(b + 16);
    height = BigEndian32(b + 20);
    const int colourType = b[25];
    // Colour types 4 and 6 carry an alpha channel; type 3 is palettized and becomes P8 below,
    // whatever its alpha.
    bool alpha = colourType == 4 || colourType == 6;
    size_t at = 33;
    while (at + 8 <= bytes.size()) {
        const uint32_t length = BigEndian32(b + at);
        if (std::memcmp(b + at + 4, "IDAT", 4) == 0 || std::memcmp(b + at + 4, "IEND", 4) == 0)
            break;
        if (std::memcmp(b + at + 4, "tRNS", 4) == 0)
            alpha = true;
        if (length > bytes.size())
            break;
        // Each chunk is a 4-byte length, a 4-byte type, its data and a 4-byte CRC, hence 12 plus
        // length; a stated length beyond the buffer stops the scan.
        at += 12 + static_cast<size_t>(length);
    }
    format = colourType == 3 ? PixelFormat::P8 : (alpha ? PixelFormat::A8R8G8B8 : PixelFormat::X8R8G8B8);
    return width > 0 && height > 0;
}

// JPEG: the first start-of-frame marker gives the size.
bool ReadJpegHeader(std::string_view bytes, uint32_t& width, uint32_t& height, PixelFormat& format)
{
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
    // The scan starts after the 2-byte start-of-image marker; each marker is 0xFF plus a code, and
    // extra 0xFF fill bytes are skipped one at a time.
    size_t at = 2;
    while (at + 2 <= bytes.size()) {
        if (b[at] != 0xFF)
            return false;
        const int marker = b[at + 1];
        if (marker == 0xFF) {
            ++at;
            continue;
        }
        at += 2;
        // These standalone markers have no length field, so scanning continues right after them.
        if (marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01)
            continue;
        if (at + 2 > bytes.size())
            return false;
        // The length counts its own two bytes, so a value below 2 is malformed; adding it to at
        // moves to the next marker.
        const size_t length = (size_t(b[at]) << 8) | b[at + 1];
        if (length < 2)
            return false;
        // C4, C8 and CC fall in the C0 to CF range but are not frame headers.
        const bool sof = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (sof) {
            if (at + 7 > bytes.size())
                return false;
            // After the 2-byte length come a 1-byte precision and then the 16-bit height and
            // width, hence offsets 3 to 6 and the 7-byte check.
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
    // An information-header size of 12 means the core layout, with 16-bit width and height at 18
    // and 20 and the depth at 24; any other size is read with signed 32-bit width and height at 18
    // and 22 and the depth at 28.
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
    // A height of -240 (top-down rows) becomes 240; the 64-bit type lets even the most negative
    // 32-bit value be negated.
    if (h < 0)
        h = -h;
    if (w <= 0 || h <= 0)
        return false;
    width = static_cast<uint32_t>(w);
    height = static_cast<uint32_t>(h);
    // Only the depth sets the format: 8 bits gives P8, 32 bits is taken as having alpha, and every
    // other depth is taken as opaque.
    format = bits == 8 ? PixelFormat::P8 : (bits == 32 ? PixelFormat::A8R8G8B8 : PixelFormat::X8R8G8B8);
    return true;
}

} // namespace

bool ReadImageHeaderBytes(std::string_view bytes, uint32_t& width, uint32_t& height, PixelFormat& format)
{
    switch (ImageKindOf(bytes)) {
    case ImageKind::Png: return ReadPngHeader(bytes, width, height, format);
    case ImageKind::Jpeg: return ReadJpegHeader(bytes, width, height, format);
    case ImageKind::Bmp: return ReadBmpHeader(bytes, width, height, format);
    default: return false;
    }
}


bool ImageSizeIsUsable(uint32_t width, uint32_t height)
{
    // The product is taken in 64 bits so it cannot wrap: 70000 by 70000 is 4.9 billion, more than
    // 32 bits hold.
    return width > 0 && height > 0 && width <= kMaxImageSide && height <= kMaxImageSide &&
           uint64_t{width} * height <= kMaxImagePixels;
}

} // namespace plat
