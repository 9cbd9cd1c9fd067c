// The game controller: starting, restarting and ending a game, the per-frame step and drawing,
// clicks on units, the typed word, and the way back to the menus from a puzzle that cannot be
// opened.
#include "play/GameUI.h"

#include "audio/CommonSounds.h"
#include "audio/MusicPlayer.h"
#include "core/AppControl.h"
#include "core/Input.h"
#include "core/MessageQueue.h"
#include "core/Random.h"
#include "core/StringTable.h"
#include "core/SystemOptions.h"
#include "core/common.h"
#include "engine/CFont.h"
#include "engine/CRenderer.h"
#include "engine/CSingleton.h"
#include "engine/ParticleManager.h"
#include "core/gfx_meta.h"
#include "puzzle/Animal.h"
#include "puzzle/BackgroundManager.h"
#include "play/GamePages.h"
#include "puzzle/LevelCheck.h"
#include "puzzle/PuzzelManager.h"
#include "puzzle/PuzzleArt.h"
#include "puzzle/PuzzleInfo.h"
#include "ui/UIManager.h"
#include "ui/UIMessageBox.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace {

// The tutorial message a left-button release posts.
constexpr int kClickMessage = 101;
constexpr const char* kFirstSwapScript = "Template\\first_swap.txt";
constexpr const char* kEditorScript = "Template\\editor.txt";
constexpr int kNoMoreMissions = 0xFFFF;
constexpr float kScreenWidth = 1024.0f;
constexpr float kHalfScreen = 512.0f;
// The end text: the title's bottom and the second line's top, the panel behind them.
constexpr float kEndTextTop = 384.0f;
constexpr int kTitleFont = 3;
constexpr int kEndPanelCorner = 25;
constexpr int kEndPanelMarginX = 30;
constexpr int kEndPanelMarginY = 14;

CRenderer* Renderer() { return CSingleton::Has(CSingleton::kRendererSlot) ? CSingleton::GetRenderer() : nullptr; }

ILevelHud* Overlay() { return LevelHud(); }

void ShowGamePage(int slot)
{
    if (IGamePages* pages = GamePages())
        pages->ShowPage(slot);
}

void SetOverlayPaused(bool paused)
{
    if (ILevelHud* overlay = Overlay())
        overlay->SetPaused(paused);
}

void ShowTimeRunning()
{
    if (ILevelHud* overlay = Overlay())
        overlay->ShowTimeRunning();
}

bool ModalOpen() { return UIManager::Exists() && UIManager::Get()->m_pModal != nullptr; }

bool TutorialsOn() { return !SystemOptions::Exists() || SystemOptions::Get()->m_bVerbose; }

void DrawCentredText(int font, const char* text, float scale, float centreX, float top, bool bottomAtTop)
{
    CRenderer* renderer = Renderer();
    CFont* face = renderer ? renderer->GetFont(font) : nullptr;
    if (!face || !text)
        return;
    const plat::Point size = face->Measure(text, scale);
    const float y = bottomAtTop ? top - static_cast<float>(size.y) : top;
    renderer->DrawText(font, text, {centreX - static_cast<float>(size.x) / 2.0f, y}, 0xFFFFFFFFu, scale);
}

} // namespace

GameUI::GameUI() : Singleton<GameUI>(this) { SetGameControl(this); }

GameUI::~GameUI()
{
    if (GameControl() == this)
        SetGameControl(nullptr);
    delete m_pLevel;
    m_pLevel = nullptr;
    delete m_pBackdrops;
    m_pBackdrops = nullptr;
}

void GameUI::SetWidgetInput(bool on)
{
    if (UIManager::Exists())
        UIManager::Get()->m_bInputEnabled = on;
}

