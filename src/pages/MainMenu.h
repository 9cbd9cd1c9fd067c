// MainMenu: the front-end's page table (menus, mission maps, profiles, options, help, high
// scores, download browser, splash, win screen) and the transition page that changes pages.
#pragma once

#include "core/type.h"

class CMenuPage;
class CTransitionPage;

class MainMenu : public Singleton<MainMenu> {
public:
    static constexpr int kPageCount = 17;
    enum Slot {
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

    MainMenu();
    ~MainMenu();
    MainMenu(const MainMenu&) = delete;
    MainMenu& operator=(const MainMenu&) = delete;

    // Constructs the pages in their fixed order, then builds every page from slot 0 to 16.
    void CreatePages();
    // Steps every shown page.
    void UpdatePages();
    // Hides every page but the transition page; shows the main menu when show is set.
    void ShowFrontEnd(bool show);
    // Null for an empty slot or a slot out of range.
    CMenuPage* Page(int n) const;
    CTransitionPage* Transition() const;

    CMenuPage* m_pPages[kPageCount] = {};
    // The page that the next transition hides.
    CMenuPage* m_pCurrent = nullptr;
    bool m_bFrontEnd = false;

    // The order in which CreatePages constructs the slots.
    static const int kConstructionOrder[kPageCount];

private:
    static CMenuPage* MakePage(int slot);
};
