// The profile list.
#include "frontend/ProfilePage.h"

#include "core/StringTable.h"
#include "engine/PlainText.h"
#include "frontend/FrontEnd.h"
#include "frontend/PlayerProfiles.h"
#include "ui/UIBackend.h"
#include "ui/UIButton.h"
#include "ui/UILabel.h"
#include "ui/UIListBox.h"
#include "ui/UIManager.h"
#include "ui/UIScrollBar.h"
#include "ui/UIWindow.h"

namespace {

// The callbacks below are registered with the page's address as their user value; this casts the
// event's m_nUser back to the page.
CProfilePage* PageOf(CUIEvent* event) { return reinterpret_cast<CProfilePage*>(event->m_nUser); }

// The list of players: a click only marks a player (so another than the current one can be
// deleted); a double click chooses, as the select button does.
class CPlayerList : public CUIListBox {
public:
    using CUIListBox::CUIListBox;
    // An empty override, so releasing the mouse on the list runs no handler here. Choosing a
    // player comes only through the activated callback (double click) and the select button.
    void OnMouseUp(int, int, int) override {}
};

} // namespace

void CProfilePage::Build()
{
    CreateFramedDialog("sld", kSize, kSize, 2);
    const intptr_t self = reinterpret_cast<intptr_t>(this);

    // The font is raised only around the title's AddLabel and then put back to 0.
    m_nFont = 1;
    AddLabel("lbl", 105, 25, 420, GetString(91), false);
    m_nFont = 0;
    // Wrapped within the dialog's inside, so a long warning never runs past the frame.
    m_pWarning = AddLabel("msg", 35, 280, kSize - 2 * 35, GetString(907), true);
    m_pWarning->SetVisible(false);

    // The page's highlight colour is swapped for kListColour while the scroll bar and list are
    // made, then restored, so the buttons below keep the page's own colour.
    const uint32_t highlight = m_nHighlightColour;
    m_nHighlightColour = kListColour;
    CUIScrollBar* bar = AddScrollBar("sb", LoadImage("Resource\\sml_scrollbk.pic"), LoadImage("Resource\\sml_scroll.pic"),
                                     LoadImage("Resource\\ScrollArrow.pic"), 335, 60, 0, 100, 1, true);
    m_nFont = 2;
    m_pList = new CPlayerList("file");
    m_pList->SetImage(LoadImage("Resource\\ListBox.pic"));
    m_pList->SetPosition(50, 75);
    m_pList->SetFont(m_nFont);
    m_pList->SetTextColour(m_nTextColour);
    // The selected player: white on a dark bar, readable on the pale list.
    m_pList->SetSelectionColour(0xFFFFFFFF);
    m_pList->SetSelectionBar(kListBarColour);
    m_pList->SetMargins(m_nListMarginX, m_nListMarginY);
    m_pWindow->AddWidget(m_pList);
    // The bar made above is attached once the list is in the window.
    m_pList->AttachScrollBar(bar);
    m_pList->SetCallback(kCallbackActivated, [](const char*, CUIEvent* e) { PageOf(e)->Select(); }, self);
    // Changed fires as the mark moves, so a warning that names another player can be withdrawn.
    m_pList->SetCallback(kCallbackChanged, [](const char*, CUIEvent* e) { PageOf(e)->OnMarkChanged(); }, self);
    m_nHighlightColour = highlight;

    m_nFont = 0;
    const int button = LoadImage("Resource\\button.pic");
    CUITextButton* select = AddTextButton("but", button, GetString(93), 25, 300, -1, -1);
    select->SetCallback(kCallbackActivated, [](const char*, CUIEvent* e) { PageOf(e)->Select(); }, self);
    m_pDelete = AddTextButton("but", button, GetString(94), 220, 300, -1, -1);
    m_pDelete->SetCallback(kCallbackActivated, [](const char*, CUIEvent* e) { PageOf(e)->Delete(); }, self);
    CUITextButton* close = AddTextButton("but", button, GetString(3), 125, 350, -1, -1);
    close->SetCallback(kCallbackActivated, [](const char*, CUIEvent* e) { PageOf(e)->Close(); }, self);
    // Enter chooses the marked player and Escape closes, the same as pressing those buttons.
    m_pWindow->SetKeyButtons(select, close);
}

