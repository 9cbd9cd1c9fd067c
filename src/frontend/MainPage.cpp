// The main menu.
#include "frontend/MainPage.h"

#include "core/StringTable.h"
#include "frontend/FrontEnd.h"
#include "pages/PageTables.h"
#include "ui/UIBackend.h"
#include "ui/UIHotZone.h"
#include "ui/UILabel.h"
#include "ui/UIManager.h"
#include "ui/UIWindow.h"

#include <iterator>

namespace {

// Build registers every callback with this page's address as the user value, so this cast only
// holds for events from widgets set up that way.
CMainPage* PageOf(CUIEvent* event) { return reinterpret_cast<CMainPage*>(event->m_nUser); }

// Label position, string number and action of one menu entry.
struct MenuEntry {
    int x, y;
    int text;
    UICallback action;
};

// The boards of the signpost in the background picture (left, top, width; 44 high), one an entry.
constexpr int kBoardHeight = 44;
// kBoards[i] and kBoardWidths[i] give the hot zone behind kEntries[i]; both tables need as many
// entries as kEntries.
constexpr plat::Point kBoards[] = {{401, 218}, {403, 283}, {406, 338}, {408, 398}, {411, 448}};
constexpr int kBoardWidths[] = {210, 230, 200, 220, 190};

// The index ties together kEntries, kBoards, kBoardWidths, kEntryPages, m_pEntries and m_pBoards,
// so reordering one means reordering all. The header fixes the last two at five.
const MenuEntry kEntries[] = {
    {460, 225, 54, [](const char*, CUIEvent* e) { PageOf(e)->Play(); }},
    {453, 290, 55, [](const char*, CUIEvent* e) { PageOf(e)->Options(); }},
    {475, 345, 56, [](const char*, CUIEvent* e) { PageOf(e)->Help(); }},
    {461, 405, 57, [](const char*, CUIEvent* e) { PageOf(e)->Credits(); }},
    {475, 455, 58, [](const char*, CUIEvent*) { frontend::QuitGame(); }},
};

// Which page each entry leads to; the entry is disabled while that page does not exist.
constexpr int kEntryPages[] = {MenuPageSlots::kPlayPage, MenuPageSlots::kOptionsPage, MenuPageSlots::kHelpPage,
                               MenuPageSlots::kCreditsPage, -1};

// RefreshWelcome switches between these two font indices and centres the text within the
// kSignWidth pixels that start at kSignLeft.
constexpr int kWelcomeFont = 2;
constexpr int kSmallWelcomeFont = 0;
constexpr int kSignLeft = 35;
constexpr int kSignWidth = 245;
constexpr int kWelcomeY = 65;

} // namespace

// The 25 centres match kSparkleCount and go to CMenuSparkles::Build in the same order.
const plat::Point CMainPage::kSparkles[kSparkleCount] = {
    {585, 599}, {604, 611}, {588, 619}, {613, 624}, {604, 631}, {595, 634}, {566, 632}, {555, 645}, {573, 650},
    {552, 653}, {525, 650}, {536, 660}, {520, 668}, {507, 664}, {505, 672}, {488, 674}, {472, 672}, {458, 671},
    {441, 686}, {430, 689}, {414, 703}, {431, 708}, {410, 712}, {453, 723}, {541, 653},
};

CMainPage::CMainPage() { m_nTextColour = 0xFFFFFFFF; }

void CMainPage::Build()
{
    CreateRootWindow("main", LoadImage("Resource\\MainBk.pic"), 0, 0, 0);
    m_pWindow->SetSize(1024, 768);
    const intptr_t self = reinterpret_cast<intptr_t>(this);

    // The font index in m_nFont is set ahead of the AddLabel calls that follow it.
    m_nFont = 1;
    for (size_t i = 0; i < std::size(kEntries); ++i) {
        const MenuEntry& entry = kEntries[i];
        CUILabel* label = AddLabel("but", entry.x, entry.y, 300, GetString(entry.text), false);
        label->SetHoverColour(true, kHoverColour);
        // The page address passed as self is what PageOf reads back when the label is activated.
        label->SetCallback(kCallbackActivated, entry.action, self);
        m_pEntries[i] = label;
    }
    // Behind the labels (added after them, so the label keeps its own hover colour).
    for (size_t i = 0; i < std::size(kEntries); ++i) {
        // Each hot zone runs the same action as its entry's label, and Show keeps its enabled
        // state equal to the label's.
        m_pBoards[i] = AddHotZone("board", kBoards[i].x, kBoards[i].y, kBoardWidths[i], kBoardHeight, -1);
        m_pBoards[i]->SetCallback(kCallbackActivated, kEntries[i].action, self);
    }

    m_nFont = kWelcomeFont;
    // The welcome label starts empty; RefreshWelcome sets its text, font and position on every
    // Show.
    m_pWelcome = AddLabel("lbl", 440, 640, 400, "", false);
    AddLabel("lbl", 25, 100, 300, GetString(96), false);
    CUILabel* newProfile = AddLabel("lbl", 55, 125, 400, GetString(97), false);
    newProfile->SetHoverColour(true, kHoverColour);
    newProfile->SetCallback(kCallbackActivated, [](const char*, CUIEvent* e) { PageOf(e)->NewProfile(); }, self);
    CUILabel* switchProfile = AddLabel("lbl", 175, 125, 400, GetString(98), false);
    switchProfile->SetHoverColour(true, kHoverColour);
    switchProfile->SetCallback(kCallbackActivated, [](const char*, CUIEvent* e) { PageOf(e)->SwitchProfile(); },
                               self);

    // The 180 is the chance value: on each Update a sparkle may flash only when RandomInt(0, 180)
    // returns 0.
    m_Sparkles.Build(*this, kSparkles, kSparkleCount, 180);
}

