// CWinPage: the win screen after the last mission of a series: congratulations and fireworks
// until the player clicks, then the main menu.
#pragma once

#include "core/Timer.h"
#include "pages/MenuPage.h"

class CParticleSystem;
class CUILabel;

class CWinPage : public CMenuPage {
public:
    static constexpr int kFireworks = 15;
    static constexpr uint32_t kLineColour = 0xFF75E958;

    CWinPage();
    ~CWinPage() override;
    void Build() override;
    void Show(bool show) override;
    void Update() override;

    // The texts for a finished series (0 standard, 1 survival): the player's name on the first
    // line, the series on the second, both centred on the screen.
    void SetTexts(bool survival);
    void Close();

    CUILabel* Line(int i) const { return m_pLines[i]; }

private:
    CUILabel* m_pLines[2] = {};
    CParticleSystem* m_pFireworks[kFireworks] = {};
    CTimer m_LaunchTimer;
};

namespace frontend {
// Prepares the win screen of a finished series before the game leaves for it (MainMenu slot 15).
void SetUpWinScreen(int series);
} // namespace frontend
