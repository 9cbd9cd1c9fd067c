// The transition page: fade out, act at black, fade in.
#include "pages/TransitionPage.h"

#include "audio/CommonSounds.h"
#include "audio/MusicPlayer.h"
#include "core/AppControl.h"
#include "core/StringTable.h"
#include "pages/PageTables.h"
#include "pages/PageArt.h"
#include "play/GameControl.h"
#include "ui/UIBackend.h"
#include "ui/UILabel.h"
#include "ui/UIManager.h"
#include "ui/UIWindow.h"

void CTransitionPage::Build()
{
    CreateRootWindow("trans", -1, 0, 0, 2);
    m_pWindow->SetSize(1024, 768);
    m_nWhite = LoadImage("Resource\\white.pic");
    m_nBlack = LoadImage("Resource\\black.pic");
    m_nFont = 2;
    const char* text = GetString(11);
    m_pLabel = AddLabel("lbl", 0, 0, 600, text, false);
    plat::Point size = UIManager::Backend().MeasureText(m_nFont, text);
    m_pLabel->SetPosition((1024 - size.x) / 2, (768 - size.y) / 2);
    // The label stays hidden until the black phase, and it shows then only when showLoading asked
    // for it.
    m_pLabel->SetVisible(false);
}

void CTransitionPage::SwitchTo(int page, int action)
{
    // SwitchTo leaves m_bShowLabel as it is, so only StartPuzzle turns the loading label on.
    m_nAction = action;
    // Stretched, so that a black picture of any size covers the screen.
    m_pWindow->SetBackground(m_nBlack, true);
    m_pWindow->SetSize(1024, 768);
    m_nTarget = page;
    m_nPhase = kFadingOut;
    m_fFade = 255.0f;
    m_pWindow->SetFade(255);
    // Showing the page makes UpdatePages step it each frame, so the fade below runs only while the
    // page is shown.
    Show(true);
    pageart::ShowGameCursor(false);
}

void CTransitionPage::StartPuzzle(const PuzzleStartInfo& info, bool showLoading)
{
    m_bShowLabel = showLoading;
    m_Info = info;
    // The start action does not use the target page, so 0 is passed.
    SwitchTo(0, kStartGame);
    if (MusicPlayer::Exists())
        MusicPlayer::Get()->StopMusic();
    if (CommonSounds::Exists())
        CommonSounds::Get()->SetMusicOn(false);
}

void CTransitionPage::Update()
{
    IMenuTable* menu = MenuTable();
    switch (m_nPhase) {
    case kFadingOut:
        m_pWindow->SetFade(static_cast<int>(m_fFade));
        // At 15 per nominal frame the value falls 255, 240, ... 0 and goes below zero on the 18th
        // step.
        m_fFade -= pageart::FrameStep(15.0f);
        if (m_fFade < 0.0f) {
            m_nPhase = kBlack;
            if (m_bShowLabel)
                m_pLabel->SetVisible(true);
        }
        break;
    case kBlack:
        m_pWindow->SetFade(0);
        // The old page is hidden in its own frame while the screen is black; the action waits for
        // the next Update.
        if (menu->Current())
            menu->Current()->Show(false);
        m_nPhase = kActing;
        break;
    case kActing:
        m_nPhase = kFadingIn;
        m_fFade = 0.0f;
        if (m_nAction == kShowPage) {
            CMenuPage* target = menu->Page(m_nTarget);
            if (target)
                target->Show(true);
            // The target becomes current even when its slot is empty, so the next transition then
            // hides nothing.
            menu->SetCurrent(target);
        } else if (m_nAction == kStartGame) {
            if (IAppControl* app = AppControl())
                app->StartGame(m_Info);
        } else if (m_nAction == kLeaveGame) {
            if (IGameControl* game = GameControl()) {
                game->ReleaseImages();
                game->CloseLevel();
            }
            if (IAppControl* app = AppControl())
                app->EnterMenuMode();
            // Target 0 shows no page here; any other target hides the main page and shows that
            // one.
            if (m_nTarget != 0) {
                if (CMenuPage* main = menu->Page(MenuPageSlots::kMainPage))
                    main->Show(false);
                CMenuPage* target = menu->Page(m_nTarget);
                if (target)
                    target->Show(true);
                // The page shown is the one the next transition must hide.
                menu->SetCurrent(target);
            }
        }
        m_pLabel->SetVisible(false);
        break;
    case kFadingIn:
        m_pWindow->SetFade(static_cast<int>(m_fFade));
        m_fFade += pageart::FrameStep(8.0f);
        // At 8 per nominal frame the value reaches 256 on the 32nd step; then the page hides and
        // the cursor returns.
        if (m_fFade >= 255.0f) {
            m_nPhase = kIdle;
            Show(false);
            pageart::ShowGameCursor(true);
            // The label flag is cleared so that a later SwitchTo fades without the label.
            m_bShowLabel = false;
        }
        break;
    default:
        break;
    }
}
