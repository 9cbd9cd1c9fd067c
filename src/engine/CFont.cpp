// Bitmap fonts: loading the ".font" file and the glyph strip, drawing and measuring text with
// its escapes (colour, scale, pen moves, line breaks, English font).
#include "engine/CFont.h"

#include "core/Files.h"
#include "core/common.h"
#include "engine/CRenderer.h"
#include "engine/CSingleton.h"
#include "engine/CharSet.h"
#include "platform/CodePage.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// Reads an escape's number: the characters up to the letter x, which is consumed. Returns false
// when the text ends first (the caller then stops).
bool ReadNumber(const char*& p, std::string& number)
{
    // The buffer is cleared on every call, so a read that hits the end of the text leaves only the
    // digits gathered so far. Only the first 32 characters are kept. Longer runs are still
    // consumed up to the x, so "12345x" yields "12345" and leaves p just past the x.
    number.clear();
    while (*p && *p != 'x') {
        if (number.size() < 32)
            number += *p;
        ++p;
    }
    // Reaching the terminator without an x returns false with p on the terminator, which Draw
    // treats as the end of the text.
    if (!*p)
        return false;
    ++p; // the x
    return true;
}

// strtof reads the leading number, and text that does not parse gives 0. Infinite or NaN results
// also become 0, so "1e99" as a scale draws nothing rather than an infinite width.
float ToFloat(const std::string& number)
{
    const float value = std::strtof(number.c_str(), nullptr);
    return std::isfinite(value) ? value : 0.0f;
}

int ToInt(const std::string& number)
{
    // The long is clamped to ±100000 before narrowing so the int cast cannot overflow; "999999"
    // becomes 100000 and "abc" becomes 0.
    const long value = std::strtol(number.c_str(), nullptr, 10);
    return static_cast<int>(std::clamp(value, -100000L, 100000L));
}

// Out-of-range channels saturate: "300" gives 255 and "-5" gives 0.
uint8_t Channel(const std::string& number) { return static_cast<uint8_t>(std::clamp(ToInt(number), 0, 255)); }

} // namespace

// Every failure throws an Exception made with new, which the catcher must delete, as FindOrLoad
// does. The edges are clamped only after the image is loaded, because the clamp needs the strip's
// real width.
int CFont::Load(const char* path)
{
    m_szPath = path ? path : "";
    FileHandle* file = OpenFile(m_szPath.c_str(), FILE_READ, false);
    if (!file)
        throw new Exception("Cannot open font file.", "CFont", FormatParams("Font file: \"%s\"", m_szPath.c_str()),
                            __LINE__, __FILE__);
    // The buffer is zeroed and exactly its size is requested, so a read that comes up short is the
    // only failure the next check needs to catch.
    uint8_t bytes[kFontFileSize] = {};
    const size_t got = ReadBytes(bytes, 1, sizeof(bytes), file);
    CloseFile(file);
    // The file is read whole; a shorter one is damaged and its edges would be missing.
    if (got != sizeof(bytes))
        throw new Exception("Font file is damaged: it is shorter than 660 bytes.", "CFont",
                            FormatParams("Font file: \"%s\" (%d bytes)", m_szPath.c_str(), static_cast<int>(got)),
                            __LINE__, __FILE__);

    DecodeFontFile(bytes, m_szImageName, m_Edges);

    // The image name comes from the file's bytes, so it is checked before it is joined to the
    // "Font" folder and handed to the renderer.
    if (!IsSafeDataPath(m_szImageName))
        throw new Exception("Font file names an image outside the game's folders.", "CFont",
                            FormatParams("Font file: \"%s\"", m_szPath.c_str()), __LINE__, __FILE__);
    const std::string image = std::string("Font\\") + m_szImageName;
    CRenderer* renderer = CSingleton::GetRenderer();
    m_nImage = renderer->LoadImage(image, true);

    // Edges outside the strip or running backwards would give glyphs of negative width.
    const IMAGE_ENTRY* entry = renderer->FindEntry(m_nImage);
    // An image id the renderer does not know gives width 0 for the clamp.
    ClampFontEdges(m_Edges, entry ? entry->nWidth : 0);
    return m_nImage;
}

