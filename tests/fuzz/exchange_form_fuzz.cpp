// Fuzz target: the exchange server's form parser and the way it stores and returns texts.
// Input: a content type line, then the body. Every value of a parsed form goes the way a text
// field goes (code page to UTF-8, cleaning, into a reply); the game's token reader must then read
// back exactly one token, equal to the stored text, between two integers.
#include "FormData.h"
#include "ReplyText.h"
#include "core/gfx_meta.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string_view input(reinterpret_cast<const char*>(data), size);
    size_t lineEnd = input.find('\n');
    std::string_view type = lineEnd == std::string_view::npos ? input : input.substr(0, lineEnd);
    std::string_view body = lineEnd == std::string_view::npos ? std::string_view{} : input.substr(lineEnd + 1);

    exchange_server::CForm form;
    const bool parsed = form.Parse(type, body);
    if (!parsed && (form.Error().empty() || !form.Fields().empty()))
        __builtin_trap();
    if (form.Fields().size() > exchange_server::FORM_LIMITS{}.nMaxParts)
        __builtin_trap();
    for (const exchange_server::FORM_FIELD& field : form.Fields()) {
        if (field.strName.empty() || field.strValue.size() > body.size())
            __builtin_trap();
        const std::string stored = exchange_server::CleanText(exchange_server::Cp1252ToUtf8(field.strValue));
        std::string tokens;
        exchange_server::AppendInteger(tokens, 7);
        exchange_server::AppendText(tokens, stored);
        exchange_server::AppendInteger(tokens, -7);
        const std::string reply = exchange_server::MakeReply("fuzz", tokens);
        size_t start = reply.find("[TOKEN]") + 7;
        size_t end = reply.find("[/TOKEN]", start);
        CTokenReader reader;
        reader.Tokenize(reply.substr(start, end - start).c_str());
        if (reader.TokensLeft() != 3 || reader.NextInteger() != 7)
            __builtin_trap();
        std::string back = reader.NextStdString();
        std::string expected = exchange_server::Utf8ToCp1252(stored);
        if (expected.size() > CTokenReader::kMaxTokenLength)
            expected.resize(CTokenReader::kMaxTokenLength);
        if (back != expected || reader.NextInteger() != -7)
            __builtin_trap();
    }
    return 0;
}
