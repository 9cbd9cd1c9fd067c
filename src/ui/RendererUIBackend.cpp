// The game's widget backend on the engine's renderer.
#include "ui/RendererUIBackend.h"

#include "engine/CFont.h"
#include "engine/CRenderer.h"
#include "engine/CSingleton.h"

// Forwards each widget-toolkit call to the engine's renderer. Renderer() picks that renderer on
// every call: the one given at construction, else the one registered with the engine, else none.
// While no renderer is reachable, drawing does nothing and queries give the null backend's
// answers: empty sizes, -1 ids, rectangles unchanged and a 1024 x 768 screen. Negative image ids
// never reach the renderer. The message loop, quit, modal-done and sound calls go through the
// hooks instead, and each does nothing, or reports quit, while its hook is unset.
RendererUIBackend::RendererUIBackend(Hooks hooks, CRenderer* renderer) : m_Hooks(std::move(hooks)), m_pRenderer(renderer)
{
}

CRenderer* RendererUIBackend::Renderer() const
{
    // The renderer is looked up on every call rather than cached, so one registered with the
    // engine after construction is picked up. The slot is checked with Has before GetRenderer is
    // called.
    if (m_pRenderer)
        return m_pRenderer;
    return CSingleton::Has(CSingleton::kRendererSlot) ? CSingleton::GetRenderer() : nullptr;
}

plat::Point RendererUIBackend::ImageSize(int id)
{
    CRenderer* r = Renderer();
    // A negative id or a missing renderer skips the lookup, and an entry the renderer does not
    // find also gives (0, 0).
    IMAGE_ENTRY* entry = r && id >= 0 ? r->FindEntry(id) : nullptr;
    return entry ? plat::Point{entry->nWidth, entry->nHeight} : plat::Point{};
}

int RendererUIBackend::LoadImage(const char* path, bool loadNow)
{
    CRenderer* r = Renderer();
    // A null path returns -1, the "no image" id, without asking the renderer.
    return r && path ? r->LoadImage(path, loadNow) : -1;
}

void RendererUIBackend::ReleaseImage(int id)
{
    // Negative ids (-1 is "no image") are never passed on, here or in the drawing calls below.
    if (CRenderer* r = Renderer(); r && id >= 0)
        r->ReleaseImage(id);
}

void RendererUIBackend::DrawImageRect(int id, const plat::Rect& dest, const plat::Rect& source, int alpha)
{
    if (CRenderer* r = Renderer(); r && id >= 0)
        r->DrawImageRect(id, dest, source, alpha);
}

void RendererUIBackend::DrawImageStretched(int id, const plat::Rect& dest, int alpha)
{
    if (CRenderer* r = Renderer(); r && id >= 0)
        r->DrawImageStretched(id, dest, alpha);
}

void RendererUIBackend::DrawImageAt(int id, const plat::PointF& position, int alpha)
{
    if (CRenderer* r = Renderer(); r && id >= 0)
        r->DrawImageAt(id, position, alpha);
}

void RendererUIBackend::DrawImageColoured(int id, const plat::PointF& position, const plat::Rect& source,
                                          uint32_t colour)
{
    if (CRenderer* r = Renderer(); r && id >= 0)
        r->DrawImageColoured(id, position, source, colour);
}

void RendererUIBackend::FillRect(const plat::Rect& rect, uint32_t colour)
{
    if (CRenderer* r = Renderer())
        r->FillRect(rect, colour);
}

void RendererUIBackend::SetClipRect(const plat::Rect* rect)
{
    if (CRenderer* r = Renderer())
        r->SetClipRect(rect);
}

plat::Point RendererUIBackend::MeasureText(int font, const char* text)
{
    CRenderer* r = Renderer();
    // Text is measured at scale 1, the scale DrawText draws at, so widgets centre text by the size
    // it is drawn. A null text, or a font GetFont does not return, gives (0, 0).
    CFont* f = r && text ? r->GetFont(font) : nullptr;
    return f ? f->Measure(text, 1.0f) : plat::Point{};
}

void RendererUIBackend::DrawText(int font, const char* text, const plat::PointF& position, uint32_t colour)
{
    if (CRenderer* r = Renderer())
        r->DrawText(font, text, position, colour, 1.0f);
}

void RendererUIBackend::DrawTextScaled(int font, const char* text, const plat::PointF& position, uint32_t colour,
                                       float scale)
{
    if (CRenderer* r = Renderer())
        r->DrawText(font, text, position, colour, scale);
}

plat::Rect RendererUIBackend::LogicalToDevice(const plat::Rect& rect)
{
    CRenderer* r = Renderer();
    // Without a renderer, logical pixels map 1:1, as in the null backend.
    return r ? r->LogicalToDevice(rect) : rect;
}

plat::Point RendererUIBackend::ScreenSize()
{
    CRenderer* r = Renderer();
    // The fallback is the logical screen size.
    return r ? r->GetScreenSize() : plat::Point{1024, 768};
}

plat::PointF RendererUIBackend::ViewOffsetInDevicePixels()
{
    CRenderer* r = Renderer();
    return r ? r->ViewOffsetInDevicePixels() : plat::PointF{};
}

void RendererUIBackend::SelectCursor(int id)
{
    if (CRenderer* r = Renderer())
        r->SelectCursor(id);
}

void RendererUIBackend::PlaySound(int id)
{
    if (m_Hooks.playSound)
        m_Hooks.playSound(id);
}

// With no pump hook this returns false, which callers read as the quit message.
bool RendererUIBackend::PumpMessages() { return m_Hooks.pump ? m_Hooks.pump() : false; }

void RendererUIBackend::Quit()
{
    if (m_Hooks.quit)
        m_Hooks.quit();
}

void RendererUIBackend::PostModalDone()
{
    if (m_Hooks.postModalDone)
        m_Hooks.postModalDone();
}
