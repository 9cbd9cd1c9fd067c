// The language's character code table.
#include "engine/CharSet.h"

#include "core/Files.h"

CharSet::CharSet() : Singleton<CharSet>(this) {}

void CharSet::LoadCodes(const char* language)
{
    m_Codes.clear();
    m_bLoaded = false;
    if (!language)
        return;
    const std::string path = std::string(language) + ".code";
    if (!IsSafeDataPath(path.c_str()))
        return;
    bool found = false;
    // A code table lists one character per glyph; a far larger file is not read.
    std::string codes = ReadWholeFile(path.c_str(), &found, 64 * 1024);
    if (!found)
        return;
    m_Codes = std::move(codes);
    m_bLoaded = true;
}

int CharSet::GlyphIndex(char ch, bool direct) const
{
    if (!m_bLoaded || direct)
        return static_cast<signed char>(ch) - 33;
    const size_t at = m_Codes.find(ch);
    return at == std::string::npos ? 0 : static_cast<int>(at);
}

bool CharSet::Contains(char ch) const { return m_bLoaded && m_Codes.find(ch) != std::string::npos; }