// The search covers the whole path, so "eng" anywhere in it, a folder name included, marks the
// font as English.
bool CFont::IsEnglish() const { return m_szPath.find("eng") != std::string::npos; }

// The three characters that start eight from the end are replaced, which are the three just before
// a ".font" suffix: "Font\mainrus.font" becomes "Font\maineng.font". A path shorter than eight
// characters comes back unchanged, and callers read that as having no counterpart.
std::string CFont::EnglishPath() const
{
    std::string path = m_szPath;
    if (path.size() < 8)
        return path;
    path.replace(path.size() - 8, 3, "eng");
    return path;
}

std::string CFont::LettersPath() const
{
    std::string path = m_szPath;
    if (path.size() < 8)
        return path;
    path.replace(path.size() - 8, 3, "ltn");
    return path;
}

// Any number outside 0..kFontGlyphCount-1 gives 0 instead of reading past the table.
int CFont::Edge(int glyph) const { return glyph >= 0 && glyph < kFontGlyphCount ? m_Edges[glyph] : 0; }

int CFont::Height()
{
    // With no renderer registered, for example during shutdown, the height is 0 and nothing is
    // looked up.
    if (!CSingleton::Has(CSingleton::kRendererSlot))
        return 0;
    const IMAGE_ENTRY* entry = CSingleton::GetRenderer()->FindEntry(m_nImage);
    return entry ? entry->nHeight : 0;
}

int CFont::FindOrLoad(const std::string& path, bool optional)
{
    CRenderer* renderer = CSingleton::GetRenderer();
    // The id of a font is its index in the renderer's font list, found by comparing exact path
    // strings.
    for (size_t i = 0; i < renderer->m_Fonts.size(); ++i)
        if (renderer->m_Fonts[i]->m_szPath == path)
            return static_cast<int>(i);
    // For a required font, exceptions from LoadFont reach the caller.
    if (!optional)
        return renderer->LoadFont(path.c_str());
    // An optional font whose file is absent returns -1 without a load attempt, and a failed load
    // has its exception deleted and also returns -1.
    if (!FileExists(path.c_str()))
        return -1;
    try {
        return renderer->LoadFont(path.c_str());
    } catch (Exception* e) {
        delete e;
        return -1;
    }
}

CFont* CFont::EnglishCounterpart()
{
    // m_nEnglishFont caches the renderer index, and -1 means not yet looked up. When the English
    // path equals this font's own path, this is returned without caching, so that check runs again
    // on each call.
    if (m_nEnglishFont < 0) {
        const std::string path = EnglishPath();
        if (path == m_szPath)
            return this;
        m_nEnglishFont = FindOrLoad(path, false);
    }
    CFont* font = CSingleton::GetRenderer()->GetFont(m_nEnglishFont);
    return font ? font : this;
}

CFont* CFont::LettersCounterpart()
{
    // -2: looked for and missing; the text then goes without those letters, as a font without
    // a glyph would.
    if (m_nLettersFont == -2)
        return nullptr;
    // m_nLettersFont holds -1 before the first lookup, -2 once the font is known to be missing,
    // and the renderer index otherwise. A path identical to this font's own also counts as
    // missing.
    if (m_nLettersFont < 0) {
        const std::string path = LettersPath();
        m_nLettersFont = path == m_szPath ? -2 : FindOrLoad(path, true);
        if (m_nLettersFont < 0) {
            m_nLettersFont = -2;
            return nullptr;
        }
    }
    return CSingleton::GetRenderer()->GetFont(m_nLettersFont);
}