void GameUI::Start(const PuzzleStartInfo& info)
{
    // The request, kept for a restart.
    m_Info = info;
    // Nothing of the previous game is kept.
    m_TypedKeys.clear();
    m_Tutorial.Clear();
    m_bTutorialRunning = 0;
    m_bProblemPending = false;
    m_nLoadProblem = kLevelOk;
    delete m_pLevel;
    m_pLevel = nullptr;
    delete m_pBackdrops;
    m_pBackdrops = nullptr;
    if (ILevelHud* overlay = Overlay())
        overlay->Reset();
    // A new backdrop and level, joined to the level buttons page.
    BackgroundManager::SetEditorMode(m_Info.m_nMode == kModeBackdropEditor);
    m_pBackdrops = new BackgroundManager();
    m_pLevel = new PuzzelManager();
    if (IGamePages* pages = GamePages())
        m_pLevel->SetControls(pages->LevelControls());
    // The level's pages, its files, its tutorial, its music and its briefing.
    Begin();
}

bool GameUI::LoadLevelChecked()
{
    // A file the player opened by mistake is reported, never played half-read.
    LevelProblem problem = CheckLevelFile(m_Info.m_szPath);
    if (problem == kLevelOk) {
        try {
            m_pLevel->LoadLevel(m_Info.m_szPath);
        } catch (Exception* e) {
            delete e;
            problem = kLevelDamaged;
        }
    }
    if (problem == kLevelOk)
        return true;
    // Nothing of the file is shown; the next update reports it.
    CloseLevel();
    m_nLoadProblem = problem;
    m_bProblemPending = true;
    m_nPhase = kPhaseLeaving;
    return false;
}

void GameUI::Begin()
{
    // The view starts at the left bank; no game page is left over.
    if (CRenderer* renderer = Renderer())
        renderer->m_ViewCentre.x = kHalfScreen;
    if (IGamePages* pages = GamePages())
        pages->HideAll(false);
    m_nPhase = kPhasePlaying;
    // The pages of the mode.
    bool loaded = true;
    if (m_Info.m_nMode == kModeBackdropEditor) {
        ShowGamePage(GamePageSlots::kCanvasPage);
        ShowGamePage(GamePageSlots::kBackdropEditorPage);
        m_bEditor = true;
    } else if (m_Info.m_nMode == kModeCreator) {
        if (m_Info.m_szPath[0])
            loaded = LoadLevelChecked();
        if (loaded) {
            ShowGamePage(GamePageSlots::kCreatorPage);
            if (ILevelHud* overlay = Overlay())
                overlay->SetDock(0);
        }
        m_bEditor = true;
    } else {
        loaded = LoadLevelChecked();
        if (loaded) {
            ShowGamePage(GamePageSlots::kLevelPage);
            ShowGamePage(GamePageSlots::kLevelButtonsPage);
            ShowTimeRunning();
        }
        m_bEditor = false;
    }
    if (!loaded)
        return; // the next update shows the message and leaves
    // The first crossing of the first standard mission brings its tutorial.
    m_bFirstSwapPending = m_Info.m_nMode == kModeStandardMission && m_Info.m_nNumber == 0;
    // The rate link, for a downloaded puzzle not rated yet.
    if (IGamePages* pages = GamePages()) {
        bool show = false;
        if (m_Info.m_bDownloaded)
            show = !(m_Hooks.isRated && m_Hooks.isRated(m_Info.m_szPath));
        pages->ShowRateLink(show);
    }
    // Playing, with no tutorial yet; the info file or the creator's tour may start one.
    m_nPhase = kPhasePlaying;
    m_bTutorialRunning = 0;
    m_bWinKept = false;
    // Missions read their info file.
    if (m_Info.m_nMode == kModeStandardMission || m_Info.m_nMode == kModeSurvivalMission)
        ReadInfoFile();
    // The creator's tour, offered once.
    if (m_Info.m_nMode == kModeCreator && SystemOptions::Exists() && SystemOptions::Get()->m_bEditorHelp && TutorialsOn()) {
        if (ShowMessage(89, true, true, GetString(4), GetString(5)))
            StartTutorial(kEditorScript);
        // The question is asked once; the answer is kept at once, whichever it was.
        SystemOptions::Get()->m_bEditorHelp = false;
        SystemOptions::Get()->Save();
    }
    const bool restarting = m_Info.m_bFlag != 0;
    // A new game has shown no briefing yet; a restart keeps what its first start showed.
    if (!restarting)
        m_bBriefingShown = 0;
    // Music for play, not for the editors or a test play.
    if (!m_bEditor && !m_Info.m_bTestPlay && CommonSounds::Exists()) {
        if (MusicPlayer::Exists())
            MusicPlayer::Get()->OpenMusic(CommonSounds::Get()->MusicPath(RandomInt(0, 2)));
        CommonSounds::Get()->SetMusicOn(true);
    }
    // A mission opens with its briefing; after its story picture and its tutorial when it
    // has them, so that every mission shows its par and scores its first win.
    m_bBriefingPending = 0;
    if (!m_bEditor && !m_Info.m_bTestPlay && !restarting) {
        if (m_nPhase != kPhaseComic && !m_bTutorialRunning) {
            ShowBriefing();
            ShowTimeRunning();
        } else if (m_Info.m_nMode == kModeStandardMission || m_Info.m_nMode == kModeSurvivalMission) {
            m_bBriefingPending = 1;
        }
    }
    // The overlay's clock stands still while a tutorial runs.
    if (m_bTutorialRunning)
        SetOverlayPaused(true);
}

