// The game's page table.
#include "pages/GameMenu.h"

#include "frontend/ScorePage.h"
#include "pages/ComicPage.h"
#include "pages/LevelButtonsPage.h"
#include "pages/LevelPage.h"
#include "pages/MenuPage.h"
#include "pages/RulesPage.h"

// Lists 16 of the table's slots: 2 to 16, then slot 1 last. Slot 0 is absent, so it is never
// passed to MakePage and keeps the null that CreatePages gives it.
const int GameMenu::kConstructionOrder[kConstructed] = {2, 3, 4, 5, 6, 7, 11, 12, 14, 13, 15, 8, 10, 9, 16, 1};

GameMenu::GameMenu() : Singleton<GameMenu>(this) {}

GameMenu::~GameMenu()
{
    // Pages are deleted from the highest slot down to slot 0. Each entry is nulled as it goes, so
    // Page() returns null for a deleted page instead of a dangling pointer.
    for (int slot = kPageCount - 1; slot >= 0; --slot) {
        delete m_pPages[slot];
        m_pPages[slot] = nullptr;
    }
}

// Any slot without a case gets null. Its entry then stays empty, and every loop and Page() caller
// skips it.
CMenuPage* GameMenu::MakePage(int slot)
{
    // The file dialog, backdrop editor with its canvas, puzzle creator, e-mail, request, upload
    // and rate dialogs take their slots here as they are written.
    switch (slot) {
    case kLevelPage:
        return new CLevelPage();
    case kLevelButtonsPage:
        return new CLevelButtonsPage();
    case kRulesPage:
        return new CRulesPage();
    case kComicPage:
        return new CComicPage();
    case kMissionBriefPage:
        return new CMissionBriefPage();
    case kSurvivalBriefPage:
        return new CSurvivalBriefPage();
    case kMissionResultPage:
        return new CMissionResultPage();
    case kSurvivalResultPage:
        return new CSurvivalResultPage();
    default:
        return nullptr;
    }
}

void GameMenu::CreatePages()
{
    // Clears every entry first, because the construction loop assigns only the slots in
    // kConstructionOrder.
    for (CMenuPage*& page : m_pPages)
        page = nullptr;
    for (int slot : kConstructionOrder)
        m_pPages[slot] = MakePage(slot);
    // Build runs only after every slot has been constructed, so a page's Build that looks up
    // another slot through Page() finds it already constructed.
    for (CMenuPage* page : m_pPages)
        if (page)
            page->Build();
}

void GameMenu::UpdatePages()
{
    for (CMenuPage* page : m_pPages)
        if (page && page->m_bShown)
            page->Update();
}

void GameMenu::HideAll(bool keep)
{
    if (keep)
        return;
    for (CMenuPage* page : m_pPages)
        if (page)
            page->Show(false);
}

// Out-of-range numbers give null rather than indexing past the array; for example, -1 or
// kPageCount both return null.
CMenuPage* GameMenu::Page(int n) const { return n >= 0 && n < kPageCount ? m_pPages[n] : nullptr; }

ILevelControls* GameMenu::LevelControls() const
{
    return static_cast<CLevelButtonsPage*>(m_pPages[kLevelButtonsPage]);
}
