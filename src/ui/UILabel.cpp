// Labels with word wrap and icon, and the typewriter label.
#include "ui/UILabel.h"

#include "ui/UIBackend.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

bool IsBreak(char c) { return c == ' ' || c == '\t' || c == '\r'; }

} // namespace

CUILabel::~CUILabel() { delete[] m_szLaidOut; }

void CUILabel::SetText(const char* text)
{
    CUIWidget::SetText(text);
    Layout();
}

void CUILabel::SetSize(int w, int h)
{
    CUIWidget::SetSize(w, h);
    Layout();
}

void CUILabel::SetFont(int id)
{
    m_nFont = id;
    Layout();
}

void CUILabel::SetWrap(bool wrap)
{
    m_bWrap = wrap;
    Layout();
}

void CUILabel::SetHoverColour(bool on, uint32_t colour)
{
    m_bHoverHighlight = on;
    m_nHoverColour = colour;
}

void CUILabel::SetIcon(int image, int gap)
{
    m_nIcon = image;
    m_nIconGap = gap;
}

void CUILabel::Layout()
{
    if (!m_szText)
        return;
    UIBackend& ui = UI();
    std::string out;
    if (!m_bWrap) {
        out = m_szText;
        m_Rect.right = m_Rect.left + ui.MeasureText(m_nFont, m_szText).x;
    } else {
        // The usable line width: the label width less the horizontal margin on both sides.
        const int available = Width() - static_cast<int>(2.0f * m_fMarginX);
        const int spaceWidth = ui.MeasureText(m_nFont, " ").x;
        auto widthOf = [&](const std::string& s) { return s.empty() ? 0 : ui.MeasureText(m_nFont, s.c_str()).x; };
        int lineWidth = 0;
        bool first = true;
        const char* p = m_szText;
        while (*p) {
            // The run of breaks before the word, and the spaces in it.
            int spaces = 0;
            // Tabs and carriage returns end a word but add no spaces; a newline is not a break, so
            // it stays inside the word.
            while (IsBreak(*p)) {
                spaces += *p == ' ';
                ++p;
            }
            // Text that ends in breaks keeps only its spaces.
            if (!*p) {
                out.append(static_cast<size_t>(spaces), ' '); // trailing spaces are kept
                break;
            }
            const char* start = p;
            while (*p && !IsBreak(*p))
                ++p;
            std::string word(start, p);
            const size_t lastFeed = word.rfind('\n');
            // tailWidth is the width after the word's last newline, the part that stays on the
            // current line.
            const int tailWidth = widthOf(lastFeed == std::string::npos ? word : word.substr(lastFeed + 1));
            // A word that opens with a newline drops the spaces before it and starts the line
            // count from its last line.
            if (word[0] == '\n') {
                out += word;
                lineWidth = tailWidth + spaceWidth;
            } else if (lineWidth + widthOf(word.substr(0, word.find('\n'))) >= available) {
                out += '\n';
                out += word;
                lineWidth = tailWidth + spaceWidth;
            } else if (lastFeed != std::string::npos) {
                // The first word keeps its leading spaces; later words get at least one, so a run
                // of tabs becomes one space.
                out.append(static_cast<size_t>(first ? spaces : std::max(spaces, 1)), ' ');
                out += word;
                lineWidth = tailWidth + spaceWidth;
            } else {
                out.append(static_cast<size_t>(first ? spaces : std::max(spaces, 1)), ' ');
                out += word;
                // The only branch that adds to lineWidth instead of restarting it: the word and
                // one space stay on the current line.
                lineWidth += tailWidth + spaceWidth;
            }
            first = false;
        }
    }
    delete[] m_szLaidOut;
    m_szLaidOut = CopyText(out.c_str());
    // Height comes from the laid-out text, so each inserted newline adds a line.
    m_nTextHeight = ui.MeasureText(m_nFont, m_szLaidOut).y;
    int height = m_nTextHeight;
    // Icon ids above 0 count; 0 and negative mean no icon.
    if (m_nIcon > 0) {
        plat::Point icon = ui.ImageSize(m_nIcon);
        // A wrapped label keeps its width; growing it on every layout would widen it each time.
        if (!m_bWrap)
            m_Rect.right += icon.x + m_nIconGap;
        height = std::max(height, icon.y);
    }
    // Height is the taller of the text and the icon.
    m_Rect.bottom = m_Rect.top + height;
}

