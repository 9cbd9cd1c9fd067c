// The puzzle download browser and its panels.
#include "frontend/DownloadPage.h"

#include "core/NumberFormat.h"
#include "core/StringTable.h"
#include "core/gfx_meta.h"
#include "frontend/BrowserText.h"
#include "frontend/FrontEnd.h"
#include "frontend/PuzzleInfoPage.h"
#include "net/ExchangeRequests.h"
#include "net/HttpConnection.h"
#include "net/HttpRequest.h"
#include "pages/ExchangePages.h"
#include "pages/PageTables.h"
#include "ui/UIBackend.h"
#include "ui/UIButton.h"
#include "ui/UICheckBox.h"
#include "ui/UIManager.h"
#include "ui/UIWindow.h"

#include <algorithm>
#include <utility>

namespace {

// Numbers of the page's texts in the string table.
constexpr int kStringRefresh = 69;
constexpr int kStringKinds[3] = {71, 72, 73};
constexpr int kStringPuzzleNumber = 74;
constexpr int kStringShow = 127;
constexpr int kStringBack = 128;

constexpr int kPanelFont = 0;

// Callbacks are registered with the page's address as their user value, and this turns that value
// back into the page; only callbacks registered with that address may use it.
CDownloadPage* PageOf(CUIEvent* event) { return reinterpret_cast<CDownloadPage*>(event->m_nUser); }

} // namespace

// ---- panel ----

CPuzzlePanel::CPuzzlePanel(const char* name) : CUIWidget(name) {}

void CPuzzlePanel::SetImage(int id)
{
    // A negative id means no picture, and the panel then keeps its size.
    m_nImage = id;
    if (id >= 0) {
        const plat::Point size = UI().ImageSize(id);
        SetSize(size.x, size.y);
    }
}

void CPuzzlePanel::SetEntry(const exchange::EXCHANGE_ENTRY* entry)
{
    // The texts are cleared first, so that no earlier entry's text outlives a new entry or an
    // empty panel.
    m_strIdText.clear();
    m_strAuthorText.clear();
    if (!entry) {
        m_Entry.reset();
        return;
    }
    m_Entry = *entry;
    // The texts stay inside the picture, whatever length the server sent.
    const int room = std::max(0, Width() - kTextX - kRightMargin);
    const browser::MeasureWidth measure = [](const std::string& text) {
        return UI().MeasureText(kPanelFont, text.c_str()).x;
    };
    // The puzzle number is put into the string table's text, and the result is cut to the room
    // like the author's text.
    m_strIdText = browser::FitWidth(FormatNumbers(GetString(kStringPuzzleNumber), {entry->m_nId}), room, measure);
    // The author's text is made plain before it is measured, so that the width counts only the
    // characters that are drawn.
    m_strAuthorText = browser::FitWidth(browser::PlainText(entry->m_strEighthText), room, measure);
}

void CPuzzlePanel::Draw(int x, int y, int transparency)
{
    const int left = m_Rect.left + x;
    const int top = m_Rect.top + y;
    // The picture is drawn at the panel's rectangle moved by the x and y passed in, its own extra
    // transparency combined with the one passed in.
    if (m_nImage >= 0)
        UI().DrawImageAt(m_nImage, {static_cast<float>(left), static_cast<float>(top)},
                         AlphaOf(m_nExtraTransparency, transparency));
    // A panel without an entry shows its picture alone.
    if (!m_Entry)
        return;
    const float textX = static_cast<float>(left + kTextX);
    UI().DrawText(kPanelFont, m_strIdText.c_str(), {textX, static_cast<float>(top + kIdY)}, m_nTextColour);
    UI().DrawText(kPanelFont, m_strAuthorText.c_str(), {textX, static_cast<float>(top + kAuthorY)}, m_nTextColour);
}

void CPuzzlePanel::OnMouseUp(int, int, int)
{
    // The event's value is the panel's number (its user pair's first word).
    if (m_bEnabled && m_Entry)
        Fire(kCallbackActivated, m_nUserA);
}

// ---- page ----

