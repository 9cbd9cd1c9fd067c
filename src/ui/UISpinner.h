// CUISpinner: two arrow buttons, above each other or side by side, that step a bound integer,
// with auto-repeat while an arrow is held.
#pragma once

#include "core/Timer.h"
#include "ui/UIWidget.h"

class CUISpinner : public CUIWidget {
public:
    static constexpr int kRepeatDelay = 400;

    CUISpinner(const char* name, bool vertical);

    void SetImage(int id) override;
    void Draw(int x, int y, int transparency) override;
    void Update() override;
    void SetEnabled(bool enabled) override;
    void OnMouseDown(int button, int x, int y) override;
    void OnMouseUp(int button, int x, int y) override;
    void OnMouseEnter() override;
    void OnMouseMove(int x, int y) override;
    void OnMouseLeave() override;
    virtual void SetGap(int gap);

    // The value the arrows change (owned elsewhere; null = none).
    void Bind(int* value) { m_pValue = value; }
    // Stores the range and clamps the bound value into it.
    void SetRange(int minimum, int maximum, int step);
    void SetMultiplier(int multiplier) { m_nMultiplier = multiplier; }
    void Step(int n);
    // Arrow rectangles relative to the parent window (0 first, 1 second).
    plat::Rect ArrowRect(int arrow) const;
    int Held() const { return m_nHeld; }

    bool m_bVertical;
    int m_nFrameWidth = 0;
    int m_nImageHeight = 0;
    plat::Rect m_Source[2];
    int m_nHeld = 0;
    bool m_bWaiting = false;
    CTimer m_RepeatTimer;
    int* m_pValue = nullptr;
    int m_nMaximum = 100;
    int m_nMinimum = 0;
    int m_nStep = 1;
    int m_nMultiplier = 1;
    int m_nGap = 0;

private:
    void SetArrowFrame(int arrow, int frame);
    // 0 or 1 for the arrow holding (x, y) in window pixels, -1 for none.
    int ArrowAt(int x, int y) const;
    // The step a click on the arrow makes.
    void StepArrow(int arrow);
};
