// Drawing the puzzle world through the renderer.
#include "play/SceneArt.h"

#include "core/common.h"
#include "engine/CFont.h"
#include "engine/CRenderer.h"
#include "engine/CSingleton.h"
#include "engine/CSprite.h"

namespace sceneart {

// Null until the renderer slot is filled; each drawing call below tests this first and draws
// nothing before then.
CRenderer* Renderer() { return CSingleton::Has(CSingleton::kRendererSlot) ? CSingleton::GetRenderer() : nullptr; }

IMAGE_ENTRY* ImageEntry(int id)
{
    CRenderer* renderer = Renderer();
    // Negative ids are refused before the renderer is asked. An id the renderer throws on also
    // gives null, after its exception object is deleted.
    if (!renderer || id < 0)
        return nullptr;
    try {
        return renderer->GetImage(id);
    } catch (Exception* e) {
        delete e;
        return nullptr;
    }
}

bool UseViewOffset(bool on)
{
    CRenderer* renderer = Renderer();
    if (!renderer)
        return false;
    // The earlier value is returned so a caller can restore it: bool old = UseViewOffset(false);
    // draw; UseViewOffset(old).
    const bool previous = renderer->m_bUseViewOffset != 0;
    renderer->m_bUseViewOffset = on ? 1 : 0;
    return previous;
}

void DrawSprite(CSprite* sprite, float x, float y, float scale, bool mirror, uint32_t colour, uint32_t addColour)
{
    if (!sprite || !Renderer())
        return;
    // The scale applies to both axes; mirroring flips X by -1.
    sprite->m_fScaleX = sprite->m_fScaleY = scale;
    sprite->m_fFlipX = mirror ? -1.0f : 1.0f;
    sprite->Draw(x, y, colour, addColour);
}

void DrawImage(int id, float x, float y, float width, float height, bool mirror, int alpha)
{
    IMAGE_ENTRY* entry = ImageEntry(id);
    if (!entry)
        return;
    // The mirror flag lives in the shared image entry, so it is set for this one draw and put back
    // afterwards.
    const uint8_t mirrorX = entry->bMirrorX;
    entry->bMirrorX = mirror ? 1 : 0;
    const int left = static_cast<int>(x);
    const int top = static_cast<int>(y);
    // The destination starts at the truncated position: x 10.6 with width 32.9 gives left 10 and
    // right 42.
    plat::Rect dest{left, top, left + static_cast<int>(width), top + static_cast<int>(height)};
    plat::Rect source{0, 0, entry->nWidth, entry->nHeight};
    Renderer()->DrawImageRect(id, dest, source, alpha);
    entry->bMirrorX = mirrorX;
}

void DrawImageOnScreen(int id, float left, float top, float right, float bottom)
{
    CRenderer* renderer = Renderer();
    if (!renderer || !ImageEntry(id))
        return;
    // The view offset is turned off for this draw and then restored, so world-space drawing that
    // follows is unaffected.
    const uint8_t useOffset = renderer->m_bUseViewOffset;
    renderer->m_bUseViewOffset = 0;
    renderer->DrawImageStretched(id, plat::Rect{static_cast<int>(left), static_cast<int>(top), static_cast<int>(right),
                                                static_cast<int>(bottom)},
                                 255);
    renderer->m_bUseViewOffset = useOffset;
}

void DrawText(int font, const char* text, float x, float y, uint32_t colour, float scale)
{
    if (CRenderer* renderer = Renderer())
        renderer->DrawText(font, text, plat::PointF{x, y}, colour, scale);
}

int TextWidth(int font, const char* text, float scale)
{
    CRenderer* renderer = Renderer();
    CFont* face = renderer ? renderer->GetFont(font) : nullptr;
    // Gives 0 when there is no renderer, no such font or no text.
    return face && text ? face->Measure(text, scale).x : 0;
}

} // namespace sceneart