void CProfilePage::OnMarkChanged()
{
    // A warning about another player is withdrawn.
    if (m_pWarning->IsVisible() && m_pList->GetSelected() != m_nWarnedFor)
        m_pWarning->SetVisible(false);
}

void CProfilePage::Refill()
{
    m_pWarning->SetVisible(false);
    // -1 matches no list index, so after a refill the next delete press always warns first.
    m_nWarnedFor = -1;
    m_pList->ClearItems();
    int count = 0;
    if (PlayerProfiles::Exists()) {
        PlayerProfiles* profiles = Singleton<PlayerProfiles>::Get();
        count = profiles->Count();
        for (int i = 0; i < count; ++i)
            m_pList->AddItem(PlainText(profiles->Get(i).m_szName).c_str(), 0);
        // Marks the current player, so a delete press made at once names that player.
        m_pList->Select(profiles->CurrentIndex());
    }
    // With fewer than two players, or no profiles at all (count 0), deleting is disabled, matching
    // the check in Delete.
    m_pDelete->SetEnabled(count >= 2);
}

void CProfilePage::Show(bool show)
{
    if (!show) {
        // Hiding while this dialog is the modal window ends its loop with 0, the same result as
        // Close.
        if (UIManager::Get()->m_pModal == m_pWindow)
            UIManager::Get()->EndModal(0);
        CMenuPage::Show(false);
        return;
    }
    // A page already shown returns here rather than running the modal loop again.
    if (m_bShown)
        return;
    Refill();
    CMenuPage::Show(true);
    // Runs until EndModal is called; the page is hidden once the loop returns.
    UIManager::Get()->RunModal(m_pWindow);
    CMenuPage::Show(false);
}

void CProfilePage::Select()
{
    // The dialog closes first, whether or not a valid player is marked.
    UIManager::Get()->EndModal(1);
    if (!PlayerProfiles::Exists())
        return;
    PlayerProfiles* profiles = Singleton<PlayerProfiles>::Get();
    const int chosen = m_pList->GetSelected();
    if (!profiles->IsValid(chosen))
        return;
    profiles->SetCurrent(chosen);
    // The welcome is refreshed for the new current player before the change is saved.
    frontend::RefreshWelcome();
    profiles->Save();
}

void CProfilePage::Delete()
{
    if (!PlayerProfiles::Exists())
        return;
    PlayerProfiles* profiles = Singleton<PlayerProfiles>::Get();
    const int marked = m_pList->GetSelected();
    // The first press names the marked player; only a second press on that same player deletes.
    if (!m_pWarning->IsVisible() || marked != m_nWarnedFor) {
        // An invalid mark leaves the warning as it was. Example: mark player 2 and press, and the
        // warning names player 2 with m_nWarnedFor set to 2. Marking player 3 hides it through
        // OnMarkChanged. Marking player 2 again and pressing then warns anew, because the warning
        // is hidden.
        if (!profiles->IsValid(marked))
            return;
        m_pWarning->SetText(
            frontend::FormatWithName(GetString(907), PlainText(profiles->Get(marked).m_szName).c_str()).c_str());
        m_pWarning->SetVisible(true);
        m_nWarnedFor = marked;
        return;
    }
    // The last player is never deleted.
    if (profiles->Count() < 2) {
        // Refill drops the warning and its player without deleting anything.
        Refill();
        return;
    }
    // After the removal, the welcome and the file are updated, then Refill rebuilds the names and
    // marks the current player while the dialog stays open.
    profiles->Remove(marked);
    frontend::RefreshWelcome();
    profiles->Save();
    Refill();
}

void CProfilePage::Close() { UIManager::Get()->EndModal(0); }
