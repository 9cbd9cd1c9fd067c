// CHighScorePage: the classic and combo score tables, ranked from the local profiles' totals or,
// once the player asks for them, the exchange's best scores after uploading the player's own.
#pragma once

#include "pages/MenuPage.h"

#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <vector>

class CHttpRequest;
class CUIColourBar;
class CUILabel;
class CUITextButton;
struct PLAYER_PROFILE;

// One row of a score table; a negative score shows as an empty cell.
struct SCORE_ENTRY {
    // Names are kept to this many characters.
    static constexpr size_t kMaxName = 100;

    std::string m_strName;
    int32_t m_nScore = 0;
};

namespace highscores {

// The text as a score table shows it: at most SCORE_ENTRY::kMaxName characters, without the
// backslashes that would start a font escape (colour, scale, position), control characters
// (line breaks among them) turned into spaces. Null gives an empty name.
std::string PlainName(const char* text);

// Both lists emptied, then one entry per profile, in profile order, inserted before the first
// entry with a strictly smaller score: highest first, equal scores in profile order.
void RankProfiles(const std::list<PLAYER_PROFILE>& profiles, std::vector<SCORE_ENTRY>& classic,
                  std::vector<SCORE_ENTRY>& combo);

// True when the entry is the player's own: the same name ignoring case (as the table shows
// both) and exactly the player's total of that column.
bool IsOwnEntry(const SCORE_ENTRY& entry, const char* playerName, int32_t playerTotal);

} // namespace highscores

class CHighScorePage : public CMenuPage {
public:
    enum Column { kClassic = 0, kCombo = 1 };
    static constexpr int kColumns = 2;
    static constexpr int kRows = 10;
    static constexpr uint32_t kOwnColour = 0xFF01520B;
    // The bar behind the player's own row, which the green alone would not mark clearly enough.
    static constexpr uint32_t kOwnBarColour = 0xFFD3EDC6;
    static constexpr uint32_t kOtherColour = 0xFF000000;

    // Starts the upload of one of the player's totals (combo false: classic) and returns the
    // running request, or null. By default the exchange's high-score request.
    using ScoreUpload = std::function<std::unique_ptr<CHttpRequest>(const char* name, int32_t score, bool combo)>;

    CHighScorePage();
    ~CHighScorePage() override;
    void Build() override;
    void Show(bool show) override;
    // While requests run: reads each finished one (classic first) into its online list.
    void Update() override;

    // The online button: placeholders, then the two uploads, classic first. Pressed again while
    // a pair still runs, the old pair is cancelled and dropped before the new one starts.
    void GoOnline();
    // Ranks the profiles into the local lists; the title becomes the local one.
    void RankLocal();
    // Fills the two tables from the local or the online lists.
    void Fill(bool online);

    void SetScoreUpload(ScoreUpload upload) { m_Upload = std::move(upload); }

    const std::vector<SCORE_ENTRY>& Local(int column) const { return m_Local[column]; }
    const std::vector<SCORE_ENTRY>& Online(int column) const { return m_Online[column]; }
    const CHttpRequest* Request(int column) const { return m_pRequests[column].get(); }
    bool ShowsOnline() const { return m_bShowsOnline; }
    CUILabel* NameLabel(int column, int row) const { return m_pNames[column][row]; }
    CUIColourBar* OwnRowBar(int column, int row) const { return m_pOwnBars[column][row]; }
    CUILabel* ScoreLabel(int column, int row) const { return m_pScores[column][row]; }
    CUILabel* TotalLabel(int column) const { return m_pTotals[column]; }
    CUILabel* Title() const { return m_pTitle; }

private:
    // A finished request's reply (or its failure) becomes the column's online list.
    void Finish(int column);

    std::vector<SCORE_ENTRY> m_Local[kColumns];
    std::vector<SCORE_ENTRY> m_Online[kColumns];
    std::unique_ptr<CHttpRequest> m_pRequests[kColumns];
    ScoreUpload m_Upload;
    bool m_bShowsOnline = false;

    CUILabel* m_pNames[kColumns][kRows] = {};
    CUIColourBar* m_pOwnBars[kColumns][kRows] = {};
    CUILabel* m_pScores[kColumns][kRows] = {};
    CUILabel* m_pTotals[kColumns] = {};
    CUILabel* m_pTitle = nullptr;
    CUITextButton* m_pBack = nullptr;
    CUITextButton* m_pOnline = nullptr;
};
