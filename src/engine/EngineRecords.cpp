// Decoding the font file and cursor records.
#include "engine/EngineRecords.h"

#include <algorithm>
#include <cstring>

// Bytes are joined least significant first whatever the host order: 10 01 00 00 gives 266.
int32_t ReadLittleEndian32(const uint8_t* bytes)
{
    return static_cast<int32_t>(uint32_t(bytes[0]) | (uint32_t(bytes[1]) << 8) | (uint32_t(bytes[2]) << 16) |
                                (uint32_t(bytes[3]) << 24));
}

// The file is a 260-byte name followed by 100 four-byte edges, so imageName needs 260 bytes and
// edges 100 slots; forcing the last byte to 0 cuts a full name to 259 characters.
void DecodeFontFile(const uint8_t* bytes, char* imageName, int32_t* edges)
{
    std::memcpy(imageName, bytes, kFontNameLength);
    imageName[kFontNameLength - 1] = '\0';
    for (int g = 0; g < kFontGlyphCount; ++g)
        edges[g] = ReadLittleEndian32(bytes + kFontNameLength + 4 * g);
}

// Each edge is held between the previous edge and the width; with width 50, edges 10, 5, 70 become
// 10, 10, 50. The max keeps the upper bound at least the lower one, as std::clamp requires.
void ClampFontEdges(int32_t* edges, int width)
{
    int32_t previous = 0;
    for (int g = 0; g < kFontGlyphCount; ++g) {
        edges[g] = std::clamp(edges[g], previous, std::max(previous, width));
        previous = edges[g];
    }
}

// The fields sit at offsets 260, 264, 268, 272 and 276 after the 260-byte name.
CURSOR_RECORD DecodeCursorRecord(const uint8_t* bytes)
{
    CURSOR_RECORD record{};
    std::memcpy(record.szFileName, bytes, sizeof(record.szFileName));
    record.szFileName[sizeof(record.szFileName) - 1] = '\0';
    // Hot spots lie within a cursor's picture; larger ones are held to a picture's largest size.
    constexpr int32_t kMaxHotSpot = 4096;
    record.nHotX = std::clamp<int32_t>(ReadLittleEndian32(bytes + 260), -kMaxHotSpot, kMaxHotSpot);
    record.nHotY = std::clamp<int32_t>(ReadLittleEndian32(bytes + 264), -kMaxHotSpot, kMaxHotSpot);
    record.nReserved1 = ReadLittleEndian32(bytes + 268);
    record.bAnimated = ReadLittleEndian32(bytes + 272);
    record.nReserved2 = ReadLittleEndian32(bytes + 276);
    return record;
}
