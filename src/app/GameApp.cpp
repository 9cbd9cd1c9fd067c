// Application object: start-up, main loop, window procedure, mode switching and shut-down.
#include "app/GameApp.h"

#include "play/RendererPuzzleArt.h"

#include "audio/CommonSounds.h"
#include "audio/MusicPlayer.h"
#include "audio/SoundManager.h"
#include "core/Files.h"
#include "core/StringTable.h"
#include "core/common.h"
#include "engine/CDevice.h"
#include "engine/CRenderer.h"
#include "engine/CSpriteManager.h"
#include "engine/ParticleManager.h"
#include "engine/Screenshot.h"
#include "frontend/PlayPage.h"
#include "pages/FilePage.h"
#include "pages/LevelPage.h"
#include "frontend/WinPage.h"
#include "core/CalendarDay.h"
#include "frontend/CampaignHooks.h"
#include "frontend/GeneratedHooks.h"
#include "net/HttpConnection.h"
#include "net/RatedPuzzles.h"
#include "pages/ExtraInfoRenderer.h"
#include "app/GameMenu.h"
#include "app/MainMenu.h"
#include "pages/MenuPage.h"
#include "pages/TransitionPage.h"
#include "platform/Clock.h"
#include "platform/FileSystem.h"
#include "platform/FileTypeRegistration.h"
#include "platform/Process.h"
#include "platform/Resources.h"
#include "platform/gfx/SoftDevice.h"
#include "play/GameUI.h"
#include "play/PuzzleStartInfo.h"
#include "ui/RendererUIBackend.h"
#include "ui/UIManager.h"
#include "ui/UIMessageBox.h"
#include "ui/WidgetGallery.h"

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

void CopyResource(char (&buffer)[100], int id)
{
    std::snprintf(buffer, sizeof buffer, "%s", plat::LoadResourceString(id));
}

// A message box with one button and a text made here rather than taken from the string table.
void TellPlayer(const char* text)
{
    auto box = std::make_unique<CUIMessageBox>();
    box->Build();
    box->SetMessage(text);
    box->SetButtonCaptions(GetString(2), GetString(3));
    box->ShowFirstButton();
    box->RunMessageBox();
}

} // namespace

CGameApp::CGameApp() : Singleton<CGameApp>(this) { SetAppControl(this); }

CGameApp::~CGameApp()
{
    // Services still held (a failure cut the run short) go in the shut-down order too.
    ShutDown();
    if (AppControl() == this)
        SetAppControl(nullptr);
}

int CGameApp::Run(const LaunchOptions& options)
{
    m_Launch = options;
    plat::Clock::Instance().UseVirtualTime(options.headless);
    calendar::SetFixedToday(options.today);

    // Resource strings.
    CopyResource(m_szTitle, 103);
    CopyResource(m_szClassName, 109);

    // The loading window, centred on the usable area of the display.
    plat::WindowOptions windowOptions;
    windowOptions.title = m_szTitle;
    windowOptions.className = m_szClassName;
    windowOptions.width = 350;
    windowOptions.height = 250;
    windowOptions.headless = options.headless;
    if (!m_Window.Create(windowOptions)) {
        // Nothing ran: the program must not report success.
        std::fprintf(stderr, "tidewick: cannot open the game window (is a display available? --headless runs without one)\n");
        m_nExitCode = 1;
        return 0;
    }
    m_hWnd = &m_Window;

    if (!options.scriptPath.empty()) {
        m_pScript = std::make_unique<ScriptRunner>();
        std::string error;
        if (!m_pScript->LoadFile(options.scriptPath, error)) {
            std::fprintf(stderr, "tidewick: %s\n", error.c_str());
            m_nExitCode = 2;
            m_Window.Destroy();
            m_hWnd = nullptr;
            return 0;
        }
        ScriptRunner::Hooks hooks;
        hooks.post = [this](plat::MessageId m, plat::WParam w, plat::LParam l) { m_Window.PostMessage(m, w, l); };
        hooks.toBackBuffer = [this](int& x, int& y) {
            if (!m_pRenderer)
                return;
            const plat::Point p = m_pRenderer->LogicalToDevice(plat::Point{x, y});
            x = p.x;
            y = p.y;
        };
        hooks.dump = [this] { return DumpState(); };
        hooks.screenshot = [](const std::string& path, std::string& why) { return SaveScreenshot(path, why); };
        hooks.quit = [this] { Quit(); };
        hooks.gallery = [this](std::string& why) { return ShowWidgetGallery(why); };
        hooks.openPage = [this](const std::string& page, int topic, std::string& why) {
            return OpenFrontEndPage(page, topic, why);
        };
        hooks.locate = [this](const ScriptCommand& command, int& x, int& y, std::string& why) {
            return LocateScriptTarget(command, x, y, why);
        };
        hooks.levelSettled = [this] { return LevelSettled(); };
        hooks.showPage = [this](int page, std::string& why) { return ShowFrontEndPage(page, why); };
        m_pScript->SetHooks(std::move(hooks));
    }

    // The folders first: the services below read the settings and profiles kept there.
    PrepareFolders();
    // Settings, profiles, texts, renderer, sound, fonts, pages and the game controller.
    StartUp();
    // The desktop opens puzzle files with this program.
    RegisterFileType();
    // A puzzle given on the command line is played at once; the creator and the backdrop
    // editor start on request.
    if (!options.puzzlePath.empty() || options.startMode != kModeSinglePuzzle) {
        PuzzleStartInfo request;
        request.SetPath(options.puzzlePath.c_str());
        request.m_nMode = options.startMode;
        StartGame(request);
        EnterGameMode();
    }
    // The main loop.
    while (PumpMessages()) {
    }
    // Services released.
    ShutDown();
    m_Window.Destroy();
    m_hWnd = nullptr;
    return 0;
}