plat::Point CFont::Measure(const char* text, float scale)
{
    // Draw does the measuring in measureOnly mode, so measured and drawn layouts follow the same
    // rules; the colour argument is unused there.
    plat::Point size;
    Draw(text, plat::PointF{0.0f, 0.0f}, 0, scale, true, &size);
    return size;
}

void CFont::Draw(const char* text, const plat::PointF& position, uint32_t colour, float scale, bool measureOnly,
                 plat::Point* size)
{
    // English mode is reset at the start of each call, so an \e left open does not carry into the
    // next text.
    m_bEnglishMode = 0;
    const int height = Height();
    float penX = position.x;
    float penY = position.y;
    int widest = 0;
    // The total height starts at one line at the base scale, and each line break adds that line's
    // truncated advance. With height 20 and scale 1.5 it starts at 30, and a break under an \s2x
    // override adds 40, giving 70.
    int totalHeight = static_cast<int>(static_cast<float>(height) * scale);
    bool colourOverride = false;
    uint32_t overrideColour = 0;
    bool scaleOverride = false;
    float overrideScale = 1.0f;
    const CharSet* charSet = CharSet::Exists() ? CharSet::Get() : nullptr;
    CRenderer* renderer = measureOnly ? nullptr : CSingleton::GetRenderer();
    std::string number;

    // Ending a line records its width in widest and sends the pen back to the left edge of
    // position.
    auto endLine = [&](float lineAdvance) {
        widest = std::max(widest, static_cast<int>(penX - position.x));
        penX = position.x;
        penY += lineAdvance;
        totalHeight += static_cast<int>(lineAdvance);
    };

    // Null text is drawn as empty, which gives a size of {0, one line's height}.
    const char* p = text ? text : "";
    while (*p) {
        const char ch = *p;
        // This font's own glyphs serve an English font, and a non-English one for the characters
        // its language's code table lists; everything else comes from the English font.
        CFont* font = this;
        bool direct = false;
        // An English font draws its own glyphs. A non-English font outside English mode draws the
        // characters its code table lists and sends the rest to the English counterpart with
        // direct set. In English mode every character goes to the counterpart.
        if (m_bEnglishMode || !IsEnglish()) {
            if (!m_bEnglishMode && charSet && charSet->Contains(ch)) {
                font = this;
            } else {
                font = EnglishCounterpart();
                direct = true;
            }
        }
        const float currentScale = scaleOverride ? overrideScale : scale;
        // The advance is truncated to whole pixels here, just as totalHeight is.
        const float lineAdvance = static_cast<float>(static_cast<int>(static_cast<float>(height) * currentScale));

        if (ch == ' ') {
            // The space's advance comes from this font's edges even when the counterpart draws the
            // glyphs, and \s does not scale it.
            penX += static_cast<float>(Edge(12) - Edge(11)); // the hyphen's width, unscaled
            ++p;
            continue;
        }
        if (ch == '\n') {
            endLine(lineAdvance);
            ++p;
            continue;
        }
        // A backslash followed by another backslash is not an escape here, so the first one falls
        // through and is drawn as a glyph. A lone backslash at the end of the text stops drawing.
        if (ch == '\\' && p[1] != '\\') {
            const char letter = p[1];
            if (!letter)
                break;
            p += 2;
            bool ended = false;
            switch (letter) {
            case 'c':
                // The first \c reads three channels, so "\c255x0x0x" makes 0xFFFF0000. The next \c
                // reads nothing and goes back to the caller's colour.
                colourOverride = !colourOverride;
                if (colourOverride) {
                    uint8_t rgb[3] = {0, 0, 0};
                    for (uint8_t& c : rgb) {
                        // If the text ends partway through, the channels not yet read stay 0 and
                        // drawing stops once the switch is done.
                        if (!ReadNumber(p, number)) {
                            ended = true;
                            break;
                        }
                        c = Channel(number);
                    }
                    overrideColour = 0xFF000000u | (uint32_t(rgb[0]) << 16) | (uint32_t(rgb[1]) << 8) | rgb[2];
                }
                break;
            case 's':
                // \s toggles in the same way: "\s2x" doubles glyph widths, heights and the line
                // advance until the next \s.
                scaleOverride = !scaleOverride;
                if (scaleOverride) {
                    ended = !ReadNumber(p, number);
                    overrideScale = ToFloat(number);
                }
                break;
            case 'h':
                // \h and \v move the pen by the clamped number of pixels, and the scale does not
                // apply to them.
                ended = !ReadNumber(p, number);
                if (!ended)
                    penX += static_cast<float>(ToInt(number));
                break;
            case 'v':
                ended = !ReadNumber(p, number);
                if (!ended)
                    penY += static_cast<float>(ToInt(number));
                break;
            case 'n':
                endLine(lineAdvance);
                break;
            case 'e':
                // The toggle is ignored for an English font. Otherwise the counterpart is looked
                // up at the escape itself, so any load, with any exception it throws, happens
                // here.
                if (!IsEnglish()) {
                    m_bEnglishMode = m_bEnglishMode ? 0 : 1;
                    EnglishCounterpart();
                }
                break;
            default:
                break; // unknown escape: both characters are dropped
            }
            // ended means the text ran out while a number was being read, so the whole loop ends.
            if (ended)
                break;
            continue;
        }
        // The character is consumed before the checks below, so each skip moves on to the next
        // character.
        ++p;
        const auto byte = static_cast<uint8_t>(ch);
        // Characters the code page cannot print are skipped without moving the pen.
        if (byte == ' ' || !plat::IsCodePagePrintable(byte))
            continue;
        int glyph = 0;
        // Unless this is a non-English font drawing a character from its own code table, the glyph
        // index comes from the other branches below.
        if (font != this || IsEnglish() || !charSet || !charSet->Contains(ch)) {
            // Characters above ASCII that the English font does not hold come from the letters
            // font, in the order of the game's letters.
            if (byte >= 0x80) {
                // When no letters font exists, the character is skipped and takes no space.
                font = font->LettersCounterpart();
                if (!font)
                    continue;
                glyph = plat::GameLetterIndex(byte);
            } else {
                // Without a code table the index is the character code minus 33, so '!' is glyph 0
                // and 'A' (65) is glyph 32.
                glyph = charSet ? charSet->GlyphIndex(ch, direct) : static_cast<signed char>(ch) - 33;
            }
        } else {
            glyph = charSet->GlyphIndex(ch, false);
        }
        // Indices outside the edge table are skipped without moving the pen.
        if (glyph < 0 || glyph >= kFontGlyphCount)
            continue;
        const int glyphHeight = font->Height();
        // A glyph spans from the previous glyph's edge to its own, and glyph 0 starts at x 0. With
        // edges 7 and 15, glyph 1 spans 7..15, which is 8 pixels wide, or 12 when drawn at scale
        // 1.5.
        const int left = glyph == 0 ? 0 : font->Edge(glyph - 1);
        const int right = font->Edge(glyph);
        const int drawnWidth = static_cast<int>(static_cast<float>(right - left) * currentScale);
        const int drawnHeight = static_cast<int>(static_cast<float>(glyphHeight) * currentScale);
        // In measure-only mode the renderer is null, so nothing is drawn while the pen still moves
        // the same way.
        if (renderer) {
            const int x = static_cast<int>(penX);
            const int y = static_cast<int>(penY);
            renderer->DrawImage(font->m_nImage, plat::Rect{x, y, x + drawnWidth, y + drawnHeight},
                                plat::Rect{left, 0, right, glyphHeight}, colourOverride ? overrideColour : colour, 0);
        }
        // The pen moves by the truncated scaled width, so the drawn and measured widths agree.
        penX += static_cast<float>(drawnWidth);
    }
    // The last line counts toward the width even without a closing line break.
    widest = std::max(widest, static_cast<int>(penX - position.x));
    if (size)
        *size = plat::Point{widest, totalHeight};
}
