// Bitmap fonts: a single-row strip of glyphs and the x coordinate where each glyph ends, read
// from a 660-byte ".font" file; draws and measures text with inline escapes.
#pragma once

#include "engine/EngineRecords.h"
#include "platform/gfx/DeviceTypes.h"

#include <cstdint>
#include <string>

// The ".font" file: the glyph image's name (relative to "Font") and 100 glyph edges.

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
    // The path of the letters font of the same kind ("ltn" in place of the language code), which
    // draws the game's letters above ASCII for every language.
    std::string LettersPath() const;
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
    int m_nLettersFont = -1;

private:
    // The font that draws glyphs for this text position: this one, or the English counterpart.
    CFont* EnglishCounterpart();
    // The letters font of the same kind, loaded on first need; null when it cannot be loaded.
    CFont* LettersCounterpart();
    // The font (this one's kind) at path, found among the renderer's fonts or loaded; -1 when
    // it cannot be loaded and `optional` is set.
    static int FindOrLoad(const std::string& path, bool optional);
};
