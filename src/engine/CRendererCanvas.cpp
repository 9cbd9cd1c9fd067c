// The canvas: image rectangles drawn as two pre-transformed triangles, the logical screen and its
// scaling, the 2D view, clipping, the world matrix and custom quads, render modes and the
// texture cache.
#include "core/common.h"
#include "engine/CRenderer.h"
#include "engine/CSingleton.h"
#include "engine/ScreenSides.h"

#include <cmath>
#include <cstdlib>

using plat::PointF;
using plat::Rect;

namespace {
// Vertex layout for 3D mode: untransformed position, normal, diffuse, specular and one texture
// coordinate pair. SetRenderMode(true) puts it on the device in place of kCanvasFvf.
constexpr uint32_t kFvf3D = plat::kFvfXyz | plat::kFvfNormal | plat::kFvfDiffuse | plat::kFvfSpecular | plat::kFvfTex1;

// True when inner lies within outer, with equal edges counting as inside. Inner's corners are put
// in order first, so a reversed (mirrored) source rectangle is matched like a normal one. Example:
// outer {0,0,512,512} and inner {600,10,500,40} give l=500, r=600; 600 > 512, so the result is
// false.
bool Contains(const Rect& outer, const Rect& inner)
{
    const int l = std::min(inner.left, inner.right), r = std::max(inner.left, inner.right);
    const int t = std::min(inner.top, inner.bottom), b = std::max(inner.top, inner.bottom);
    return l >= outer.left && t >= outer.top && r <= outer.right && b <= outer.bottom;
}
} // namespace

// ---- Coordinates ----

plat::Point CRenderer::GetScreenSize() const
{
    // With no device, or no device interface yet, the size is {1,1} rather than zero.
    if (!m_Device || !m_Device->m_lpD3DDevice)
        return {1, 1};
    // The result depends on the coordinate mode: the fixed logical size in logical mode, the back
    // buffer's pixel size otherwise.
    if (m_nCoordMode == kCoordLogical)
        return {m_nLogicalWidth, m_nLogicalHeight};
    return {static_cast<int32_t>(m_Device->m_PresentParams.backBufferWidth),
            static_cast<int32_t>(m_Device->m_PresentParams.backBufferHeight)};
}

// Each corner is mapped on its own, so a reversed rectangle stays reversed.
Rect CRenderer::LogicalToDevice(const Rect& rect) const
{
    const plat::Point a = LogicalToDevice(plat::Point{rect.left, rect.top});
    const plat::Point b = LogicalToDevice(plat::Point{rect.right, rect.bottom});
    return {a.x, a.y, b.x, b.y};
}

// The point is scaled by the screen area's size and moved by its top-left, in 64-bit arithmetic
// with truncating division. Example: with area {240,0,1680,1080} (1440 wide), x=512 gives 240 +
// 512*1440/1024 = 960. With no device the point comes back unchanged.
plat::Point CRenderer::LogicalToDevice(const plat::Point& point) const
{
    if (!m_Device)
        return point;
    const plat::Rect& a = m_Device->m_ScreenArea;
    const int64_t w = a.right - a.left, h = a.bottom - a.top;
    return {static_cast<int32_t>(a.left + point.x * w / m_nLogicalWidth),
            static_cast<int32_t>(a.top + point.y * h / m_nLogicalHeight)};
}

// This is the float form: the scaled size plus the area's top-left, with no truncation.
PointF CRenderer::LogicalToDevice(const PointF& point) const
{
    if (!m_Device)
        return point;
    const PointF size = LogicalSizeToDevice(point);
    return {static_cast<float>(m_Device->m_ScreenArea.left) + size.x, static_cast<float>(m_Device->m_ScreenArea.top) + size.y};
}

// The size is only scaled, with no area offset, so it suits widths and world-matrix translations.
// Example: with a 1440-pixel-wide area, 100 becomes 100*1440/1024 = 140.625.
PointF CRenderer::LogicalSizeToDevice(const PointF& size) const
{
    if (!m_Device)
        return size;
    const plat::Rect& a = m_Device->m_ScreenArea;
    return {size.x * static_cast<float>(a.right - a.left) / static_cast<float>(m_nLogicalWidth),
            size.y * static_cast<float>(a.bottom - a.top) / static_cast<float>(m_nLogicalHeight)};
}

