// The software device: states, resources, frame (clear, scene, present), loss and reset,
// and the vertex processing that turns primitives into screen-space triangles and lines.
#include "platform/gfx/SoftDevice.h"

#include "platform/gfx/PixelConvert.h"
#include "platform/gfx/SoftRaster.h"
#include "platform/desktop/Window.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <new>

namespace plat {
namespace {

// Indexes the table by the enum's numeric value; Initialise uses it to set its defaults.
void SetRs(std::array<uint32_t, kRenderStateCount>& rs, RenderState state, uint32_t value)
{
    rs[static_cast<uint32_t>(state)] = value;
}

// Reads vertex i of a buffer laid out by fvf into a screen-space vertex (position untransformed
// for XYZ vertices: x, y, z with rhw 1).
raster::RVertex ReadVertex(const uint8_t* data, uint32_t fvf)
{
    // Fields with no matching fvf bit keep what RVertex gives them, except specular, which is
    // zeroed below, and rhw, which XYZ vertices set to 1.
    raster::RVertex v;
    const uint8_t* p = data;
    // Fields follow the fvf order: position, normal, diffuse, specular, then one
    // texture-coordinate pair. p moves past each field that is present, so the next one is read at
    // its offset. Example: XYZ | Diffuse | Tex1 reads the position at byte 0, diffuse at 12 and u,
    // v at 16.
    if (fvf & kFvfXyzRhw) {
        // Copies four consecutive floats from the buffer into v, starting at x.
        std::memcpy(&v.x, p, 16);
        p += 16;
    } else if (fvf & kFvfXyz) {
        std::memcpy(&v.x, p, 12);
        // rhw 1 marks an untransformed position; DrawVertices replaces it with 1/w after
        // projection.
        v.rhw = 1.0f;
        p += 12;
    }
    // The normal is not read, because nothing here lights vertices, but its 12 bytes still shift
    // every field after it.
    if (fvf & kFvfNormal)
        p += 12;
    if (fvf & kFvfDiffuse) {
        std::memcpy(&v.diffuse, p, 4);
        p += 4;
    }
    if (fvf & kFvfSpecular) {
        std::memcpy(&v.specular, p, 4);
        p += 4;
    } else {
        // A vertex without specular reads as zero rather than keeping whatever RVertex held.
        v.specular = 0;
    }
    // Only one pair of 2D coordinates is read: 8 bytes, u then v.
    if (fvf & kFvfTex1)
        std::memcpy(&v.u, p, 8);
    return v;
}

// A vertex in clip space with its attributes, for clipping against the near plane.
struct ClipVertex {
    // Clip-space position before the divide by w.
    Vector4 pos;
    // The vertex as read, carried along so that clipped corners can interpolate its colours and
    // coordinates.
    raster::RVertex attr;
};

// Builds the point a fraction t of the way from a to b; t 0 gives a's values and t 1 gives b's.
ClipVertex Lerp(const ClipVertex& a, const ClipVertex& b, float t)
{
    auto mix = [t](float x, float y) { return x + (y - x) * t; };
    // Colours blend channel by channel. Each 8-bit field is shifted out, mixed as a float and
    // rounded back. Example: channels 0 and 255 at t 0.5 give 127.5, which rounds to 128.
    auto mixColour = [t](uint32_t x, uint32_t y) {
        uint32_t out = 0;
        for (int s = 0; s < 32; s += 8) {
            float cx = static_cast<float>((x >> s) & 255u), cy = static_cast<float>((y >> s) & 255u);
            out |= static_cast<uint32_t>(std::lround(cx + (cy - cx) * t)) << s;
        }
        return out;
    };
    ClipVertex c;
    c.pos = {mix(a.pos.x, b.pos.x), mix(a.pos.y, b.pos.y), mix(a.pos.z, b.pos.z), mix(a.pos.w, b.pos.w)};
    // Starting from a's attributes keeps every field that is not interpolated below. x, y, z and
    // rhw are later overwritten from pos by toScreen.
    c.attr = a.attr;
    c.attr.diffuse = mixColour(a.attr.diffuse, b.attr.diffuse);
    c.attr.specular = mixColour(a.attr.specular, b.attr.specular);
    c.attr.u = mix(a.attr.u, b.attr.u);
    c.attr.v = mix(a.attr.v, b.attr.v);
    return c;
}

// Distance from the near plane (z >= 0) and from w = 0; both must be positive to draw.
float NearDistance(const ClipVertex& v) { return std::min(v.pos.z, v.pos.w - 1e-6f); }

} // namespace

// The device holds one reference for each bound texture stage and one on the stream buffer (see
// SetTexture and SetStreamSource); they are dropped here.
SoftDevice::~SoftDevice()
{
    for (SoftTexture*& texture : m_Textures)
        if (texture) {
            texture->Release();
            texture = nullptr;
        }
    if (m_pStream)
        m_pStream->Release();
}

// Reset calls this too, so render, stage and sampler states, the viewport and the transforms all
// return to these defaults. The FVF, the stream offset and stride, and the discard flag are left
// as they were.
bool SoftDevice::Initialise(const PresentParams& params)
{
    m_Params = params;
    const size_t pixels = static_cast<size_t>(params.backBufferWidth) * params.backBufferHeight;
    // An allocation failure returns false, which Reset turns into kDevOutOfMemory; any vector
    // assigned before the throw keeps its new size.
    try {
        m_BackBuffer.assign(pixels, 0);
        m_Presented.assign(pixels, 0);
        // A depth clear noted earlier is dropped, because the fresh buffer already holds 1.0
        // everywhere.
        m_bDepthClearPending = false;
        // Without an automatic depth buffer, m_DepthBuffer stays empty, and Clear and DrawVertices
        // treat that as having no depth at all.
        if (params.enableAutoDepthStencil)
            m_DepthBuffer.assign(pixels, 1.0f);
        else
            m_DepthBuffer.clear();
    } catch (const std::bad_alloc&) {
        return false;
    }
    // The viewport covers the whole back buffer with a depth range of 0 to 1.
    m_Viewport = Viewport{0, 0, params.backBufferWidth, params.backBufferHeight, 0.0f, 1.0f};
    // Any render state not set below starts at 0.
    m_RenderStates.fill(0);
    // Depth testing is on by default only when a depth buffer exists.
    SetRs(m_RenderStates, RenderState::ZEnable, params.enableAutoDepthStencil ? 1 : 0);
    SetRs(m_RenderStates, RenderState::FillMode, 3);
    SetRs(m_RenderStates, RenderState::ShadeMode, 2);
    SetRs(m_RenderStates, RenderState::ZWriteEnable, 1);
    SetRs(m_RenderStates, RenderState::LastPixel, 1);
    // With factors of one and zero, enabled blending gives source x 1 + destination x 0, a plain
    // overwrite.
    SetRs(m_RenderStates, RenderState::SrcBlend, kBlendOne);
    SetRs(m_RenderStates, RenderState::DestBlend, kBlendZero);
    SetRs(m_RenderStates, RenderState::CullMode, kCullCCW);
    SetRs(m_RenderStates, RenderState::ZFunc, kCmpLessEqual);
    SetRs(m_RenderStates, RenderState::AlphaFunc, kCmpAlways);
    SetRs(m_RenderStates, RenderState::Lighting, 1);
    SetRs(m_RenderStates, RenderState::ColorVertex, 1);
    SetRs(m_RenderStates, RenderState::BlendOp, 1);
    for (uint32_t stage = 0; stage < kMaxTextureStages; ++stage) {
        auto& ts = m_StageStates[stage];
        ts.fill(0);
        // Stage 0 combines the texture with the current colour and takes its alpha from the
        // texture. Later stages start disabled.
        ts[static_cast<uint32_t>(StageState::ColorOp)] = stage == 0 ? kTexOpModulate : kTexOpDisable;
        ts[static_cast<uint32_t>(StageState::ColorArg1)] = kTexArgTexture;
        ts[static_cast<uint32_t>(StageState::ColorArg2)] = kTexArgCurrent;
        ts[static_cast<uint32_t>(StageState::AlphaOp)] = stage == 0 ? kTexOpSelectArg1 : kTexOpDisable;
        ts[static_cast<uint32_t>(StageState::AlphaArg1)] = kTexArgTexture;
        ts[static_cast<uint32_t>(StageState::AlphaArg2)] = kTexArgCurrent;
        // Each stage reads the texture coordinate set with its own index.
        ts[static_cast<uint32_t>(StageState::TexCoordIndex)] = stage;
        auto& ss = m_SamplerStates[stage];
        ss.fill(0);
        // Samplers start by wrapping coordinates and using point filtering with no mipmaps.
        ss[static_cast<uint32_t>(SamplerState::AddressU)] = kAddressWrap;
        ss[static_cast<uint32_t>(SamplerState::AddressV)] = kAddressWrap;
        ss[static_cast<uint32_t>(SamplerState::AddressW)] = kAddressWrap;
        ss[static_cast<uint32_t>(SamplerState::MagFilter)] = kTexFilterPoint;
        ss[static_cast<uint32_t>(SamplerState::MinFilter)] = kTexFilterPoint;
        ss[static_cast<uint32_t>(SamplerState::MipFilter)] = kTexFilterNone;
    }
    // With identity transforms, XYZ positions pass straight through as clip space.
    m_World = m_View = m_Projection = Matrix4::Identity();
    // A device reset mid-scene must call BeginScene again before it can draw.
    m_bInScene = false;
    return true;
}

DeviceResult SoftDevice::TestCooperativeLevel() const
{
    switch (m_LossState) {
    case DeviceLossState::Lost: return kDevDeviceLost;
    case DeviceLossState::NotReset: return kDevDeviceNotReset;
    default: return kDevOk;
    }
}

DeviceResult SoftDevice::Reset(PresentParams* params)
{
    if (!params)
        return kDevInvalidCall;
    // A Lost device refuses until its state changes, which here only SimulateLoss does; NotReset
    // and healthy devices proceed.
    if (m_LossState == DeviceLossState::Lost)
        return kDevDeviceLost;
    // A zero size is refused before anything is released, so this failure leaves the device's
    // bindings intact.
    if (params->backBufferWidth == 0 || params->backBufferHeight == 0)
        return kDevInvalidCall;
    // Initialise does not touch the texture table or the stream, so the device's references are
    // dropped here.
    for (SoftTexture*& texture : m_Textures)
        if (texture) {
            texture->Release();
            texture = nullptr;
        }
    if (m_pStream) {
        m_pStream->Release();
        m_pStream = nullptr;
    }
    if (!Initialise(*params))
        return kDevOutOfMemory;
    // The loss is cleared only after the buffers are rebuilt; on out-of-memory the loss state
    // stays as it was.
    m_LossState = DeviceLossState::None;
    return kDevOk;
}

DeviceResult SoftDevice::BeginScene()
{
    // Scenes do not nest: a second BeginScene fails until EndScene is called.
    if (m_bInScene)
        return kDevInvalidCall;
    m_bInScene = true;
    return kDevOk;
}

DeviceResult SoftDevice::EndScene()
{
    if (!m_bInScene)
        return kDevInvalidCall;
    m_bInScene = false;
    return kDevOk;
}

// The dirty-region argument is ignored.
DeviceResult SoftDevice::Present(const Rect* sourceRect, const Rect* destRect, Window* window, const void*)
{
    if (sourceRect || destRect)
        return kDevInvalidCall;
    // Both Lost and NotReset refuse to present.
    if (m_LossState != DeviceLossState::None)
        return kDevDeviceLost;
    // In discard mode nothing is swapped, so the window keeps the last real frame and
    // PresentedFrame still returns it.
    if (m_bDiscardFrames)
        return kDevOk;
    // The back buffer's contents are undefined after a present, so the frame moves instead of copying.
    m_Presented.swap(m_BackBuffer);
    m_bPresentedAlphaPending = false;
    const PixelFormat format = m_Params.backBufferFormat;
    Window* target = window ? window : m_Params.deviceWindow;
    // Bytes per pixel picks the treatment. 4-byte formats only need alpha forced to 255, 2-byte
    // formats are also quantised, and any other size is shown as stored.
    if (FormatBytesPerPixel(format) == 4) {
        // What is shown is opaque, whatever alpha blending left in the back buffer; without a
        // display that waits until someone reads the frame.
        if (target && !target->IsHeadless())
            raster::ActiveKernels().makeOpaque(m_Presented.data(), m_Presented.size());
        else
            m_bPresentedAlphaPending = true;
    } else if (FormatBytesPerPixel(format) == 2) {
        // A 16-bit back buffer shows what its format can hold.
        for (uint32_t& pixel : m_Presented) {
            // Each pixel is packed to its 16-bit form and unpacked again, which drops the
            // precision the format lacks. Alpha is then set to 255, so A and X 16-bit formats both
            // show opaque.
            uint8_t packed[2];
            WritePixelArgb(format, packed, pixel, nullptr);
            pixel = ReadPixelArgb(format, packed, nullptr) | 0xFF000000u;
        }
    }
    // The pitch is width x 4 because the presented frame is always 32-bit ARGB, whatever the
    // back-buffer format.
    if (target)
        target->Present(m_Presented.data(), static_cast<int>(m_Params.backBufferWidth),
                        static_cast<int>(m_Params.backBufferHeight), static_cast<int>(m_Params.backBufferWidth * 4));
    return kDevOk;
}

// This is const yet may rewrite m_Presented: the alpha fix that Present deferred runs here once,
// which is why both members are mutable.
const std::vector<uint32_t>& SoftDevice::PresentedFrame() const
{
    if (m_bPresentedAlphaPending) {
        m_bPresentedAlphaPending = false;
        raster::ActiveKernels().makeOpaque(m_Presented.data(), m_Presented.size());
    }
    return m_Presented;
}

DeviceResult SoftDevice::Clear(uint32_t count, const Rect* rects, uint32_t flags, uint32_t color, float z, uint32_t)
{
    // A count without rectangles, or rectangles without a count, is refused; both zero clears the
    // whole viewport.
    if ((count != 0) != (rects != nullptr))
        return kDevInvalidCall;
    if (m_bDiscardFrames)
        return kDevOk;
    // The viewport as an exclusive rectangle; every cleared area is clipped to it.
    const Rect viewport{static_cast<int32_t>(m_Viewport.x), static_cast<int32_t>(m_Viewport.y),
                        static_cast<int32_t>(m_Viewport.x + m_Viewport.width),
                        static_cast<int32_t>(m_Viewport.y + m_Viewport.height)};
    const uint32_t width = m_Params.backBufferWidth;
    if ((flags & kClearZBuffer) && !m_DepthBuffer.empty()) {
        // Clearing the whole depth buffer is only noted: most frames never test depth, and a draw
        // that does fills it first.
        const bool whole = count == 0 && viewport.left == 0 && viewport.top == 0 &&
                           static_cast<uint32_t>(viewport.right) == width &&
                           static_cast<uint32_t>(viewport.bottom) == m_Params.backBufferHeight;
        if (whole) {
            m_bDepthClearPending = true;
            m_fDepthClearValue = z;
            // Removing the flag stops clearRect from filling depth now. The pending value is
            // written later by ResolveDepthClear, or read directly by the rasteriser.
            flags &= ~kClearZBuffer;
        } else {
            // A partial clear writes into the real buffer, so a pending whole clear is written
            // first; otherwise pixels outside the rectangle would keep older depth.
            ResolveDepthClear();
        }
    }
    auto clearRect = [&](const Rect& r) {
        // Intersects each rectangle with the viewport. An empty or inverted result gives no rows,
        // or a length of zero through max(0, ...).
        Rect c{std::max(r.left, viewport.left), std::max(r.top, viewport.top), std::min(r.right, viewport.right),
               std::min(r.bottom, viewport.bottom)};
        for (int32_t y = c.top; y < c.bottom; ++y) {
            if (flags & kClearTarget)
                raster::ActiveKernels().fill(m_BackBuffer.data() + static_cast<size_t>(y) * width + c.left,
                                             static_cast<size_t>(std::max(0, c.right - c.left)), color);
            if ((flags & kClearZBuffer) && !m_DepthBuffer.empty())
                raster::ActiveKernels().fill(m_DepthBuffer.data() + static_cast<size_t>(y) * width + c.left,
                                             static_cast<size_t>(std::max(0, c.right - c.left)), std::bit_cast<uint32_t>(z));
        }
    };
    if (count == 0)
        clearRect(viewport);
    for (uint32_t i = 0; i < count; ++i)
        clearRect(rects[i]);
    return kDevOk;
}

// Writes the noted clear value into every depth entry and clears the flag; without a pending clear
// it does nothing. It runs before a partial depth clear and before any draw that writes depth.
void SoftDevice::ResolveDepthClear()
{
    if (!m_bDepthClearPending)
        return;
    m_bDepthClearPending = false;
    raster::ActiveKernels().fill(m_DepthBuffer.data(), m_DepthBuffer.size(), std::bit_cast<uint32_t>(m_fDepthClearValue));
}

DeviceResult SoftDevice::SetViewport(const Viewport* viewport)
{
    // The sums are widened to 64 bits so that a large x plus width cannot wrap around and pass.
    // Example: x 4294967295 and width 2 would wrap to 1 in 32 bits.
    if (!viewport || viewport->width == 0 || viewport->height == 0 ||
        static_cast<uint64_t>(viewport->x) + viewport->width > m_Params.backBufferWidth ||
        static_cast<uint64_t>(viewport->y) + viewport->height > m_Params.backBufferHeight)
        return kDevInvalidCall;
    m_Viewport = *viewport;
    return kDevOk;
}

DeviceResult SoftDevice::GetViewport(Viewport* viewport) const
{
    if (!viewport)
        return kDevInvalidCall;
    *viewport = m_Viewport;
    return kDevOk;
}

DeviceResult SoftDevice::SetTransform(TransformType type, const Matrix4* matrix)
{
    if (!matrix)
        return kDevInvalidCall;
    // A type value outside the three named ones falls through to kDevInvalidCall.
    switch (type) {
    case TransformType::World: m_World = *matrix; return kDevOk;
    case TransformType::View: m_View = *matrix; return kDevOk;
    case TransformType::Projection: m_Projection = *matrix; return kDevOk;
    }
    return kDevInvalidCall;
}

DeviceResult SoftDevice::GetTransform(TransformType type, Matrix4* matrix) const
{
    if (!matrix)
        return kDevInvalidCall;
    switch (type) {
    case TransformType::World: *matrix = m_World; return kDevOk;
    case TransformType::View: *matrix = m_View; return kDevOk;
    case TransformType::Projection: *matrix = m_Projection; return kDevOk;
    }
    return kDevInvalidCall;
}

DeviceResult SoftDevice::SetRenderState(RenderState state, uint32_t value)
{
    const uint32_t index = static_cast<uint32_t>(state);
    // The enum's value indexes the table directly, so any value below kRenderStateCount is stored,
    // whether named or not.
    if (index >= kRenderStateCount)
        return kDevInvalidCall;
    m_RenderStates[index] = value;
    return kDevOk;
}

DeviceResult SoftDevice::GetRenderState(RenderState state, uint32_t* value) const
{
    const uint32_t index = static_cast<uint32_t>(state);
    if (!value || index >= kRenderStateCount)
        return kDevInvalidCall;
    *value = m_RenderStates[index];
    return kDevOk;
}

DeviceResult SoftDevice::SetTextureStageState(uint32_t stage, StageState state, uint32_t value)
{
    const uint32_t index = static_cast<uint32_t>(state);
    if (stage >= kMaxTextureStages || index >= kStageStateCount)
        return kDevInvalidCall;
    m_StageStates[stage][index] = value;
    return kDevOk;
}

DeviceResult SoftDevice::GetTextureStageState(uint32_t stage, StageState state, uint32_t* value) const
{
    const uint32_t index = static_cast<uint32_t>(state);
    if (!value || stage >= kMaxTextureStages || index >= kStageStateCount)
        return kDevInvalidCall;
    *value = m_StageStates[stage][index];
    return kDevOk;
}

DeviceResult SoftDevice::SetSamplerState(uint32_t sampler, SamplerState state, uint32_t value)
{
    const uint32_t index = static_cast<uint32_t>(state);
    if (sampler >= kMaxTextureStages || index >= kSamplerStateCount)
        return kDevInvalidCall;
    m_SamplerStates[sampler][index] = value;
    return kDevOk;
}

DeviceResult SoftDevice::GetSamplerState(uint32_t sampler, SamplerState state, uint32_t* value) const
{
    const uint32_t index = static_cast<uint32_t>(state);
    if (!value || sampler >= kMaxTextureStages || index >= kSamplerStateCount)
        return kDevInvalidCall;
    *value = m_SamplerStates[sampler][index];
    return kDevOk;
}

// Stages beyond 0 can hold textures, but DrawVertices samples only stage 0.
DeviceResult SoftDevice::SetTexture(uint32_t stage, SoftTexture* texture)
{
    if (stage >= kMaxTextureStages)
        return kDevInvalidCall;
    // Setting the already bound texture returns early, so its count does not change.
    if (texture == m_Textures[stage])
        return kDevOk;
    // The new texture gains its reference before the old one loses its, keeping exactly one device
    // reference for each bound stage.
    if (texture)
        texture->AddRef();
    if (m_Textures[stage])
        m_Textures[stage]->Release();
    m_Textures[stage] = texture;
    return kDevOk;
}

DeviceResult SoftDevice::GetTexture(uint32_t stage, SoftTexture** texture) const
{
    if (!texture || stage >= kMaxTextureStages)
        return kDevInvalidCall;
    *texture = m_Textures[stage];
    return kDevOk;
}

DeviceResult SoftDevice::SetFVF(uint32_t fvf)
{
    // Stored as given; DrawVertices checks it against the stride when drawing.
    m_nFvf = fvf;
    return kDevOk;
}

DeviceResult SoftDevice::GetFVF(uint32_t* fvf) const
{
    if (!fvf)
        return kDevInvalidCall;
    *fvf = m_nFvf;
    return kDevOk;
}

DeviceResult SoftDevice::SetVertexShader(const void* shader) { return shader ? kDevInvalidCall : kDevOk; }

DeviceResult SoftDevice::CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage,
                                       PixelFormat format, Pool pool, SoftTexture** texture)
{
    if (!texture)
        return kDevInvalidCall;
    *texture = nullptr;
    // Scratch textures are work memory and may be larger than the device can draw.
    const uint32_t maxSize = pool == Pool::Scratch ? 16384u : SoftGraphics::Hooks().maxTextureSize;
    // The limit applies to width and height separately. Example: outside the scratch pool, with
    // the default 4096, a 4096x1 texture passes and a 4097x1 one does not.
    if (width == 0 || height == 0 || width > maxSize || height > maxSize || !IsSurfaceFormat(format))
        return kDevInvalidCall;
    *texture = SoftTexture::Create(width, height, levels, usage, format, pool);
    // A null from SoftTexture::Create is reported as running out of video memory.
    return *texture ? kDevOk : kDevOutOfVideoMemory;
}

