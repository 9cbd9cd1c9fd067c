// Scroll bars.
#include "ui/UIScrollBar.h"

#include "ui/UIBackend.h"
#include "ui/UISpinner.h"
#include "ui/UIWindow.h"

#include <algorithm>

namespace {

plat::Rect Moved(const plat::Rect& r, int dx, int dy) { return {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy}; }
int LengthOf(const plat::Rect& r, bool vertical) { return vertical ? r.bottom - r.top : r.right - r.left; }

} // namespace

CUIScrollBar::CUIScrollBar(const char* name, bool vertical) : CUIWidget(name), m_bVertical(vertical) {}

// The bar owns the spinner that SetArrowImage creates and deletes it here.
CUIScrollBar::~CUIScrollBar() { delete m_pSpinner; }

// Copies the bar's current parent into the spinner, so its hit tests and cursor lookups use the
// same window even when the bar gets its parent after SetArrowImage. Draw, Update and the mouse
// handlers other than OnMouseLeave call it before forwarding to the spinner.
void CUIScrollBar::AdoptSpinner()
{
    if (m_pSpinner)
        m_pSpinner->m_pParent = m_pParent;
}

void CUIScrollBar::SetImage(int id)
{
    CUIWidget::SetImage(id);
    // The track starts as the whole image rectangle. SetArrowImage and SetThumbImage work from it,
    // so SetImage has to come before them.
    m_TrackRect = m_Rect;
}

void CUIScrollBar::SetPosition(int x, int y)
{
    // The track, thumb and arrows move with the bar.
    const int dx = x - m_Rect.left;
    const int dy = y - m_Rect.top;
    CUIWidget::SetPosition(x, y);
    m_TrackRect = Moved(m_TrackRect, dx, dy);
    m_ThumbRect = Moved(m_ThumbRect, dx, dy);
    if (m_pSpinner)
        m_pSpinner->SetPosition(m_pSpinner->m_Rect.left + dx, m_pSpinner->m_Rect.top + dy);
}

void CUIScrollBar::SetArrowImage(int id)
{
    // Any earlier spinner is dropped first, and a negative id leaves the bar without arrows.
    delete m_pSpinner;
    m_pSpinner = nullptr;
    if (id < 0)
        return;
    m_pSpinner = new CUISpinner("scroll_button", m_bVertical);
    m_pSpinner->m_pParent = m_pParent;
    m_pSpinner->SetImage(id);
    // The spinner writes straight into m_nPosition. With its step negated and multiplier -1, the
    // signs cancel: for step 1, StepArrow(0) calls Step(1), which adds 1 * -1, so arrow 0 lowers
    // the position by 1 and arrow 1 raises it.
    m_pSpinner->Bind(&m_nPosition);
    m_pSpinner->SetRange(m_nMinimum, m_nMaximum, -m_nStep);
    m_pSpinner->SetMultiplier(-1);
    // Placed at the bar's corner with a gap equal to the bar's length, the two arrows sit before
    // and after the track. SetGap comes after SetImage because SetImage sizes the spinner with the
    // current gap.
    m_pSpinner->SetPosition(m_Rect.left, m_Rect.top);
    m_pSpinner->SetGap(m_bVertical ? Height() : Width());
    // a is one arrow's length along the bar: half the spinner image's height when vertical, one
    // frame width when horizontal. Example: a 64x40 image on a 100-pixel vertical bar gives a =
    // 20, so track and thumb move down 20 and the bar grows to 140, matching the spinner's 20 +
    // 100 + 20.
    const int a = m_bVertical ? m_pSpinner->m_nImageHeight / 2 : m_pSpinner->m_nFrameWidth;
    if (m_bVertical) {
        m_TrackRect = Moved(m_TrackRect, 0, a);
        m_ThumbRect = Moved(m_ThumbRect, 0, a);
        m_Rect.bottom += 2 * a;
    } else {
        m_TrackRect = Moved(m_TrackRect, a, 0);
        m_ThumbRect = Moved(m_ThumbRect, a, 0);
        m_Rect.right += 2 * a;
    }
}

void CUIScrollBar::SetThumbImage(int id)
{
    m_nThumbImage = id;
    plat::Point size = UI().ImageSize(id);
    // The thumb image holds two frames, side by side for a vertical bar and stacked for a
    // horizontal one, and one frame sets the thumb size.
    const int w = m_bVertical ? size.x / 2 : size.x;
    const int h = m_bVertical ? size.y : size.y / 2;
    if (m_bVertical) {
        // The thumb is centred across the track and placed at its start. For example, a 20-wide
        // track and a 12-wide frame give left = track left + 4. ThumbOffset moves it along from
        // here.
        int left = m_TrackRect.left + (m_TrackRect.right - m_TrackRect.left - w) / 2;
        m_ThumbRect = {left, m_TrackRect.top, left + w, m_TrackRect.top + h};
    } else {
        int top = m_TrackRect.top + (m_TrackRect.bottom - m_TrackRect.top - h) / 2;
        m_ThumbRect = {m_TrackRect.left, top, m_TrackRect.left + w, top + h};
    }
}

void CUIScrollBar::SetRange(int minimum, int maximum, int step)
{
    m_nMinimum = minimum;
    m_nMaximum = maximum;
    m_nStep = step;
    // Clamping to max(minimum, maximum) keeps an inverted range usable: minimum 10 and maximum 5
    // put the position at 10.
    m_nPosition = std::clamp(m_nPosition, minimum, std::max(minimum, maximum));
    if (m_pSpinner)
        m_pSpinner->SetRange(minimum, maximum, -step);
}