// This is the inverse of the float LogicalToDevice. The point comes back unchanged when there is
// no device or the area is empty, which also avoids dividing by zero. Example: with area
// {240,0,1680,1080}, x=960 gives (960-240)*1024/1440 = 512.
PointF CRenderer::DeviceToLogical(const PointF& point) const
{
    if (!m_Device || m_Device->m_ScreenArea.right <= m_Device->m_ScreenArea.left ||
        m_Device->m_ScreenArea.bottom <= m_Device->m_ScreenArea.top)
        return point;
    const plat::Rect& a = m_Device->m_ScreenArea;
    return {(point.x - static_cast<float>(a.left)) * static_cast<float>(m_nLogicalWidth) / static_cast<float>(a.right - a.left),
            (point.y - static_cast<float>(a.top)) * static_cast<float>(m_nLogicalHeight) / static_cast<float>(a.bottom - a.top)};
}

// With no device, the area is the logical screen itself.
plat::Rect CRenderer::ScreenArea() const
{
    if (!m_Device)
        return {0, 0, m_nLogicalWidth, m_nLogicalHeight};
    return m_Device->m_ScreenArea;
}

// Rounding adds 0.5 and floors, so halves round upward: 2.5 becomes 3 and -0.5 becomes 0.
plat::Point CRenderer::DeviceToLogicalRounded(const PointF& point) const
{
    const PointF p = DeviceToLogical(point);
    return {static_cast<int32_t>(std::floor(p.x + 0.5f)), static_cast<int32_t>(std::floor(p.y + 0.5f))};
}

// The view centre minus half the current screen size (logical or back buffer, by coordinate mode)
// is added. Example: in logical mode with centre (612,384), x=10 becomes 10 + 612 - 512 = 110; the
// default centre leaves points unchanged.
PointF CRenderer::ScreenToWorld(const PointF& point) const
{
    const plat::Point screen = GetScreenSize();
    return {point.x + m_ViewCentre.x - screen.x / 2.0f, point.y + m_ViewCentre.y - screen.y / 2.0f};
}

// The float result is truncated toward zero.
plat::Point CRenderer::ScreenToWorld(const plat::Point& point) const
{
    const PointF p = ScreenToWorld(PointF{static_cast<float>(point.x), static_cast<float>(point.y)});
    return {static_cast<int32_t>(p.x), static_cast<int32_t>(p.y)};
}

// Half the logical size is always used here, whatever the coordinate mode, and the result is
// scaled to back-buffer pixels. DrawEntry subtracts it when m_bUseViewOffset is set.
PointF CRenderer::ViewOffsetInDevicePixels() const
{
    return LogicalSizeToDevice(PointF{m_ViewCentre.x - m_nLogicalWidth / 2.0f, m_ViewCentre.y - m_nLogicalHeight / 2.0f});
}

// Hands the device and the screen area to the free function from ScreenSides.h; this is skipped
// while the device is lost.
void CRenderer::FillScreenSides()
{
    if (!DeviceLost())
        ::FillScreenSides(*m_Device->GetD3DDevice(), m_Device->m_ScreenArea);
}

// Only the mode is stored. The viewport is not recomputed, so callers set the clip rectangle again
// after switching, as DrawCursor does.
int CRenderer::SetCoordMode(int mode)
{
    const int previous = m_nCoordMode;
    m_nCoordMode = mode;
    return previous;
}

// ---- Device state ----

