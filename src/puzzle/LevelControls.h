// The level's narrow line to its pages: the level buttons page, the level page and the overlay.
// The level play pages implement it; without one the level simply has no buttons to move.
#pragma once

// The four buttons the level places by the boat, in the level buttons page's order: the two
// next-dock buttons (sail from a dock whose river is to its right, sail from one whose river
// is to its left) and the two next-river buttons (walk left, walk right).
constexpr int kNextDockButton1 = 0;
constexpr int kNextDockButton2 = 1;
constexpr int kNextRiverButton1 = 2;
constexpr int kNextRiverButton2 = 3;
constexpr int kLevelButtonCount = 4;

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

    // Shows or hides one of the four boat buttons (kNextDockButton1 ...).
    virtual void ShowLevelButton(int button, bool shown) {}
    // Moves one of the four boat buttons; x and y are world pixels of its top-left corner.
    virtual void MoveLevelButton(int button, int x, int y) {}
    // Width of one of the four boat buttons (its picture); 0 when it has none.
    virtual int LevelButtonWidth(int button) const { return 0; }
    // No survival unit is waiting any more: the level page's spawn button hides.
    virtual void HideSpawnButton() {}
};