DeviceResult SoftDevice::CreateOffscreenPlainSurface(uint32_t width, uint32_t height, PixelFormat format, Pool pool,
                                                     SoftSurface** surface)
{
    if (!surface)
        return kDevInvalidCall;
    *surface = nullptr;
    if (width == 0 || height == 0 || !IsSurfaceFormat(format))
        return kDevInvalidCall;
    *surface = SoftSurface::Create(width, height, format, pool, nullptr);
    return *surface ? kDevOk : kDevOutOfMemory;
}

DeviceResult SoftDevice::CreateVertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf, Pool pool,
                                            SoftVertexBuffer** buffer)
{
    if (!buffer)
        return kDevInvalidCall;
    *buffer = nullptr;
    if (length == 0)
        return kDevInvalidCall;
    // While lost or awaiting reset, only Default-pool buffers are refused; buffers in other pools
    // are still created.
    if (m_LossState != DeviceLossState::None && pool == Pool::Default)
        return kDevDeviceLost;
    *buffer = SoftVertexBuffer::Create(length, usage, fvf, pool);
    return *buffer ? kDevOk : kDevOutOfVideoMemory;
}

DeviceResult SoftDevice::SetStreamSource(uint32_t stream, SoftVertexBuffer* buffer, uint32_t offset, uint32_t stride)
{
    // Only stream 0 exists.
    if (stream != 0)
        return kDevInvalidCall;
    // AddRef comes before Release, so rebinding the same buffer does not free it when the device
    // holds its last reference.
    if (buffer)
        buffer->AddRef();
    if (m_pStream)
        m_pStream->Release();
    m_pStream = buffer;
    // Offset and stride are not checked here; DrawPrimitive checks them against the buffer length
    // when drawing.
    m_nStreamOffset = offset;
    m_nStreamStride = stride;
    return kDevOk;
}