void CRenderer::SetClipRect(const Rect* rect)
{
    // While the device is lost, both the viewport and m_bClipEmpty stay as they were.
    if (DeviceLost())
        return;
    const int bw = static_cast<int>(m_Device->m_PresentParams.backBufferWidth);
    const int bh = static_cast<int>(m_Device->m_PresentParams.backBufferHeight);
    plat::Viewport vp;
    // The flag is cleared on each call, so an earlier empty clip does not outlive a new rectangle.
    m_bClipEmpty = false;
    // Logical drawing stays inside the logical screen's area; device drawing may use it all.
    const Rect bounds = m_nCoordMode == kCoordLogical ? m_Device->m_ScreenArea : Rect{0, 0, bw, bh};
    if (rect) {
        const Rect r = m_nCoordMode == kCoordLogical ? LogicalToDevice(*rect) : *rect;
        // Kept inside the bounds; a rectangle wholly outside them clips everything away.
        const int left = std::max(bounds.left, std::min(r.left, r.right));
        const int top = std::max(bounds.top, std::min(r.top, r.bottom));
        // The +1 makes the given right and bottom edges inclusive. Example: with area
        // {0,0,1280,960}, the logical rect {0,0,100,100} maps to {0,0,125,125}, and the viewport
        // becomes 126 x 126.
        const int right = std::min(bounds.right, std::max(r.left, r.right) + 1);
        const int bottom = std::min(bounds.bottom, std::max(r.top, r.bottom) + 1);
        // On an empty result only the flag is set; the device keeps its previous viewport, and
        // FillRect and DrawImage check the flag instead.
        if (left >= right || top >= bottom) {
            m_bClipEmpty = true;
            return;
        }
        vp.x = static_cast<uint32_t>(left);
        vp.y = static_cast<uint32_t>(top);
        vp.width = static_cast<uint32_t>(right - left);
        vp.height = static_cast<uint32_t>(bottom - top);
    } else {
        vp.x = static_cast<uint32_t>(bounds.left);
        vp.y = static_cast<uint32_t>(bounds.top);
        vp.width = static_cast<uint32_t>(bounds.right - bounds.left);
        vp.height = static_cast<uint32_t>(bounds.bottom - bounds.top);
    }
    // The viewport goes through the registered device interface, not m_Device; GetD3D throws if
    // that slot is empty.
    plat::SoftDevice* lpD3D = CSingleton::GetD3D();
    DxCall(lpD3D->SetViewport(&vp), "lpD3D->SetViewport(&vp)");
}

void CRenderer::FillRect(const Rect& rect, uint32_t colour)
{
    if (DeviceLost() || m_bClipEmpty)
        return;
    const Rect r = m_nCoordMode == kCoordLogical ? LogicalToDevice(rect) : rect;
    // The corners are put in order, and right and bottom stay exclusive here, unlike SetClipRect.
    // Example: {10,10,10,20} has zero width, so nothing is cleared.
    const Rect box{std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
                   std::max(r.top, r.bottom)};
    if (box.left < box.right && box.top < box.bottom)
        m_Device->GetD3DDevice()->Clear(1, &box, plat::kClearTarget, colour, 1.0f, 0);
}

void CRenderer::SetWorldMatrix(const plat::Matrix4& matrix)
{
    // The matrix is stored before the lost check, so it survives a lost device. DrawEntry also
    // reads m_CurMatrix for every canvas draw.
    m_CurMatrix = matrix;
    if (!DeviceLost())
        DxCall(CSingleton::GetD3D()->SetTransform(plat::TransformType::World, &m_CurMatrix),
               "CSingleton::GetD3D()->SetTransform(D3DTS_WORLD, &m_CurMatrix)");
}

void CRenderer::ResetWorldMatrix() { SetWorldMatrix(plat::Matrix4::Identity()); }

void CRenderer::SetQuad(const PointF* corners)
{
    static const PointF kUnit[4] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}};
    // The corner order (top-left, top-right, bottom-left, bottom-right) must match DrawEntry's u[i
    // & 1], v[i >> 1] indexing.
    for (int i = 0; i < 4; ++i)
        m_Quad[i] = corners ? corners[i] : kUnit[i];
}

