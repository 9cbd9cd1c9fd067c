// CUIPicture (a static image) and CUIFrame (a frame image cut into nine parts); both are
// mouse-transparent.
#pragma once

#include "ui/UIWidget.h"

class CUIPicture : public CUIWidget {
public:
    explicit CUIPicture(const char* name);

    void SetImage(int id) override;
    void Draw(int x, int y, int transparency) override;

    plat::Rect m_SourceRect;
};

class CUIFrame : public CUIPicture {
public:
    explicit CUIFrame(const char* name) : CUIPicture(name) {}

    void Draw(int x, int y, int transparency) override;
    void SetFrameValues(int cornerWidth, int cornerHeight, bool fitToWindow);

    int m_nCornerWidth = 10;
    int m_nCornerHeight = 10;
    bool m_bFitToWindow = false;
};
