// GameMenu: the page table of a running game (level page and its buttons, rules list, comic,
// mission briefing and result panels, puzzle creator, backdrop editor and their dialogs).
// Built above every page; the pages reach it through IGameTable (pages/PageTables.h).
#pragma once

#include "core/type.h"
#include "pages/PageTable.h"
#include "pages/PageTables.h"

class GameMenu : public Singleton<GameMenu>, public CPageTable, public IGameTable {
public:
    GameMenu();
    ~GameMenu() override;
    GameMenu(const GameMenu&) = delete;
    GameMenu& operator=(const GameMenu&) = delete;

    // Constructs the pages in their fixed order (slot 0 stays empty), then builds every slot.
    void CreatePages();
    CMenuPage* Page(int slot) const override { return CPageTable::Page(slot); }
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

    static constexpr int kConstructed = 17;
    static const int kConstructionOrder[kConstructed];

private:
    CMenuPage* MakePage(int slot) override;
};
