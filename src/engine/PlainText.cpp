// Texts drawn as they read.
#include "engine/PlainText.h"

std::string PlainText(std::string_view text)
{
    std::string plain;
    plain.reserve(text.size());
    for (char c : text) {
        // Read as unsigned so that bytes above 0x7F, which are negative as a plain char, stay as
        // they are instead of becoming blanks.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\')
            continue;
        plain += byte < 0x20 || byte == 0x7F ? ' ' : c;
    }
    return plain;
}