void CGameApp::StartUp()
{
    // Settings. A language file that is not there (or is a folder) cannot name the texts and
    // fonts: the first-run language is used and kept.
    m_Options.Load();
    if (!FileExists(m_Options.m_szLanguage))
        m_Options.UseLanguage("eng.lang", true);
    // Player profiles.
    m_Profiles.SetFailureHook([this](const std::string& message) { m_strProfileProblem = message; });
    m_Profiles.Load();
    // Key map.
    m_Input.LoadKeyMap();
    // String table of the chosen language.
    StringTable::Instance().Load(m_Options.m_szLanguage);
    // The character set of the same language.
    m_CharSet.LoadCodes(LanguageCode().c_str());
    // Renderer and sprite manager; the device turns the loading window into the game's screen.
    m_pRenderer = std::make_unique<CRenderer>();
    m_pSpriteManager = std::make_unique<CSpriteManager>();
    // The back buffer: the display's own size when the settings match the screen (a display that
    // cannot tell, or one outside the sizes the settings accept, keeps the stored size).
    int backWidth = m_Options.m_nScrWidth, backHeight = m_Options.m_nScrHeight;
    if (m_Options.m_bMatchScreen) {
        int displayWidth = 0, displayHeight = 0;
        m_Window.DisplaySize(displayWidth, displayHeight);
        if (displayWidth >= SystemOptions::kMinScreenWidth && displayHeight >= SystemOptions::kMinScreenHeight &&
            displayWidth <= SystemOptions::kMaxScreenSide && displayHeight <= SystemOptions::kMaxScreenSide) {
            backWidth = displayWidth;
            backHeight = displayHeight;
        }
    }
    m_pRenderer->Init(&m_Window, backWidth, backHeight, m_Options.m_nBitDepth);
    const plat::PresentParams& screen = m_pRenderer->GetDevice()->m_PresentParams;
    // The stored window mode, unless the command line asks for the other one for this run.
    const bool fullScreen = m_Launch.fullScreen || (!m_Launch.windowed && m_Options.m_bFullScreen);
    m_Window.BecomeGameScreen(static_cast<int>(screen.backBufferWidth), static_cast<int>(screen.backBufferHeight),
                              fullScreen);
    m_pRenderer->SetPointFilter(!m_Options.m_bSmoothImage);
    m_pRenderer->LoadCursors("Cursors.cif");
    m_pRenderer->SelectCursor(0);
    m_pRenderer->GetDevice()->m_BackgroundColor = 0xFF646464u;
    // Widget manager, sound device, music player, common sounds, overlay renderer.
    RendererUIBackend::Hooks uiHooks;
    uiHooks.pump = [this] { return PumpMessages(); };
    uiHooks.quit = [this] { Quit(); };
    uiHooks.postModalDone = [this] {
        if (m_hWnd)
            m_hWnd->PostMessage(WM_MODAL_DONE);
    };
    // Widget sounds play straight through the sound manager (group 2, once).
    uiHooks.playSound = [](int id) {
        if (SoundManager::Exists())
            SoundManager::Get()->Play(id, CommonSounds::kGroup, false);
    };
    m_pUIBackend = std::make_unique<RendererUIBackend>(std::move(uiHooks));
    m_pUIManager = std::make_unique<UIManager>(m_pUIBackend.get());
    m_pSoundManager = std::make_unique<SoundManager>(m_hWnd);
    m_pMusic = std::make_unique<MusicPlayer>();
    m_pCommonSounds = std::make_unique<CommonSounds>();
    m_pUIManager->m_nRefusedSound = m_pCommonSounds->RefusedIndex();
    m_pOverlay = std::make_unique<ExtraInfoRenderer>();
    // Fonts 0, 1 and 2: normal, big and medium; font 3, the end-of-level title, where the
    // language has one (the game controller draws the big font larger without it).
    const std::string code = LanguageCode();
    for (const char* pattern : {"Font\\normal_%s.font", "Font\\big_%s.font", "Font\\medium_%s.font"}) {
        char path[300];
        std::snprintf(path, sizeof path, pattern, code.c_str());
        m_pRenderer->LoadFont(path);
    }
    {
        char path[300];
        std::snprintf(path, sizeof path, "Font\\title_%s.font", code.c_str());
        try {
            m_pRenderer->LoadFont(path);
        } catch (Exception* e) {
            delete e;
        }
    }
    // The puzzle world draws and sounds through the renderer and the sound table from here on.
    UseGameArtAndSound();
    // Front-end screens.
    m_pMainMenu = std::make_unique<MainMenu>();
    m_pMainMenu->CreatePages();
    // Game controller and game pages.
    m_pGameUI = std::make_unique<GameUI>();
    m_pGameUI->Hooks().isRated = [](const char* path) { return CRatedPuzzles().Contains(path); };
    // The win screen takes its texts when a series is finished, before the game leaves for it.
    m_pGameUI->Hooks().setUpWinScreen = [](int series) { frontend::SetUpWinScreen(series); };
    // The play menu opens puzzle files through the game's own file dialog.
    CPlayPage::SetPuzzleChooser([](const std::string& folder, std::string& chosen) {
        auto* dialog = GameMenu::Exists() ? dynamic_cast<CFilePage*>(GameMenu::Get()->Page(GameMenu::kFilePage)) : nullptr;
        if (!dialog)
            return false;
        dialog->SetFilter(".puz");
        dialog->SetMode(false);
        if (!dialog->ListFolder(folder) || !dialog->Run())
            return false;
        chosen = dialog->ChosenPath();
        return true;
    });
    m_pGameMenu = std::make_unique<GameMenu>();
    m_pGameMenu->CreatePages();
    InstallCampaignHooks(m_pGameUI->Hooks());
    InstallGeneratedHooks(m_pGameUI->Hooks());
    // Menu mode with the front-end's opening screen, the splash.
    m_nMode = 0;
    EnterMenuMode();
    if (CMenuPage* splash = m_pMainMenu->Page(MainMenu::kSplashPage))
        splash->Show(true);
}

