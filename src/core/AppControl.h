// IAppControl: what the layers below the application object ask of it: start a game, go back
// to the menus, the mode, whether the window is active, and the current player's name. CGameApp
// registers itself; without one (tests, tools) the requests do nothing, the mode is menu mode,
// the window counts as active and there is no player.
#pragma once

#include <string>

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
    // The current player's name, for the forms that offer it; empty while no profile exists.
    virtual std::string PlayerName() const { return std::string(); }
};

// The registered application; null when none is.
IAppControl* AppControl();
void SetAppControl(IAppControl* app);
