// CUIButton (four-frame image button) and CUITextButton (a button with a centred caption).
#pragma once

#include "ui/UIWidget.h"

#include <string>
#include <vector>

class CUIButton : public CUIWidget {
public:
    enum Frame { kNormal = 0, kHover = 1, kPressed = 2, kDisabled = 3 };

    explicit CUIButton(const char* name);

    void SetImage(int id) override;
    void Draw(int x, int y, int transparency) override;
    void SetEnabled(bool enabled) override;
    void OnMouseDown(int button, int x, int y) override;
    void OnMouseUp(int button, int x, int y) override;
    void OnMouseEnter() override;
    void OnMouseLeave() override;

    // Selects frame n of the image strip.
    void SetFrame(int frame);
    int FrameWidth() const { return m_nFrameWidth; }
    plat::Rect SourceRect() const { return m_SourceRect; }

    plat::Rect m_SourceRect;
    int m_nFrameWidth = 0;
};

class CUITextButton : public CUIButton {
public:
    explicit CUITextButton(const char* name);

    void SetText(const char* text) override;
    void Draw(int x, int y, int transparency) override;
    // Measures the caption again, so a font set after the caption still centres it.
    void SetFont(int id) override;
    void OnMouseEnter() override;
    void OnMouseLeave() override;
    virtual void SetCaptionColours(uint32_t normal, uint32_t hover);

    int LineCount() const { return static_cast<int>(m_Lines.size()); }
    const char* Line(int i) const;
    // Draws the caption centred in the rectangle r moved by (x, y).
    void DrawCaption(const plat::Rect& r, int x, int y);

    uint32_t m_nNormalColour = 0xFF000000;
    uint32_t m_nHoverColour = 0xFF000000;
    std::vector<std::string> m_Lines;
    std::vector<plat::Point> m_LineSizes;
    int m_nCaptionWidth = 0;
    int m_nCaptionHeight = 0;
    float m_fOffsetX = 0.0f;
    float m_fOffsetY = 0.0f;
};
