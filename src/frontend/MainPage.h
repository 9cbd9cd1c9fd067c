// CMainPage: the main menu: play, options, help, credits and quit, the welcome line with the
// profile links, and sparkles.
#pragma once

#include "frontend/MenuSparkles.h"
#include "pages/MenuPage.h"

class CUILabel;
class CUIWidget;

class CMainPage : public CMenuPage {
public:
    static constexpr uint32_t kHoverColour = 0xFF16EA00;
    static constexpr int kSparkleCount = 25;
    static const plat::Point kSparkles[kSparkleCount];

    CMainPage();
    void Build() override;
    void Show(bool show) override;
    void Update() override;

    // The welcome line with the current player's name, centred on the small sign.
    void RefreshWelcome();
    CUILabel* Welcome() const { return m_pWelcome; }

    // Menu actions.
    void Play();
    void Options();
    void Help();
    void Credits();
    void NewProfile();
    void SwitchProfile();

private:
    CUILabel* m_pWelcome = nullptr;
    CUILabel* m_pEntries[5] = {};
    // The signpost's boards behind the entries: a click anywhere on one is a click on its entry.
    CUIWidget* m_pBoards[5] = {};
    CMenuSparkles m_Sparkles;
};
