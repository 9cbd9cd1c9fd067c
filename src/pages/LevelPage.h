// CLevelPage: the frame around a level being played: the bottom overlay with the rules, hint,
// restart, exit and help buttons, the survival spawn button and the "rate" link.
#pragma once

#include "pages/MenuPage.h"

class CUIButton;
class CUILabel;
class CUITextButton;

class CLevelPage : public CMenuPage {
public:
    void Build() override;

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

    CUITextButton* m_pRules = nullptr;
    CUITextButton* m_pStep = nullptr;
    CUITextButton* m_pRestart = nullptr;
    CUITextButton* m_pExit = nullptr;
    CUITextButton* m_pHelp = nullptr;
    CUIButton* m_pSpawn = nullptr;
    CUILabel* m_pRate = nullptr;
};
