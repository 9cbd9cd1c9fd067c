// Builds palettized (colour type 3) PNG files byte by byte for tests, with the image data in
// stored deflate blocks so that no compression library is needed.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

inline uint32_t Crc32(const std::string& bytes)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char c : bytes) {
        crc ^= c;
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return crc ^ 0xFFFFFFFFu;
}

inline uint32_t Adler32(const std::string& bytes)
{
    uint32_t a = 1, b = 0;
    for (unsigned char c : bytes) {
        a = (a + c) % 65521u;
        b = (b + a) % 65521u;
    }
    return (b << 16) | a;
}

inline void PutBig32(std::string& out, uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out += static_cast<char>((v >> shift) & 255);
}

inline void PutChunk(std::string& out, const char* type, const std::string& data)
{
    PutBig32(out, static_cast<uint32_t>(data.size()));
    const std::string body = type + data;
    out += body;
    PutBig32(out, Crc32(body));
}

// A zlib stream of stored blocks (at most 65535 bytes each).
inline std::string StoredZlib(const std::string& raw)
{
    std::string out("\x78\x01", 2);
    size_t pos = 0;
    do {
        const size_t len = std::min<size_t>(raw.size() - pos, 65535);
        const bool last = pos + len == raw.size();
        out += static_cast<char>(last ? 1 : 0);
        out += static_cast<char>(len & 255);
        out += static_cast<char>(len >> 8);
        out += static_cast<char>(~len & 255);
        out += static_cast<char>((~len >> 8) & 255);
        out.append(raw, pos, len);
        pos += len;
    } while (pos < raw.size());
    PutBig32(out, Adler32(raw));
    return out;
}

struct PaletteColour {
    uint8_t r, g, b, a;
};

// An 8-bit palettized PNG of width x height palette indices (row after row). A tRNS chunk is
// written when any palette entry is not fully opaque.
inline std::string PalettePng(uint32_t width, uint32_t height, const std::vector<PaletteColour>& palette,
                              const std::vector<uint8_t>& indices)
{
    std::string png("\x89PNG\r\n\x1A\n", 8);
    std::string ihdr;
    PutBig32(ihdr, width);
    PutBig32(ihdr, height);
    ihdr += std::string("\x08\x03\x00\x00\x00", 5); // depth 8, palette, deflate, no filter, no interlace
    PutChunk(png, "IHDR", ihdr);
    std::string plte, trns;
    bool translucent = false;
    for (const PaletteColour& c : palette) {
        plte += static_cast<char>(c.r);
        plte += static_cast<char>(c.g);
        plte += static_cast<char>(c.b);
        trns += static_cast<char>(c.a);
        translucent |= c.a != 255;
    }
    PutChunk(png, "PLTE", plte);
    if (translucent)
        PutChunk(png, "tRNS", trns);
    std::string raw;
    for (uint32_t y = 0; y < height; ++y) {
        raw += '\0'; // filter type none
        for (uint32_t x = 0; x < width; ++x)
            raw += static_cast<char>(indices[y * width + x]);
    }
    PutChunk(png, "IDAT", StoredZlib(raw));
    PutChunk(png, "IEND", "");
    return png;
}

} // namespace testsupport
