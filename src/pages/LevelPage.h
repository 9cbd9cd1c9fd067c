// CLevelPage: the frame around a level being played: the bottom overlay with the rules, hint,
// restart, exit and help buttons, undo and redo, the survival spawn button, the "rate" link and
// the undo button under the loss message.
#pragma once

#include "pages/MenuPage.h"

class CUIButton;
class CUILabel;
class CUITextButton;

class CLevelPage : public CMenuPage {
public:
    void Build() override;
    // Undo and redo are enabled while there is a move to take; the loss message's undo button
    // shows while the level is lost.
    void Update() override;

    // The rate link is shown for a downloaded puzzle this player has not rated yet.
    void ShowRateLink(bool show);
    bool RateLinkShown() const;
    // True when the rate link is shown and the cursor is on it.
    bool RateLinkUnderCursor() const;
    void ShowSpawnButton(bool show);

    // The button actions.
    void OnRules();
    void OnStepHint();
    void OnRestart();
    void OnExit();
    void OnHelp();
    void OnSpawn();
    void OnRate();
    void OnUndo();
    void OnRedo();
    // The level's keys (the controller hands them on while the level is played): Space sails,
    // G walks over an island, D sends off, H the step hint, R the rules, Escape and Ctrl+R ask
    // whether to leave or start again. True when the key was taken.
    bool OnKey(int key);

    CUITextButton* m_pRules = nullptr;
    CUITextButton* m_pStep = nullptr;
    CUITextButton* m_pRestart = nullptr;
    CUITextButton* m_pExit = nullptr;
    CUITextButton* m_pHelp = nullptr;
    CUIButton* m_pSpawn = nullptr;
    CUILabel* m_pRate = nullptr;
    CUIButton* m_pUndo = nullptr;
    CUIButton* m_pRedo = nullptr;
    CUITextButton* m_pLossUndo = nullptr;
};
