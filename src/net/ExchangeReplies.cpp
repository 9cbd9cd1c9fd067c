// Reading list entries and score rows from a reply's tokens.
#include "net/ExchangeReplies.h"

#include "core/gfx_meta.h"

namespace exchange {

// Integer division truncates: a sum of 14 over 3 ratings gives 4; a count of 0 or less gives 0
// rather than dividing.
int32_t EXCHANGE_ENTRY::AverageRating() const { return m_nRatingCount > 0 ? m_nRatingSum / m_nRatingCount : 0; }

std::vector<EXCHANGE_ENTRY> ReadPuzzleList(CTokenReader& tokens)
{
    std::vector<EXCHANGE_ENTRY> entries;
    // Each pass takes eight tokens in the entry's field order; once kMaxListEntries entries are
    // read the loop stops even if tokens remain, leaving them unread in the reader.
    while (tokens.TokensLeft() > 0 && static_cast<int>(entries.size()) < kMaxListEntries) {
        EXCHANGE_ENTRY& entry = entries.emplace_back();
        entry.m_nId = tokens.NextInteger();
        entry.m_strFirstText = tokens.NextStdString();
        entry.m_strDescription = tokens.NextStdString();
        entry.m_strFourthText = tokens.NextStdString();
        entry.m_nRatingSum = tokens.NextInteger();
        entry.m_nRatingCount = tokens.NextInteger();
        entry.m_nThirdNumber = tokens.NextInteger();
        entry.m_strEighthText = tokens.NextStdString();
    }
    return entries;
}

std::vector<SCORE_ROW> ReadScoreTable(CTokenReader& tokens)
{
    std::vector<SCORE_ROW> rows;
    // Each pass takes a name and then a score until the reader reports no tokens left.
    while (tokens.TokensLeft() > 0) {
        SCORE_ROW& row = rows.emplace_back();
        row.m_strName = tokens.NextStdString();
        row.m_nScore = tokens.NextInteger();
    }
    return rows;
}

} // namespace exchange
