// IGameControl: what the game's pages ask of the game controller. By default the pages reach
// the live controller (GameUI) through it; tests plug in a recording one. Without either the
// requests do nothing (a page can still be built and shown).
#pragma once

struct PuzzleStartInfo;

class IGameControl {
public:
    virtual ~IGameControl() = default;

    // The start info of the game being played (mode, test play, downloaded flag).
    virtual const PuzzleStartInfo& StartInfo() const = 0;
    // The level page's restart and exit buttons, the comic's end.
    virtual void Restart() = 0;
    virtual void EndLevel(bool won) = 0;
    virtual void ComicDone() = 0;
    // Leaving the game behind a transition: the level's textures go back, then the tutorial is
    // cleared and the level and its backdrop manager are destroyed.
    virtual void ReleaseImages() = 0;
    virtual void LeaveGame() = 0;
};

// The control the pages use: the one set, else the live controller, else null.
IGameControl* GameControl();
// Null goes back to the live controller.
void SetGameControl(IGameControl* control);
