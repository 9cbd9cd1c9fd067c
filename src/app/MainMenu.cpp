// The front-end's page table.
#include "app/MainMenu.h"

#include "frontend/CreditsPage.h"
#include "frontend/DownloadPage.h"
#include "frontend/HelpPage.h"
#include "frontend/HighScorePage.h"
#include "frontend/MainPage.h"
#include "frontend/NewProfilePage.h"
#include "frontend/MissionPage.h"
#include "frontend/OptionsPage.h"
#include "frontend/PlayPage.h"
#include "frontend/PuzzleInfoPage.h"
#include "frontend/ProfilePage.h"
#include "frontend/SplashPage.h"
#include "frontend/WinPage.h"
#include "pages/ExchangePages.h"
#include "pages/MenuPage.h"
#include "pages/TransitionPage.h"

const int MainMenu::kConstructionOrder[kPageCount] = {0, 1, 9, 10, 2, 3, 4, 5, 8, 7, 6, 13, 15, 11, 12, 14, 16, 17};

MainMenu::MainMenu() : Singleton<MainMenu>(this)
{
    SetMenuPages(this);
    SetMenuTable(this);
}

MainMenu::~MainMenu()
{
    if (MenuPages() == this)
        SetMenuPages(nullptr);
    if (MenuTable() == this)
        SetMenuTable(nullptr);
    // The windows belong to the widget manager; the pages go last slot first.
    DeletePages();
}

CMenuPage* MainMenu::MakePage(int slot)
{
    // The menus, profile dialogs, options, help, credits, download browser,
    // request dialog, splash, win screen and high scores take their slots here as they are
    // written; slot 14 stays empty, as nothing shows it.
    switch (slot) {
    case kMainPage:
        return new CMainPage();
    case kPlayPage:
        return new CPlayPage();
    case kStandardMissions:
        return new CMissionPage(0);
    case kSurvivalMissions:
        return new CMissionPage(1);
    case kOptionsPage:
        return new COptionsPage();
    case kHelpPage:
        return new CHelpPage();
    case kCreditsPage:
        return new CCreditsPage();
    case kTransitionPage:
        return new CTransitionPage();
    case kNewProfilePage:
        return new CNewProfilePage();
    case kProfilePage:
        return new CProfilePage();
    case kSplashPage:
        return new CSplashPage();
    case kWinPage:
        return new CWinPage();
    case kHighScorePage:
        return new CHighScorePage();
    // The download browser, its detail dialog and the progress dialog of their requests.
    case kDownloadPage:
        return new CDownloadPage();
    case kPuzzleInfoPage:
        return new CPuzzleInfoPage();
    case kRequestPage:
        return new CRequestPage();
    default:
        return nullptr;
    }
}

void MainMenu::CreatePages() { MakePages(kConstructionOrder, kPageCount); }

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

bool MainMenu::LeaveGameTo(int page)
{
    CTransitionPage* transition = Transition();
    if (!transition)
        return false;
    transition->SwitchTo(page, CTransitionPage::kLeaveGame);
    return true;
}
