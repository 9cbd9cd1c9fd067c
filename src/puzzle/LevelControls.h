// The level's narrow line to its pages: the level buttons page, the level page and the overlay.
// The level play pages implement it; without one the level simply has no buttons to move.
#pragma once

class ILevelControls {
public:
    virtual ~ILevelControls() = default;
    // A layout was applied: the level buttons page shows only its first button.
    virtual void OnLayoutSet() = 0;
    // A level file was loaded: the dismiss button moves to (x, y) and hides; the spawn button hides.
    virtual void OnLevelLoaded(float dismissX, float dismissY) = 0;
    // Survival mode was set up: the dismiss button shows, disabled; the spawn button shows.
    virtual void OnSurvivalSetUp() = 0;
    // Enables or disables the dismiss button; enabling a disabled one spawns "DismissFull" on it.
    virtual void SetDismissEnabled(bool enabled) = 0;
    // Adds to the overlay's score counter, at once or counted up.
    virtual void AddScore(int score, bool atOnce) = 0;
};
