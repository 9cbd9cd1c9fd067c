// CDownloadPage: the puzzle download browser: up to 20 puzzles of the exchange as panels in a
// 4 x 5 grid, one of three list kinds, and a refresh through the progress dialog. A panel opens
// the puzzle's detail dialog (CPuzzleInfoPage), which downloads and plays it.
#pragma once

#include "net/ExchangeReplies.h"
#include "pages/MenuPage.h"
#include "ui/UIWidget.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class CHttpRequest;
class CUIRadioButton;
class CUITextButton;

// One puzzle of the list: the panel picture with the puzzle's number and author on it; clickable.
class CPuzzlePanel : public CUIWidget {
public:
    static constexpr int kTextX = 45;
    static constexpr int kIdY = 15;
    static constexpr int kAuthorY = 35;
    // Room right of the texts, inside the picture's edge.
    static constexpr int kRightMargin = 10;

    explicit CPuzzlePanel(const char* name);

    void SetImage(int id) override;
    void Draw(int x, int y, int transparency) override;
    void OnMouseUp(int button, int x, int y) override;

    // The entry shown; none hides the texts (the page hides the panel too).
    void SetEntry(const exchange::EXCHANGE_ENTRY* entry);
    const std::optional<exchange::EXCHANGE_ENTRY>& Entry() const { return m_Entry; }
    // The two lines as drawn: the numbered title and the author, plain and cut to the panel.
    const std::string& IdText() const { return m_strIdText; }
    const std::string& AuthorText() const { return m_strAuthorText; }

private:
    std::optional<exchange::EXCHANGE_ENTRY> m_Entry;
    std::string m_strIdText;
    std::string m_strAuthorText;
};

class CDownloadPage : public CMenuPage {
public:
    static constexpr int kPanels = 20;
    static constexpr int kColumns = 4;

    void Build() override;

    // The checked list kind: 0 newest, 1 best rated, 2 most downloaded (0 when none is checked).
    int ListKind() const;
    // Starts the list request and hands it to the progress dialog; the panels change only when
    // a reply arrives.
    void OnRefresh();
    // The finished list request: its entries (at most 20) replace the list and the panels.
    void TakeList(CHttpRequest& request);
    // Entries in place of the list, for the panels.
    void SetEntries(std::vector<exchange::EXCHANGE_ENTRY> entries);
    // Panel k shows entry k when there is one, else it is hidden.
    void RefreshPanels();
    // Panel k was clicked: its entry in the detail dialog.
    void ShowDetail(int k);

    const std::vector<exchange::EXCHANGE_ENTRY>& Entries() const { return m_Entries; }
    CPuzzlePanel* Panel(int k) const { return m_pPanels[k]; }

    CPuzzlePanel* m_pPanels[kPanels] = {};
    CUITextButton* m_pRefresh = nullptr;
    CUITextButton* m_pBack = nullptr;
    CUIRadioButton* m_pKinds[3] = {};

private:
    std::vector<exchange::EXCHANGE_ENTRY> m_Entries;
};
