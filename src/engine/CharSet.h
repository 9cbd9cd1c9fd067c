// The character set of the language: an optional code table ("%s.code") that maps characters to
// glyph numbers for fonts that list their characters in it.
#pragma once

#include "core/type.h"

#include <string>

class CharSet : public Singleton<CharSet> {
public:
    CharSet();
    ~CharSet() = default;

    // Reads "<language>.code" whole when it exists (replacing an earlier table); otherwise the
    // table is marked absent.
    void LoadCodes(const char* language);
    // Glyph number of ch: its code (as a signed byte) - 33 when the table is absent or direct is
    // set; otherwise its first position in the table, or 0 when it is not there.
    int GlyphIndex(char ch, bool direct) const;
    bool HasCodes() const { return m_bLoaded; }
    // True when the table is loaded and lists ch.
    bool Contains(char ch) const;

private:
    std::string m_Codes;
    bool m_bLoaded = false;
};
