// The renderer's font table: loading fonts in id order, drawing text, freeing the fonts.
#include "engine/CFont.h"
#include "engine/CRenderer.h"

int CRenderer::LoadFont(const char* path)
{
    auto* font = new CFont();
    // If Load throws, the font is freed and the exception passed on, leaving the table unchanged.
    try {
        font->Load(path);
    } catch (...) {
        delete font;
        throw;
    }
    m_Fonts.push_back(font);
    // The id is the vector index. Fonts are only appended, so ids stay dense until ReleaseFonts
    // clears them all.
    return static_cast<int>(m_Fonts.size()) - 1;
}

CFont* CRenderer::GetFont(int id)
{
    // An out-of-range id gives null, and DrawText then draws nothing.
    if (id < 0 || id >= static_cast<int>(m_Fonts.size()))
        return nullptr;
    return m_Fonts[id];
}

void CRenderer::DrawText(int fontId, const char* text, const plat::PointF& position, uint32_t colour, float scale)
{
    if (!text)
        return;
    if (CFont* font = GetFont(fontId))
        font->Draw(text, position, colour, scale, false, nullptr);
}

void CRenderer::ReleaseFonts()
{
    for (CFont* font : m_Fonts)
        delete font;
    m_Fonts.clear();
}
