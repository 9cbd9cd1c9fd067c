// Edit boxes.
#include "ui/UIEditBox.h"

#include "core/StringTable.h"
#include "platform/CodePage.h"
#include "ui/UIBackend.h"
#include "ui/UIManager.h"

#include <algorithm>
#include <cstring>

// The backslash is the fonts' escape character: typed text never holds one.
bool IsPrintableChar(int c)
{
    // Accepts only codes 0 to 255 that the code page can print, so negative or multi-byte values
    // are refused before the byte cast.
    return c >= 0 && c <= 0xFF && c != '\\' && plat::IsCodePagePrintable(static_cast<uint8_t>(c));
}

void PlayRefusedSound()
{
    // Silent when no manager exists or its refused sound index is negative.
    if (UIManager::Exists() && UIManager::Get()->m_nRefusedSound >= 0)
        UIManager::Backend().PlaySound(UIManager::Get()->m_nRefusedSound);
}

const char* CaretText()
{
    // A static buffer shared by all callers: each call rewrites it with the same two characters
    // plus a terminator.
    static char caret[3];
    std::strncpy(caret, GetString(1), 2);
    caret[2] = '\0';
    return caret;
}

// The 251-byte zeroed buffer matches the default maximum of 250 characters plus a terminator.
CUIEditBox::CUIEditBox(const char* name) : CUIWidget(name), m_Buffer(251, '\0') { m_CaretTimer.Start(kCaretPeriod); }

int CUIEditBox::Length() const { return static_cast<int>(std::strlen(m_Buffer.data())); }

void CUIEditBox::SetText(const char* text)
{
    // Zero-filling first means the copy below, which writes at most m_nMaxLength bytes into a
    // buffer one byte longer, always leaves a terminator; a null text leaves the box empty.
    std::fill(m_Buffer.begin(), m_Buffer.end(), '\0');
    if (text)
        std::strncpy(m_Buffer.data(), text, static_cast<size_t>(m_nMaxLength));
}

void CUIEditBox::SetMaxLength(int n)
{
    n = std::max(n, 0);
    // Resizing keeps the first n characters of the old text and zeroes the rest; a negative n
    // becomes 0, leaving a one-byte empty buffer.
    std::vector<char> buffer(static_cast<size_t>(n) + 1, '\0');
    std::strncpy(buffer.data(), m_Buffer.data(), static_cast<size_t>(n));
    m_Buffer.swap(buffer);
    m_nMaxLength = n;
}

void CUIEditBox::SetMargins(int horizontal, int vertical)
{
    m_nMarginX = horizontal;
    m_nMarginY = vertical;
}

void CUIEditBox::Update()
{
    if (m_CaretTimer.Fired())
        m_bCaretShown = !m_bCaretShown;
}

void CUIEditBox::OnChar(int character)
{
    if (!m_bEnabled)
        return;
    // The refused-character code is answered with the refused sound alone, before any edit.
    if (character == static_cast<int>(CHAR_REFUSED)) {
        PlayRefusedSound();
        return;
    }
    int length = Length();
    // Backspace (8) and non-printable codes skip the test; the test sees the text before the new
    // character is added.
    if (character != 8 && m_CharacterTest && IsPrintableChar(character) && !m_CharacterTest(m_Buffer.data(), character)) {
        PlayRefusedSound();
        return;
    }
    // Backspace removes only the last character; there is no caret inside the text.
    if (character == 8) {
        if (length > 0)
            m_Buffer[static_cast<size_t>(length - 1)] = '\0';
    } else if (length < m_nMaxLength && IsPrintableChar(character)) {
        m_Buffer[static_cast<size_t>(length)] = static_cast<char>(character);
        m_Buffer[static_cast<size_t>(length) + 1] = '\0';
    } else {
        // A full box or an unprintable character ends here with no callback and no sound.
        return;
    }
    Fire(kCallbackChanged, 0, static_cast<uint8_t>(character));
    PlaySound(kSoundChar);
}

void CUIEditBox::OnFocusLost()
{
    m_bFocused = false;
    Fire(kCallbackFocusLost);
    PlaySound(kSoundFocusLost);
}

void CUIEditBox::OnFocusGained()
{
    m_bFocused = true;
    Fire(kCallbackFocusGained);
    PlaySound(kSoundFocusGained);
}

plat::Point CUIEditBox::TextStart(int x, int y)
{
    plat::Point start{x + m_Rect.left + m_nMarginX, y + m_Rect.top + m_nMarginY};
    if (m_bFocused) {
        int textWidth = UI().MeasureText(m_nFont, m_Buffer.data()).x;
        int caretWidth = UI().MeasureText(m_nFont, CaretText()).x;
        // Example: width 100, margin 3, text 90 and caret 8 wide give 90 + 8 + 6 - 100 = 4, so the
        // text starts 4 pixels further left and the caret ends at the right margin.
        int excess = textWidth + caretWidth + 2 * m_nMarginX - Width();
        if (excess > 0)
            start.x -= excess;
    }
    return start;
}

void CUIEditBox::Draw(int x, int y, int transparency)
{
    CUIWidget::Draw(x, y, transparency);
    plat::Point start = TextStart(x, y);
    plat::Rect inner{x + m_Rect.left + m_nMarginX, y + m_Rect.top + m_nMarginY, x + m_Rect.right - m_nMarginX,
                     y + m_Rect.bottom - m_nMarginY};
    // Clipping to the rectangle inside the margins hides the part of the text shifted left of it.
    UI().SetClipRect(&inner);
    plat::PointF at{static_cast<float>(start.x), static_cast<float>(start.y)};
    UI().DrawText(m_nFont, m_Buffer.data(), at, m_nTextColour);
    if (m_bFocused && m_bCaretShown) {
        // The caret is drawn right after the last character.
        at.x += static_cast<float>(UI().MeasureText(m_nFont, m_Buffer.data()).x);
        UI().DrawText(m_nFont, CaretText(), at, m_nTextColour);
    }
    UI().SetClipRect(nullptr);
}
