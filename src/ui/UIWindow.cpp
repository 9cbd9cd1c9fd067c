// Windows: focus, capture, hover, hit test, message handling and drawing.
#include "ui/UIWindow.h"

#include "ui/UIBackend.h"
#include "ui/UIManager.h"
#include "ui/UIWidget.h"

#include <cstdlib>
#include <cstring>

namespace {

// Points on an edge count as outside: with left 0 and right 60, x = 0 and x = 60 both miss and
// only 1 to 59 hit.
bool StrictlyInside(const plat::Rect& r, int x, int y)
{
    return r.left < x && x < r.right && r.top < y && y < r.bottom;
}

} // namespace

CUIWindow::CUIWindow(const char* name)
{
    if (name) {
        // strncpy leaves the copy unterminated when the name fills the buffer, so the last byte is
        // forced to zero and a long name is cut to kNameSize - 1 characters. A null name keeps the
        // zeroed buffer from the member initialiser.
        std::strncpy(m_szName, name, kNameSize - 1);
        m_szName[kNameSize - 1] = '\0';
    }
    m_Widgets.reserve(10);
}

CUIWindow::~CUIWindow()
{
    // Widgets go from the last to the first.
    for (size_t i = m_Widgets.size(); i-- > 0;)
        delete m_Widgets[i];
}

// std::abs keeps the size positive even if right lies left of left or bottom above top.
int CUIWindow::Width() const { return std::abs(m_Rect.right - m_Rect.left); }
int CUIWindow::Height() const { return std::abs(m_Rect.bottom - m_Rect.top); }

CUIWidget* CUIWindow::Widget(int index) const
{
    // Any index outside 0 to WidgetCount() - 1, negative ones included, gives null.
    return index >= 0 && index < WidgetCount() ? m_Widgets[static_cast<size_t>(index)] : nullptr;
}

void CUIWindow::SetBackground(int image, bool stretch)
{
    m_nBackground = image;
    m_bStretch = stretch;
    // A negative image only clears the background and leaves the rectangle alone. A valid image
    // resizes the window to the image's size and keeps the top-left corner, so a size set before
    // this call is overwritten and SetSize must come afterwards to win.
    if (image >= 0) {
        plat::Point size = UIManager::Backend().ImageSize(image);
        m_Rect.right = m_Rect.left + size.x;
        m_Rect.bottom = m_Rect.top + size.y;
    }
}

void CUIWindow::SetPosition(int x, int y)
{
    // The size is read before m_Rect is overwritten, so moving keeps the width and height.
    int w = Width();
    int h = Height();
    m_Rect = {x, y, x + w, y + h};
}

void CUIWindow::SetSize(int w, int h)
{
    m_Rect.right = m_Rect.left + w;
    m_Rect.bottom = m_Rect.top + h;
}

// Only the upper end is clamped; zero or negative values are stored as given, and Draw then falls
// back to m_nTransparency.
void CUIWindow::SetFade(int a) { m_nFade = a > 255 ? 255 : a; }

void CUIWindow::SetFocus(CUIWidget* widget)
{
    // Focus-lost fires only when the focus really changes, but setting the same widget again still
    // calls OnFocusGained on it.
    if (widget != m_pFocus && m_pFocus)
        m_pFocus->OnFocusLost();
    m_pFocus = widget;
    if (widget)
        widget->OnFocusGained();
}

void CUIWindow::AddWidget(CUIWidget* widget)
{
    if (!widget)
        return;
    m_Widgets.push_back(widget);
    // The index is the widget's position in m_Widgets. The first widget added becomes the focus
    // directly, without OnFocusGained.
    widget->m_nIndex = WidgetCount() - 1;
    widget->m_pParent = this;
    if (!m_pFocus)
        m_pFocus = widget;
}

plat::Rect CUIWindow::DeviceRect() const { return UIManager::Backend().LogicalToDevice(m_Rect); }

// Widgets are tested in insertion order, so the earliest added wins where two overlap. Each widget
// rectangle is relative to the window's logical top-left: a window at (100, 50) and a widget at
// (10, 10) sized 60 x 30 give (110, 60, 170, 90) before conversion to device pixels, the space the
// cursor is in.
CUIWidget* CUIWindow::HitTest(int x, int y)
{
    UIBackend& ui = UIManager::Backend();
    for (CUIWidget* widget : m_Widgets) {
        if (!widget || widget->m_bMouseTransparent || !widget->m_bVisible)
            continue;
        // The far edges come from Width() and Height(), not from the widget's own right and
        // bottom.
        plat::Rect r{m_Rect.left + widget->m_Rect.left, m_Rect.top + widget->m_Rect.top, 0, 0};
        r.right = r.left + widget->Width();
        r.bottom = r.top + widget->Height();
        if (StrictlyInside(ui.LogicalToDevice(r), x, y))
            return widget;
    }
    return nullptr;
}

plat::Point CUIWindow::CursorForHitTest() const
{
    plat::Point cursor = UIManager::Get()->CursorPosition();
    if (m_bScrollsWithWorld) {
        plat::PointF offset = UIManager::Backend().ViewOffsetInDevicePixels();
        // The offset is truncated toward zero by the cast.
        cursor.x += static_cast<int>(offset.x);
        cursor.y += static_cast<int>(offset.y);
    }
    return cursor;
}

