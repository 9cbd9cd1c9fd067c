// IGameControl: what the game's pages ask of the game controller. The game controller (GameUI)
// registers itself; tests plug in a recording one. Without one the requests do nothing (a page
// can still be built and shown).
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
    virtual void CloseLevel() = 0;
    // The creator's save and load make their file the puzzle of the game (a restart or a test
    // play uses it).
    virtual void SetPath(const char* path) = 0;
    // The level page's undo and redo: a move of the level taken back or made again, in play or
    // after a loss (false when nothing changed), and whether there is one to take.
    virtual bool StepHistory(bool redo) { return false; }
    virtual bool CanStepHistory(bool redo) const { return false; }
};

// The control the pages use; null when none is registered.
IGameControl* GameControl();
void SetGameControl(IGameControl* control);
