// Fuzz target: the token reader on any text, every token taken in every form.
#include "core/gfx_meta.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The reader takes zero-terminated text; an embedded zero ends it as it would a file's copy.
    std::string text(reinterpret_cast<const char*>(data), size);
    CTokenReader reader;
    reader.Tokenize(text.c_str());
    int32_t count = reader.TokensLeft();
    if (count < 0 || static_cast<size_t>(count) > size)
        __builtin_trap();
    for (int32_t i = 0; reader.TokensLeft() > 0; ++i) {
        switch (i % 4) {
        case 0: {
            char* token = reader.NextString();
            if (std::char_traits<char>::length(token) > CTokenReader::kMaxTokenLength)
                __builtin_trap();
            delete[] token;
            break;
        }
        case 1: reader.NextInteger(); break;
        case 2: reader.NextFloat(); break;
        default:
            if (reader.NextStdString().size() > CTokenReader::kMaxTokenLength)
                __builtin_trap();
        }
    }
    // Reads past the end stay harmless, and the reader can be used again.
    delete[] reader.NextString();
    reader.NextInteger();
    reader.Clear();
    reader.Tokenize(text.c_str());
    if (reader.TokensLeft() != count)
        __builtin_trap();
    return 0;
}
