// The callout bubble: layout of a text inside the bubble picture's opaque inside, and its drawing.
#include "play/CalloutBubble.h"

#include "play/SceneArt.h"
#include "puzzle/PuzzleArt.h"
#include "ui/UIBackend.h"
#include "ui/UIManager.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// kFirstScale is the smallest scale SetText tries, and each attempt grows it by kScaleStep.
constexpr float kFirstScale = 0.35f;
constexpr float kScaleStep = 0.05f;
// kResetScale is the scale a freshly taken picture is shown at.
constexpr float kResetScale = 0.5f;
constexpr float kWidgetPopSpeed = 0.08f;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

} // namespace

// ---------------------------------------------------------------------------------------------
// CALLOUT_BUBBLE

void CALLOUT_BUBBLE::TakePicture(int image, const HitTestBuffer* mask)
{
    m_Lines.clear();
    m_strText.clear();
    m_nImage = image;
    // The mask is copied, so the bubble keeps no pointer to the caller's buffer. A null mask gives
    // an empty one, and the anchor then stays at 0,0.
    m_Mask = mask ? *mask : HitTestBuffer();
    // The tail's tip: the first opaque pixel scanning the rows from the bottom up, each from the
    // left. It is found in picture pixels, that is at scale 1, whatever scale came before.
    m_fAnchorX = 0.0f;
    m_fAnchorY = 0.0f;
    bool found = false;
    for (int row = m_Mask.Height() - 1; row >= 0 && !found; --row)
        for (int column = 0; column < m_Mask.Width(); ++column)
            if (m_Mask.At(column, row) != 0) {
                m_fAnchorX = static_cast<float>(column);
                m_fAnchorY = static_cast<float>(row);
                found = true;
                break;
            }
    m_fScale = 1.0f;
    // m_fScale is set to 1 first so that ApplyScale converts the scale-1 anchor. For example, an
    // anchor at (40, 90) becomes (20, 45) at 0.5.
    ApplyScale(kResetScale);
}

void CALLOUT_BUBBLE::ApplyScale(float scale)
{
    // The sizes truncate toward zero. The anchor is rescaled through the old scale, and the check
    // on m_fScale guards against dividing by zero.
    m_nWidth = static_cast<int>(static_cast<float>(m_Mask.Width()) * scale);
    m_nHeight = static_cast<int>(static_cast<float>(m_Mask.Height()) * scale);
    if (m_fScale > 0.0f) {
        m_fAnchorX = m_fAnchorX / m_fScale * scale;
        m_fAnchorY = m_fAnchorY / m_fScale * scale;
    }
    m_fScale = scale;
}

bool CALLOUT_BUBBLE::SetText(const char* text)
{
    m_Lines.clear();
    m_strText = text ? text : "";
    m_nPopState = 1;
    // Without a mask, nothing can be laid out, so only empty text counts as fitting.
    if (m_Mask.Width() <= 0 || m_Mask.Height() <= 0)
        return m_strText.empty();
    // Scales are counted in steps so that no rounding creeps in. The bubble never grows past the
    // screen: a picture whose inside cannot hold the text (or has no inside at all) stops there.
    auto onScreen = [this](float scale) {
        return static_cast<int>(static_cast<float>(m_Mask.Width()) * scale) <= m_nScreenWidth &&
               static_cast<int>(static_cast<float>(m_Mask.Height()) * scale) <= m_nScreenHeight;
    };
    float largest = kFirstScale;
    // The loop ends because the size grows with every step. For example, a 400x300 picture on a
    // 310x300 screen tries 0.35 up to 0.75, which is 300 wide, and stops at 0.80, which is 320
    // wide.
    for (int step = 0;; ++step) {
        const float scale = kFirstScale + kScaleStep * static_cast<float>(step);
        if (!onScreen(scale))
            break;
        ApplyScale(scale);
        m_Lines.clear();
        if (LayOut())
            return true;
        largest = scale;
    }
    // The largest bubble on the screen, with the lines that found a place.
    ApplyScale(largest);
    m_Lines.clear();
    LayOut();
    return false;
}

int CALLOUT_BUBBLE::TextWidth(const char* text) const { return m_Measure ? m_Measure(m_nFont, text).x : 0; }

bool CALLOUT_BUBBLE::Opaque(int column, int row) const
{
    // Maps a bubble pixel back to a picture pixel by dividing by the scale and truncating. For
    // example, column 21 at scale 0.5 reads picture column 42.
    const int x = static_cast<int>(static_cast<float>(column) / m_fScale);
    const int y = static_cast<int>(static_cast<float>(row) / m_fScale);
    if (x < 0 || y < 0 || x >= m_Mask.Width() || y >= m_Mask.Height())
        return false;
    return m_Mask.At(x, y) != 0;
}