void CGameApp::ShutDown()
{
    // Game controller, widget manager, renderer (device first), sprite manager, music player,
    // sound device, common sounds, overlay renderer, and last the exchange connection.
    m_pGallery.reset();
    m_pGameUI.reset();
    // The page tables go before the widget manager that owns their windows.
    m_pGameMenu.reset();
    m_pMainMenu.reset();
    m_pUIManager.reset();
    m_pUIBackend.reset();
    if (m_pRenderer) {
        if (CDevice* device = m_pRenderer->GetDevice())
            device->Release();
        m_pRenderer.reset();
    }
    m_pSpriteManager.reset();
    m_pMusic.reset();
    m_pSoundManager.reset();
    m_pCommonSounds.reset();
    m_pOverlay.reset();
    // Running requests are stopped and joined before the HTTP library is released.
    CloseExchangeConnection();
}

bool CGameApp::ShowWidgetGallery(std::string& error)
{
    if (!m_pUIManager) {
        error = "the widget manager is not running";
        return false;
    }
    if (!m_pGallery) {
        // The gallery draws its own plain images; they go to the writable data folder.
        if (!CWidgetGallery::WriteImages(DataFolder())) {
            error = "cannot write the gallery's images in " + DataFolder();
            return false;
        }
        m_pGallery = std::make_unique<CWidgetGallery>();
        m_pGallery->Build();
    }
    m_pGallery->Show(true);
    return true;
}

