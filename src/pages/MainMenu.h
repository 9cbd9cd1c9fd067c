// MainMenu: the front-end's page table (menus, mission maps, profiles, options, help, high
// scores, download browser, splash, win screen) and the transition page that changes pages.
// The table itself is built above every page (app/MainMenu.cpp); the pages reach it here.
#pragma once

#include "core/type.h"
#include "pages/PageTable.h"
#include "pages/TransitionPage.h"
#include "puzzle/GamePages.h"

class MainMenu : public Singleton<MainMenu>, public CPageTable, public IMenuPages {
public:
    MainMenu();
    ~MainMenu() override;
    MainMenu(const MainMenu&) = delete;
    MainMenu& operator=(const MainMenu&) = delete;

    // Constructs the pages in their fixed order, then builds every page from slot 0 to 16.
    void CreatePages();
    // Hides every page but the transition page; shows the main menu when show is set.
    void ShowFrontEnd(bool show);
    CTransitionPage* Transition() const { return static_cast<CTransitionPage*>(m_pPages[kTransitionPage]); }
    bool LeaveGameTo(int page) override;

    // The page that the next transition hides.
    CMenuPage* m_pCurrent = nullptr;
    bool m_bFrontEnd = false;

    // The order in which CreatePages constructs the slots.
    static const int kConstructionOrder[kPageCount];

private:
    CMenuPage* MakePage(int slot) override;
};
