// CComicPage: a full-screen story picture shown before a mission, with sound muted; a click
// anywhere (or the continue button) fades it to black and back to the level.
#pragma once

#include "pages/MenuPage.h"

class CUIHotZone;
class CUIPicture;
class CUITextButton;

class CComicPage : public CMenuPage {
public:
    CComicPage();
    void Build() override;
    void Update() override;

    void ShowComic(const char* path);
    // The continue button and the full-screen hot zone: the fade starts once.
    void Close();

    CUIPicture* m_pBlack = nullptr;
    CUIPicture* m_pComic = nullptr;
    CUITextButton* m_pClose = nullptr;
    CUIHotZone* m_pZone = nullptr;
    bool m_bClosing = false;
    bool m_bSavedInput = true;
    float m_fFade = 255.0f; // the black overlay's extra transparency, with its fraction
};