DeviceResult SoftDevice::DrawPrimitive(PrimitiveType type, uint32_t startVertex, uint32_t primitiveCount)
{
    if (!m_pStream || m_nStreamStride == 0)
        return kDevInvalidCall;
    // Vertices per primitive, since only lists are drawn; strips and fans are refused in
    // DrawVertices before anything is read.
    const uint32_t perPrimitive = type == PrimitiveType::LineList ? 2 : 3;
    // The end is computed in 64 bits. Example: offset 0, startVertex 3, two triangles and stride
    // 24 give (3 + 6) x 24 = 216 bytes, which the buffer must hold.
    const uint64_t end = m_nStreamOffset + (static_cast<uint64_t>(startVertex) + uint64_t(primitiveCount) * perPrimitive) *
                                               m_nStreamStride;
    if (end > m_pStream->Length())
        return kDevInvalidCall;
    return DrawVertices(type, primitiveCount,
                        m_pStream->Data() + m_nStreamOffset + static_cast<size_t>(startVertex) * m_nStreamStride,
                        m_nStreamStride);
}

DeviceResult SoftDevice::DrawPrimitiveUP(PrimitiveType type, uint32_t primitiveCount, const void* vertices, uint32_t stride)
{
    // The caller's array must hold primitiveCount x vertices-per-primitive vertices at this
    // stride; nothing here can check its size.
    if (!vertices)
        return kDevInvalidCall;
    return DrawVertices(type, primitiveCount, static_cast<const uint8_t*>(vertices), stride);
}

