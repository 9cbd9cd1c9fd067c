// GameMenu: the page table of a running game (level page and its buttons, rules list, comic,
// mission briefing and result panels, puzzle creator, backdrop editor and their dialogs).
// The table itself is built above every page (app/GameMenu.cpp); the pages reach it here.
#pragma once

#include "core/type.h"
#include "pages/PageTable.h"
#include "puzzle/GamePages.h"

class GameMenu : public Singleton<GameMenu>, public CPageTable, public IGamePages {
public:
    GameMenu();
    ~GameMenu() override;
    GameMenu(const GameMenu&) = delete;
    GameMenu& operator=(const GameMenu&) = delete;

    // Constructs the pages in their fixed order (slot 0 stays empty), then builds slots 0 to 16.
    void CreatePages();
    // Steps every shown page; the game controller calls it in game mode only.
    void UpdatePages() override { CPageTable::UpdatePages(); }
    // keep false hides every page; keep true does nothing.
    void HideAll(bool keep) override;
    void ShowPage(int slot) override;
    // The level buttons page as the level's line to its pages (null before CreatePages).
    ILevelControls* LevelControls() const override;
    void ShowRateLink(bool show) override;
    bool RateLinkUnderCursor() const override;
    void ShowComic(const char* picture) override;

    static constexpr int kConstructed = 16;
    static const int kConstructionOrder[kConstructed];

private:
    CMenuPage* MakePage(int slot) override;
};