bool CRenderer::SetPointFilter(bool on)
{
    // In logical mode the point filter is refused whenever the screen area's width differs from
    // the logical width, that is, whenever the logical screen is scaled.
    if (m_nCoordMode == kCoordLogical && m_Device &&
        m_Device->m_ScreenArea.right - m_Device->m_ScreenArea.left != m_nLogicalWidth)
        on = false;
    // A change marks the render mode unknown, so the next canvas draw puts the sampler filters
    // again.
    if ((m_bPointFilter != 0) != on)
        m_nRenderMode = kRenderModeUnknown;
    m_bPointFilter = on ? 1 : 0;
    return on;
}

void CRenderer::MarkRenderModeUnknown()
{
    m_nRenderMode = kRenderModeUnknown;
    ClearTextureCache();
}

void CRenderer::ClearTextureCache()
{
    // The cache is cleared even while the device is lost; the device's stages are only unbound
    // when it is available.
    for (plat::SoftTexture*& texture : m_lpCurTexture)
        texture = nullptr;
    if (!DeviceLost())
        for (uint32_t index = 0; index < plat::kMaxTextureStages; ++index)
            m_Device->GetD3DDevice()->SetTexture(index, nullptr);
}

void CRenderer::SetTexture(plat::SoftTexture* texture, int stage)
{
    // A texture already bound to that stage is not sent again, and an out-of-range stage is
    // ignored.
    if (stage < 0 || stage >= static_cast<int>(plat::kMaxTextureStages) || m_lpCurTexture[stage] == texture)
        return;
    m_lpCurTexture[stage] = texture;
    const uint32_t index = static_cast<uint32_t>(stage);
    DxCall(m_Device->GetD3DDevice()->SetTexture(index, m_lpCurTexture[index]),
           "m_Device->GetD3DDevice()->SetTexture(index, m_lpCurTexture[index])");
}

void CRenderer::SetRenderMode(bool threeD)
{
    const int mode = threeD ? kRenderMode3D : kRenderMode2D;
    // While the device is lost, m_nRenderMode is left alone, so the states are put once the device
    // returns.
    if (m_nRenderMode == mode || DeviceLost())
        return;
    using plat::RenderState;
    using plat::SamplerState;
    using plat::StageState;
    plat::SoftDevice* d = m_Device->GetD3DDevice();
    d->SetVertexShader(nullptr);
    d->SetFVF(threeD ? kFvf3D : kCanvasFvf);
    // 3D sets samplers on two stages, the canvas only on the first.
    const uint32_t stages = threeD ? 2 : 1;
    for (uint32_t s = 0; s < stages; ++s) {
        // Point sampling is used only for 2D with the point filter on; 3D always filters linearly.
        const uint32_t filter = threeD || !m_bPointFilter ? plat::kTexFilterLinear : plat::kTexFilterPoint;
        d->SetSamplerState(s, SamplerState::MagFilter, filter);
        d->SetSamplerState(s, SamplerState::MinFilter, filter);
        d->SetSamplerState(s, SamplerState::MipFilter, threeD ? plat::kTexFilterPoint : plat::kTexFilterLinear);
        d->SetSamplerState(s, SamplerState::AddressU, plat::kAddressClamp);
        d->SetSamplerState(s, SamplerState::AddressV, plat::kAddressClamp);
        d->SetSamplerState(s, SamplerState::AddressW, plat::kAddressClamp);
    }
    d->SetRenderState(RenderState::Lighting, threeD ? 1 : 0);
    if (threeD)
        d->SetRenderState(RenderState::Ambient, 0xFFFFFFFFu);
    d->SetRenderState(RenderState::SpecularEnable, 1);
    d->SetRenderState(RenderState::ZEnable, threeD ? 1 : 0);
    if (!threeD)
        d->SetRenderState(RenderState::ZWriteEnable, 0);
    d->SetRenderState(RenderState::FogEnable, 0);
    d->SetTextureStageState(0, StageState::ColorOp, plat::kTexOpModulate);
    d->SetTextureStageState(0, StageState::ColorArg1, plat::kTexArgTexture);
    d->SetTextureStageState(0, StageState::ColorArg2, plat::kTexArgDiffuse);
    d->SetTextureStageState(0, StageState::AlphaOp, plat::kTexOpModulate);
    d->SetTextureStageState(0, StageState::AlphaArg1, plat::kTexArgTexture);
    d->SetTextureStageState(0, StageState::AlphaArg2, plat::kTexArgDiffuse);
    // Stage 1 modulates the first stage's colour by a second texture. In 3D its coordinates come
    // from a sphere map.
    d->SetTextureStageState(1, StageState::ColorOp, plat::kTexOpModulate);
    d->SetTextureStageState(1, StageState::ColorArg1, plat::kTexArgTexture);
    d->SetTextureStageState(1, StageState::ColorArg2, plat::kTexArgCurrent);
    if (threeD)
        d->SetTextureStageState(1, StageState::TexCoordIndex, plat::kTexCoordSphereMap);
    d->SetTextureStageState(1, StageState::AlphaOp, plat::kTexOpDisable);
    d->SetRenderState(RenderState::AlphaBlendEnable, 1);
    d->SetRenderState(RenderState::SrcBlend, plat::kBlendSrcAlpha);
    d->SetRenderState(RenderState::DestBlend, plat::kBlendInvSrcAlpha);
    // In 2D, pixels with alpha under 8 are discarded. In 3D the alpha test is off, so the
    // reference of 15 has no effect there.
    d->SetRenderState(RenderState::AlphaTestEnable, threeD ? 0 : 1);
    d->SetRenderState(RenderState::AlphaRef, threeD ? 15 : 8);
    d->SetRenderState(RenderState::AlphaFunc, plat::kCmpGreaterEqual);
    if (!threeD)
        d->SetRenderState(RenderState::CullMode, plat::kCullNone);
    // The mode is recorded only after every state has been put.
    m_nRenderMode = mode;
}

