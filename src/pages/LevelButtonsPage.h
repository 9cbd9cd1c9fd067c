// CLevelButtonsPage: the next-dock, next-river and dismiss buttons that live in world
// coordinates over the level; the level moves, shows and hides them through ILevelControls and
// the button pointers, and the buttons send the player's commands to the level.
#pragma once

#include "pages/MenuPage.h"
#include "puzzle/LevelControls.h"

class CUIButton;

class CLevelButtonsPage : public CMenuPage, public ILevelControls {
public:
    void Build() override;

    // ILevelControls
    void OnLayoutSet() override;
    void OnLevelLoaded(float dismissX, float dismissY) override;
    void OnSurvivalSetUp() override;
    void SetDismissEnabled(bool enabled) override;
    void AddScore(int score, bool atOnce) override;
    void ShowLevelButton(int button, bool shown) override;
    void MoveLevelButton(int button, int x, int y) override;
    int LevelButtonWidth(int button) const override;
    void HideSpawnButton() override;

    // One of the four boat buttons by the level's numbering; null for another number.
    CUIButton* LevelButton(int button) const;

    // The button actions.
    void OnNextDock();
    void OnNextRiver();
    void OnDismiss();

    // [0] the right-pointing image, [1] the mirrored one; for the rivers [0] is the mirrored one
    // (walk left) and [1] the plain one (walk right).
    CUIButton* m_pNextDock[2] = {};
    CUIButton* m_pNextRiver[2] = {};
    CUIButton* m_pDismiss = nullptr;
};
