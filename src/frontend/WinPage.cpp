// The win screen.
#include "frontend/WinPage.h"

#include "core/Random.h"
#include "core/StringTable.h"
#include "engine/ParticleSystem.h"
#include "frontend/FrontEnd.h"
#include "pages/PageTables.h"
#include "pages/TransitionPage.h"
#include "puzzle/PuzzleArt.h"
#include "ui/UIBackend.h"
#include "ui/UIHotZone.h"
#include "ui/UILabel.h"
#include "ui/UIManager.h"
#include "ui/UIWindow.h"

#include <cstdio>

namespace {

// m_nUser holds the page pointer passed as self to SetCallback.
CWinPage* PageOf(CUIEvent* event) { return reinterpret_cast<CWinPage*>(event->m_nUser); }

constexpr int kLaunchPeriod = 500;
constexpr int kBusyParticles = 10;
constexpr int kLineFont = 1;

} // namespace

CWinPage::CWinPage() { m_bKeepImages = false; }

CWinPage::~CWinPage()
{
    // Each firework is removed and its slot set to null, including slots where spawning failed.
    for (CParticleSystem*& firework : m_pFireworks) {
        puzzleart::RemoveParticles(firework);
        firework = nullptr;
    }
}

void CWinPage::Build()
{
    CreateRootWindow("win", LoadImage("Resource\\winbk.pic"), 0, 0, 0);
    m_pWindow->SetSize(1024, 768);
    const intptr_t self = reinterpret_cast<intptr_t>(this);
    // One hot zone covers the screen and is given as both key buttons, so a click or those keys
    // close the page.
    CUIWidget* close = AddHotZone("close", 0, 0, 1024, 768, -1);
    close->SetCallback(kCallbackActivated, [](const char*, CUIEvent* e) { PageOf(e)->Close(); }, self);
    m_pWindow->SetKeyButtons(close, close);
    // Font and colour are switched for the two line labels, then reset to 0 and opaque black
    // before the third label is added.
    m_nFont = kLineFont;
    m_nTextColour = kLineColour;
    m_pLines[0] = AddLabel("lbl", 512, 165, 10, "", false);
    m_pLines[1] = AddLabel("lbl", 512, 230, 10, "", false);
    m_nFont = 0;
    m_nTextColour = 0xFF000000;
    AddLabel("lbl", 375, 700, 200, GetString(166), false);
    // Each of the 15 slots spawns one of the firework effects 1 to 5, picked at random, and stops
    // it until launched; a failed spawn leaves the slot null.
    for (CParticleSystem*& firework : m_pFireworks) {
        char name[32];
        std::snprintf(name, sizeof name, "firework%d", RandomInt(1, 5));
        firework = puzzleart::SpawnParticles(name, false);
        if (firework)
            firework->Stop();
    }
    // The first launch comes 500 ms after Build.
    m_LaunchTimer.Start(kLaunchPeriod);
}

void CWinPage::SetTexts(bool survival)
{
    const std::string first = frontend::FormatWithName(GetString(167), frontend::CurrentPlayerName().c_str());
    const char* second = GetString(survival ? 165 : 164);
    m_pLines[0]->SetText(first.c_str());
    m_pLines[1]->SetText(second);
    for (CUILabel* line : m_pLines) {
        const int width = UIManager::Backend().MeasureText(kLineFont, line->GetText()).x;
        line->SetPosition((1024 - width) / 2, line->m_Rect.top);
    }
}

void CWinPage::Show(bool show)
{
    CMenuPage::Show(show);
    if (show) {
        // Showing restarts the launch timer; hiding stops every firework that exists.
        m_LaunchTimer.Restart();
        return;
    }
    for (CParticleSystem* firework : m_pFireworks)
        if (firework)
            firework->Stop();
}

void CWinPage::Update()
{
    if (!m_LaunchTimer.Fired())
        return;
    // The first quiet firework that the dice pick (the last quiet one always takes the turn).
    CParticleSystem* taken = nullptr;
    // Null slots and fireworks with more than 10 live particles are skipped; each other slot is
    // taken when RandomInt(0, 3) returns 0, and the last slot is taken whenever it is quiet.
    for (int i = 0; i < kFireworks && !taken; ++i) {
        CParticleSystem* firework = m_pFireworks[i];
        if (!firework || firework->AliveCount() > kBusyParticles)
            continue;
        if (RandomInt(0, 3) == 0 || i == kFireworks - 1)
            taken = firework;
    }
    // When every firework is busy or missing, nothing launches and the timer is not started again.
    if (!taken)
        return;
    const int x = RandomInt(70, 900);
    const int y = RandomInt(30, 300);
    puzzleart::RestartParticles(taken, static_cast<float>(x), static_cast<float>(y));
    // The next launch waits a random 200 to 700 ms.
    m_LaunchTimer.Start(RandomInt(200, 700));
}

void CWinPage::Close()
{
    if (!(MenuTable() != nullptr))
        return;
    // The page is made current before the transition switches to the main page.
    MenuTable()->SetCurrent(this);
    if (CTransitionPage* transition = MenuTable()->Transition())
        transition->SwitchTo(MenuPageSlots::kMainPage, CTransitionPage::kShowPage);
}

namespace frontend {

void SetUpWinScreen(int series)
{
    // Series 1 gives the survival text; if the slot holds no CWinPage, nothing is set.
    if (auto* win = dynamic_cast<CWinPage*>(Page(MenuPageSlots::kWinPage)))
        win->SetTexts(series == 1);
}

} // namespace frontend