void CUIScrollBar::Scroll(int delta)
{
    // The changed callback fires with the clamped position even when it did not change.
    m_nPosition = std::clamp(m_nPosition + delta, m_nMinimum, std::max(m_nMinimum, m_nMaximum));
    Fire(kCallbackChanged, m_nPosition);
}

// Pixels the thumb can move: a track 100 long with a 20-long thumb gives 80.
int CUIScrollBar::Travel() const { return LengthOf(m_TrackRect, m_bVertical) - LengthOf(m_ThumbRect, m_bVertical); }

int CUIScrollBar::ThumbOffset(int value) const
{
    // An empty or inverted range puts the thumb at the track start.
    const int range = m_nMaximum - m_nMinimum;
    if (range <= 0)
        return 0;
    // Measured from the minimum, so a range that does not start at 0 keeps the thumb on the track.
    return (value - m_nMinimum) * Travel() / range;
}

plat::Rect CUIScrollBar::ThumbRectNow() const
{
    // Relative to the parent window and without draw offsets, as ContainsDevicePoint expects.
    const int offset = ThumbOffset(m_nPosition);
    return m_bVertical ? Moved(m_ThumbRect, 0, offset) : Moved(m_ThumbRect, offset, 0);
}

void CUIScrollBar::SetEnabled(bool enabled)
{
    m_bEnabled = enabled;
    if (m_pSpinner)
        m_pSpinner->SetEnabled(enabled);
}

void CUIScrollBar::Draw(int x, int y, int transparency)
{
    AdoptSpinner();
    if (m_pSpinner)
        m_pSpinner->Draw(x, y, transparency);
    if (m_nImage >= 0)
        UI().DrawImageStretched(m_nImage, Moved(m_TrackRect, x, y), AlphaOf(transparency));
    if (m_nThumbImage < 0)
        return;
    // A disabled bar shows its thumb at the minimum, using the second frame of the thumb image.
    const int offset = ThumbOffset(m_bEnabled ? m_nPosition : m_nMinimum);
    plat::Rect thumb = m_bVertical ? Moved(m_ThumbRect, x, y + offset) : Moved(m_ThumbRect, x + offset, y);
    plat::Point size = UI().ImageSize(m_nThumbImage);
    plat::Rect source;
    if (m_bVertical)
        source = m_bEnabled ? plat::Rect{0, 0, size.x / 2, size.y} : plat::Rect{size.x / 2, 0, size.x, size.y};
    else
        source = m_bEnabled ? plat::Rect{0, 0, size.x, size.y / 2} : plat::Rect{0, size.y / 2, size.x, size.y};
    UI().DrawImageRect(m_nThumbImage, thumb, source, AlphaOf(transparency));
}

void CUIScrollBar::Update()
{
    AdoptSpinner();
    if (m_pSpinner)
        m_pSpinner->Update();
}

void CUIScrollBar::OnMouseDown(int button, int x, int y)
{
    if (!m_bEnabled)
        return;
    AdoptSpinner();
    if (m_pSpinner)
        m_pSpinner->OnMouseDown(button, x, y);
    // The spinner sees the press first. A press on the thumb also starts a drag anchored at the
    // cursor's coordinate along the bar, and stores the bar as the parent's capture widget.
    if (ContainsDevicePoint(ThumbRectNow(), x, y)) {
        m_bDragging = true;
        m_nAnchor = m_bVertical ? y : x;
        if (m_pParent)
            m_pParent->m_pCapture = this;
    }
}

void CUIScrollBar::OnMouseMove(int x, int y)
{
    if (!m_bEnabled)
        return;
    AdoptSpinner();
    if (m_pSpinner)
        m_pSpinner->OnMouseMove(x, y);
    if (!m_bDragging)
        return;
    const int cursor = m_bVertical ? y : x;
    const int travel = Travel();
    // Converts pixels moved into value units. The anchor only advances when the delta is nonzero,
    // so slow moves add up: a range of 10 over 80 pixels of travel gives 0 for 5 pixels, and 1
    // once the cursor is 8 pixels past the anchor.
    const int delta = travel > 0 ? (m_nMaximum - m_nMinimum) * (cursor - m_nAnchor) / travel : 0;
    if (delta != 0)
        m_nAnchor = cursor;
    // Runs even for a zero delta, so each move while dragging fires the changed callback.
    Scroll(delta);
}

void CUIScrollBar::OnMouseUp(int button, int x, int y)
{
    if (!m_bEnabled)
        return;
    AdoptSpinner();
    if (m_pSpinner)
        m_pSpinner->OnMouseUp(button, x, y);
    // Any release ends the drag, wherever it happens. The capture is cleared only if it still
    // points at this bar.
    m_bDragging = false;
    if (m_pParent && m_pParent->m_pCapture == this)
        m_pParent->m_pCapture = nullptr;
}

void CUIScrollBar::OnMouseEnter()
{
    if (!m_bEnabled)
        return;
    AdoptSpinner();
    if (m_pSpinner)
        m_pSpinner->OnMouseEnter();
}

void CUIScrollBar::OnMouseLeave()
{
    if (!m_bEnabled)
        return;
    if (m_pSpinner)
        m_pSpinner->OnMouseLeave();
}
