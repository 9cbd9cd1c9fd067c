// Spinners.
#include "ui/UISpinner.h"

#include "ui/UIBackend.h"

#include <algorithm>

CUISpinner::CUISpinner(const char* name, bool vertical) : CUIWidget(name), m_bVertical(vertical)
{
    m_nKind = 1;
    // The delay is set once here, and OnMouseDown only restarts the timer.
    m_RepeatTimer.Start(kRepeatDelay);
}

void CUISpinner::SetArrowFrame(int arrow, int frame)
{
    // The image is four frames wide and two rows high, one row per arrow. A 64x40 image gives
    // 16-pixel frames and 20-pixel rows, so arrow 1 in frame 2 reads {32, 20, 48, 40}. Frame 1 is
    // used on hover and release, 2 while pressed and 3 when disabled.
    const int half = m_nImageHeight / 2;
    m_Source[arrow] = {frame * m_nFrameWidth, arrow * half, (frame + 1) * m_nFrameWidth, (arrow + 1) * half};
}

void CUISpinner::SetImage(int id)
{
    m_nImage = id;
    plat::Point size = UI().ImageSize(id);
    m_nFrameWidth = size.x / 4;
    m_nImageHeight = size.y;
    // Vertically the arrows stack, each half the image high, with the gap between them.
    // Horizontally they sit side by side, one frame wide each.
    if (m_bVertical)
        SetSize(m_nFrameWidth, m_nImageHeight + m_nGap);
    else
        SetSize(2 * m_nFrameWidth + m_nGap, m_nImageHeight / 2);
    // Both arrows return to frame 0, whatever the enabled state.
    SetArrowFrame(0, 0);
    SetArrowFrame(1, 0);
}

void CUISpinner::SetGap(int gap)
{
    // Only the difference from the current gap is applied, so repeated calls don't add up: going
    // from 0 to 100 adds 100 to the length, then going from 100 to 60 takes 40 away. A negative
    // gap counts as 0.
    gap = std::max(gap, 0);
    if (m_bVertical)
        m_Rect.bottom += gap - m_nGap;
    else
        m_Rect.right += gap - m_nGap;
    m_nGap = gap;
}

plat::Rect CUISpinner::ArrowRect(int arrow) const
{
    const int half = m_nImageHeight / 2;
    if (m_bVertical) {
        // Arrow 0 is the top or left one and arrow 1 the bottom or right one, with the gap between
        // them.
        if (arrow == 0)
            return {m_Rect.left, m_Rect.top, m_Rect.right, m_Rect.bottom - half - m_nGap};
        return {m_Rect.left, m_Rect.top + half + m_nGap, m_Rect.right, m_Rect.bottom};
    }
    if (arrow == 0)
        return {m_Rect.left, m_Rect.top, m_Rect.left + m_nFrameWidth, m_Rect.bottom};
    int left = m_Rect.left + m_nFrameWidth + m_nGap;
    return {left, m_Rect.top, left + m_nFrameWidth, m_Rect.bottom};
}

int CUISpinner::ArrowAt(int x, int y) const
{
    // Bounds are strict, so a point on an arrow's edge or in the gap finds no arrow. Arrow 0 is
    // checked first.
    for (int arrow = 0; arrow < 2; ++arrow)
        if (ContainsDevicePoint(ArrowRect(arrow), x, y))
            return arrow;
    return -1;
}

void CUISpinner::SetRange(int minimum, int maximum, int step)
{
    m_nMinimum = minimum;
    m_nMaximum = maximum;
    m_nStep = step;
    // With nothing bound, only the range is stored.
    if (m_pValue)
        *m_pValue = std::clamp(*m_pValue, minimum, std::max(minimum, maximum));
}

void CUISpinner::Step(int n)
{
    if (!m_pValue)
        return;
    *m_pValue = std::clamp(*m_pValue + n * m_nMultiplier, m_nMinimum, std::max(m_nMinimum, m_nMaximum));
}

// Arrow 0 steps by -m_nStep and arrow 1 by +m_nStep, before the multiplier is applied.
void CUISpinner::StepArrow(int arrow) { Step(arrow == 0 ? -m_nStep : m_nStep); }

void CUISpinner::SetEnabled(bool enabled)
{
    m_bEnabled = enabled;
    SetArrowFrame(0, enabled ? 0 : 3);
    SetArrowFrame(1, enabled ? 0 : 3);
}

void CUISpinner::OnMouseDown(int, int x, int y)
{
    if (!m_bEnabled)
        return;
    int arrow = ArrowAt(x, y);
    if (arrow >= 0) {
        SetArrowFrame(arrow, 2);
        // The held direction is stored as 1 for arrow 0 and -1 for arrow 1, and Update maps it
        // back. A horizontal spinner steps on the press, a vertical one on the release.
        m_nHeld = arrow == 0 ? 1 : -1;
        if (!m_bVertical)
            StepArrow(arrow);
        // Repeating starts only after the timer fires once.
        m_bWaiting = true;
        m_RepeatTimer.Restart();
    }
    // The press sound plays even when the press misses both arrows.
    PlaySound(kSoundMouseDown);
}

void CUISpinner::OnMouseUp(int, int x, int y)
{
    if (!m_bEnabled)
        return;
    m_nHeld = 0;
    int arrow = ArrowAt(x, y);
    if (arrow >= 0) {
        SetArrowFrame(arrow, 1);
        if (m_bVertical)
            StepArrow(arrow);
    }
    // The first callback carries -1 for arrow 0, 1 for arrow 1, and 0 when the release is off both
    // arrows.
    Fire(kCallbackActivated, arrow == 0 ? -1 : (arrow == 1 ? 1 : 0));
    Fire(kCallbackActivated);
}

void CUISpinner::Update()
{
    if (m_nHeld == 0)
        return;
    // Once the delay has passed, every Update call steps once until m_nHeld returns to 0.
    if (m_bWaiting) {
        if (m_RepeatTimer.Fired())
            m_bWaiting = false;
        return;
    }
    StepArrow(m_nHeld > 0 ? 0 : 1);
}

void CUISpinner::OnMouseEnter()
{
    if (!m_bEnabled)
        return;
    // Going through OnMouseLeave resets both arrows to frame 0 and clears m_nHeld before the arrow
    // under the cursor is highlighted.
    OnMouseLeave();
    plat::Point cursor = Cursor();
    int arrow = ArrowAt(cursor.x, cursor.y);
    if (arrow >= 0)
        SetArrowFrame(arrow, 1);
    PlaySound(kSoundMouseEnter);
}

void CUISpinner::OnMouseMove(int, int)
{
    // Each move repeats the whole enter handling, including its reset and sounds.
    if (m_bEnabled)
        OnMouseEnter();
}

void CUISpinner::OnMouseLeave()
{
    if (!m_bEnabled)
        return;
    SetArrowFrame(0, 0);
    SetArrowFrame(1, 0);
    m_nHeld = 0;
    PlaySound(kSoundMouseLeave);
}

void CUISpinner::Draw(int x, int y, int transparency)
{
    if (m_nImage < 0)
        return;
    for (int arrow = 0; arrow < 2; ++arrow) {
        plat::Rect r = ArrowRect(arrow);
        // Arrow rectangles are relative to the parent window, so the draw offset is added.
        UI().DrawImageRect(m_nImage, {r.left + x, r.top + y, r.right + x, r.bottom + y}, m_Source[arrow],
                           AlphaOf(transparency));
    }
}