bool CGameApp::OpenFrontEndPage(const std::string& name, int topic, std::string& why)
{
    if (name == "rate") {
        // The rate dialog belongs to the game's pages and rates the puzzle being played.
        CMenuPage* rate = m_pGameMenu ? m_pGameMenu->Page(GameMenu::kRatePage) : nullptr;
        if (!rate) {
            why = "the game has no rate dialog";
            return false;
        }
        if (m_nMode != kGameMode) {
            why = "the rate dialog opens over a level being played";
            return false;
        }
        m_PendingPage = [rate] { rate->Show(true); };
        return true;
    }
    const int slot = name == "options" ? MainMenu::kOptionsPage : name == "help" ? MainMenu::kHelpPage
                                                                                 : MainMenu::kCreditsPage;
    CMenuPage* page = m_pMainMenu ? m_pMainMenu->Page(slot) : nullptr;
    if (!page) {
        why = "the front-end has no such page";
        return false;
    }
    if (m_nMode != kMenuMode) {
        why = "front-end pages open in the menus, not during play";
        return false;
    }
    if (slot == MainMenu::kCreditsPage) {
        m_PendingPage = [this] { m_pMainMenu->Transition()->SwitchTo(MainMenu::kCreditsPage, CTransitionPage::kShowPage); };
        return true;
    }
    m_PendingPage = [page, topic] {
        if (auto* topics = dynamic_cast<ITopicPage*>(page))
            topics->SetTopic(topic);
        page->Show(true);
    };
    return true;
}

std::string CGameApp::PlayerName() const
{
    if (m_Profiles.Count() == 0)
        return std::string();
    return const_cast<PlayerProfiles&>(m_Profiles).Current().m_szName;
}

std::string CGameApp::LanguageCode() const { return std::string(m_Options.m_szLanguage).substr(0, 3); }

bool CGameApp::PumpMessages()
{
    while (true) {
        plat::WindowMessage message;
        if (m_hWnd && m_hWnd->PeekMessage(message)) {
            if (message.message == WM_GAME_QUIT)
                return false;
            if (message.message == WM_MODAL_DONE)
                return true;
            WindowProc(message.message, message.wParam, message.lParam);
        } else {
            if (!RunScriptStep())
                return false;
            Update();
            // A frame nobody will see still runs all of Render (drawing moves the view, places
            // buttons and times the next update), only the device's pixel work is skipped.
            if (m_pRenderer && m_pRenderer->GetDevice() && m_pRenderer->GetDevice()->GetD3DDevice())
                m_pRenderer->GetDevice()->GetD3DDevice()->SetDiscardFrames(!FrameNeedsDrawing());
            Render();
            ++m_nFrames;
            plat::Clock::Instance().AdvanceFrame();
            if (m_Launch.frames >= 0 && m_nFrames >= m_Launch.frames && m_hWnd)
                m_hWnd->PostMessage(WM_GAME_QUIT);
        }
        m_MessageQueue.Tick();
    }
}

bool CGameApp::RunScriptStep()
{
    if (!m_pScript)
        return true;
    if (m_pScript->BeforeFrame()) {
        // A page opened by the script may run its own modal loop, which replays the rest of the
        // script; it opens here, after the script runner has returned.
        if (m_PendingPage) {
            auto open = std::move(m_PendingPage);
            m_PendingPage = nullptr;
            open();
        }
        return true;
    }
    std::fprintf(stderr, "tidewick: %s\n", m_pScript->Error().c_str());
    m_nExitCode = 2;
    return false;
}

bool CGameApp::FrameNeedsDrawing() const
{
    if (m_pScript && m_pScript->ScreenshotMayComeNext())
        return true;
    if (m_pScript && m_pScript->DrawingOff())
        return false;
    return m_Launch.drawEvery <= 1 || (m_nFrames + 1) % m_Launch.drawEvery == 0;
}