bool CALLOUT_BUBBLE::FindSpan(int top, int bottom, int& left, int& right) const
{
    const int startLeft = 0;
    const int startRight = m_nWidth;
    left = startLeft;
    right = startRight;
    bool everyRowInside = true;
    // Each row contributes its first opaque run from the left. left keeps the largest start and
    // right the smallest end, so the result is the span opaque on every row of the band. A run
    // that reaches the edge ends at m_nWidth.
    for (int row = top; row < bottom; ++row) {
        bool inside = false;
        for (int column = startLeft; column < startRight; ++column) {
            const bool opaque = Opaque(column, row);
            if (!inside) {
                if (opaque) {
                    if (column > left)
                        left = column;
                    inside = true;
                }
            } else if (!opaque) {
                if (column < right)
                    right = column;
                break;
            }
        }
        // A row that never meets the bubble means the band is not inside it.
        if (!inside)
            everyRowInside = false;
    }
    const int middle = m_nWidth / 2;
    if (everyRowInside && left <= middle && middle <= right) {
        // Symmetric about the middle on the narrower side, so a mirrored bubble fits the same.
        if (right - middle < middle - left)
            left = middle - (right - middle);
        else
            right = middle + (middle - left);
        return true;
    }
    left = right = 0;
    return false;
}

void CALLOUT_BUBBLE::FillLine(size_t& pos, int width, CALLOUT_LINE& line) const
{
    const std::string& text = m_strText;
    const size_t end = text.size();
    std::string built;
    while (true) {
        size_t start = pos;
        while (start < end && IsBlank(text[start]))
            ++start;
        if (start >= end) {
            pos = start;
            break;
        }
        if (text[start] == '\n') {
            pos = start + 1;
            break;
        }
        size_t wordEnd = start;
        while (wordEnd < end && !IsBlank(text[wordEnd]) && text[wordEnd] != '\n')
            ++wordEnd;
        const std::string word = text.substr(start, wordEnd - start);
        // Words are joined with one space, however many blanks separated them in the text.
        const std::string joined = built.empty() ? word : built + " " + word;
        if (joined.size() > CALLOUT_LINE::kMaxText) {
            // A line holds at most 255 characters; a single longer word is cut there.
            if (built.empty()) {
                built = word.substr(0, CALLOUT_LINE::kMaxText);
                // The rest of the cut word starts the next line.
                pos = start + CALLOUT_LINE::kMaxText;
            } else {
                pos = start;
            }
            break;
        }
        // A word wider than the whole span leaves built empty and pos unmoved. LayOut then keeps
        // emitting empty lines until the bubble's bottom is reached and the scale fails.
        if (TextWidth(built.c_str()) + TextWidth(word.c_str()) > width) {
            pos = start;
            break;
        }
        built = joined;
        pos = wordEnd;
        if (pos < end && text[pos] == '\n') {
            ++pos;
            break;
        }
    }
    std::snprintf(line.szText, sizeof line.szText, "%s", built.c_str());
}

bool CALLOUT_BUBBLE::LayOut()
{
    // Line height is the measured height of "gH" plus 2. Each band spans a top margin, then a
    // line, then a bottom margin.
    const int lineHeight = (m_Measure ? m_Measure(m_nFont, "gH").y : 0) + 2;
    int y = static_cast<int>(m_fMarginY);
    size_t pos = 0;
    while (pos < m_strText.size()) {
        const int bottom = y + static_cast<int>(m_fMarginY) + lineHeight;
        // The text did not fit before reaching the bubble's bottom, so the caller tries a larger
        // scale.
        if (bottom >= m_nHeight)
            return false;
        int left = 0, right = 0;
        FindSpan(y, bottom, left, right);
        const int usable = std::abs(static_cast<int>(static_cast<float>(right) - 2.0f * m_fMarginX) - left);
        const int lineLeft = static_cast<int>(static_cast<float>(left) + m_fMarginX);
        // Bands narrower than the scaled minimum width get no line, but y still advances past
        // them.
        if (usable > static_cast<int>(static_cast<float>(m_nMinLineWidth) * m_fScale)) {
            CALLOUT_LINE line;
            FillLine(pos, usable, line);
            // The line is centred within the usable width of its band.
            line.fX = static_cast<float>(lineLeft) + static_cast<float>(usable - TextWidth(line.szText)) / 2.0f;
            line.fY = static_cast<float>(y);
            m_Lines.push_back(line);
        }
        y += lineHeight;
    }
    // True only once every character has been consumed; empty text succeeds at once.
    return true;
}