// ---- Drawing ----

void CRenderer::DrawImage(int id, const Rect& destRect, const Rect& sourceRect, uint32_t colour, uint32_t addColour)
{
    // Nothing while the device is lost, nothing for an id never handed out.
    if (DeviceLost()) {
        // The states are marked unknown, so they are put again once the device is back.
        m_nRenderMode = kRenderModeUnknown;
        return;
    }
    IMAGE_ENTRY* entry = FindEntry(id);
    if (!entry || m_bClipEmpty)
        return;
    // The texture: a tile of a tiled image, or the whole image's.
    if ((entry->bSplit && (entry->Pages.empty() || !entry->Pages[0])) || (!entry->bSplit && !entry->lpTexture))
        CreateTextures(*entry);
    IMAGE_ENTRY* image = entry;
    Rect source = sourceRect;
    // A tiled image uses the first tile whose CopyRect holds the whole requested source. A source
    // spanning two tiles matches none and draws nothing.
    if (entry->bSplit) {
        SPLIT_INFO* found = nullptr;
        for (SPLIT_INFO* info : entry->SplitInfos)
            if (Contains(info->CopyRect, sourceRect)) {
                found = info;
                break;
            }
        if (!found)
            return;
        image = &found->Tile;
        source = found->SourceRect;
        // The tile entry is what DrawEntry reads, so it takes the parent's mirror flags on each
        // draw.
        image->bMirrorX = entry->bMirrorX;
        image->bMirrorY = entry->bMirrorY;
    }
    // The caller's own source rectangle goes along only for the stretch test.
    DrawEntry(*image, destRect, source, sourceRect, colour, addColour);
}

