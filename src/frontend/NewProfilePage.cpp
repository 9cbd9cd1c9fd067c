// The new profile dialog.
#include "frontend/NewProfilePage.h"

#include "core/StringTable.h"
#include "frontend/FrontEnd.h"
#include "frontend/PlayerProfiles.h"
#include "ui/UIBackend.h"
#include "ui/UIButton.h"
#include "ui/UIEditBox.h"
#include "ui/UIManager.h"
#include "ui/UIWindow.h"

namespace {

// The UI event's user value holds the page pointer passed as `self` to SetCallback, so the
// captureless lambdas below can reach this page again.
CNewProfilePage* PageOf(CUIEvent* event) { return reinterpret_cast<CNewProfilePage*>(event->m_nUser); }

// String index of the name given to the profile that Cancel creates when no profile exists at all.
constexpr int kDefaultNameString = 99;

} // namespace

void CNewProfilePage::Build()
{
    CreateFramedDialog("sld", kWidth, kHeight, 2);
    const intptr_t self = reinterpret_cast<intptr_t>(this);

    m_nFont = 1;
    AddLabel("lbl", 150, 25, 420, GetString(91), false);
    m_nFont = 2;
    AddLabel("lbl", 50, 70, 420, GetString(92), false);
    // The edit box starts empty; Show empties it again every time the dialog opens.
    m_pName = AddEditBox("name", LoadImage("Resource\\textbox.pic"), 140, 110, "", -1);
    m_pName->SetTextColour(0xFF000000);
    m_pName->SetMaxLength(kMaxName);
    // Every edit re-runs NameChanged, so OK stays disabled for as long as the name is empty.
    m_pName->SetCallback(kCallbackChanged, [](const char*, CUIEvent* e) { PageOf(e)->NameChanged(); }, self);
    m_nFont = 0;
    const int button = LoadImage("Resource\\button.pic");
    m_pOk = AddTextButton("but", button, GetString(2), 55, 175, -1, -1);
    m_pOk->SetCallback(kCallbackActivated, [](const char*, CUIEvent* e) { PageOf(e)->Accept(); }, self);
    CUITextButton* cancel = AddTextButton("but", button, GetString(3), 300, 175, -1, -1);
    cancel->SetCallback(kCallbackActivated, [](const char*, CUIEvent* e) { PageOf(e)->Cancel(); }, self);
    m_pWindow->SetKeyButtons(m_pOk, cancel);
}

void CNewProfilePage::Show(bool show)
{
    if (!show) {
        // The modal loop is ended only when it belongs to this dialog, so hiding the page never
        // closes another modal window.
        if (UIManager::Get()->m_pModal == m_pWindow)
            UIManager::Get()->EndModal(0);
        CMenuPage::Show(false);
        return;
    }
    // A second Show(true) while the dialog is up returns at once instead of starting another modal
    // loop.
    if (m_bShown)
        return;
    m_pName->SetText("");
    m_pOk->SetEnabled(false);
    CMenuPage::Show(true);
    m_pWindow->SetFocus(m_pName);
    // Going modal takes the focus from every shown window; the name box gets it back in the
    // dialog's first frame.
    m_bFocusPending = true;
    // Blocks until EndModal is called by Accept, Cancel or Show(false); the page is then hidden
    // again.
    UIManager::Get()->RunModal(m_pWindow);
    CMenuPage::Show(false);
}

void CNewProfilePage::Update()
{
    if (m_bFocusPending) {
        m_bFocusPending = false;
        // Clearing the focus first makes the second call a real change, even if the window still
        // records the name box as focused.
        m_pWindow->SetFocus(nullptr);
        m_pWindow->SetFocus(m_pName);
    }
}

// OK is enabled exactly while the box holds at least one character.
void CNewProfilePage::NameChanged() { m_pOk->SetEnabled(m_pName->GetText()[0] != '\0'); }

void CNewProfilePage::Accept()
{
    const std::string name = m_pName->GetText();
    // An empty name is ignored and the dialog stays open.
    if (name.empty())
        return;
    // The dialog closes with 1 even when no profile store exists; in that case nothing is added.
    UIManager::Get()->EndModal(1);
    if (!PlayerProfiles::Exists())
        return;
    PlayerProfiles* profiles = Singleton<PlayerProfiles>::Get();
    // The added profile becomes current before the welcome page is refreshed and the profiles are
    // saved.
    profiles->SetCurrent(profiles->Add(name.c_str()));
    frontend::RefreshWelcome();
    profiles->Save();
}

void CNewProfilePage::Cancel()
{
    UIManager::Get()->EndModal(0);
    if (!PlayerProfiles::Exists())
        return;
    PlayerProfiles* profiles = Singleton<PlayerProfiles>::Get();
    // When profiles already exist, Cancel changes nothing; only with none is a default-named
    // profile created and made current.
    if (profiles->Count() > 0)
        return;
    profiles->SetCurrent(profiles->Add(GetString(kDefaultNameString)));
    frontend::RefreshWelcome();
    profiles->Save();
}
