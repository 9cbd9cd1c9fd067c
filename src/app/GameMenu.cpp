// The game's page table.
#include "app/GameMenu.h"

#include "pages/BackdropEditorPage.h"
#include "pages/CanvasPage.h"
#include "frontend/GeneratedResultPage.h"
#include "frontend/ScorePage.h"
#include "pages/ComicPage.h"
#include "pages/CreatorPage.h"
#include "pages/ExchangePages.h"
#include "pages/FilePage.h"
#include "pages/LevelButtonsPage.h"
#include "pages/LevelPage.h"
#include "pages/MenuPage.h"
#include "pages/RulesPage.h"

// Lists slots 1 through 17 once each, in the order MakePages constructs them; slot 0 is never
// listed, so it stays empty.
const int GameMenu::kConstructionOrder[kConstructed] = {2, 3, 4, 5, 6, 7, 11, 12, 14, 13, 15, 8, 10, 9, 16, 1, 17};

// Registers this one object as both the page list and the game table that pages reach through the
// global accessors.
GameMenu::GameMenu() : Singleton<GameMenu>(this)
{
    SetGamePages(this);
    SetGameTable(this);
}

GameMenu::~GameMenu()
{
    // Clears each registration only if it still points here, so a registration made by another
    // object is left alone.
    if (GamePages() == this)
        SetGamePages(nullptr);
    if (GameTable() == this)
        SetGameTable(nullptr);
    DeletePages();
}

// Maps a slot to a new page of its type; any slot without a case yields null.
CMenuPage* GameMenu::MakePage(int slot)
{
    switch (slot) {
    case kEmailPage:
        return new CEmailPage();
    case kRequestPage:
        return new CRequestPage();
    case kUploadPage:
        return new CUploadPage();
    case kRatePage:
        return new CRatePage();
    case kBackdropEditorPage:
        return new CBackdropEditorPage();
    case kCanvasPage:
        return new CCanvasPage();
    case kFilePage:
        return new CFilePage();
    case kCreatorPage:
        return new CCreatorPage();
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
    case kGeneratedResultPage:
        return new CGeneratedResultPage();
    default:
        return nullptr;
    }
}

void GameMenu::CreatePages() { MakePages(kConstructionOrder, kConstructed); }

void GameMenu::HideAll(bool keep)
{
    // With keep true, every page keeps its current visibility.
    if (keep)
        return;
    // Empty slots are skipped.
    for (CMenuPage* page : m_pPages)
        if (page)
            page->Show(false);
}

void GameMenu::ShowPage(int slot)
{
    if (CMenuPage* page = Page(slot))
        page->Show(true);
}

ILevelControls* GameMenu::LevelControls() const
{
    // Reads the slot directly without a type check, relying on MakePage putting a
    // CLevelButtonsPage there.
    return static_cast<CLevelButtonsPage*>(m_pPages[kLevelButtonsPage]);
}

void GameMenu::ShowRateLink(bool show)
{
    // The cast gives null for an empty slot or another page type, and then the call does nothing.
    if (auto* levelPage = dynamic_cast<CLevelPage*>(Page(kLevelPage)))
        levelPage->ShowRateLink(show);
}

bool GameMenu::RateLinkUnderCursor() const
{
    auto* levelPage = dynamic_cast<CLevelPage*>(Page(kLevelPage));
    // A hidden level page never reports the link under the cursor.
    return levelPage && levelPage->IsShown() && levelPage->RateLinkUnderCursor();
}

void GameMenu::ShowComic(const char* picture)
{
    if (auto* comic = dynamic_cast<CComicPage*>(Page(kComicPage)))
        comic->ShowComic(picture);
}
