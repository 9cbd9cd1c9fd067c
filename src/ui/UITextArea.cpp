// Text areas.
#include "ui/UITextArea.h"

#include "platform/desktop/WindowMessages.h"
#include "ui/UIBackend.h"
#include "ui/UIEditBox.h"

#include <cstring>
#include <string>

CUITextArea::CUITextArea(const char* name) : CUILabel(name)
{
    // Wrapping is on by default, and the caret blinks at the edit box's period.
    m_bWrap = true;
    m_CaretTimer.Start(CUIEditBox::kCaretPeriod);
}

// Counts bytes, including line breaks and tabs.
int CUITextArea::TextLength() const { return m_szText ? static_cast<int>(std::strlen(m_szText)) : 0; }

int CUITextArea::EndPosition() const
{
    int count = 0;
    for (const char* p = m_szText; p && *p; ++p)
        count += *p != '\t' && *p != '\n' && *p != '\r';
    return count;
}

void CUITextArea::SetMargins(int horizontal, int vertical)
{
    m_fMarginX = static_cast<float>(horizontal);
    // The vertical margin is stored as m_fOffsetY, and Draw uses it to inset both the top and the
    // bottom of the text.
    m_fOffsetY = static_cast<float>(vertical);
}

void CUITextArea::SetText(const char* text)
{
    CUILabel::SetText(text);
    if (m_nImage > 0) {
        plat::Point size = UI().ImageSize(m_nImage);
        // Only the frame takes the picture's size; the text keeps the lines SetText laid out.
        CUIWidget::SetSize(size.x, size.y); // NOLINT(bugprone-parent-virtual-call)
    }
}

void CUITextArea::Update()
{
    // Each firing flips the caret, so it is shown for one period and hidden for the next.
    if (m_CaretTimer.Fired())
        m_bCaretShown = !m_bCaretShown;
}

void CUITextArea::OnChar(int character)
{
    // A refused character plays the refused sound and changes nothing.
    if (character == static_cast<int>(CHAR_REFUSED)) {
        PlayRefusedSound();
        return;
    }
    // Enter inserts a line feed.
    if (character == '\r')
        character = '\n';
    if (!IsPrintableChar(character))
        return;
    std::string text = m_szText ? m_szText : "";
    // Clamped so that a cursor past the end appends.
    size_t at = std::min(static_cast<size_t>(m_nCursor), text.size());
    text.insert(at, 1, static_cast<char>(character));
    // SetText copies the new text and lays it out again. The cursor then sits just after the
    // inserted character.
    SetText(text.c_str());
    m_nCursor = static_cast<int>(at) + 1;
}

void CUITextArea::OnKeyDown(int key)
{
    std::string text = m_szText ? m_szText : "";
    switch (key) {
    case 0x08: // backspace
        // Removes the byte before the cursor. Nothing happens at position 0.
        if (m_nCursor > 0 && static_cast<size_t>(m_nCursor) <= text.size()) {
            text.erase(static_cast<size_t>(m_nCursor - 1), 1);
            SetText(text.c_str());
            --m_nCursor;
        }
        break;
    case 0x23: // end
        m_nCursor = EndPosition();
        break;
    case 0x24: // home
        m_nCursor = 0;
        break;
    case 0x25: // left
        if (m_nCursor > 0)
            --m_nCursor;
        break;
    case 0x27: // right
        if (m_nCursor < TextLength())
            ++m_nCursor;
        break;
    case 0x2E: // delete
        // Removes the byte under the cursor and leaves the cursor where it is.
        if (m_nCursor < EndPosition() && static_cast<size_t>(m_nCursor) < text.size()) {
            text.erase(static_cast<size_t>(m_nCursor), 1);
            SetText(text.c_str());
        }
        break;
    default:
        break;
    }
}

// Clears the flag that caret drawing checks, then fires the callback and plays the sound.
void CUITextArea::OnFocusLost()
{
    m_bFocused = false;
    Fire(kCallbackFocusLost);
    PlaySound(kSoundFocusLost);
}

void CUITextArea::OnFocusGained()
{
    m_bFocused = true;
    Fire(kCallbackFocusGained);
    PlaySound(kSoundFocusGained);
}

plat::PointF CUITextArea::CaretPoint(const plat::PointF& innerTopLeft)
{
    plat::PointF point = innerTopLeft;
    // The line height is measured from a string with an ascender and a descender, so one line step
    // covers both.
    const float lineHeight = static_cast<float>(UI().MeasureText(m_nFont, "gH").y);
    int counted = 0;
    // Walks the laid-out text. Line breaks move to the next line without being counted, so with
    // cursor 3 on "ab\ncd" the caret stands one line down, after the "c".
    for (const char* p = m_szLaidOut; p && *p && counted < m_nCursor; ++p) {
        if (*p == '\n' || *p == '\r') {
            point.y += lineHeight;
            point.x = innerTopLeft.x;
        } else {
            char one[2] = {*p, '\0'};
            // Characters are measured one at a time.
            point.x += static_cast<float>(UI().MeasureText(m_nFont, one).x);
            ++counted;
        }
    }
    return point;
}

void CUITextArea::Draw(int x, int y, int transparency)
{
    const int mx = static_cast<int>(m_fMarginX);
    const int my = static_cast<int>(m_fOffsetY);
    plat::Rect inner{x + m_Rect.left + mx, y + m_Rect.top + my, x + m_Rect.right - mx, y + m_Rect.bottom - my};
    // With an image, the text clip ends one image height below the inner top instead of at the
    // bottom margin.
    if (m_nImage > 0)
        inner.bottom = inner.top + UI().ImageSize(m_nImage).y;
    if (m_nImage >= 0)
        UI().DrawImageAt(m_nImage, {static_cast<float>(x + m_Rect.left), static_cast<float>(y + m_Rect.top)},
                         AlphaOf(transparency));
    // The text is clipped to the inner rectangle, and the clip is cleared afterwards.
    UI().SetClipRect(&inner);
    DrawLabelText(x, y, AlphaOf(m_nExtraTransparency, transparency));
    UI().SetClipRect(nullptr);
    if (m_bFocused && m_bCaretShown) {
        plat::PointF caret = CaretPoint({static_cast<float>(inner.left), static_cast<float>(inner.top)});
        // The caret glyph is drawn 3 pixels left of the point.
        caret.x -= 3.0f;
        UI().DrawText(m_nFont, CaretText(), caret, m_nTextColour);
    }
}
