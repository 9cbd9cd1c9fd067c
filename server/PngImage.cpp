// RGB pictures and their PNG encoding through zlib.
#include "PngImage.h"

#include <zlib.h>

#include <algorithm>
#include <stdexcept>

namespace exchange_server {

// Three bytes per pixel are allocated before FillRect paints the whole picture.
RGB_IMAGE::RGB_IMAGE(int width, int height, uint32_t rgb) : nWidth(width), nHeight(height)
{
    Pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
    FillRect(0, 0, width, height, rgb);
}

void RGB_IMAGE::Set(int x, int y, uint32_t rgb)
{
    if (x < 0 || y < 0 || x >= nWidth || y >= nHeight)
        return;
    // Byte offset (y * width + x) * 3: in a 4-wide picture, (1, 2) starts at byte 27.
    uint8_t* p = &Pixels[(static_cast<size_t>(y) * static_cast<size_t>(nWidth) + static_cast<size_t>(x)) * 3];
    // rgb is read as 0xRRGGBB and its top byte is ignored: 0x336699 stores 0x33, 0x66, 0x99.
    p[0] = static_cast<uint8_t>(rgb >> 16);
    p[1] = static_cast<uint8_t>(rgb >> 8);
    p[2] = static_cast<uint8_t>(rgb);
}

// The rectangle is clipped to the picture; if right <= left or bottom <= top, nothing is drawn.
void RGB_IMAGE::FillRect(int left, int top, int right, int bottom, uint32_t rgb)
{
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, nWidth);
    bottom = std::min(bottom, nHeight);
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            Set(x, y, rgb);
}

namespace {

// Big-endian order: 300 is written as 00 00 01 2C.
void PutBig32(std::string& out, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

// A PNG chunk is its length, its four-letter type, its data, then a CRC over type and data but not
// over the length.
void PutChunk(std::string& out, const char* kind, const std::string& body)
{
    PutBig32(out, static_cast<uint32_t>(body.size()));
    std::string typed = std::string(kind, 4) + body;
    out += typed;
    uLong crc = crc32(0L, Z_NULL, 0);
    crc = crc32(crc, reinterpret_cast<const Bytef*>(typed.data()), static_cast<uInt>(typed.size()));
    PutBig32(out, static_cast<uint32_t>(crc));
}

} // namespace

std::string EncodePng(const RGB_IMAGE& image)
{
    // Each scanline gets a leading filter byte of 0, so the raw data is height * (width * 3 + 1)
    // bytes.
    const size_t row = static_cast<size_t>(image.nWidth) * 3;
    std::string raw;
    raw.reserve((row + 1) * static_cast<size_t>(image.nHeight));
    for (int y = 0; y < image.nHeight; ++y) {
        raw.push_back('\0'); // filter: none
        raw.append(reinterpret_cast<const char*>(&image.Pixels[static_cast<size_t>(y) * row]), row);
    }
    // compressBound gives the worst-case output size. compress2 at level 9 then writes the real
    // size back into packedSize, and the string is cut to it.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(packedSize, '\0');
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(raw.data()),
                  static_cast<uLong>(raw.size()), 9) != Z_OK)
        throw std::runtime_error("zlib could not compress a picture");
    packed.resize(packedSize);

    std::string header;
    PutBig32(header, static_cast<uint32_t>(image.nWidth));
    PutBig32(header, static_cast<uint32_t>(image.nHeight));
    // IHDR holds 13 bytes: width and height, then these five bytes.
    header += std::string("\x08\x02\x00\x00\x00", 5); // 8 bits, RGB, deflate, adaptive filters, no interlace
    // The fixed eight-byte PNG signature.
    std::string out = "\x89PNG\r\n\x1a\n";
    PutChunk(out, "IHDR", header);
    PutChunk(out, "IDAT", packed);
    // IEND carries no data, only its length, type and CRC.
    PutChunk(out, "IEND", {});
    return out;
}

} // namespace exchange_server
