// CPuzzleInfoPage: the detail dialog of one puzzle of the download browser: its number, author,
// rating, downloads, note and description, and the button that downloads (once) and plays it.
#pragma once

#include "frontend/BrowserText.h"
#include "net/ExchangeReplies.h"
#include "pages/MenuPage.h"
#include "play/PuzzleStartInfo.h"

#include <string>

class CUILabel;
class CUIPicture;
class CUITextButton;

class CPuzzleInfoPage : public CMenuPage {
public:
    static constexpr int kWidth = 420;
    static constexpr int kScreenHeight = 768;
    static constexpr int kLabels = 7;

    void Build() override;
    // Shows the dialog modally for the entry set last (SetEntry); hiding ends it.
    void Show(bool show) override;

    // Takes the entry: texts, rating picture, layout and the window's place (centred).
    void SetEntry(const exchange::EXCHANGE_ENTRY& entry);
    // The download button: closes the dialog, then plays the local copy at once or downloads
    // it through the progress dialog, which plays it when it is saved.
    void OnDownload();

    // What the download button starts: mode 4, the local path, the exchange id, downloaded.
    static PuzzleStartInfo StartInfoFor(int32_t exchangeId);

    const exchange::EXCHANGE_ENTRY& Entry() const { return m_Entry; }
    const browser::DETAIL_LAYOUT& Layout() const { return m_Layout; }
    const std::string& RatingPicturePath() const { return m_strRatingPicture; }

    // "info" A to G, in the table's order.
    CUILabel* m_pLabels[kLabels] = {};
    CUIPicture* m_pRating = nullptr;
    CUITextButton* m_pDownload = nullptr;
    CUITextButton* m_pCancel = nullptr;

private:
    // Fits the texts that came from the server into their room, then places every row.
    void Arrange();

    exchange::EXCHANGE_ENTRY m_Entry;
    browser::DETAIL_LAYOUT m_Layout;
    int m_nRatingImages[6] = {-1, -1, -1, -1, -1, -1};
    std::string m_strRatingPicture;
};