bool CUIWindow::HandleMessage(plat::MessageId message, plat::WParam wParam)
{
    // An inactive window ignores everything.
    if (!m_bActive)
        return false;
    // Hidden widgets are never kept as capture or focus (no focus-lost for them).
    if (m_pCapture && !m_pCapture->m_bVisible)
        m_pCapture = nullptr;
    if (m_pFocus && !m_pFocus->m_bVisible)
        m_pFocus = nullptr;
    // The cursor, the scaled rectangle and the background flag.
    plat::Point cursor = CursorForHitTest();
    const int x = cursor.x;
    const int y = cursor.y;
    // The device rectangle is used only to test button messages against the window.
    const plat::Rect rect = DeviceRect();
    const bool background = m_nBackground >= 0;

    switch (message) {
    case WM_KEYDOWN: {
        // Capture comes before focus for keys. The result is false even when a widget took the
        // key, so key messages are never reported as consumed.
        CUIWidget* target = m_pCapture ? m_pCapture : m_pFocus;
        if (target)
            target->OnKeyDown(static_cast<int>(wParam));
        return false;
    }
    case WM_CHAR: {
        CUIWidget* target = m_pCapture ? m_pCapture : m_pFocus;
        if (target)
            target->OnChar(static_cast<int>(wParam));
        return false;
    }
    case WM_MOUSEMOVE: {
        CUIWidget* hit = HitTest(x, y);
        // On a change of hover the old widget gets its leave and the cursor goes back to shape 0,
        // before the new widget gets its enter.
        if (hit != m_pHover) {
            if (m_pHover) {
                m_pHover->OnMouseLeave();
                UIManager::Backend().SelectCursor(0);
            }
            m_pHover = hit;
            if (hit)
                hit->OnMouseEnter();
        }
        // A captured widget gets every move, even outside its rectangle, and the hovered widget
        // then gets no move and sets no cursor.
        if (m_pCapture) {
            m_pCapture->OnMouseMove(x, y);
        } else if (hit) {
            hit->OnMouseMove(x, y);
            UIManager::Backend().SelectCursor(hit->GetCursorAt(x, y));
        }
        return false;
    }
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN: {
        // A press outside the window is not consumed and leaves the focus as it was.
        if (!StrictlyInside(rect, x, y))
            return false;
        const int button = message == WM_LBUTTONDOWN ? 0 : 2;
        CUIWidget* hit = HitTest(x, y);
        // A press with neither a capture nor a hit widget is still consumed when the window has a
        // background image, so it does not fall through to what lies behind.
        bool result = background;
        if (m_pCapture) {
            m_pCapture->OnMouseDown(button, x, y);
            result = true;
        } else if (hit) {
            hit->OnMouseDown(button, x, y);
            result = true;
        }
        // The focus follows the press, to no widget on an empty spot.
        if (hit != m_pFocus && m_pFocus)
            m_pFocus->OnFocusLost();
        m_pFocus = hit;
        if (hit)
            hit->OnFocusGained();
        return result;
    }
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK: {
        // A release outside the window reaches no widget, not even the capture.
        if (!StrictlyInside(rect, x, y))
            return false;
        const bool doubleClick = message == WM_LBUTTONDBLCLK || message == WM_RBUTTONDBLCLK;
        // Left up and left double-click map to button 0, the right ones to 2, the same numbering
        // as presses.
        const int button = (message == WM_LBUTTONUP || message == WM_LBUTTONDBLCLK) ? 0 : 2;
        CUIWidget* hit = HitTest(x, y);
        // The capture takes the release or double-click even when the cursor is over a different
        // widget.
        CUIWidget* target = m_pCapture ? m_pCapture : hit;
        if (!target)
            return background;
        if (doubleClick)
            target->OnDoubleClick(button, x, y);
        else
            target->OnMouseUp(button, x, y);
        return true;
    }
    default:
        return false;
    }
}

void CUIWindow::Draw()
{
    UIBackend& ui = UIManager::Backend();
    // A positive fade overrides the transparency for the background: fade 0 and transparency 128
    // draw with 128, while widgets still receive the fade of 0.
    const int t = m_nFade > 0 ? m_nFade : m_nTransparency;
    // Clipping covers only the background image and is cleared before the widgets are drawn.
    ui.SetClipRect(&m_Rect);
    if (m_nBackground >= 0) {
        if (m_bStretch)
            ui.DrawImageStretched(m_nBackground, m_Rect, AlphaOf(t));
        else
            ui.DrawImageAt(m_nBackground,
                           {static_cast<float>(m_Rect.left), static_cast<float>(m_Rect.top)}, AlphaOf(t));
    }
    ui.SetClipRect(nullptr);
    // Widgets are not clipped and take the fade only. A widget's Draw may not add widgets,
    // but index by position all the same so a growing list cannot invalidate the walk.
    for (size_t i = 0; i < m_Widgets.size(); ++i) {
        CUIWidget* widget = m_Widgets[i];
        if (widget && widget->m_bVisible)
            widget->Draw(m_Rect.left, m_Rect.top, m_nFade);
    }
}