void GameUI::ShowBriefing()
{
    m_bBriefingPending = 0;
    if (m_Info.m_nMode == kModeStandardMission) {
        m_bBriefingShown = 1;
        ShowGamePage(GamePageSlots::kMissionBriefPage);
    } else if (m_Info.m_nMode == kModeSurvivalMission) {
        m_bBriefingShown = 1;
        ShowGamePage(GamePageSlots::kSurvivalBriefPage);
    }
}

void GameUI::ShowPendingBriefing()
{
    if (!m_bBriefingPending || m_nPhase != kPhasePlaying || m_bTutorialRunning)
        return;
    ShowBriefing();
    ShowTimeRunning();
}

void GameUI::ReadInfoFile()
{
    // Only when the info file exists.
    CTokenReader reader;
    if (!OpenPuzzleInfo(m_Info.m_szPath, reader))
        return;
    // Survival settings.
    if (m_Info.m_nMode == kModeSurvivalMission)
        m_pLevel->SetupSurvival(reader);
    // The tutorial, when the player wants tutorials.
    std::string script;
    if (ReadTutorialPart(reader, script)) {
        if (TutorialsOn())
            StartTutorial(script.c_str());
        else
            m_Tutorial.Clear();
    }
    // The comic, not again on a restart.
    if (m_Info.m_bFlag)
        return;
    std::string picture;
    if (ReadComicPart(reader, picture)) {
        if (IGamePages* pages = GamePages())
            pages->ShowComic(picture.c_str());
        m_nPhase = kPhaseComic;
        if (ILevelHud* overlay = Overlay())
            overlay->SetVisible(false);
    }
}

void GameUI::StartTutorial(const char* script)
{
    m_bTutorialRunning = 1;
    m_Tutorial.Load(script);
    SetWidgetInput(false);
}

void GameUI::Restart()
{
    m_Info.m_bFlag = 1;
    if (IAppControl* app = AppControl())
        app->StartGame(m_Info);
    else
        Start(m_Info);
}

void GameUI::ComicDone()
{
    m_nPhase = kPhasePlaying;
    if (ILevelHud* overlay = Overlay())
        overlay->SetVisible(true);
    ShowPendingBriefing();
}

void GameUI::GoToMenus(int page)
{
    if (IMenuPages* menus = MenuPages())
        if (menus->LeaveGameTo(page))
            return;
    // Without the front-end's transition the game is left at once.
    ReleaseImages();
    CloseLevel();
    if (IAppControl* app = AppControl())
        app->EnterMenuMode();
}