DeviceResult SoftDevice::DrawVertices(PrimitiveType type, uint32_t primitiveCount, const uint8_t* data, uint32_t stride)
{
    // Refusals come in this order: bad type, bad fvf or stride, drawing outside a scene. Only
    // after them are loss, a zero count or discard mode accepted as no-ops that return kDevOk.
    if (type != PrimitiveType::TriangleList && type != PrimitiveType::LineList)
        return kDevInvalidCall;
    const uint32_t fvf = m_nFvf;
    // A position is required. The stride may exceed the fvf size, and the extra bytes are skipped.
    if (!(fvf & (kFvfXyz | kFvfXyzRhw)) || stride < FvfVertexSize(fvf))
        return kDevInvalidCall;
    if (!m_bInScene)
        return kDevInvalidCall;
    if (m_LossState != DeviceLossState::None || primitiveCount == 0 || m_bDiscardFrames)
        return kDevOk;

    // Only stage 0 and sampler 0 feed the raster state, matching the single simultaneous texture
    // that GetDeviceCaps reports.
    raster::RasterState state;
    const auto rs = [this](RenderState s) { return m_RenderStates[static_cast<uint32_t>(s)]; };
    const auto ts = [this](StageState s) { return m_StageStates[0][static_cast<uint32_t>(s)]; };
    const auto ss = [this](SamplerState s) { return m_SamplerStates[0][static_cast<uint32_t>(s)]; };
    SoftTexture* texture = m_Textures[0];
    // Scratch textures are never sampled; a draw with one bound passes a null texture.
    state.texture = texture && texture->GetPool() != Pool::Scratch ? texture->Level0() : nullptr;
    state.magFilter = ss(SamplerState::MagFilter);
    state.minFilter = ss(SamplerState::MinFilter);
    state.colorOp = ts(StageState::ColorOp);
    state.colorArg1 = ts(StageState::ColorArg1);
    state.colorArg2 = ts(StageState::ColorArg2);
    state.alphaOp = ts(StageState::AlphaOp);
    state.alphaArg1 = ts(StageState::AlphaArg1);
    state.alphaArg2 = ts(StageState::AlphaArg2);
    state.specularEnable = rs(RenderState::SpecularEnable) != 0;
    state.alphaTest = rs(RenderState::AlphaTestEnable) != 0;
    state.alphaFunc = rs(RenderState::AlphaFunc);
    state.alphaRef = rs(RenderState::AlphaRef);
    state.blend = rs(RenderState::AlphaBlendEnable) != 0;
    state.srcBlend = rs(RenderState::SrcBlend);
    state.destBlend = rs(RenderState::DestBlend);
    // Depth is tested only when the state is set and a buffer exists.
    state.zEnable = rs(RenderState::ZEnable) != 0 && !m_DepthBuffer.empty();
    state.zWrite = rs(RenderState::ZWriteEnable) != 0;
    state.zFunc = rs(RenderState::ZFunc);
    state.cullMode = rs(RenderState::CullMode);
    state.forceGeneric = SoftGraphics::Hooks().forceReferencePipeline;

    // A cleared depth buffer is read as its one value; only a draw that writes depth fills it.
    if (state.zEnable && state.zWrite)
        ResolveDepthClear();
    raster::RasterTarget target;
    target.pixels = m_BackBuffer.data();
    target.depth = m_DepthBuffer.empty() ? nullptr : m_DepthBuffer.data();
    // Read after the resolve above, so it is still true only when this draw does not write depth;
    // the rasteriser then compares against clearedDepth instead of the unfilled buffer.
    target.depthCleared = m_bDepthClearPending;
    target.clearedDepth = m_fDepthClearValue;
    target.width = static_cast<int>(m_Params.backBufferWidth);
    target.height = static_cast<int>(m_Params.backBufferHeight);
    // The viewport becomes the pixel clip rectangle.
    target.clip = Rect{static_cast<int32_t>(m_Viewport.x), static_cast<int32_t>(m_Viewport.y),
                       static_cast<int32_t>(m_Viewport.x + m_Viewport.width),
                       static_cast<int32_t>(m_Viewport.y + m_Viewport.height)};

    const uint32_t perPrimitive = type == PrimitiveType::LineList ? 2 : 3;
    const size_t vertexCount = static_cast<size_t>(primitiveCount) * perPrimitive;
    std::vector<raster::RVertex> screen;
    screen.reserve(vertexCount);
    // Pretransformed vertices are copied as read, with no near-plane clipping or viewport mapping.
    if (fvf & kFvfXyzRhw) {
        for (size_t i = 0; i < vertexCount; ++i)
            screen.push_back(ReadVertex(data + i * stride, fvf));
    } else {
        // World x view x projection, clipping at the near plane, then the viewport.
        const Matrix4 wvp = MatrixMultiply(MatrixMultiply(m_World, m_View), m_Projection);
        const float halfW = m_Viewport.width * 0.5f, halfH = m_Viewport.height * 0.5f;
        // Divides by w, then maps to the viewport. x / w from -1 to 1 spans the viewport from left
        // to right, y is flipped so +1 is the top, and z / w scales into minZ..maxZ. Example: a
        // 640x480 viewport at 0,0 maps x/w 0, y/w 1 to pixel 320, 0.
        auto toScreen = [&](const ClipVertex& c) {
            raster::RVertex v = c.attr;
            const float invW = 1.0f / c.pos.w;
            v.x = m_Viewport.x + (1.0f + c.pos.x * invW) * halfW;
            v.y = m_Viewport.y + (1.0f - c.pos.y * invW) * halfH;
            v.z = m_Viewport.minZ + c.pos.z * invW * (m_Viewport.maxZ - m_Viewport.minZ);
            v.rhw = invW;
            return v;
        };
        for (size_t prim = 0; prim < primitiveCount; ++prim) {
            ClipVertex in[3];
            for (uint32_t k = 0; k < perPrimitive; ++k) {
                in[k].attr = ReadVertex(data + (prim * perPrimitive + k) * stride, fvf);
                in[k].pos = Vec3Transform({in[k].attr.x, in[k].attr.y, in[k].attr.z}, wvp);
            }
            // For lines, each end behind the near plane moves to the crossing point, and a line
            // with both ends behind is dropped.
            if (perPrimitive == 2) {
                const float da = NearDistance(in[0]), db = NearDistance(in[1]);
                if (da < 0 && db < 0)
                    continue;
                // t = da / (da - db) is where the distance, which is linear along the segment,
                // reaches zero; da -1 and db 3 give t 0.25. Both ends use this t, measured from
                // in[0].
                ClipVertex a = da < 0 ? Lerp(in[0], in[1], da / (da - db)) : in[0];
                ClipVertex b = db < 0 ? Lerp(in[0], in[1], da / (da - db)) : in[1];
                screen.push_back(toScreen(a));
                screen.push_back(toScreen(b));
                continue;
            }
            // Sutherland-Hodgman against the near plane; a triangle gives up to four corners.
            ClipVertex out[4];
            // n counts the corners kept: 0 when all three are behind, 3 when none or two are, and
            // 4 when one is.
            int n = 0;
            for (uint32_t k = 0; k < 3; ++k) {
                const ClipVertex& a = in[k];
                const ClipVertex& b = in[(k + 1) % 3];
                const float da = NearDistance(a), db = NearDistance(b);
                // Each edge a to b keeps a when it is in front, then adds the crossing when a and
                // b lie on opposite sides, so out keeps the triangle's winding order.
                if (da >= 0)
                    out[n++] = a;
                if ((da >= 0) != (db >= 0))
                    out[n++] = Lerp(a, b, da / (da - db));
            }
            // Fans from out[0]: 3 corners give one triangle, 4 give two, and fewer give none.
            for (int k = 1; k + 1 < n; ++k) {
                screen.push_back(toScreen(out[0]));
                screen.push_back(toScreen(out[k]));
                screen.push_back(toScreen(out[k + 1]));
            }
        }
    }
    // screen holds only whole primitives, so both divisions are exact.
    if (type == PrimitiveType::LineList)
        raster::DrawLines(target, state, screen.data(), screen.size() / 2);
    else
        raster::DrawTriangles(target, state, screen.data(), screen.size() / 3);
    return kDevOk;
}

DeviceResult SoftDevice::GetDeviceCaps(DeviceCapsInfo* caps) const
{
    if (!caps)
        return kDevInvalidCall;
    *caps = DeviceCapsInfo{};
    caps->maxTextureWidth = caps->maxTextureHeight = SoftGraphics::Hooks().maxTextureSize;
    // All stages are reported as blend stages, while maxSimultaneousTextures says one texture is
    // used per draw.
    caps->maxTextureBlendStages = kMaxTextureStages;
    caps->maxSimultaneousTextures = 1;
    return kDevOk;
}

} // namespace plat
