// CUIScrollBar: a track with a draggable thumb and an arrow spinner at its two ends.
#pragma once

#include "ui/UIWidget.h"

class CUISpinner;

class CUIScrollBar : public CUIWidget {
public:
    CUIScrollBar(const char* name, bool vertical);
    ~CUIScrollBar() override;

    void SetImage(int id) override;
    void SetPosition(int x, int y) override;
    void Draw(int x, int y, int transparency) override;
    void Update() override;
    void SetEnabled(bool enabled) override;
    void OnMouseDown(int button, int x, int y) override;
    void OnMouseUp(int button, int x, int y) override;
    void OnMouseEnter() override;
    void OnMouseMove(int x, int y) override;
    void OnMouseLeave() override;
    virtual void SetArrowImage(int id);
    virtual void SetThumbImage(int id);

    void SetRange(int minimum, int maximum, int step);
    void Scroll(int delta);
    int GetPosition() const { return m_nPosition; }
    int Maximum() const { return m_nMaximum; }
    bool IsDragging() const { return m_bDragging; }
    CUISpinner* Spinner() const { return m_pSpinner; }
    // Travel of the thumb along the track, in logical pixels.
    int Travel() const;
    // Thumb offset along the bar for a value.
    int ThumbOffset(int value) const;
    // The thumb rectangle (relative to the window) at the current position.
    plat::Rect ThumbRectNow() const;

    bool m_bVertical;
    CUISpinner* m_pSpinner = nullptr;
    int m_nThumbImage = -1;
    int m_nPosition = 0;
    int m_nMaximum = 100;
    int m_nMinimum = 0;
    int m_nStep = 1;
    plat::Rect m_TrackRect;
    plat::Rect m_ThumbRect;
    bool m_bDragging = false;
    int m_nAnchor = 0;

private:
    void AdoptSpinner();
};