void GameUI::EndLevel(bool won)
{
    // The pages take input again; a single puzzle goes back to the play or download menu.
    SetWidgetInput(true);
    m_nPhase = kPhaseLeaving;
    int page = m_Info.m_bDownloaded ? MenuPageSlots::kDownloadPage : MenuPageSlots::kPlayPage;
    // Missions go back to their series' map, or on to its result panel or win screen.
    if (m_Info.m_nMode == kModeStandardMission || m_Info.m_nMode == kModeSurvivalMission) {
        const int series = m_Info.m_nMode;
        page = series == 0 ? MenuPageSlots::kStandardMissions : MenuPageSlots::kSurvivalMissions;
        if (won) {
            // As it was when the level was won, before that win was kept.
            const bool firstTime = m_bWinKept ? m_bWinFirstTime
                                              : m_Hooks.missionState && m_Hooks.missionState(series, m_Info.m_nNumber) == 1;
            const int next = m_bWinKept ? m_nWinNext : m_Hooks.nextGroup ? m_Hooks.nextGroup(series, m_Info.m_nNumber) : 0;
            if (m_Hooks.markCompleted)
                m_Hooks.markCompleted(series, m_Info.m_nNumber, next);
            if (next == kNoMoreMissions) {
                if (m_Hooks.setUpWinScreen)
                    m_Hooks.setUpWinScreen(series);
                page = MenuPageSlots::kWinPage;
            } else if (m_bBriefingShown && m_Hooks.showResult) {
                // The result panel goes on from here.
                m_Hooks.showResult(series, firstTime);
                return;
            }
        }
    }
    // A generated puzzle's result panel goes on from here.
    if (won && m_Info.m_nGenerated != kGeneratedNone && m_Hooks.showGeneratedResult) {
        m_Hooks.showGeneratedResult(m_Info);
        return;
    }
    // Back to the chosen menu page.
    GoToMenus(page);
}

void GameUI::ReportLoadProblem()
{
    m_bProblemPending = false;
    // The player hears why; the game itself goes on in the menus.
    ShowMessage(LevelProblemMessage(static_cast<LevelProblem>(m_nLoadProblem)), true, false, nullptr, nullptr);
    SetWidgetInput(true);
    GoToMenus(m_Info.m_bDownloaded ? MenuPageSlots::kDownloadPage : MenuPageSlots::kPlayPage);
}

void GameUI::Update()
{
    if (m_bProblemPending) {
        ReportLoadProblem();
        return;
    }
    // The game pages move on, with or without a level.
    if (IGamePages* pages = GamePages())
        pages->UpdatePages();
    if (!m_pLevel)
        return;
    // The level has just been won or lost.
    const int state = m_pLevel->m_nState;
    if ((state == kStateWon || state == kStateLost) && m_nPhase == kPhasePlaying) {
        const bool won = state == kStateWon;
        if (UIManager::Exists())
            UIManager::Get()->EndModal(-1);
        m_nPhase = kPhaseEnded;
        m_fEndTextScale = 0.1f;
        // A won mission is kept now: closing the game on "Well done!" loses nothing.
        if (won && !m_Info.m_bTestPlay && (m_Info.m_nMode == kModeStandardMission || m_Info.m_nMode == kModeSurvivalMission)) {
            const int series = m_Info.m_nMode;
            m_bWinFirstTime = m_Hooks.missionState && m_Hooks.missionState(series, m_Info.m_nNumber) == 1;
            m_nWinNext = m_Hooks.nextGroup ? m_Hooks.nextGroup(series, m_Info.m_nNumber) : 0;
            if (m_Hooks.keepWin)
                m_Hooks.keepWin(series, m_Info.m_nNumber, m_nWinNext);
            m_bWinKept = true;
        }
        if (won && !m_Info.m_bTestPlay && m_Info.m_nGenerated != kGeneratedNone && m_Hooks.keepGeneratedWin)
            m_Hooks.keepGeneratedWin(m_Info);
        if (won && !m_Info.m_bTestPlay)
            SetWidgetInput(false);
        SetOverlayPaused(true);
        if (MusicPlayer::Exists())
            MusicPlayer::Get()->StopMusic();
        if (CommonSounds::Exists()) {
            CommonSounds::Get()->SetMusicOn(false);
            CommonSounds::Get()->PlayCommon(won ? SOUND_WIN : SOUND_LOST, false);
        }
    }
    // The end text grows.
    if (m_nPhase == kPhaseEnded)
        m_fEndTextScale = std::min(2.0f, m_fEndTextScale + puzzleart::FrameStep(0.05f));
    // The overlay, and the backdrop's animation except in the backdrop editor.
    if (ILevelHud* overlay = Overlay())
        overlay->Update();
    if (m_pBackdrops && m_Info.m_nMode != kModeBackdropEditor)
        m_pBackdrops->Update();
    // The level, with the pointer where the newest mouse message left it.
    float pointerX = 0.0f, pointerY = 0.0f;
    const bool inWorld = PointerInWorld(pointerX, pointerY);
    m_pLevel->SetPointer(inWorld, pointerX, pointerY);
    m_pLevel->Update();
    if (m_nPhase != kPhasePlaying)
        return;
    // The tutorial; when one the game started is over, the pages take input again.
    m_Tutorial.Update();
    if (m_bTutorialRunning && m_Tutorial.Finished()) {
        m_bTutorialRunning = 0;
        if (!m_Info.m_bTestPlay)
            SetWidgetInput(true);
        SetOverlayPaused(false);
        ShowPendingBriefing();
    }
}