void CGameApp::Update()
{
    // Particles, sprites, widgets, the front-end's pages, the game controller (game mode only),
    // environment sounds and common sounds, in that order; last the common sounds are muted
    // while the window is inactive.
    if (m_pRenderer && m_pRenderer->m_pParticleManager)
        m_pRenderer->m_pParticleManager->UpdateAll();
    if (m_pSpriteManager)
        m_pSpriteManager->Update();
    if (m_pUIManager)
        m_pUIManager->Update();
    if (m_pMainMenu)
        m_pMainMenu->UpdatePages();
    if (m_nMode == kGameMode && m_pGameUI)
        m_pGameUI->Update();
    m_EnvSounds.Update();
    if (!m_strProfileProblem.empty() && m_pUIManager && !m_pUIManager->m_pModal) {
        const std::string message = std::move(m_strProfileProblem);
        m_strProfileProblem.clear();
        TellPlayer(message.c_str());
    }
    if (m_pCommonSounds) {
        m_pCommonSounds->Update();
        m_pCommonSounds->SetMuted(!m_bActive);
    }
}

void CGameApp::Render()
{
    if (!m_pRenderer)
        return;
    CDevice* device = m_pRenderer->GetDevice();
    ParticleManager* particles = m_pRenderer->m_pParticleManager;
    const bool gameMode = m_nMode == kGameMode && m_pGameUI;
    // The frame begins; the game controller's layer 0 (game mode).
    device->BeginFrame();
    if (gameMode)
        m_pGameUI->Draw(0);
    // Widget layer 0, then widget layer 1 in world coordinates.
    if (m_pUIManager) {
        m_pUIManager->DrawLayer(0);
        m_pRenderer->m_bUseViewOffset = 1;
        m_pUIManager->DrawLayer(1);
        m_pRenderer->m_bUseViewOffset = 0;
    }
    // The game controller's layer 1 in game mode; otherwise the menu's particles.
    if (gameMode)
        m_pGameUI->Draw(1);
    else if (particles)
        particles->RenderAll(0);
    // The overlay (game mode), then widget layer 2.
    if (gameMode && m_pOverlay)
        m_pOverlay->Draw();
    if (m_pUIManager)
        m_pUIManager->DrawLayer(2);
    // The world's particles, scrolled with the view.
    m_pRenderer->m_bUseViewOffset = 1;
    if (particles)
        particles->RenderAll(1);
    m_pRenderer->m_bUseViewOffset = 0;
    // The sides of a wide screen, the game's own cursor, and the frame is presented.
    m_pRenderer->FillScreenSides();
    m_pRenderer->DrawCursor();
    device->EndFrame();
}

long CGameApp::WindowProc(plat::MessageId message, plat::WParam wParam, plat::LParam lParam)
{
    const bool gameMode = m_nMode == kGameMode;
    // A mouse message becomes one event, its point on the logical screen and in the world worked
    // out here once; the controller follows the pointer in every mode and takes the button and
    // wheel events in game mode.
    const bool mouseMessage = message == WM_MOUSEMOVE || message == WM_MOUSEWHEEL ||
                              (message >= WM_LBUTTONDOWN && message <= WM_MBUTTONDBLCLK);
    GameMouse mouse;
    if (mouseMessage && m_pRenderer) {
        const plat::PointF screen = m_pRenderer->DeviceToLogical(
            plat::PointF{static_cast<float>(MouseX(lParam)), static_cast<float>(MouseY(lParam))});
        const plat::PointF world = m_pRenderer->ScreenToWorld(screen);
        mouse = GameMouse{kMouseMove, screen.x, screen.y, world.x, world.y};
        if (m_pGameUI)
            m_pGameUI->SetPointer(screen.x, screen.y);
    }
    auto toGameController = [&](GameMouseEvent kind) {
        mouse.eKind = kind;
        if (gameMode && m_pGameUI && m_pRenderer)
            m_pGameUI->OnMouse(mouse);
    };
    switch (message) {
    case WM_ACTIVATE:
        m_bActive = (wParam & 0xFFFF) != 0;
        // A level in play pauses when the window loses the focus.
        if (!m_bActive && gameMode && m_pGameUI)
            m_pGameUI->Pause();
        break;
    case WM_KEYDOWN:
        m_bKeyTaken = false;
        OnKeyDown(static_cast<int>(wParam));
        m_Input.Set(static_cast<unsigned>(wParam));
        // A key the level took (a move, the pause, a question asked) presses no dialog button.
        if (m_bKeyTaken)
            return 0;
        break;
    case WM_KEYUP:
        m_Input.Clear(static_cast<unsigned>(wParam));
        break;
    case WM_LBUTTONDOWN:
        m_Input.Set(Input::kLeftButton);
        toGameController(kMouseLeftDown);
        break;
    case WM_LBUTTONUP:
        m_Input.Clear(Input::kLeftButton);
        toGameController(kMouseLeftUp);
        break;
    case WM_LBUTTONDBLCLK:
        toGameController(kMouseLeftDouble);
        break;
    case WM_RBUTTONDOWN:
        m_Input.Set(Input::kRightButton);
        toGameController(kMouseRightDown);
        break;
    case WM_RBUTTONUP:
        m_Input.Clear(Input::kRightButton);
        toGameController(kMouseRightUp);
        break;
    case WM_RBUTTONDBLCLK:
        toGameController(kMouseRightDouble);
        break;
    case WM_MBUTTONDOWN:
        toGameController(kMouseMiddleDown);
        break;
    case WM_MBUTTONUP:
        toGameController(kMouseMiddleUp);
        break;
    case WM_MBUTTONDBLCLK:
        toGameController(kMouseMiddleDouble);
        break;
    case WM_MOUSEWHEEL:
        toGameController(WheelDelta(wParam) > 0 ? kMouseWheelForward : kMouseWheelBack);
        break;
    case WM_CLOSE:
        // The desktop's close button ends the game the way the menu's quit button does.
        Quit();
        break;
    default:
        break;
    }
    // Every message then reaches the widget manager.
    if (m_pUIManager)
        m_pUIManager->HandleMessage(m_hWnd, message, wParam, lParam);
    return 0;
}

