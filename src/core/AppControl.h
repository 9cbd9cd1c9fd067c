// IAppControl: what the layers below the application object ask of it: start a game, go back
// to the menus, the mode, and whether the window is active. CGameApp registers itself; without
// one (tests, tools) the requests do nothing, the mode is menu mode and the window counts as
// active.
#pragma once

struct PuzzleStartInfo;

class IAppControl {
public:
    static constexpr int kMenuMode = 1;
    static constexpr int kGameMode = 2;

    virtual ~IAppControl() = default;

    virtual void StartGame(const PuzzleStartInfo& request) = 0;
    virtual void EnterMenuMode() = 0;
    virtual int Mode() const = 0;
    virtual bool IsActive() const = 0;
};

// The registered application; null when none is.
IAppControl* AppControl();
void SetAppControl(IAppControl* app);