void GameUI::EdgeScroll()
{
    CRenderer* renderer = Renderer();
    if (!renderer || !m_pLevel)
        return;
    const float x = m_fPointerX;
    // The edges are taken on the logical screen, so that a wide window scrolls at its edges too.
    if (x < 2.0f)
        renderer->m_ViewCentre.x -= puzzleart::FrameStep(20.0f);
    if (x > kScreenWidth - 2.0f)
        renderer->m_ViewCentre.x += puzzleart::FrameStep(20.0f);
    const float high = std::max(kHalfScreen, static_cast<float>(m_pLevel->LevelWidth()) - kHalfScreen);
    renderer->m_ViewCentre.x = std::clamp(renderer->m_ViewCentre.x, kHalfScreen, high);
}

void GameUI::Draw(int layer)
{
    CRenderer* renderer = Renderer();
    if (layer == 0) {
        if (m_nPhase == kPhasePlaying)
            EdgeScroll();
        if (!renderer)
            return;
        const plat::Rect world{0, 40, 1024, 550};
        renderer->SetClipRect(&world);
        renderer->m_bUseViewOffset = 1;
        if (m_pBackdrops)
            m_LevelView.DrawBackdrop(*m_pBackdrops, 0);
        if (m_pLevel)
            m_LevelView.Draw(*m_pLevel);
        if (renderer->m_pParticleManager)
            renderer->m_pParticleManager->RenderAll(0);
        if (m_pBackdrops)
            m_LevelView.DrawBackdrop(*m_pBackdrops, 1);
        renderer->m_bUseViewOffset = 0;
        renderer->SetClipRect(nullptr);
        return;
    }
    if (m_pLevel)
        m_LevelView.DrawOverlay(*m_pLevel);
    m_Tutorial.Draw();
    if (m_nPhase == kPhaseEnded)
        DrawEndText();
}

void GameUI::DrawEndText()
{
    CRenderer* renderer = Renderer();
    if (!renderer)
        return;
    const bool won = m_pLevel && m_pLevel->m_nState == kStateWon;
    // The title grows to the full size of the font made for it; without that font, the big
    // font drawn twice as large.
    int titleFont = kTitleFont;
    float titleScale = m_fEndTextScale / 2.0f;
    if (!renderer->GetFont(kTitleFont)) {
        titleFont = 1;
        titleScale = m_fEndTextScale;
    }
    const char* title = GetString(won ? 86 : 85);
    const char* line = m_fEndTextScale >= 2.0f && !m_Info.m_bTestPlay ? GetString(won ? 88 : 87) : nullptr;
    CFont* titleFace = renderer->GetFont(titleFont);
    CFont* lineFace = renderer->GetFont(2);
    const plat::Point titleSize = titleFace && title ? titleFace->Measure(title, titleScale) : plat::Point{};
    const plat::Point lineSize = lineFace && line ? lineFace->Measure(line, 1.0f) : plat::Point{};
    // A dark panel behind both lines, so that they read on every backdrop.
    const int width = std::max(titleSize.x, lineSize.x) + 2 * kEndPanelMarginX;
    const int top = static_cast<int>(kEndTextTop) - titleSize.y - kEndPanelMarginY;
    const int bottom = static_cast<int>(kEndTextTop) + lineSize.y + kEndPanelMarginY;
    const int left = static_cast<int>(kHalfScreen) - width / 2;
    DrawEndPanel(left, top, left + width, bottom);
    DrawCentredText(titleFont, title, titleScale, kHalfScreen, kEndTextTop, true);
    if (line)
        DrawCentredText(2, line, 1.0f, kHalfScreen, kEndTextTop, false);
}