// Draws one quad with the canvas states. The textured rectangle is shaped by the current world
// matrix and quad corners, then shifted by the view offset when that is on.
void CRenderer::DrawEntry(IMAGE_ENTRY& image, const Rect& destRect, const Rect& sourceRect, const Rect& givenSource,
                          uint32_t colour, uint32_t addColour)
{
    // Canvas states.
    if (m_nRenderMode != kRenderMode2D)
        SetRenderMode(false);
    // Stretched when the sizes differ as the caller gave them.
    bool stretched = std::abs(destRect.right - destRect.left) != std::abs(givenSource.right - givenSource.left) ||
                     std::abs(destRect.bottom - destRect.top) != std::abs(givenSource.bottom - givenSource.top);
    // Logical coordinates become back-buffer pixels.
    const Rect dest = m_nCoordMode == kCoordLogical ? LogicalToDevice(destRect) : destRect;
    // A texture shrunk below the image's size takes a scaled source rectangle.
    Rect src = sourceRect;
    // When the texture is smaller than the image, source coordinates are scaled down with integer
    // division and the draw counts as stretched. Example: for a 1000-wide image on a 512-wide
    // texture, src.left 500 becomes 256.
    if (image.nWidth > image.nTexWidth || image.nHeight > image.nTexHeight) {
        src.left = src.left * image.nTexWidth / image.nWidth;
        src.right = src.right * image.nTexWidth / image.nWidth;
        src.top = src.top * image.nTexHeight / image.nHeight;
        src.bottom = src.bottom * image.nTexHeight / image.nHeight;
        stretched = true;
    }
    if (image.nTexWidth <= 0 || image.nTexHeight <= 0)
        return;
    // Texture coordinates, mirrored as the entry asks.
    float u[2] = {static_cast<float>(src.left) / image.nTexWidth, static_cast<float>(src.right) / image.nTexWidth};
    float v[2] = {static_cast<float>(src.top) / image.nTexHeight, static_cast<float>(src.bottom) / image.nTexHeight};
    // Swapping u makes the left vertices sample the source's right edge.
    if (image.bMirrorX)
        std::swap(u[0], u[1]);
    if (image.bMirrorY)
        std::swap(v[0], v[1]);
    plat::SoftDevice* lpD3D = m_Device->GetD3DDevice();
    // Stretched draws are smoothed even when unscaled ones are pixel-exact.
    const bool linearForThisDraw = stretched && m_bPointFilter;
    // With the point filter on, stretched draws switch to linear filtering for this draw only; the
    // filter is switched back after the draw.
    if (linearForThisDraw) {
        lpD3D->SetSamplerState(0, plat::SamplerState::MagFilter, plat::kTexFilterLinear);
        lpD3D->SetSamplerState(0, plat::SamplerState::MinFilter, plat::kTexFilterLinear);
    }
    // Two triangles: the quad sized, transformed about the top-left corner, moved there.
    const float width = static_cast<float>(std::abs(dest.right - dest.left));
    const float height = static_cast<float>(std::abs(dest.bottom - dest.top));
    // The position and size are taken from the ordered corners, so a reversed destination does not
    // flip the picture; only the mirror flags do.
    const float left = static_cast<float>(std::min(dest.left, dest.right));
    const float top = static_cast<float>(std::min(dest.top, dest.bottom));
    plat::Matrix4 world = m_CurMatrix;
    // In logical mode the world matrix's translation is in logical units, so only it is scaled to
    // pixels; rotation and scale stay as they are.
    if (m_nCoordMode == kCoordLogical) {
        const PointF t = LogicalSizeToDevice(PointF{world.m[3][0], world.m[3][1]});
        world.m[3][0] = t.x;
        world.m[3][1] = t.y;
    }
    // The unit quad is scaled to the destination size, transformed by the world matrix about its
    // top-left, then moved to the destination. Example: with an identity matrix and dest
    // {10,20,110,70}, corner (1,1) lands at (110,70).
    const plat::Matrix4 transform = plat::MatrixMultiply(
        plat::MatrixMultiply(plat::MatrixScaling(width, height, 1.0f), world), plat::MatrixTranslation(left, top, 0.0f));
    // World drawing follows the scrolling view.
    PointF offset{0.0f, 0.0f};
    if (m_bUseViewOffset)
        offset = ViewOffsetInDevicePixels();
    CANVAS_VERTEX corner[4];
    // Corner i takes u[i & 1] and v[i >> 1]: 0 is (u0,v0), 1 is (u1,v0), 2 is (u0,v1), and 3 is
    // (u1,v1).
    for (int i = 0; i < 4; ++i) {
        const plat::Vector4 p = plat::Vec3Transform({m_Quad[i].x, m_Quad[i].y, 0.0f}, transform);
        corner[i] = {p.x - offset.x, p.y - offset.y, 0.0f, 1.0f, colour, addColour, u[i & 1], v[i >> 1]};
    }
    // Off-screen quads are not drawn.
    const int bw = static_cast<int>(m_Device->m_PresentParams.backBufferWidth);
    const int bh = static_cast<int>(m_Device->m_PresentParams.backBufferHeight);
    // Only corners 0 and 3 are tested, with a one-pixel margin.
    const bool offScreen = static_cast<int>(corner[0].x) > bw + 1 || static_cast<int>(corner[0].y) > bh + 1 ||
                           static_cast<int>(corner[3].x) < -1 || static_cast<int>(corner[3].y) < -1;
    if (!offScreen) {
        // One draw from memory.
        CANVAS_VERTEX vb[6] = {corner[0], corner[1], corner[2], corner[1], corner[3], corner[2]};
        lpD3D->SetSamplerState(0, plat::SamplerState::MaxMipLevel, 0);
        // Binding goes through the cache, so an unchanged texture is not sent again.
        SetTexture(image.lpTexture, 0);
        DxCall(lpD3D->DrawPrimitiveUP(plat::PrimitiveType::TriangleList, 2, vb, sizeof(CANVAS_VERTEX)),
               "lpD3D->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, (void*)vb, sizeof(CANVAS_VERTEX))");
    }
    // Back to pixel-exact sampling.
    if (linearForThisDraw) {
        // Linear filtering only happens when the point filter is on, so point filtering is what
        // the canvas states hold here.
        lpD3D->SetSamplerState(0, plat::SamplerState::MagFilter, plat::kTexFilterPoint);
        lpD3D->SetSamplerState(0, plat::SamplerState::MinFilter, plat::kTexFilterPoint);
    }
}

