// What the game reads from the exchange's token replies: puzzle list entries and score rows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CTokenReader;

namespace exchange {

// At most this many entries of one list reply are kept.
constexpr int kMaxListEntries = 20;
// Tokens of one list entry; a list reply is read no further than the entries kept.
constexpr size_t kListEntryTokens = 8;
constexpr size_t kMaxListTokens = kMaxListEntries * kListEntryTokens;
// At most this many rows of one score table are kept, two tokens each.
constexpr int kMaxScoreRows = 10;
constexpr size_t kMaxScoreTokens = kMaxScoreRows * 2;

// One entry of a list reply, its tokens in this order.
struct EXCHANGE_ENTRY {
    int32_t m_nId = 0;              // the exchange id: sent to download it, and in its file name
    std::string m_strFirstText;     // the detail page's first line
    std::string m_strDescription;   // empty: the detail page says so
    std::string m_strFourthText;    // shown as it is on the detail page
    int32_t m_nRatingSum = 0;
    int32_t m_nRatingCount = 0;
    int32_t m_nThirdNumber = 0;     // shown on the detail page
    std::string m_strEighthText;    // shown on the browser's panel under the id

    // The sum divided by the count in integers; 0 without ratings.
    int32_t AverageRating() const;
};

// Entries are read while at least one token remains, at most 20; a short last entry takes the
// reader's empty answers for its missing items.
std::vector<EXCHANGE_ENTRY> ReadPuzzleList(CTokenReader& tokens);

struct SCORE_ROW {
    std::string m_strName;
    int32_t m_nScore = 0;
};
// (name, score) rows while tokens remain, at most kMaxScoreRows.
std::vector<SCORE_ROW> ReadScoreTable(CTokenReader& tokens);

} // namespace exchange