void GameUI::DrawEndPanel(int left, int top, int right, int bottom)
{
    CRenderer* renderer = Renderer();
    // The renderer keeps the picture once loaded; a folder without it shows the text alone.
    int panel = -1;
    try {
        panel = renderer->LoadImage("Resource\\PanelBk.pic");
    } catch (Exception* e) {
        delete e;
        return;
    }
    const IMAGE_ENTRY* image = renderer->GetImage(panel);
    if (!image)
        return;
    // Nine parts: the corners as they are, the edges and the middle stretched. A panel smaller
    // than two corners grows to hold them.
    const int c = kEndPanelCorner;
    const int w = image->nWidth, h = image->nHeight;
    const int cx = (left + right) / 2, cy = (top + bottom) / 2;
    const int halfW = std::max((right - left) / 2, c), halfH = std::max((bottom - top) / 2, c);
    const int sx[4] = {0, c, w - c, w};
    const int sy[4] = {0, c, h - c, h};
    const int dx[4] = {cx - halfW, cx - halfW + c, cx + halfW - c, cx + halfW};
    const int dy[4] = {cy - halfH, cy - halfH + c, cy + halfH - c, cy + halfH};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            renderer->DrawImage(panel, {dx[col], dy[row], dx[col + 1], dy[row + 1]},
                                {sx[col], sy[row], sx[col + 1], sy[row + 1]}, 0xFFFFFFFFu);
}

bool GameUI::PointerInWorld(float& x, float& y) const
{
    CRenderer* renderer = Renderer();
    if (!renderer)
        return false;
    const plat::PointF world = renderer->ScreenToWorld(plat::PointF{m_fPointerX, m_fPointerY});
    x = world.x;
    y = world.y;
    return true;
}

void GameUI::OnMouse(const GameMouse& mouse)
{
    const GameMouseEvent event = mouse.eKind;
    // An open message box takes the mouse.
    if (ModalOpen())
        return;
    // The point in the world, where the units stand.
    const float x = mouse.fWorldX;
    const float y = mouse.fWorldY;
    // A release ends a won level and lets a tutorial page go on.
    if (event == kMouseLeftUp) {
        if (m_nPhase == kPhaseEnded && !m_Info.m_bTestPlay && m_pLevel && m_pLevel->m_nState == kStateWon) {
            // A downloaded puzzle is rated once it is won: a click on the rate link opens the
            // rate dialog, and the next click elsewhere leaves.
            IGamePages* pages = GamePages();
            if (pages && pages->RateLinkUnderCursor())
                pages->ShowPage(GamePageSlots::kRatePage);
            else
                EndLevel(true);
        }
        if (CMessageQueue::Exists())
            CMessageQueue::Get()->Post(kClickMessage, 0, 0);
    }
    // The level takes the mouse only while it is played and no tutorial runs.
    if (m_nPhase != kPhasePlaying || m_bTutorialRunning || !m_pLevel)
        return;
    // The backdrop editor's canvas.
    if (m_Info.m_nMode == kModeBackdropEditor) {
        if (m_Hooks.canvasMouse)
            m_Hooks.canvasMouse(mouse);
        return;
    }
    // The creator removes a unit on a double-click.
    if (m_Info.m_nMode == kModeCreator) {
        if (event == kMouseLeftDouble)
            m_pLevel->RemoveUnit(m_pLevel->HitTest(x, y));
        return;
    }
    // A click on a unit; after the first crossing of the first mission, its tutorial.
    if (event != kMouseLeftUp)
        return;
    if (CAnimal* unit = m_pLevel->HitTest(x, y))
        m_pLevel->OnUnitClick(unit);
    if (m_pLevel->m_nCurrentDock > 0 && m_bFirstSwapPending) {
        // The click that brings the tutorial (posted above) must not turn its first page.
        if (CMessageQueue::Exists())
            CMessageQueue::Get()->Drop(kClickMessage);
        StartTutorial(kFirstSwapScript);
        m_bFirstSwapPending = 0;
        SetOverlayPaused(true);
    }
}

