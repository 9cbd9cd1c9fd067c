// The download browser's detail dialog.
#include "frontend/PuzzleInfoPage.h"

#include "core/NumberFormat.h"
#include "core/StringTable.h"
#include "frontend/FrontEnd.h"
#include "net/ExchangeRequests.h"
#include "net/HttpConnection.h"
#include "net/HttpRequest.h"
#include "pages/ExchangePages.h"
#include "pages/PageTables.h"
#include "pages/TransitionPage.h"
#include "puzzle/LevelFile.h"
#include "ui/UIBackend.h"
#include "ui/UIButton.h"
#include "ui/UILabel.h"
#include "ui/UIManager.h"
#include "ui/UIPicture.h"
#include "ui/UIWindow.h"

#include <algorithm>
#include <utility>

namespace {

// Ids into the string table, read with GetString.
constexpr int kStringCancel = 17;
constexpr int kStringDownloads = 70;
constexpr int kStringPuzzleNumber = 74;
constexpr int kStringPlay = 75;
constexpr int kStringRating = 76;
constexpr int kStringAuthor = 78;
constexpr int kStringHeading = 83;
constexpr int kStringNoDescription = 84;

// Indexes into m_pLabels and kPlaces. kRating and kDownloads share one row, side by side.
enum Label { kId = 0, kAuthor, kRating, kDownloads, kNote, kHeading, kDescription };

// x and width of "info" A to G; E to G wrap.
struct LABEL_PLACE {
    int x, width;
    bool wrap;
};
// Downloads starts at 250, right of the rating at 110 on the same row. The three wrapping labels
// span 350 from x 35.
constexpr LABEL_PLACE kPlaces[CPuzzleInfoPage::kLabels] = {
    {110, 300, false}, {110, 300, false}, {110, 300, false}, {250, 300, false},
    {35, 350, true},   {35, 350, true},   {35, 350, true},
};

// Room kept free at the window's right edge and between the rating and the downloads.
constexpr int kMargin = 20;
constexpr int kGap = 5;
// Used to centre the window across the screen: (1024 - 420) / 2 = 302.
constexpr int kScreenWidth = 1024;

CPuzzleInfoPage* PageOf(CUIEvent* event) { return reinterpret_cast<CPuzzleInfoPage*>(event->m_nUser); }

int TextWidth(int font, const std::string& text)
{
    // Only the width of the measured text is used.
    return UIManager::Backend().MeasureText(font, text.c_str()).x;
}

// Cuts a wrapping label's text to whole lines so that the label is at most maxHeight high (one
// line at least), the last line ending in "...".
void CutToHeight(CUILabel* label, int maxHeight)
{
    // Nothing is cut when the label already fits.
    if (label->Height() <= maxHeight)
        return;
    const std::string laidOut = label->LaidOutText() ? label->LaidOutText() : "";
    // Lines are counted in the laid-out text, which is the label's text as broken into lines; no
    // laid-out text counts as one line.
    const int lines = 1 + static_cast<int>(std::count(laidOut.begin(), laidOut.end(), '\n'));
    const int lineHeight = std::max(1, label->Height() / lines);
    // Example: a label 120 high with 6 lines gives 20 per line, and a limit of 70 keeps 3 lines.
    // Never fewer than one line, even for a limit of 0.
    int keep = std::max(1, maxHeight / lineHeight);
    // The dots can push the last line into a new one: one line fewer until it fits.
    for (;; --keep) {
        // The text is rebuilt from the first keep lines. If 3 lines plus the dots wrap to 80 high,
        // keep drops to 2.
        label->SetText(browser::FirstLines(laidOut, keep).c_str());
        if (label->Height() <= maxHeight || keep <= 1)
            return;
    }
}

} // namespace

