// The level buttons page.
#include "pages/LevelButtonsPage.h"

#include "audio/CommonSounds.h"
#include "pages/ExtraInfoRenderer.h"
#include "pages/PageTables.h"
#include "pages/LevelPage.h"
#include "pages/PageArt.h"
#include "puzzle/PuzzelManager.h"
#include "puzzle/PuzzleArt.h"
#include "ui/UIButton.h"
#include "ui/UIWindow.h"

namespace {

// m_nUser holds the intptr_t of the page that Build passed to SetCallback; this turns it back into
// the page.
CLevelButtonsPage* PageOf(CUIEvent* event) { return reinterpret_cast<CLevelButtonsPage*>(event->m_nUser); }

CLevelPage* LevelPage()
{
    // Null when there is no game table or the slot has no page. A non-null page is taken to be a
    // CLevelPage without a check.
    return (GameTable() != nullptr) ? static_cast<CLevelPage*>(GameTable()->Page(GamePageSlots::kLevelPage))
                                         : nullptr;
}

} // namespace

void CLevelButtonsPage::Build()
{
    m_nFont = 0;
    CreateRootWindow("ingame", -1, 0, 0, 1);
    // The root window is sized 4000 by 550 and scrolls with the world, so buttons placed in it
    // keep their place over the level as the view moves.
    m_pWindow->SetSize(4000, 550);
    m_pWindow->m_bScrollsWithWorld = true;

    const int dock = LoadImage("Resource\\NextDock.pic");
    const int river = LoadImage("Resource\\NextRiver.pic");
    const intptr_t self = reinterpret_cast<intptr_t>(this);
    const UICallback nextDock = [](const char*, CUIEvent* e) { PageOf(e)->OnNextDock(); };
    const UICallback nextRiver = [](const char*, CUIEvent* e) { PageOf(e)->OnNextRiver(); };

    // Every button starts at 0,0; the level places them later through MoveLevelButton.
    m_pNextDock[0] = AddButton("NextDock", dock, 0, 0, -1, -1);
    m_pNextDock[1] = AddButton("NextDock", pageart::MirrorImage(dock), 0, 0, -1, -1);
    m_pNextRiver[0] = AddButton("NextRiver", pageart::MirrorImage(river), 0, 0, -1, -1);
    m_pNextRiver[1] = AddButton("NextRiver", river, 0, 0, -1, -1);
    // Both buttons of a pair run the same action; the level chooses which one is visible through
    // ShowLevelButton.
    for (CUIButton* button : m_pNextDock)
        button->SetCallback(kCallbackActivated, nextDock, self);
    for (CUIButton* button : m_pNextRiver)
        button->SetCallback(kCallbackActivated, nextRiver, self);
    m_pDismiss = AddButton("Remove", LoadImage("Resource\\Dismiss.pic"), 0, 0, -1, -1);
    m_pDismiss->SetCallback(kCallbackActivated, [](const char*, CUIEvent* e) { PageOf(e)->OnDismiss(); }, self);
}

void CLevelButtonsPage::OnNextDock()
{
    // Each singleton is checked on its own, so the button still sails when there is no sound
    // object, and still plays the sound when there is no manager.
    if (CommonSounds::Exists())
        CommonSounds::Get()->PlayCommon(SOUND_BOAT, false);
    if (PuzzelManager::Exists())
        PuzzelManager::Get()->SailAcross();
}

void CLevelButtonsPage::OnNextRiver()
{
    if (PuzzelManager::Exists())
        PuzzelManager::Get()->WalkOver();
}

void CLevelButtonsPage::OnDismiss()
{
    // The button is disabled before Dismiss is sent, so further presses are refused until the
    // level calls SetDismissEnabled(true) again.
    m_pDismiss->SetEnabled(false);
    if (PuzzelManager::Exists())
        PuzzelManager::Get()->Dismiss();
}