void CALLOUT_BUBBLE::StepPop(float x, float y, float frameStep)
{
    // Moving the tip restarts the pop animation.
    if (x != m_fLastX || y != m_fLastY) {
        m_nPopState = 1;
        m_fLastX = x;
        m_fLastY = y;
    }
    // State 1 starts the pop at 0.1 and state 3 grows it each frame. For example, with a step of
    // 0.5 the scale goes 0.1, then 0.6, then 1.1, which is clamped to 1 and moves to state 0,
    // done.
    if (m_nPopState == 1) {
        m_fPopScale = 0.1f;
        m_nPopState = 3;
    } else if (m_nPopState == 3) {
        m_fPopScale += frameStep;
        if (m_fPopScale >= 1.0f) {
            m_fPopScale = 1.0f;
            m_nPopState = 0;
        }
    }
}

CALLOUT_PLACE CALLOUT_BUBBLE::Placement(float x, float y) const
{
    CALLOUT_PLACE place;
    const float p = m_fPopScale;
    // Places the scaled anchor 20 pixels right of the tip. Negative positions are moved to 10.
    place.fLeft = x + 20.0f - p * m_fAnchorX;
    place.fTop = y - p * m_fAnchorY;
    if (place.fTop < 0.0f)
        place.fTop = 10.0f;
    if (place.fLeft < 0.0f)
        place.fLeft = 10.0f;
    if (place.fLeft + static_cast<float>(m_nWidth) > static_cast<float>(m_nScreenWidth)) {
        // If the bubble would run off the right edge, it is drawn mirrored to the left of the tip,
        // using the unscaled width and anchor.
        place.fLeft = x - static_cast<float>(m_nWidth) - 40.0f + m_fAnchorX;
        place.bMirrored = true;
    }
    place.fWidth = static_cast<float>(m_nWidth) * p;
    place.fHeight = static_cast<float>(m_nHeight) * p;
    return place;
}

// ---------------------------------------------------------------------------------------------
// CCalloutBubble

CCalloutBubble::CCalloutBubble(const char* name) : CUIWidget(name)
{
    m_Bubble.m_Measure = [](int font, const char* text) { return UIManager::Backend().MeasureText(font, text); };
    // m_Measure must be set before Reset, because Reset's TakePicture is followed by layouts that
    // measure text.
    Reset(0);
    m_Bubble.m_nTextColour = 0xFF000000;
    m_Bubble.m_fPopSpeed = kWidgetPopSpeed;
    m_bVisible = true;
}

CCalloutBubble::~CCalloutBubble() { puzzleart::ReleaseImage(m_Bubble.m_nImage); }

void CCalloutBubble::Reset(int font)
{
    puzzleart::ReleaseImage(m_Bubble.m_nImage);
    m_Bubble.m_nFont = font;
    const int image = puzzleart::LoadImage(kPicture);
    m_Bubble.TakePicture(image, puzzleart::ImageMask(image));
}

void CCalloutBubble::SetText(const char* text)
{
    CUIWidget::SetText(text);
    m_Bubble.SetText(text);
}

void CCalloutBubble::Draw(int x, int y, int)
{
    CALLOUT_BUBBLE& b = m_Bubble;
    const float tipX = static_cast<float>(x + m_Rect.left);
    const float tipY = static_cast<float>(y + m_Rect.top);
    b.StepPop(tipX, tipY, puzzleart::FrameStep(b.m_fPopSpeed));
    // Menus are drawn on the screen: the bubble ignores where a level left the view.
    const bool viewOffset = sceneart::UseViewOffset(false);
    const CALLOUT_PLACE place = b.Placement(tipX, tipY);
    sceneart::DrawImage(b.m_nImage, place.fLeft, place.fTop, place.fWidth, place.fHeight, place.bMirrored, 255);
    // Text is drawn only once the pop has finished (state 0), so it never appears on a half-grown
    // bubble.
    if (b.m_nPopState == 0)
        for (const CALLOUT_LINE& line : b.m_Lines)
            sceneart::DrawText(b.m_nFont, line.szText, place.fLeft + line.fX, place.fTop + line.fY, b.m_nTextColour,
                                1.0f);
    // Restores the view offset setting that was saved before drawing.
    sceneart::UseViewOffset(viewOffset);
}
