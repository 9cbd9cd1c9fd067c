// CUILabel (text laid out with optional word wrap and an icon) and CUITypewriter (a label
// that reveals its text one character per elapsed update).
#pragma once

#include "core/Timer.h"
#include "ui/UIWidget.h"

class CUILabel : public CUIWidget {
public:
    explicit CUILabel(const char* name) : CUIWidget(name) {}
    ~CUILabel() override;

    void SetText(const char* text) override;
    void SetSize(int w, int h) override;
    void Draw(int x, int y, int transparency) override;
    void SetFont(int id) override;
    void OnMouseUp(int button, int x, int y) override;
    void OnMouseEnter() override;
    void OnMouseLeave() override;
    virtual void Layout();

    void SetWrap(bool wrap);
    void SetHoverColour(bool on, uint32_t colour);
    void SetIcon(int image, int gap = 8);
    const char* LaidOutText() const { return m_szLaidOut; }
    int TextHeight() const { return m_nTextHeight; }
    // Draws the laid-out text (and the icon) at (x, y) with the label's colour and alpha.
    void DrawLabelText(int x, int y, int alpha);

    char* m_szLaidOut = nullptr;
    int m_nTextHeight = 0;
    bool m_bHovering = false;
    bool m_bHoverHighlight = false;
    bool m_bWrap = false;
    uint32_t m_nHoverColour = 0xFFFFFFFF;
    float m_fMarginX = 0.0f;
    float m_fOffsetY = 0.0f;
    int m_nIcon = -1;
    int m_nIconGap = 8;
};

class CUITypewriter : public CUILabel {
public:
    explicit CUITypewriter(const char* name);
    ~CUITypewriter() override;

    void SetText(const char* text) override;
    void Update() override;

    int ShownCount() const { return m_nShown; }

    char* m_szFull = nullptr;
    int m_nLength = 0;
    int m_nShown = 0;
    char m_cCursor = 0;
    CTimer m_Timer;
};