void CLevelButtonsPage::OnLayoutSet()
{
    // m_pDismiss stays null until Build, so a call that comes before Build does nothing.
    if (!m_pDismiss)
        return;
    // A new layout starts with the boat at dock 0: only the first button stays.
    m_pNextDock[0]->SetVisible(true);
    m_pNextDock[1]->SetVisible(false);
    m_pNextRiver[0]->SetVisible(false);
    m_pNextRiver[1]->SetVisible(false);
    m_pDismiss->SetVisible(false);
}

void CLevelButtonsPage::OnLevelLoaded(float dismissX, float dismissY)
{
    if (m_pDismiss) {
        // The float position is truncated toward zero; for example, 312.8 becomes 312.
        m_pDismiss->SetPosition(static_cast<int>(dismissX), static_cast<int>(dismissY));
        m_pDismiss->SetVisible(false);
    }
    if (CLevelPage* level = LevelPage())
        level->ShowSpawnButton(false);
}

void CLevelButtonsPage::OnSurvivalSetUp()
{
    if (m_pDismiss) {
        // In survival the dismiss button is visible but disabled until the level enables it; the
        // level page's spawn button is shown as well.
        m_pDismiss->SetVisible(true);
        m_pDismiss->SetEnabled(false);
    }
    if (CLevelPage* level = LevelPage())
        level->ShowSpawnButton(true);
}

void CLevelButtonsPage::SetDismissEnabled(bool enabled)
{
    if (!m_pDismiss)
        return;
    // Particles start only when the button goes from disabled to enabled, so repeated enable calls
    // do not restart the effect.
    if (enabled && !m_pDismiss->IsEnabled()) {
        // The button lies in world coordinates, as do the particles drawn over the level.
        const plat::Rect r = m_pDismiss->ScreenRect();
        // The burst is centred on the button. For a rect of left 100, right 141, top 200, bottom
        // 240, the sum is taken as a float before halving, giving 120.5 and 220.
        puzzleart::RestartParticles(puzzleart::SpawnParticles("DismissFull", true),
                                    static_cast<float>(r.left + r.right) / 2.0f,
                                    static_cast<float>(r.top + r.bottom) / 2.0f);
    }
    m_pDismiss->SetEnabled(enabled);
}

CUIButton* CLevelButtonsPage::LevelButton(int button) const
{
    // Numbers other than the four boat buttons give null; ShowLevelButton and MoveLevelButton then
    // do nothing, and LevelButtonWidth gives 0.
    switch (button) {
    case kNextDockButton1:
        return m_pNextDock[0];
    case kNextDockButton2:
        return m_pNextDock[1];
    case kNextRiverButton1:
        return m_pNextRiver[0];
    case kNextRiverButton2:
        return m_pNextRiver[1];
    default:
        return nullptr;
    }
}

void CLevelButtonsPage::ShowLevelButton(int button, bool shown)
{
    if (CUIButton* widget = LevelButton(button))
        widget->SetVisible(shown);
}

void CLevelButtonsPage::MoveLevelButton(int button, int x, int y)
{
    if (CUIButton* widget = LevelButton(button))
        widget->SetPosition(x, y);
}

int CLevelButtonsPage::LevelButtonWidth(int button) const
{
    const CUIButton* widget = LevelButton(button);
    return widget ? widget->Width() : 0;
}

void CLevelButtonsPage::HideSpawnButton()
{
    if (CLevelPage* level = LevelPage())
        level->ShowSpawnButton(false);
}

void CLevelButtonsPage::AddScore(int score, bool atOnce)
{
    if (!ExtraInfoRenderer::Exists())
        return;
    ExtraInfoRenderer* overlay = ExtraInfoRenderer::Get();
    // The target always rises. With atOnce the shown counter rises too: starting from 100 and 100,
    // AddScore(50, false) gives a target of 150 with the counter still at 100, while atOnce gives
    // 150 for both.
    overlay->m_nCounterTarget += score;
    if (atOnce)
        overlay->m_nCounter += score;
}
