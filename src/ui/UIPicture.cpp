// Pictures and nine-part frames.
#include "ui/UIPicture.h"

#include "ui/UIBackend.h"
#include "ui/UIWindow.h"

CUIPicture::CUIPicture(const char* name) : CUIWidget(name) { m_bMouseTransparent = true; }

// A negative id stores the id but keeps the old size and source rect. Otherwise the widget is
// sized to the whole image, which also becomes the source rect.
void CUIPicture::SetImage(int id)
{
    m_nImage = id;
    if (id >= 0) {
        plat::Point size = UI().ImageSize(id);
        SetSize(size.x, size.y);
        m_SourceRect = {0, 0, size.x, size.y};
    }
}

// The source rect is stretched into m_Rect, offset by the parent origin x and y.
void CUIPicture::Draw(int x, int y, int transparency)
{
    if (m_nImage < 0)
        return;
    plat::Rect dest{m_Rect.left + x, m_Rect.top + y, m_Rect.right + x, m_Rect.bottom + y};
    UI().DrawImageRect(m_nImage, dest, m_SourceRect, AlphaOf(m_nExtraTransparency, transparency));
}

void CUIFrame::SetFrameValues(int cornerWidth, int cornerHeight, bool fitToWindow)
{
    m_nCornerWidth = cornerWidth;
    m_nCornerHeight = cornerHeight;
    m_bFitToWindow = fitToWindow;
}

// Frames draw opaque at 255 whatever transparency is passed. Fitted frames use the parent's rect
// directly, without the x and y offset.
void CUIFrame::Draw(int x, int y, int)
{
    if (m_nImage < 0)
        return;
    plat::Rect d{m_Rect.left + x, m_Rect.top + y, m_Rect.right + x, m_Rect.bottom + y};
    if (m_bFitToWindow && m_pParent)
        d = m_pParent->m_Rect;
    const plat::Point image = UI().ImageSize(m_nImage);
    const int W = image.x, H = image.y, c = m_nCornerWidth, e = m_nCornerHeight;
    // Column and row edges of the source and of the destination.
    const int sx[4] = {0, c, W - c, W};
    const int sy[4] = {0, e, H - e, H};
    const int dx[4] = {d.left, d.left + c, d.right - c, d.right};
    const int dy[4] = {d.top, d.top + e, d.bottom - e, d.bottom};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            UI().DrawImageRect(m_nImage, {dx[col], dy[row], dx[col + 1], dy[row + 1]},
                               {sx[col], sy[row], sx[col + 1], sy[row + 1]}, 255);
}
