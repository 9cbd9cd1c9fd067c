// CGameApp: the one application object. Opens the window, builds the game's services in a
// fixed order, runs the main loop (message pump, update, render) and releases the services.
#pragma once

#include "audio/EnvSounds.h"
#include "core/AppControl.h"
#include "app/CommandLine.h"
#include "core/Input.h"
#include "core/MessageQueue.h"
#include "app/ScriptRunner.h"
#include "core/SystemOptions.h"
#include "core/type.h"
#include "engine/CharSet.h"
#include "frontend/PlayerProfiles.h"
#include "platform/desktop/Window.h"

#include <functional>
#include <iosfwd>
#include <memory>
#include <string>

struct PuzzleStartInfo;
class CAnimal;
class CommonSounds;
class ExtraInfoRenderer;
class GameMenu;
class GameUI;
class MainMenu;
class CRenderer;
class CSpriteManager;
class MusicPlayer;
class RendererUIBackend;
class SoundManager;
class UIManager;
class CWidgetGallery;
class CUIWidget;

class CGameApp : public Singleton<CGameApp>, public IAppControl {
public:
    CGameApp();
    ~CGameApp() override;

    // Slot order of the game's virtual operations.
    virtual bool PumpMessages();
    virtual void OnKeyDown(int key);
    virtual void Reserved2(int) {}
    virtual void Update();
    virtual void Render();
    void StartGame(const PuzzleStartInfo& request) override;
    virtual void EnterGameMode();
    void EnterMenuMode() override;
    virtual void Reserved8() {}
    virtual void Reserved9() {}
    virtual void Reserved10(int) {}
    // The whole life of the game; returns 0 (also when the window cannot be created).
    virtual int Run(const LaunchOptions& options);

    // Ends the game: shows the launcher's closing window and posts the quit message.
    void Quit();
    // The window procedure: one message, routed to the input table, game controller and widgets.
    long WindowProc(plat::MessageId message, plat::WParam wParam, plat::LParam lParam);

    bool IsActive() const override { return m_bActive; }
    int Mode() const override { return m_nMode; }
    std::string PlayerName() const override;
    long FrameCount() const { return m_nFrames; }
    // One JSON object describing the state, for scripted runs.
    std::string DumpState() const;

    // Embedded services, constructed in this order.
    SystemOptions m_Options;
    Input m_Input;
    CharSet m_CharSet;
    CMessageQueue m_MessageQueue;
    EnvSounds m_EnvSounds;
    PlayerProfiles m_Profiles;

private:
    void StartUp();
    void ShutDown();
    void RegisterFileType();
    bool RunScriptStep();
    // False for a frame whose pixels --draw-every or the script's "draw off" leave undrawn; a
    // frame that a screenshot may save next is always drawn.
    bool FrameNeedsDrawing() const;
    // Puts the level's facts (state, docks, seats, hovered unit, time, outcome) into a dump.
    void DumpLevel(std::ostringstream& json) const;
    // Scripted clicks by name: the logical screen point of a unit, a seat or a widget; the view
    // scrolls to a target in the world that lies off screen, as a player would scroll.
    bool LocateScriptTarget(const ScriptCommand& command, int& x, int& y, std::string& why);
    bool LocateUnit(const CAnimal* unit, int& x, int& y, std::string& why);
    // The centre of the k-th visible widget of that name; found, when given, receives the widget.
    bool LocateWidget(const char* windowName, const char* name, int k, int& x, int& y, std::string& why,
                      const CUIWidget** found = nullptr);
    // The middle of the row showing text in list box name of a shown window, scrolled into view.
    bool LocateListRow(const std::string& windowName, const std::string& name, const std::string& text, int& x,
                       int& y, std::string& why);
    // A point on row `row` of the shown list box of that name (the row must be in view).
    bool LocateListRowAt(const char* windowName, const char* name, int row, int& x, int& y, std::string& why);
    bool ScrollToWorldX(float worldX);
    // True when a visible widget that takes clicks lies under the logical screen point.
    bool WidgetCovers(float x, float y) const;
    // True when the level is idle, won or lost (or none is played).
    bool LevelSettled() const;
    // Puts the shown mission map's facts (every mission's state and button) and the transition
    // into a dump.
    void DumpFrontEnd(std::ostringstream& json) const;
    // The script command showpage: the front-end page alone, at once, in menu mode.
    bool ShowFrontEndPage(int page, std::string& why);
    // The page with one widget of each kind, shown only by the script command "gallery".
    bool ShowWidgetGallery(std::string& error);
    std::unique_ptr<CWidgetGallery> m_pGallery;
    // The script commands options, help [topic] and credits.
    bool OpenFrontEndPage(const std::string& name, int topic, std::string& why);
    std::function<void()> m_PendingPage;
    bool m_bLauncherStarted = false;

    // The three-letter language code ("eng") from the language file name.
    std::string LanguageCode() const;

    plat::Window* m_hWnd = nullptr;
    std::unique_ptr<CRenderer> m_pRenderer;
    std::unique_ptr<CSpriteManager> m_pSpriteManager;
    plat::Window m_Window;
    bool m_bActive = true;
    // The key being handled was taken by the level (OnKeyDown sets it).
    bool m_bKeyTaken = false;
    int m_nMode = kMenuMode;
    char m_szTitle[100] = {};
    char m_szClassName[100] = {};

    std::unique_ptr<SoundManager> m_pSoundManager;
    std::unique_ptr<MusicPlayer> m_pMusic;
    std::unique_ptr<CommonSounds> m_pCommonSounds;
    // Game mode: the game controller and its pages; menu mode: the front-end.
    std::unique_ptr<GameUI> m_pGameUI;
    std::unique_ptr<GameMenu> m_pGameMenu;
    std::unique_ptr<MainMenu> m_pMainMenu;
    // Pointers over the level in game mode.
    std::unique_ptr<ExtraInfoRenderer> m_pOverlay;

    LaunchOptions m_Launch;
    std::unique_ptr<ScriptRunner> m_pScript;
    // The widget manager and what it draws and plays through.
    std::unique_ptr<UIManager> m_pUIManager;
    std::unique_ptr<RendererUIBackend> m_pUIBackend;
    long m_nFrames = 0;
    int m_nExitCode = 0;
    // A failed save of the profiles, told to the player at the next frame without a modal window.
    std::string m_strProfileProblem;

public:
    // Non-zero when a scripted run failed; the entry point returns it.
    int ExitCode() const { return m_nExitCode; }
};
