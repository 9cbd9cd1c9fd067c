// Code page conversion, cleaning of stored texts and the token reply.
#include "ReplyText.h"

#include <cstdint>

namespace exchange_server {

namespace {

// Unicode of the Windows-1252 bytes 0x80 to 0x9F; 0 marks the five undefined bytes.
constexpr uint16_t kHighControls[32] = {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
    0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};

// Converts between Windows-1252 and UTF-8 and cleans texts for the game's token replies.
// Cp1252ToUtf8 and Utf8ToCp1252 share kHighControls for the range 0x80 to 0x9F; bytes 0xA0 to 0xFF
// have the same numbers in Unicode. NextCode reads UTF-8 with strict checks, and PutUtf8 writes
// it. CleanText filters out characters and token markers, and AppendText cleans and converts each
// stored value again before quoting it into a reply that MakeReply wraps.
void PutUtf8(std::string& out, uint32_t code)
{
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// Decodes one UTF-8 character at text[i]; advances i. Returns -1 for a broken sequence (i moves
// by one byte then).
long NextCode(std::string_view text, size_t& i)
{
    const auto lead = static_cast<unsigned char>(text[i]);
    // For example, with C3 A9 the lead gives extra 1 and the bits 0x03. The next byte adds 0x29,
    // so the code is 0xE9 and i moves on by 2.
    int extra = 0;
    uint32_t code = 0;
    if (lead < 0x80) {
        ++i;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        code = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        code = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        code = lead & 0x07;
    } else {
        ++i;
        return -1;
    }
    // The last continuation byte sits at i + extra, so that index must be below the size.
    if (i + static_cast<size_t>(extra) >= text.size()) {
        ++i;
        return -1;
    }
    for (int k = 1; k <= extra; ++k) {
        const auto next = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
        if ((next & 0xC0) != 0x80) {
            ++i;
            return -1;
        }
        code = (code << 6) | (next & 0x3F);
    }
    static constexpr uint32_t kSmallest[4] = {0, 0x80, 0x800, 0x10000};
    // Overlong forms such as C0 80, values past U+10FFFF, and surrogates are all refused.
    if (code < kSmallest[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        ++i;
        return -1;
    }
    i += static_cast<size_t>(extra) + 1;
    return static_cast<long>(code);
}

bool RemoveAll(std::string& text, std::string_view part)
{
    bool removed = false;
    // The search resumes at the point of the erase. Text that closes up behind a removal is
    // therefore not looked at again in this pass, which is why CleanText loops.
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at)) {
        text.erase(at, part.size());
        removed = true;
    }
    return removed;
}

} // namespace

std::string Cp1252ToUtf8(std::string_view text)
{
    std::string out;
    // A quarter more is reserved, since every byte above 0x7F takes two or three bytes in UTF-8.
    out.reserve(text.size() + text.size() / 4);
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // For example, 0x80 gives U+20AC (E2 82 AC), 0xE9 gives U+00E9 (C3 A9), and the undefined
        // 0x81 gives U+0081.
        if (byte >= 0x80 && byte < 0xA0 && kHighControls[byte - 0x80] != 0)
            PutUtf8(out, kHighControls[byte - 0x80]);
        else
            PutUtf8(out, byte);
    }
    return out;
}

std::string Utf8ToCp1252(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        long code = NextCode(text, i);
        // A broken sequence gives one '?' for each of its bytes, since NextCode moves on by a
        // single byte.
        if (code < 0) {
            out += '?';
        } else if (code < 0x80 || (code >= 0xA0 && code < 0x100)) {
            out += static_cast<char>(code);
        } else {
            char byte = '?';
            // A linear search of the 32 entries. code is never 0 here, so the table's gaps never
            // match, and a C1 control such as U+0081 becomes '?'.
            for (int k = 0; k < 32; ++k)
                if (kHighControls[k] == code)
                    byte = static_cast<char>(0x80 + k);
            out += byte;
        }
    }
    return out;
}

std::string CleanText(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    size_t i = 0;
    while (i < utf8.size()) {
        const size_t start = i;
        long code = NextCode(utf8, i);
        if (code < 0)
            continue; // broken sequences are dropped
        // Drops the double quote, C0 controls other than tab and LF (so the CR of CR LF goes), DEL
        // and the C1 controls.
        if (code == '"' || (code < 0x20 && code != '\t' && code != '\n') || code == 0x7F || (code >= 0x80 && code < 0xA0))
            continue;
        // Kept characters are copied as their original bytes.
        out.append(utf8.substr(start, i - start));
    }
    // Taking one marker out can join the pieces of another ("[TO[TOKEN]KEN]").
    while (RemoveAll(out, "[TOKEN]") || RemoveAll(out, "[/TOKEN]")) {
    }
    return out;
}

void AppendText(std::string& reply, std::string_view storedUtf8)
{
    // Cleaned again on the way out: a row written by other software cannot break the reply.
    reply += " \"";
    // Cleaning comes first, so the conversion never meets a quote, a marker or a C1 control.
    reply += Utf8ToCp1252(CleanText(storedUtf8));
    reply += '"';
}

void AppendInteger(std::string& reply, long long value)
{
    reply += ' ';
    // For example, -5 is appended as " -5", separated from the token before it by the space.
    reply += std::to_string(value);
}

std::string MakeReply(std::string_view message, std::string_view tokens)
{
    std::string reply;
    reply.reserve(message.size() + tokens.size() + 24);
    reply += message;
    // For example, message "ok" with tokens ` "a" 3` gives "ok\n[TOKEN] \"a\" 3[/TOKEN]\n".
    reply += "\n[TOKEN]";
    reply += tokens;
    reply += "[/TOKEN]\n";
    return reply;
}

} // namespace exchange_server
