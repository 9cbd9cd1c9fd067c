// What the game controller asks of the pages above it: the game's page table (IGamePages), the
// front-end's page table for the way back to the menus (IMenuPages) and the HUD over the level
// (ILevelHud). Each registers itself when built; without one the controller takes the plain
// road (no page shown, the game left at once, no HUD).
#pragma once

class ILevelControls;

// The slots of the front-end's page table.
struct MenuPageSlots {
    enum MenuSlot {
        kMainPage = 0,
        kPlayPage = 1,
        kOptionsPage = 2,
        kHelpPage = 3,
        kCreditsPage = 4,
        kDownloadPage = 5,
        kTransitionPage = 6,
        kRequestPage = 7,
        kPuzzleInfoPage = 8,
        kStandardMissions = 9,
        kSurvivalMissions = 10,
        kNewProfilePage = 11,
        kProfilePage = 12,
        kSplashPage = 13,
        kUnusedPage = 14,
        kWinPage = 15,
        kHighScorePage = 16,
    };
};

// The slots of the game's page table.
struct GamePageSlots {
    enum GameSlot {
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
        kGeneratedResultPage = 17,
    };
};

class IGamePages : public GamePageSlots {
public:
    virtual ~IGamePages() = default;
    // Shows the page in slot; an empty slot does nothing.
    virtual void ShowPage(int slot) = 0;
    // keep false hides every page; keep true does nothing.
    virtual void HideAll(bool keep) = 0;
    // Steps every shown page.
    virtual void UpdatePages() = 0;
    // The level's line to its buttons (null before the pages are built).
    virtual ILevelControls* LevelControls() const = 0;
    // The level page's link to the rate dialog.
    virtual void ShowRateLink(bool show) = 0;
    // True when that link is shown and the cursor is on it: a won level, whose widgets take no
    // input, still opens the rate dialog from there.
    virtual bool RateLinkUnderCursor() const { return false; }
    // The comic page starts showing picture.
    virtual void ShowComic(const char* picture) = 0;
};

class IMenuPages : public MenuPageSlots {
public:
    virtual ~IMenuPages() = default;
    // Leaves the game behind the front-end's transition, which then shows page; false when
    // there is no transition page.
    virtual bool LeaveGameTo(int page) = 0;
};

class ILevelHud {
public:
    virtual ~ILevelHud() = default;
    // A fresh level.
    virtual void Reset() = 0;
    virtual void Update() = 0;
    // The clock stops or runs.
    virtual void SetPaused(bool paused) = 0;
    // The elapsed time is shown and runs.
    virtual void ShowTimeRunning() = 0;
    // The whole HUD is drawn or not (hidden while the comic plays).
    virtual void SetVisible(bool visible) = 0;
    // The dock the bobbing pointer marks.
    virtual void SetDock(int dock) = 0;
    // The typed word's reward: minutes added to the clock.
    virtual void AddMinutes(int minutes) = 0;
};

// The registered pages; null when none is.
IGamePages* GamePages();
void SetGamePages(IGamePages* pages);
IMenuPages* MenuPages();
void SetMenuPages(IMenuPages* pages);
ILevelHud* LevelHud();
void SetLevelHud(ILevelHud* hud);
