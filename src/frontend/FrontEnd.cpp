// Shared front-end services.
#include "frontend/FrontEnd.h"

#include "frontend/MainPage.h"
#include "frontend/PlayerProfiles.h"
#include "pages/PageTables.h"
#include "pages/MenuPage.h"
#include "pages/TransitionPage.h"
#include "ui/UIBackend.h"
#include "ui/UIManager.h"

namespace frontend {

// Copies format one character at a time: "%s scored 50%%, %s" with "Ann" gives "Ann scored 50%,
// %s". A null format gives "" and a null name inserts nothing.
std::string FormatWithName(const char* format, const char* name)
{
    std::string out;
    bool placed = false;
    for (const char* p = format ? format : ""; *p; ++p) {
        // "%%" is tested first, so "%%s" gives the text "%s" and never the name.
        if (p[0] == '%' && p[1] == '%') {
            out += '%';
            ++p;
        } else if (!placed && p[0] == '%' && p[1] == 's') {
            out += name ? name : "";
            placed = true;
            ++p;
        } else {
            out += *p;
        }
    }
    return out;
}

CMenuPage* Page(int slot) { return (MenuTable() != nullptr) ? MenuTable()->Page(slot) : nullptr; }

void SwitchTo(int slot)
{
    if (!Page(slot))
        return;
    // The page change happens only when the menu table has a transition page; without one the call
    // does nothing.
    if (CTransitionPage* transition = MenuTable()->Transition())
        transition->SwitchTo(slot, CTransitionPage::kShowPage);
}

std::string CurrentPlayerName()
{
    if (!PlayerProfiles::Exists())
        return "...";
    PlayerProfiles* profiles = Singleton<PlayerProfiles>::Get();
    // Profiles that exist but hold no entry also give "...".
    if (profiles->Count() == 0)
        return "...";
    return profiles->Current().m_szName;
}

void RefreshWelcome()
{
    if (auto* main = dynamic_cast<CMainPage*>(Page(MenuPageSlots::kMainPage)))
        main->RefreshWelcome();
}

void QuitGame() { UIManager::Backend().Quit(); }

} // namespace frontend
