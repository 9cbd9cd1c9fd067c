// GameUI: the game controller. Starts a game from a PuzzleStartInfo, owns its level and
// backdrop, shows the game pages, steps and draws the level, scrolls the view at the screen
// edges, turns clicks into level commands, watches for the typed word and ends the level.
#pragma once

#include "core/type.h"
#include "play/GameControl.h"
#include "play/GameMouse.h"
#include "play/LevelView.h"
#include "play/PuzzleStartInfo.h"
#include "play/Tutorial.h"

#include <functional>
#include <list>
#include <string>

class BackgroundManager;
class PuzzelManager;

// The game controller's phases.
enum GamePhase { kPhasePlaying = 0, kPhaseComic = 1, kPhaseEnded = 2, kPhaseLeaving = 3 };

// Pages of later parts of the game (mission maps, briefing and result panels, the win screen,
// the rated-puzzle list, the backdrop editor's canvas) are reached through these narrow calls.
// Each is empty until the page that answers it exists; an empty hook takes the plain road.
struct GameHooks {
    // The next mission group after a finished mission (0xFFFF after the last); series 0 standard, 1 survival.
    std::function<int(int series, int number)> nextGroup;
    // The mission's state in the current profile (1: not completed yet).
    std::function<int(int series, int number)> missionState;
    // The series' mission map marks the mission completed and opens the next group.
    std::function<void(int series, int number, int next)> markCompleted;
    // Keeps a won mission in the profile the moment the level is won (markCompleted follows at
    // the click that leaves the level, for the map to show it).
    std::function<void(int series, int number, int next)> keepWin;
    // Prepares the win screen of the series (before the transition goes to it).
    std::function<void(int series)> setUpWinScreen;
    // Shows the series' result panel with its first-time flag.
    std::function<void(int series, bool firstTime)> showResult;
    // A generated puzzle won: kept in the profile the moment the level is won, and its result
    // panel shown at the click that leaves the level.
    std::function<void(const PuzzleStartInfo& info)> keepGeneratedWin;
    std::function<void(const PuzzleStartInfo& info)> showGeneratedResult;
    // True when the downloaded puzzle's path is in the rated-puzzles list.
    std::function<bool(const char* path)> isRated;
    // Mouse events and keys for the backdrop editor's canvas page (game mode 2).
    std::function<void(const GameMouse& mouse)> canvasMouse;
    std::function<void(int key)> canvasKey;
};

class GameUI : public Singleton<GameUI>, public IGameControl {
public:
    static constexpr const char* kTypedWord = "kiwiplumjam";

    GameUI();
    ~GameUI() override;
    GameUI(const GameUI&) = delete;
    GameUI& operator=(const GameUI&) = delete;

    // Starts a game (CGameApp::StartGame calls it).
    void Start(const PuzzleStartInfo& info);
    // The same game again, without briefing and comic.
    void Restart() override;
    // The comic page has faded out: play.
    void ComicDone() override;
    // Leaves the game: won after a click on the end text, false from the exit button.
    void EndLevel(bool won) override;
    void Update();
    void Draw(int layer);
    // A button or wheel event in game mode.
    void OnMouse(const GameMouse& mouse);
    // Where the pointer is, after every mouse message in any mode (the level's hover and the
    // edge scrolling follow it).
    void SetPointer(float screenX, float screenY) { m_fPointerX = screenX; m_fPointerY = screenY; }
    // The pointer in world pixels with the view as it is now; false without a renderer.
    bool PointerInWorld(float& x, float& y) const;
    void OnKeyDown(int key);
    void ReleaseImages() override;
    // The transition has left the game: the tutorial is cleared, level and backdrop destroyed.
    void CloseLevel() override;

    const PuzzleStartInfo& StartInfo() const override { return m_Info; }
    // The creator's save replaces the path of the game being played.
    void SetPath(const char* path) override { m_Info.SetPath(path); }
    PuzzelManager* Level() const { return m_pLevel; }
    CTutorial& Tutorial() { return m_Tutorial; }
    const CTutorial& Tutorial() const { return m_Tutorial; }
    int Phase() const { return m_nPhase; }
    bool TutorialRunning() const { return m_bTutorialRunning != 0; }
    bool BriefingShown() const { return m_bBriefingShown != 0; }
    bool FirstSwapPending() const { return m_bFirstSwapPending != 0; }
    float EndTextScale() const { return m_fEndTextScale; }
    const std::list<int>& TypedKeys() const { return m_TypedKeys; }
    // Why the last level could not be opened: a LevelProblem, 0 when it was opened.
    int LoadProblem() const { return m_nLoadProblem; }
    GameHooks& Hooks() { return m_Hooks; }

private:
    void Begin();
    // False when the level could not be opened; the reason is kept for the next update.
    bool LoadLevelChecked();
    // After a level that could not be opened: the message, then back to the menus.
    void ReportLoadProblem();
    // Leaves the game for a front-end page: behind the transition, or at once without one.
    void GoToMenus(int page);
    void ReadInfoFile();
    // The mission's briefing page (modes 0 and 1); briefing shown.
    void ShowBriefing();
    // The briefing a story picture or a tutorial held back, once both are over.
    void ShowPendingBriefing();
    void StartTutorial(const char* script);
    void SetWidgetInput(bool on);
    // Ctrl+Z takes the last move back, Ctrl+Y and Ctrl+Shift+Z bring it again, in play and
    // after a loss; true when the key was taken.
    bool UndoKey(int key);
    // A loss was taken back: play goes on, with the clock and the music.
    void ResumeAfterLoss();
    void EdgeScroll();
    void DrawEndText();
    void DrawEndPanel(int left, int top, int right, int bottom);

    PuzzleStartInfo m_Info;
    std::list<int> m_TypedKeys;
    int m_nMaxKeys = 30;
    BackgroundManager* m_pBackdrops = nullptr;
    PuzzelManager* m_pLevel = nullptr;
    // Draws the level and its overlay.
    CLevelView m_LevelView;
    CTutorial m_Tutorial;
    uint8_t m_bTutorialRunning = 0;
    int m_nPhase = kPhasePlaying;
    float m_fEndTextScale = 0.1f;
    uint8_t m_bBriefingShown = 0;
    // The mission won in this level is kept already, with what it was when the level was won.
    bool m_bWinKept = false;
    bool m_bWinFirstTime = false;
    int m_nWinNext = 0;
    uint8_t m_bFirstSwapPending = 0;
    // A mission's briefing waits for its story picture and its tutorial.
    uint8_t m_bBriefingPending = 0;

    bool m_bEditor = false;
    int m_nLoadProblem = 0;
    bool m_bProblemPending = false;
    GameHooks m_Hooks;
    // The pointer on the logical screen, from the newest mouse message.
    float m_fPointerX = 0.0f;
    float m_fPointerY = 0.0f;
};
