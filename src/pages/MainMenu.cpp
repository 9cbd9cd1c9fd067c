// The front-end's page table.
#include "pages/MainMenu.h"

#include "frontend/MissionPage.h"
#include "pages/MenuPage.h"
#include "pages/TransitionPage.h"

const int MainMenu::kConstructionOrder[kPageCount] = {0, 1, 9, 10, 2, 3, 4, 5, 8, 7, 6, 13, 15, 11, 12, 14, 16};

MainMenu::MainMenu() : Singleton<MainMenu>(this) {}

MainMenu::~MainMenu()
{
    // The windows belong to the widget manager; the pages go last slot first.
    for (int slot = kPageCount - 1; slot >= 0; --slot) {
        delete m_pPages[slot];
        m_pPages[slot] = nullptr;
    }
}

CMenuPage* MainMenu::MakePage(int slot)
{
    // The menus, profile dialogs, options, help, credits, download browser,
    // request dialog, splash, win screen and high scores take their slots here as they are
    // written; slot 14 stays empty, as nothing shows it.
    switch (slot) {
    case kStandardMissions:
        return new CMissionPage(0);
    case kSurvivalMissions:
        return new CMissionPage(1);
    case kTransitionPage:
        return new CTransitionPage();
    default:
        return nullptr;
    }
}

void MainMenu::CreatePages()
{
    for (CMenuPage*& page : m_pPages)
        page = nullptr;
    for (int slot : kConstructionOrder)
        m_pPages[slot] = MakePage(slot);
    for (CMenuPage* page : m_pPages)
        if (page)
            page->Build();
}

void MainMenu::UpdatePages()
{
    for (CMenuPage* page : m_pPages)
        if (page && page->m_bShown)
            page->Update();
}

void MainMenu::ShowFrontEnd(bool show)
{
    m_bFrontEnd = show;
    // A running transition is left alone.
    for (int slot = 0; slot < kPageCount; ++slot)
        if (slot != kTransitionPage && m_pPages[slot])
            m_pPages[slot]->Show(false);
    m_pCurrent = m_pPages[kMainPage];
    if (show && m_pPages[kMainPage])
        m_pPages[kMainPage]->Show(true);
}

CMenuPage* MainMenu::Page(int n) const { return n >= 0 && n < kPageCount ? m_pPages[n] : nullptr; }

CTransitionPage* MainMenu::Transition() const { return static_cast<CTransitionPage*>(m_pPages[kTransitionPage]); }