bool GameUI::UndoKey(int key)
{
    if ((key != 'Z' && key != 'Y') || !Input::Exists() || !Input::Get()->IsDown(Input::kControlKey))
        return false;
    if (!m_pLevel || m_bEditor || m_bTutorialRunning || ModalOpen())
        return false;
    const bool lost = m_nPhase == kPhaseEnded && m_pLevel->m_nState == kStateLost;
    if (m_nPhase != kPhasePlaying && !lost)
        return false;
    const bool redo = key == 'Y' || Input::Get()->IsDown(Input::kShiftKey);
    if (!(redo ? m_pLevel->Redo() : m_pLevel->Undo()))
        return true;
    if (lost && m_pLevel->m_nState != kStateLost)
        ResumeAfterLoss();
    return true;
}

void GameUI::ResumeAfterLoss()
{
    m_nPhase = kPhasePlaying;
    SetOverlayPaused(false);
    if (!m_Info.m_bTestPlay && CommonSounds::Exists()) {
        if (MusicPlayer::Exists())
            MusicPlayer::Get()->OpenMusic(CommonSounds::Get()->MusicPath(RandomInt(0, 2)));
        CommonSounds::Get()->SetMusicOn(true);
    }
}

void GameUI::OnKeyDown(int key)
{
    if (UndoKey(key))
        return;
    // Other keys count only while the level is played.
    if (m_nPhase != kPhasePlaying)
        return;
    // The backdrop editor's canvas takes every key too.
    if (m_Info.m_nMode == kModeBackdropEditor && m_Hooks.canvasKey)
        m_Hooks.canvasKey(key);
    // The word only counts over a level in play: not in the editors (it would end the puzzle being
    // made), nor while a dialog or a tutorial takes the keys.
    if (m_bEditor || m_bTutorialRunning || ModalOpen()) {
        m_TypedKeys.clear();
        return;
    }
    // The newest key first, at most m_nMaxKeys of them.
    m_TypedKeys.push_front(key);
    while (static_cast<int>(m_TypedKeys.size()) > m_nMaxKeys)
        m_TypedKeys.pop_back();
    // The newest keys, oldest first, against the word, in either case.
    const size_t length = std::strlen(kTypedWord);
    if (m_TypedKeys.size() < length)
        return;
    auto key_it = m_TypedKeys.begin();
    for (size_t i = 0; i < length; ++i, ++key_it) {
        const int typed = *key_it;
        const int wanted = std::toupper(static_cast<unsigned char>(kTypedWord[length - 1 - i]));
        if (typed < 0 || typed > 255 || std::toupper(typed) != wanted)
            return;
    }
    if (ILevelHud* overlay = Overlay())
        overlay->AddMinutes(15);
    if (m_pLevel)
        m_pLevel->m_nState = kStateWon;
}

void GameUI::ReleaseImages()
{
    if (m_pBackdrops)
        m_pBackdrops->ReleaseImages();
    if (m_pLevel)
        for (CAnimal* unit : m_pLevel->m_Units)
            unit->ReleaseImage();
}

void GameUI::CloseLevel()
{
    m_Tutorial.Clear();
    m_bTutorialRunning = 0;
    delete m_pLevel;
    m_pLevel = nullptr;
    delete m_pBackdrops;
    m_pBackdrops = nullptr;
}