void CMainPage::Show(bool show)
{
    CMenuPage::Show(show);
    if (!show)
        return;
    // Quit has page -1 and is never touched here. Each other entry is enabled only while
    // frontend::Page returns a page for its slot.
    for (size_t i = 0; i < std::size(kEntryPages); ++i)
        if (kEntryPages[i] >= 0) {
            m_pEntries[i]->SetEnabled(frontend::Page(kEntryPages[i]) != nullptr);
            m_pBoards[i]->SetEnabled(m_pEntries[i]->IsEnabled());
        }
    RefreshWelcome();
}

void CMainPage::RefreshWelcome()
{
    if (!m_pWelcome)
        return;
    // The line stays on the sign: a long name (or a wide language) takes the smaller font, and a
    // name too wide even for that is cut short with "...".
    UIBackend& ui = UIManager::Backend();
    const std::string name = frontend::CurrentPlayerName();
    std::string text;
    int font = kWelcomeFont, width = 0;
    // The first pass shows the full name. Each later pass keeps one character fewer and appends
    // "...". The loop stops at the first text that fits, or at keep 0 (just "...") even if that
    // still does not fit. An empty name stops on the first pass, so the size_t counter never
    // wraps.
    for (size_t keep = name.size();; --keep) {
        const std::string shown = keep < name.size() ? name.substr(0, keep) + "..." : name;
        text = frontend::FormatWithName(GetString(95), shown.c_str());
        font = kWelcomeFont;
        width = ui.MeasureText(font, text.c_str()).x;
        // For example, a text 260 wide in font 2 is measured again in font 0; at 230 wide it fits
        // the 245-pixel sign.
        if (width > kSignWidth) {
            font = kSmallWelcomeFont;
            width = ui.MeasureText(font, text.c_str()).x;
        }
        if (width <= kSignWidth || keep == 0)
            break;
    }
    m_pWelcome->SetFont(font);
    m_pWelcome->SetText(text.c_str());
    // For example, width 200 gives x = 35 + (245 - 200) / 2 = 57. The small font sits 2 pixels
    // lower. A text still wider than 245 starts left of kSignLeft.
    m_pWelcome->SetPosition(kSignLeft + (kSignWidth - width) / 2, kWelcomeY + (font == kWelcomeFont ? 0 : 2));
}

void CMainPage::Update() { m_Sparkles.Update(); }

void CMainPage::Play() { frontend::SwitchTo(MenuPageSlots::kPlayPage); }

void CMainPage::Options()
{
    // Options, help and both profile pages are shown through Show(true) on the page itself, while
    // Play and Credits go through frontend::SwitchTo.
    if (CMenuPage* options = frontend::Page(MenuPageSlots::kOptionsPage))
        options->Show(true);
}

void CMainPage::Help()
{
    CMenuPage* help = frontend::Page(MenuPageSlots::kHelpPage);
    if (!help)
        return;
    // The help page opens at topic 1 only when it implements ITopicPage; otherwise it is shown as
    // it is.
    if (auto* topics = dynamic_cast<ITopicPage*>(help))
        topics->SetTopic(1);
    help->Show(true);
}

void CMainPage::Credits() { frontend::SwitchTo(MenuPageSlots::kCreditsPage); }

void CMainPage::NewProfile()
{
    if (CMenuPage* page = frontend::Page(MenuPageSlots::kNewProfilePage))
        page->Show(true);
}

void CMainPage::SwitchProfile()
{
    if (CMenuPage* page = frontend::Page(MenuPageSlots::kProfilePage))
        page->Show(true);
}