void CPuzzleInfoPage::Build()
{
    CreateRootWindow("detail", -1, 0, 0, 0);
    // A starting height; Arrange later sizes and places the window from its contents.
    m_pWindow->SetSize(kWidth, 400);
    AddFrame("bk", LoadImage("Resource\\PageBk.pic"), 0, 0, kWidth, 400, 55, 55, true);
    for (int i = 0; i < kLabels; ++i)
        m_pLabels[i] = AddLabel("info", kPlaces[i].x, 0, kPlaces[i].width, "", kPlaces[i].wrap);
    const intptr_t self = reinterpret_cast<intptr_t>(this);
    const int button = LoadImage("Resource\\button.pic");
    m_pDownload = AddTextButton("dl", button, GetString(kStringPlay), 30, 0, -1, -1);
    m_pDownload->SetCallback(kCallbackActivated, [](const char*, CUIEvent* e) { PageOf(e)->OnDownload(); }, self);
    m_pCancel = AddTextButton("dl", button, GetString(kStringCancel), 225, 0, -1, -1);
    // Cancel ends the modal loop with -1, the same value hiding the page uses, and needs no page
    // pointer.
    m_pCancel->SetCallback(kCallbackActivated, [](const char*, CUIEvent*) { UIManager::Get()->EndModal(-1); }, 0);
    m_pWindow->SetKeyButtons(m_pDownload, m_pCancel);
    // Every picture an average can name, loaded once.
    for (int stars = 0; stars <= 5; ++stars)
        m_nRatingImages[stars] = LoadImage(browser::RatingPicturePath(stars, 1).c_str());
    m_pRating = AddPicture("img", m_nRatingImages[0], 30, 20);
}

void CPuzzleInfoPage::SetEntry(const exchange::EXCHANGE_ENTRY& entry)
{
    m_Entry = entry;
    // average indexes the images loaded in Build, so it must lie from 0 to 5. SetEntry also works
    // before Build: the entry and path are kept and the widgets are skipped.
    const int average = browser::RatingPicture(entry.m_nRatingSum, entry.m_nRatingCount);
    m_strRatingPicture = browser::RatingPicturePath(entry.m_nRatingSum, entry.m_nRatingCount);
    if (m_pRating)
        m_pRating->SetImage(m_nRatingImages[average]);
    if (!m_pWindow)
        return;
    // Server texts go through PlainText before they are displayed.
    const std::string author = browser::PlainText(entry.m_strFirstText);
    const std::string description = browser::PlainText(entry.m_strDescription);
    // Listed in Label order, so texts[i] belongs to m_pLabels[i].
    const std::string texts[kLabels] = {
        FormatNumbers(GetString(kStringPuzzleNumber), {entry.m_nId}),
        frontend::FormatWithName(GetString(kStringAuthor), author.c_str()),
        FormatNumbers(GetString(kStringRating), {average, browser::ShownRatingCount(entry.m_nRatingCount)}),
        FormatNumbers(GetString(kStringDownloads), {entry.m_nThirdNumber}),
        browser::PlainText(entry.m_strFourthText),
        GetString(kStringHeading),
        description.empty() ? std::string(GetString(kStringNoDescription)) : description,
    };
    for (int i = 0; i < kLabels; ++i) {
        CUILabel* label = m_pLabels[i];
        const int font = label->Font();
        const browser::MeasureWidth measure = [font](const std::string& text) { return TextWidth(font, text); };
        // One-line texts end inside the window (the rating before the downloads beside it);
        // wrapped ones break their over-long words.
        int room = kPlaces[i].wrap ? kPlaces[i].width : kWidth - kPlaces[i].x - kMargin;
        if (i == kRating)
            room = kPlaces[kDownloads].x - kPlaces[kRating].x - kGap;
        label->SetText(kPlaces[i].wrap ? browser::BreakLongWords(texts[i], room, measure).c_str()
                                       : browser::FitWidth(texts[i], room, measure).c_str());
    }
    // Heights only change with text, so the layout runs after every label is set.
    Arrange();
}

