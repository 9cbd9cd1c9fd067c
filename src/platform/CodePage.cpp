// Windows-1252 conversions.
#include "platform/CodePage.h"

namespace plat {
namespace {

// Bytes 0x80-0x9F and the Unicode characters they stand for (0 = unused byte).
constexpr uint16_t kHighControls[32] = {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
    0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E,
    0x0178,
};

// Writes one to three bytes, which covers every value up to 0xFFFF. For example, 0xE9 becomes 0xC3
// (0xC0 | 3) followed by 0xA9 (0x80 | 0x29).
void AppendUtf8(std::string& out, uint32_t codePoint)
{
    if (codePoint < 0x80) {
        out += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        out += static_cast<char>(0xC0 | (codePoint >> 6));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (codePoint >> 12));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}

} // namespace

int CodePageByte(uint32_t codePoint)
{
    // Outside 0x80-0x9F, a byte and its code point have the same number, so only those 32 bytes
    // need the table.
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF))
        return static_cast<int>(codePoint);
    // A match at index i is byte 0x80 + i. Zero entries are skipped, so the unused bytes are never
    // returned.
    for (int i = 0; i < 32; ++i)
        if (kHighControls[i] != 0 && kHighControls[i] == codePoint)
            return 0x80 + i;
    return -1;
}

// Bytes 0x80-0x9F take their table entry, which is 0 for an unused byte; every other byte is its
// own code point.
uint32_t CodePageCharacter(uint8_t byte) { return byte >= 0x80 && byte < 0xA0 ? kHighControls[byte - 0x80] : byte; }

int GameLetterIndex(uint8_t byte)
{
    // Built on the first call. Passing '\0' drops any letter the code page lacks, so positions
    // follow kGameLettersUtf8 in order.
    static const std::string letters = Utf8ToCodePage(kGameLettersUtf8, '\0');
    // Bytes below 0x80 are never game letters, even when the string holds them.
    const size_t at = byte >= 0x80 ? letters.find(static_cast<char>(byte)) : std::string::npos;
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

bool IsCodePagePrintable(uint8_t byte)
{
    if (byte < 0x80)
        return byte >= 0x20 && byte < 0x7F;
    return GameLetterIndex(byte) >= 0;
}

Utf8Char DecodeUtf8(std::string_view text, size_t at)
{
    const auto lead = static_cast<uint8_t>(text[at]);
    if (lead < 0x80)
        return {lead, 1};
    size_t length = 0;
    uint32_t codePoint = 0;
    // The least code point each length may carry; anything below it is an overlong form.
    uint32_t smallest = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, codePoint = lead & 0x1F, smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, codePoint = lead & 0x0F, smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, codePoint = lead & 0x07, smallest = 0x10000;
    } else {
        // A stray continuation byte, or a lead of 0xF8 or above, starts no character.
        return {-1, 1};
    }
    // A sequence cut off by the end of the text fails the same way.
    if (at + length > text.size())
        return {-1, 1};
    for (size_t k = 1; k < length; ++k) {
        const auto next = static_cast<uint8_t>(text[at + k]);
        if ((next & 0xC0) != 0x80)
            return {-1, 1};
        // Six bits per continuation byte: 0xC3 0xA9 gives (0x03 << 6) | 0x29 = 0xE9.
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    // Overlong forms, surrogates and values past Unicode are not characters.
    if (codePoint < smallest || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
        return {-1, 1};
    return {static_cast<int32_t>(codePoint), length};
}

std::string Utf8ToCodePage(std::string_view utf8, char missing)
{
    std::string out;
    // Each UTF-8 character yields at most one byte, so the result is never longer than the input.
    out.reserve(utf8.size());
    ForEachCodePageByte(utf8, [&](int byte) {
        if (byte >= 0)
            out += static_cast<char>(byte);
        else if (missing)
            out += missing;
    });
    return out;
}

std::string CodePageToUtf8(std::string_view text)
{
    std::string out;
    out.reserve(text.size() * 2);
    for (char c : text) {
        const auto byte = static_cast<uint8_t>(c);
        const uint32_t codePoint = CodePageCharacter(byte);
        // Unused bytes fall back to their own number, so 0x81 becomes U+0081 as two UTF-8 bytes.
        AppendUtf8(out, codePoint != 0 ? codePoint : byte);
    }
    return out;
}

bool FitsCodePage(std::string_view utf8)
{
    bool fits = true;
    // The walk continues after a miss, but fits stays false once it has been cleared.
    ForEachCodePageByte(utf8, [&](int byte) { fits = fits && byte >= 0; });
    return fits;
}

} // namespace plat
