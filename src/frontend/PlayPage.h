// CPlayPage: the play menu: the two mission maps, the daily puzzle, the puzzle creator, opening a
// puzzle file, the download browser and the high scores; sparkles, a drifting flock and, once per
// run, a tip. The daily puzzle is drawn up by the generator on a worker thread while the page goes
// on drawing its "drawing up a new river" line.
#pragma once

#include "core/Timer.h"
#include "frontend/GeneratorJob.h"
#include "frontend/MenuSparkles.h"
#include "pages/MenuPage.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

class CCalloutBubble;
class CFlockWidget;
class CUILabel;
class CUITextButton;
class CUIWidget;

class CPlayPage : public CMenuPage {
public:
    static constexpr int kSparkleCount = 40;
    static const plat::Point kSparkles[kSparkleCount];
    static constexpr int kTipCount = 4;
    static const plat::Point kTipPlaces[kTipCount];
    static constexpr int kFirstTipString = 810;
    static constexpr int kTipDelay = 900;

    // Asks the player for a puzzle file starting in a folder; true with the chosen file's full
    // path. The file dialog installs it; without one the open button stays disabled.
    using PuzzleChooser = std::function<bool(const std::string& folder, std::string& chosen)>;
    static void SetPuzzleChooser(PuzzleChooser chooser);

    CPlayPage();
    void Build() override;
    void Show(bool show) override;
    void Update() override;

    // Button actions.
    void OpenPuzzle();
    void StartCreator();
    // Draws up today's puzzle (calendar::Today) and plays it once it is ready.
    void StartDaily();

    // True while a puzzle is being drawn up.
    bool Drawing() const { return m_nDrawingDay >= 0; }
    // Where the daily puzzle is written: "daily.puz" in the data folder.
    static std::string DailyPath();

    // The folder the open button starts in: the game folder's Puzzle when it can be written,
    // else the data folder's; afterwards the folder of the last puzzle opened.
    const std::string& PuzzleFolder() const { return m_strFolder; }
    CCalloutBubble* Callout() const { return m_pCallout; }

private:
    void SpawnFlock();
    // Steps the drawing line's dots and starts the puzzle once the generator is done.
    void UpdateDrawing();
    void StopDrawing();

    CMenuSparkles m_Sparkles;
    CFlockWidget* m_pFlock = nullptr;
    CCalloutBubble* m_pCallout = nullptr;
    CUITextButton* m_pOpen = nullptr;
    // The buttons that lead to a front-end page, with that page's slot.
    std::vector<std::pair<CUIWidget*, int>> m_PageButtons;
    CTimer m_TipTimer;
    bool m_bTipsAllowed = true;
    bool m_bShownBefore = false;
    std::string m_strFolder;
    CGeneratorJob m_Generator;
    CUILabel* m_pDrawingLine = nullptr;
    std::string m_strDrawingText; // string 143 without its closing dots
    int m_nDrawingDay = -1;       // the day being drawn up; -1 when none
    int m_nDrawingFrames = 0;
};
