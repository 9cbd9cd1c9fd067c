// GameMenu: the page table of a running game (level page and its buttons, rules list, comic,
// mission briefing and result panels, puzzle creator, backdrop editor and their dialogs).
#pragma once

#include "core/type.h"

class CMenuPage;
class ILevelControls;

class GameMenu : public Singleton<GameMenu> {
public:
    static constexpr int kPageCount = 17;
    enum Slot {
        kFilePage = 1,
        kBackdropEditorPage = 2,
        kCanvasPage = 3,
        kCreatorPage = 4,
        kLevelPage = 5,
        kLevelButtonsPage = 6,
        kRulesPage = 7,
        kEmailPage = 8,
        kRequestPage = 9,
        kUploadPage = 10,
        kComicPage = 11,
        kMissionBriefPage = 12,
        kSurvivalBriefPage = 13,
        kMissionResultPage = 14,
        kSurvivalResultPage = 15,
        kRatePage = 16,
    };

    GameMenu();
    ~GameMenu();
    GameMenu(const GameMenu&) = delete;
    GameMenu& operator=(const GameMenu&) = delete;

    // Constructs the pages in their fixed order (slot 0 stays empty), then builds slots 0 to 16.
    void CreatePages();
    // Steps every shown page; the game controller calls it in game mode only.
    void UpdatePages();
    // keep false hides every page; keep true does nothing.
    void HideAll(bool keep);
    CMenuPage* Page(int n) const;
    // The level buttons page as the level's line to its pages (null before CreatePages).
    ILevelControls* LevelControls() const;

    CMenuPage* m_pPages[kPageCount] = {};

    static constexpr int kConstructed = 16;
    static const int kConstructionOrder[kConstructed];

private:
    static CMenuPage* MakePage(int slot);
};