void CPuzzleInfoPage::Arrange()
{
    // Fills the layout with the height of each label and the button, then LayOutDetail computes
    // the rows and the total height. The rating shares yRating and gives no height of its own
    // here.
    auto measure = [this](browser::DETAIL_LAYOUT& l) {
        l.nId = m_pLabels[kId]->Height();
        l.nAuthor = m_pLabels[kAuthor]->Height();
        l.nDownloads = m_pLabels[kDownloads]->Height();
        l.nNote = m_pLabels[kNote]->Height();
        l.nHeading = m_pLabels[kHeading]->Height();
        l.nDescription = m_pLabels[kDescription]->Height();
        l.nButton = m_pDownload->Height();
        browser::LayOutDetail(l);
    };
    measure(m_Layout);
    // A long description (and then a long note) loses its last lines, so that the buttons stay
    // on the screen.
    for (Label cut : {kDescription, kNote}) {
        // DetailExcess is the amount that sticks out past the 768-high screen. The description is
        // cut first and the note only if the dialog is still too tall, each cut followed by a
        // fresh measure.
        const int excess = browser::DetailExcess(m_Layout, kScreenHeight);
        if (excess == 0)
            break;
        CUILabel* label = m_pLabels[cut];
        // The target is the current height minus the excess, not below 0. CutToHeight keeps at
        // least one line, so some excess can remain.
        CutToHeight(label, std::max(0, label->Height() - excess));
        measure(m_Layout);
    }
    const browser::DETAIL_LAYOUT& l = m_Layout;
    const int rows[kLabels] = {l.yId, l.yAuthor, l.yRating, l.yRating, l.yNote, l.yHeading, l.yDescription};
    for (int i = 0; i < kLabels; ++i)
        m_pLabels[i]->SetPosition(kPlaces[i].x, rows[i]);
    m_pDownload->SetPosition(30, l.yButtons);
    m_pCancel->SetPosition(225, l.yButtons);
    // The height is capped to the screen, then the window is centred, with y kept at 0 or more.
    const int height = std::min(l.nHeight, kScreenHeight);
    m_pWindow->SetSize(kWidth, height);
    m_pWindow->SetPosition((kScreenWidth - kWidth) / 2, std::max(0, (kScreenHeight - height) / 2));
}

void CPuzzleInfoPage::Show(bool show)
{
    if (!show) {
        if (UIManager::Get()->m_pModal == m_pWindow)
            UIManager::Get()->EndModal(-1);
        CMenuPage::Show(false);
        return;
    }
    // No modal loop runs before Build, nor a second one while the page is shown.
    if (m_bShown || !m_pWindow)
        return;
    CMenuPage::Show(true);
    // Runs until Cancel, the download button or hiding ends it.
    UIManager::Get()->RunModal(m_pWindow);
    CMenuPage::Show(false);
}

PuzzleStartInfo CPuzzleInfoPage::StartInfoFor(int32_t exchangeId)
{
    PuzzleStartInfo info;
    info.m_nMode = kModeSinglePuzzle;
    // The puzzle is always played from its local file, whether it is downloaded now or later.
    info.SetPath(exchange::DownloadedPuzzlePath(exchangeId).c_str());
    info.m_nNumber = exchangeId;
    info.m_bDownloaded = 1;
    return info;
}

void CPuzzleInfoPage::OnDownload()
{
    // The dialog closes first, so if the transition, the page or the request is missing, the
    // dialog is gone and nothing starts.
    UIManager::Get()->EndModal(0);
    const PuzzleStartInfo info = StartInfoFor(m_Entry.m_nId);
    // A puzzle downloaded before is played from its file, without asking the server again.
    if (exchange::IsPuzzleDownloaded(m_Entry.m_nId)) {
        if ((MenuTable() != nullptr))
            if (CTransitionPage* transition = MenuTable()->Transition())
                transition->StartPuzzle(info, true);
        return;
    }
    // Null when the page in the slot is not a request page.
    auto* progress = dynamic_cast<CRequestPage*>(frontend::Page(MenuPageSlots::kRequestPage));
    if (!progress)
        return;
    // The download is capped at kMaxLevelFileBytes; a null request means it could not start.
    std::unique_ptr<CHttpRequest> request = exchange::StartPuzzleDownload(GetExchangeConnection(), m_Entry.m_nId, kMaxLevelFileBytes);
    if (!request)
        return;
    // The start info goes in before Wait, so the progress page knows what to play once the puzzle
    // is saved.
    progress->SetStartInfo(info);
    progress->Wait(CRequestPage::kDownloaded, std::move(request));
}
