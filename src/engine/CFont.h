// Bitmap fonts: a single-row strip of glyphs and the x coordinate where each glyph ends, read
// from a 660-byte ".font" file; draws and measures text with inline escapes.
#pragma once

#include "platform/gfx/DeviceTypes.h"

#include <cstdint>
#include <string>

// The ".font" file: the glyph image's name (relative to "Font") and 100 glyph edges.
constexpr int kFontGlyphCount = 100;
constexpr int kFontNameLength = 260;
constexpr int kFontFileSize = kFontNameLength + 4 * kFontGlyphCount; // 660

class CFont {
public:
    CFont() = default;
    CFont(const CFont&) = delete;
    CFont& operator=(const CFont&) = delete;

    // Keeps the path, reads the font file and loads the glyph strip; returns the image id.
    int Load(const char* path);
    // Width and height of the text as Draw would lay it out.
    plat::Point Measure(const char* text, float scale);
    // Draws (unless measureOnly) the text with its top-left at position; size receives the
    // widest line and the total height when given.
    void Draw(const char* text, const plat::PointF& position, uint32_t colour, float scale, bool measureOnly,
              plat::Point* size);

    // True when the font's path names the English font.
    bool IsEnglish() const;
    // The path of the English font of the same kind: the language code before ".font" replaced.
    std::string EnglishPath() const;
    // Right edge of glyph g (0..99); 0 for any other number.
    int Edge(int glyph) const;
    // Height of the glyph strip.
    int Height();

    int m_nImage = -1;
    char m_szImageName[kFontNameLength] = {};
    int32_t m_Edges[kFontGlyphCount] = {};
    std::string m_szPath;
    uint8_t m_bEnglishMode = 0;
    int m_nEnglishFont = -1;

private:
    // The font that draws glyphs for this text position: this one, or the English counterpart.
    CFont* EnglishCounterpart();
};