void CRenderer::DrawImageRect(int id, const Rect& destRect, const Rect& sourceRect, int alpha, uint32_t addColour)
{
    // The alpha fills the top byte over white. Example: alpha 128 gives 0x80FFFFFF, while 256
    // masks to 0 and draws fully transparent.
    DrawImage(id, destRect, sourceRect, (static_cast<uint32_t>(alpha & 255) << 24) | 0x00FFFFFFu, addColour);
}

void CRenderer::DrawImageAt(int id, const PointF& position, int alpha, uint32_t addColour)
{
    IMAGE_ENTRY* entry = FindEntry(id);
    if (!entry)
        return;
    // The whole image is the source, at its loaded size.
    const Rect source{0, 0, entry->nWidth, entry->nHeight};
    DrawImagePart(id, position, source, alpha, addColour);
}

void CRenderer::DrawImagePart(int id, const PointF& position, const Rect& sourceRect, int alpha, uint32_t addColour)
{
    DrawImageColoured(id, position, sourceRect, (static_cast<uint32_t>(alpha & 255) << 24) | 0x00FFFFFFu, addColour);
}

void CRenderer::DrawImageColoured(int id, const PointF& position, const Rect& sourceRect, uint32_t colour,
                                  uint32_t addColour)
{
    // The position is truncated toward zero. The destination takes the source's size, so the draw
    // is not stretched unless the texture was shrunk.
    const int x = static_cast<int>(position.x), y = static_cast<int>(position.y);
    const Rect dest{x, y, x + std::abs(sourceRect.right - sourceRect.left), y + std::abs(sourceRect.bottom - sourceRect.top)};
    DrawImage(id, dest, sourceRect, colour, addColour);
}

void CRenderer::DrawImageStretched(int id, const Rect& destRect, int alpha, uint32_t addColour)
{
    IMAGE_ENTRY* entry = FindEntry(id);
    if (!entry)
        return;
    // The whole image is fitted to destRect and counts as stretched when the sizes differ.
    DrawImageRect(id, destRect, Rect{0, 0, entry->nWidth, entry->nHeight}, alpha, addColour);
}