void CDownloadPage::Build()
{
    CreateRootWindow("dl", LoadImage("Resource\\DownloadBk.pic"), 0, 0, 0);
    m_pWindow->SetSize(1024, 768);
    // The page's address is the user value that PageOf later reads back in the panel and refresh
    // callbacks.
    const intptr_t self = reinterpret_cast<intptr_t>(this);

    const int panel = LoadImage("Resource\\DlPuzzBk.pic");
    for (int k = 0; k < kPanels; ++k) {
        // Panels fill rows of kColumns from left to right, 210 pixels apart, with rows 90 pixels
        // apart from y = 150.
        const int row = k / kColumns, column = k % kColumns;
        auto* widget = new CPuzzlePanel("puzpnl");
        m_pWindow->AddWidget(widget);
        widget->SetImage(panel);
        widget->SetPosition(85 + 210 * column, 150 + 90 * row);
        widget->SetTextColour(0xFF000000);
        // The pair's first word is the panel's number k; OnMouseUp fires it as the event value,
        // and ShowDetail receives it.
        widget->SetUserPair(k, -1);
        widget->SetCallback(
            kCallbackActivated, [](const char*, CUIEvent* e) { PageOf(e)->ShowDetail(e->m_nValue); }, self);
        // Panels stay hidden until RefreshPanels gives them entries.
        widget->SetVisible(false);
        m_pPanels[k] = widget;
    }

    const int button = LoadImage("Resource\\button.pic");
    m_pRefresh = AddTextButton("dl", button, GetString(kStringRefresh), 605, 665, -1, -1);
    m_pRefresh->SetCallback(kCallbackActivated, [](const char*, CUIEvent* e) { PageOf(e)->OnRefresh(); }, self);
    m_pBack = AddTextButton("dl", button, GetString(kStringBack), 765, 665, -1, -1);
    m_pWindow->SetKeyButtons(nullptr, m_pBack);
    m_pBack->SetCallback(
        kCallbackActivated, [](const char*, CUIEvent*) { frontend::SwitchTo(MenuPageSlots::kPlayPage); }, 0);
    AddLabel("lbl", 95, 640, 200, GetString(kStringShow), false);
    const int check = LoadImage("Resource\\check.pic");
    // The three radio buttons share the "options" group, and the first starts checked; the index
    // of the checked one is the list kind a refresh asks for.
    for (int i = 0; i < 3; ++i)
        m_pKinds[i] = AddRadioButton("options", check, 95 + 150 * i, 670, GetString(kStringKinds[i]), i == 0, -1);
}

int CDownloadPage::ListKind() const
{
    for (int i = 0; i < 3; ++i)
        if (m_pKinds[i] && m_pKinds[i]->IsChecked())
            return i;
    // When none is checked, the first kind is used.
    return 0;
}

void CDownloadPage::OnRefresh()
{
    auto* progress = dynamic_cast<CRequestPage*>(frontend::Page(MenuPageSlots::kRequestPage));
    // Without the request page, or when no request could be started, a refresh does nothing and
    // the panels keep their entries.
    if (!progress)
        return;
    std::unique_ptr<CHttpRequest> request = exchange::StartPuzzleList(GetExchangeConnection(), ListKind());
    if (!request)
        return;
    // The request page takes ownership of the request while it waits; the callback captures this,
    // so the page must outlive the wait.
    progress->Wait(CRequestPage::kListReceived, std::move(request), [this](CHttpRequest& reply) {
        TakeList(reply);
        return 0;
    });
}

void CDownloadPage::TakeList(CHttpRequest& request)
{
    // The reply is tokenised up to kMaxListTokens; when there are no tokens the list becomes empty
    // and every panel is hidden.
    std::unique_ptr<CTokenReader> tokens = request.GetReplyTokens(exchange::kMaxListTokens);
    SetEntries(tokens ? exchange::ReadPuzzleList(*tokens) : std::vector<exchange::EXCHANGE_ENTRY>());
}

void CDownloadPage::SetEntries(std::vector<exchange::EXCHANGE_ENTRY> entries)
{
    // Entries beyond the number of panels are dropped.
    if (entries.size() > static_cast<size_t>(kPanels))
        entries.resize(kPanels);
    m_Entries = std::move(entries);
    RefreshPanels();
}

void CDownloadPage::RefreshPanels()
{
    for (int k = 0; k < kPanels; ++k) {
        CPuzzlePanel* panel = m_pPanels[k];
        if (!panel)
            continue;
        // Panel k shows entry k; panels past the end of the list are emptied and hidden.
        const bool shown = static_cast<int>(m_Entries.size()) > k;
        panel->SetEntry(shown ? &m_Entries[static_cast<size_t>(k)] : nullptr);
        panel->SetVisible(shown);
    }
}

void CDownloadPage::ShowDetail(int k)
{
    // The panel number is checked against the current list before it is used as an index.
    if (k < 0 || k >= static_cast<int>(m_Entries.size()))
        return;
    auto* detail = dynamic_cast<CPuzzleInfoPage*>(frontend::Page(MenuPageSlots::kPuzzleInfoPage));
    if (!detail)
        return;
    // The detail page gets the entry before it is shown.
    detail->SetEntry(m_Entries[static_cast<size_t>(k)]);
    detail->Show(true);
}
