// MainMenu: the front-end's page table (menus, mission maps, profiles, options, help, high
// scores, download browser, splash, win screen) and the transition page that changes pages.
// Built above every page; the pages reach it through IMenuTable (pages/PageTables.h).
#pragma once

#include "core/type.h"
#include "pages/PageTable.h"
#include "pages/TransitionPage.h"
#include "pages/PageTables.h"

class MainMenu : public Singleton<MainMenu>, public CPageTable, public IMenuTable {
public:
    MainMenu();
    ~MainMenu() override;
    MainMenu(const MainMenu&) = delete;
    MainMenu& operator=(const MainMenu&) = delete;

    // Constructs the pages in their fixed order, then builds every page from the first slot to the last (slot 17 stays empty).
    void CreatePages();
    // Hides every page but the transition page; shows the main menu when show is set.
    void ShowFrontEnd(bool show);
    CMenuPage* Page(int slot) const override { return CPageTable::Page(slot); }
    CTransitionPage* Transition() const override { return static_cast<CTransitionPage*>(m_pPages[kTransitionPage]); }
    CMenuPage* Current() const override { return m_pCurrent; }
    void SetCurrent(CMenuPage* page) override { m_pCurrent = page; }
    bool LeaveGameTo(int page) override;

    // The page that the next transition hides.
    CMenuPage* m_pCurrent = nullptr;
    bool m_bFrontEnd = false;

    // The order in which CreatePages constructs the slots.
    static const int kConstructionOrder[kPageCount];

private:
    CMenuPage* MakePage(int slot) override;
};