void CUILabel::DrawLabelText(int x, int y, int alpha)
{
    if (!m_szLaidOut)
        return;
    // The given alpha replaces the colour's top byte: alpha 128 with 0xFF112233 gives 0x80112233.
    uint32_t colour = (m_bHovering ? m_nHoverColour : m_nTextColour) & 0x00FFFFFF;
    colour |= static_cast<uint32_t>(alpha) << 24;
    float tx = static_cast<float>(x + m_Rect.left);
    float ty = static_cast<float>(y + m_Rect.top);
    if (m_nIcon > 0) {
        plat::Point icon = UI().ImageSize(m_nIcon);
        // The icon is centred vertically in the label's height.
        UI().DrawImageColoured(m_nIcon, {tx, ty + static_cast<float>((Height() - icon.y) / 2)},
                               {0, 0, icon.x, icon.y}, colour);
        tx += static_cast<float>(icon.x + m_nIconGap);
        // The text is centred on the icon: a 32-high icon and 20-high text move it down 6.
        ty += static_cast<float>((icon.y - m_nTextHeight) / 2);
    }
    UI().DrawText(m_nFont, m_szLaidOut, {tx + m_fMarginX, ty + m_fOffsetY}, colour);
}

void CUILabel::Draw(int x, int y, int transparency)
{
    const int alpha = AlphaOf(m_nExtraTransparency, transparency);
    if (m_nImage >= 0)
        UI().DrawImageAt(m_nImage, {static_cast<float>(x + m_Rect.left), static_cast<float>(y + m_Rect.top)}, alpha);
    DrawLabelText(x, y, alpha);
}

void CUILabel::OnMouseUp(int, int, int)
{
    if (m_bEnabled)
        Fire(kCallbackActivated);
}

void CUILabel::OnMouseEnter()
{
    if (!m_bEnabled)
        return;
    if (m_bHoverHighlight)
        m_bHovering = true;
    PlaySound(kSoundMouseEnter);
}

void CUILabel::OnMouseLeave()
{
    if (m_bHoverHighlight)
        m_bHovering = false;
}

CUITypewriter::CUITypewriter(const char* name) : CUILabel(name) { m_Timer.Start(0); }

CUITypewriter::~CUITypewriter() { delete[] m_szFull; }

void CUITypewriter::SetText(const char* text)
{
    CUILabel::SetText(text);
    delete[] m_szFull;
    // The laid-out text is kept whole here, and the buffer shown is cleared below, so the label
    // starts empty and both strings have the same length.
    m_szFull = CopyText(m_szLaidOut);
    m_nLength = m_szFull ? static_cast<int>(std::strlen(m_szFull)) : 0;
    m_nShown = 0;
    if (m_szLaidOut)
        std::memset(m_szLaidOut, 0, static_cast<size_t>(m_nLength));
}

void CUITypewriter::Update()
{
    if (!m_szFull || !m_szLaidOut || m_nShown >= m_nLength || !m_Timer.Fired())
        return;
    // Each firing of the timer reveals one character.
    m_szLaidOut[m_nShown] = m_szFull[m_nShown];
    // The cursor goes after the newest character except after the last one; the next reveal
    // overwrites it.
    if (m_nShown + 1 < m_nLength)
        m_szLaidOut[m_nShown + 1] = m_cCursor;
    ++m_nShown;
    PlaySound(kSoundItemChanged);
}
