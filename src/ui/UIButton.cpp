// Image buttons and text buttons.
#include "ui/UIButton.h"

#include "ui/UIBackend.h"

#include <cstring>

// Image buttons show one of four equal frames laid side by side in an image strip. SetFrame picks
// the frame from mouse events and the enabled state, keeps its source rectangle in m_SourceRect,
// and Draw stretches that rectangle into the widget's rectangle. SetImage must run before frames
// are chosen, since it derives the frame width from the image. Text buttons split their caption
// into lines and measure it once in SetText. They draw it centred over the button image and switch
// the text colour on hover.
CUIButton::CUIButton(const char* name) : CUIWidget(name) { m_nKind = 1; }

void CUIButton::SetFrame(int frame)
{
    plat::Point size = UI().ImageSize(m_nImage);
    // For example, a 400 x 50 strip gives frames 100 wide, so frame 2 (pressed) reads x 200 to 300
    // over the full height.
    m_SourceRect = {frame * m_nFrameWidth, 0, (frame + 1) * m_nFrameWidth, size.y};
}

void CUIButton::SetImage(int id)
{
    m_nImage = id;
    plat::Point size = UI().ImageSize(id);
    // Integer division: a 402-pixel strip still gives 100-pixel frames, and its last 2 columns are
    // never shown.
    m_nFrameWidth = size.x / 4;
    SetSize(m_nFrameWidth, size.y);
    SetFrame(kNormal);
}

void CUIButton::Draw(int x, int y, int transparency)
{
    if (m_nImage < 0)
        return;
    plat::Rect dest{m_Rect.left + x, m_Rect.top + y, m_Rect.right + x, m_Rect.bottom + y};
    UI().DrawImageRect(m_nImage, dest, m_SourceRect, AlphaOf(transparency));
}

void CUIButton::SetEnabled(bool enabled)
{
    m_bEnabled = enabled;
    // Enabling always shows the normal frame, even with the pointer over the button.
    SetFrame(enabled ? kNormal : kDisabled);
}

void CUIButton::OnMouseDown(int, int, int)
{
    if (!m_bEnabled)
        return;
    SetFrame(kPressed);
    PlaySound(kSoundMouseDown);
}

void CUIButton::OnMouseUp(int, int, int)
{
    if (!m_bEnabled)
        return;
    // Release goes back to the hover frame, as the pointer is still over the button, before the
    // activation callback fires.
    SetFrame(kHover);
    Fire(kCallbackActivated);
}

void CUIButton::OnMouseEnter()
{
    if (!m_bEnabled)
        return;
    SetFrame(kHover);
    PlaySound(kSoundMouseEnter);
}

void CUIButton::OnMouseLeave()
{
    if (!m_bEnabled)
        return;
    SetFrame(kNormal);
    PlaySound(kSoundMouseLeave);
}

CUITextButton::CUITextButton(const char* name) : CUIButton(name) {}

const char* CUITextButton::Line(int i) const
{
    return i >= 0 && i < LineCount() ? m_Lines[static_cast<size_t>(i)].c_str() : nullptr;
}

void CUITextButton::SetText(const char* text)
{
    m_Lines.clear();
    m_LineSizes.clear();
    m_nCaptionWidth = 0;
    m_nCaptionHeight = 0;
    CUIWidget::SetText(text);
    if (!text)
        return;
    // Lines split at every carriage return or line feed; runs make no empty lines.
    const char* p = text;
    // For example, "\r\nOK\r\n\r\nCancel" gives two lines, "OK" and "Cancel".
    while (*p) {
        size_t length = std::strcspn(p, "\r\n");
        if (length > 0) {
            m_Lines.emplace_back(p, length);
            // Each line is measured with the current font. The caption is as wide as its widest
            // line and as tall as its lines added together.
            plat::Point size = UI().MeasureText(m_nFont, m_Lines.back().c_str());
            m_LineSizes.push_back(size);
            if (size.x > m_nCaptionWidth)
                m_nCaptionWidth = size.x;
            m_nCaptionHeight += size.y;
        }
        p += length;
        while (*p == '\r' || *p == '\n')
            ++p;
    }
}

void CUITextButton::SetFont(int id)
{
    m_nFont = id;
    if (m_szText) {
        // SetText is handed a copy rather than m_szText itself, since it sets the widget's text
        // from its argument.
        char* text = CopyText(m_szText);
        SetText(text);
        delete[] text;
    }
}

void CUITextButton::DrawCaption(const plat::Rect& r, int x, int y)
{
    const int w = r.right - r.left;
    const int h = r.bottom - r.top;
    // Integer division centres the block of lines, for example h = 40 with a caption 20 high
    // starts 10 pixels down, before the float offset is added.
    float top = static_cast<float>(y + r.top + (h - m_nCaptionHeight) / 2) + m_fOffsetY;
    for (size_t i = 0; i < m_Lines.size(); ++i) {
        float left = static_cast<float>(x + r.left + (w - m_LineSizes[i].x) / 2) + m_fOffsetX;
        UI().DrawText(m_nFont, m_Lines[i].c_str(), {left, top}, m_nTextColour);
        top += static_cast<float>(m_LineSizes[i].y);
    }
}

void CUITextButton::Draw(int x, int y, int transparency)
{
    CUIButton::Draw(x, y, transparency);
    plat::Rect r{m_Rect.left, m_Rect.top, m_Rect.left + Width(), m_Rect.top + Height()};
    DrawCaption(r, x, y);
}

void CUITextButton::OnMouseEnter()
{
    if (m_bEnabled) {
        SetFrame(kHover);
        PlaySound(kSoundMouseEnter);
    }
    // The text colour follows the pointer even when the button is disabled and its frame stays
    // unchanged.
    m_nTextColour = m_nHoverColour;
}

void CUITextButton::OnMouseLeave()
{
    if (m_bEnabled) {
        SetFrame(kNormal);
        PlaySound(kSoundMouseLeave);
    }
    m_nTextColour = m_nNormalColour;
}

void CUITextButton::SetCaptionColours(uint32_t normal, uint32_t hover)
{
    m_nNormalColour = normal;
    m_nHoverColour = hover;
    m_nTextColour = normal;
}
