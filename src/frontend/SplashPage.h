// CSplashPage: the full-screen pictures shown over the main menu when the game starts, each
// faded in, held for five seconds (or until a click or a key) and faded out.
#pragma once

#include "core/Timer.h"
#include "pages/MenuPage.h"

class CUIHotZone;
class CUIPicture;

class CSplashPage : public CMenuPage {
public:
    // The pictures' paths are strings 800, 801, ... up to the first one missing or empty.
    static constexpr int kFirstPictureString = 800;
    static constexpr int kHoldTime = 5000;
    enum Phase { kFadeOut = 0, kFadeIn = 1, kNext = 2, kReveal = 3, kDone = 4, kHold = 5 };

    CSplashPage();
    void Build() override;
    void Show(bool show) override;
    void Update() override;

    // A click or a key: ends the hold of the current picture (fades are never cut short).
    void Skip();
    int Phase() const { return m_nPhase; }
    int PictureNumber() const { return m_nPicture; }

private:
    // Loads picture n as the window's image; false when its string or its file is missing.
    bool LoadPicture(int n);
    void SetOverlay();

    CUIPicture* m_pBlack = nullptr;
    CUIHotZone* m_pCtrl = nullptr;
    int m_nPicture = 0;
    int m_nPhase = kFadeIn;
    float m_fFade = 0.0f;
    int m_nImage = -1;
    CTimer m_Timer;
};
