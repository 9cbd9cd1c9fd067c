// Fuzz target: an exchange reply from a hostile server, cut to its token section and read as a
// puzzle list and as a score table.
#include "core/gfx_meta.h"
#include "net/ExchangeReplies.h"
#include "net/HttpRequest.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* reply = reinterpret_cast<const char*>(data);
    const std::string token = ExtractReplyToken(reply, size);
    const std::string_view whole(reply, size);
    // The section lies inside the reply, after an opening marker, and holds no closing marker.
    if (!token.empty() && whole.find("[TOKEN]" + token) == std::string_view::npos)
        __builtin_trap();
    if (whole.find("[TOKEN]") == std::string_view::npos && !token.empty())
        __builtin_trap();
    if (token.find("[/TOKEN]") != std::string::npos)
        __builtin_trap();

    CTokenReader list;
    list.Tokenize(token.c_str());
    const int32_t tokens = list.TokensLeft();
    const std::vector<exchange::EXCHANGE_ENTRY> entries = exchange::ReadPuzzleList(list);
    if (entries.size() > static_cast<size_t>(exchange::kMaxListEntries))
        __builtin_trap();
    for (const exchange::EXCHANGE_ENTRY& entry : entries)
        entry.AverageRating();

    CTokenReader scores;
    scores.Tokenize(token.c_str());
    // A row for every two tokens, up to the rows a table keeps.
    const size_t rows = std::min(static_cast<size_t>(tokens + 1) / 2, static_cast<size_t>(exchange::kMaxScoreRows));
    if (exchange::ReadScoreTable(scores).size() != rows)
        __builtin_trap();
    return 0;
}