void CGameApp::OnKeyDown(int key)
{
    // In game mode the key goes to the game controller (undo, the pause, the typed word), then
    // to the level page's keys.
    if (m_nMode == kGameMode && m_pGameUI) {
        m_bKeyTaken = m_pGameUI->OnKeyDown(key);
        auto* levelPage =
            m_pGameMenu ? dynamic_cast<CLevelPage*>(m_pGameMenu->Page(GameMenu::kLevelPage)) : nullptr;
        if (!m_bKeyTaken && levelPage && levelPage->IsShown() && m_pGameUI->LevelKeysOpen())
            m_bKeyTaken = levelPage->OnKey(key);
    }
    if (key == VK_F4 && m_hWnd)
        m_hWnd->PostMessage(WM_QUIT, static_cast<plat::WParam>(-1)); // the platform quit request; the pump ignores it
}

void CGameApp::StartGame(const PuzzleStartInfo& request)
{
    if (m_nMode != kGameMode)
        EnterGameMode();
    if (m_pGameUI)
        m_pGameUI->Start(request);
}

void CGameApp::EnterGameMode()
{
    if (m_nMode == kGameMode)
        return;
    if (m_pMainMenu)
        m_pMainMenu->ShowFrontEnd(false);
    m_nMode = kGameMode;
}

void CGameApp::EnterMenuMode()
{
    if (m_nMode == kMenuMode)
        return;
    if (m_pGameMenu)
        m_pGameMenu->HideAll(false);
    if (m_pMainMenu)
        m_pMainMenu->ShowFrontEnd(true);
    m_nMode = kMenuMode;
}

void CGameApp::Quit()
{
    // The launcher's closing window, once: a quit from inside a modal dialog comes here again
    // when the dialog's loop passes it on. A missing launcher is no reason not to quit. A
    // headless run starts it only when asked to (--with-launcher), headless as well.
    if (!m_bLauncherStarted && (!m_Launch.headless || m_Launch.withLauncher)) {
        m_bLauncherStarted = true;
        std::vector<std::string> arguments{"-end"};
        if (m_Launch.headless)
            arguments.push_back("--headless");
        plat::StartProgram(plat::JoinPath(plat::ExecutableFolder(), "launcher"), arguments);
    }
    if (m_hWnd)
        m_hWnd->PostMessage(WM_GAME_QUIT);
}

void CGameApp::RegisterFileType()
{
    plat::FileTypeRegistration registration;
    registration.dataHome = plat::DataHome();
    registration.executable = plat::JoinPath(plat::ExecutableFolder(), "tidewick");
    std::string icon = plat::ResolveExisting(ProgramFolder(), "icons/tidewick-256.png");
    if (FileExists(icon.c_str()))
        registration.iconPath = icon;
    registration.windowClass = m_szClassName;
    plat::RegisterPuzzleFileType(registration);
}
