// Particle renderers: vertex buffers in the default pool, filled with a discarding lock per draw.
#include "engine/ParticleRenderers.h"

#include "core/common.h"
#include "engine/CRenderer.h"
#include "engine/CSingleton.h"
#include "engine/Camera.h"
#include "platform/gfx/SoftDevice.h"

#include <algorithm>
#include <cstring>

using plat::Vector3;

namespace {

// Screen-space vertex with rhw fixed at 1. Seven 4-byte fields give the 28-byte stride passed to
// the renderer base.
struct VERTEX_2D {
    float x, y, z, rhw;
    uint32_t diffuse;
    float u, v;
};
static_assert(sizeof(VERTEX_2D) == 28);
constexpr uint32_t kFvf2D = plat::kFvfXyzRhw | plat::kFvfDiffuse | plat::kFvfTex1;

// World-space vertex laid out in the order of kParticleFvf. Six 4-byte fields give 24 bytes.
struct VERTEX_3D {
    float x, y, z;
    uint32_t diffuse;
    float u, v;
};
static_assert(sizeof(VERTEX_3D) == 24);

// Keeps the RGB of Color and replaces the top byte with nAlpha. For example, 0xFF336699 with
// nAlpha 128 gives 0x80336699.
uint32_t DrawColour(const PARTICLE& p) { return (p.Color & 0x00FFFFFFu) | (uint32_t(p.nAlpha) << 24); }

// The part of the texture that holds the image, and the image's width / height.
struct ImageCoverage {
    float u = 1.0f;
    float v = 1.0f;
    float aspect = 1.0f;
};

// Defaults to full texture and square aspect when there is no image, the entry is missing or its
// height is zero. For example, a 100x50 image in a 128x64 texture gives aspect 2 and u = v =
// 0.78125.
ImageCoverage Coverage(int image)
{
    ImageCoverage c;
    if (image < 0)
        return c;
    IMAGE_ENTRY* entry = CSingleton::GetRenderer()->GetImage(image);
    if (!entry || entry->nHeight <= 0)
        return c;
    c.aspect = static_cast<float>(entry->nWidth) / static_cast<float>(entry->nHeight);
    if (entry->nTexWidth > 0 && entry->nTexHeight > 0) {
        c.u = std::min(1.0f, static_cast<float>(entry->nWidth) / static_cast<float>(entry->nTexWidth));
        c.v = std::min(1.0f, static_cast<float>(entry->nHeight) / static_cast<float>(entry->nTexHeight));
    }
    return c;
}

// Six vertices of a quad given by its four corners (top-left, top-right, bottom-left, bottom-right).
template <class V>
void WriteQuad(V* out, const V corners[4])
{
    // Two triangles, top-left/top-right/bottom-left and top-right/bottom-right/bottom-left, so
    // both have the same winding.
    out[0] = corners[0];
    out[1] = corners[1];
    out[2] = corners[2];
    out[3] = corners[1];
    out[4] = corners[3];
    out[5] = corners[2];
}

class PointRender2D : public CParticleRenderer {
public:
    // Six vertices per particle, two triangles.
    explicit PointRender2D(PARTICLE_PARAMS* params) : CParticleRenderer(params, kFvf2D, sizeof(VERTEX_2D), 6) {}

protected:
    int Fill(uint8_t* vertices, const PARTICLE* particles, int count, int image) override
    {
        CRenderer* renderer = CSingleton::GetRenderer();
        const ImageCoverage cover = Coverage(image);
        plat::PointF offset{0.0f, 0.0f};
        // The view offset is subtracted after mapping, so particles move with the scrolled view.
        if (renderer->m_bUseViewOffset)
            offset = renderer->ViewOffsetInDevicePixels();
        auto* out = reinterpret_cast<VERTEX_2D*>(vertices);
        for (int i = 0; i < count; ++i) {
            const PARTICLE& p = particles[i];
            // fSize is the half-height in logical units; the half-width is stretched by the
            // image's aspect.
            const float halfH = p.fSize;
            const float halfW = p.fSize * cover.aspect;
            const uint32_t colour = DrawColour(p);
            const float xs[2] = {p.vPosition.x - halfW, p.vPosition.x + halfW};
            const float ys[2] = {p.vPosition.y - halfH, p.vPosition.y + halfH};
            VERTEX_2D corners[4];
            // Bit 0 of c picks the right edge and u, bit 1 picks the lower edge and v. That gives
            // corners 0..3 in the top-left, top-right, bottom-left, bottom-right order WriteQuad
            // expects.
            for (int c = 0; c < 4; ++c) {
                const plat::PointF device = renderer->LogicalToDevice(plat::PointF{xs[c & 1], ys[c >> 1]});
                corners[c] = {device.x - offset.x, device.y - offset.y, 0.0f, 1.0f, colour,
                              (c & 1) ? cover.u : 0.0f, (c >> 1) ? cover.v : 0.0f};
            }
            WriteQuad(out + 6 * i, corners);
        }
        return count * 2;
    }
    void BeforeDraw() override { DxCall(CSingleton::GetD3D()->SetFVF(kFvf2D), "m_lpD3DDevice->SetFVF(D3DFVF_POINTVERTEX2D)"); }
    // Restores the 3D format that RenderAll set, so later systems in the same pass draw with it.
    void AfterDraw() override
    {
        DxCall(CSingleton::GetD3D()->SetFVF(kParticleFvf), "m_lpD3DDevice->SetFVF(D3DFVF_PARTICLEVERTEX)");
    }
};

// The camera's view, set on the device so the camera-facing quads and lines face it.
plat::Matrix4 CameraView()
{
    if (!CSingleton::Has(CSingleton::kCameraSlot))
        return plat::Matrix4::Identity();
    return CSingleton::GetCamera()->GetViewMatrix();
}

// BeforeDraw stores the camera view in m_View, which Fill reads. Render calls BeforeDraw before
// Fill, so Fill always sees the current frame's view.
class Render3DBase : public CParticleRenderer {
public:
    Render3DBase(PARTICLE_PARAMS* params, int verticesPerParticle)
        : CParticleRenderer(params, kParticleFvf, sizeof(VERTEX_3D), verticesPerParticle)
    {
    }

protected:
    void BeforeDraw() override
    {
        m_View = CameraView();
        DxCall(CSingleton::GetD3D()->SetTransform(plat::TransformType::View, &m_View),
               "m_lpD3DDevice->SetTransform(D3DTS_VIEW, &matView)");
    }
    plat::Matrix4 m_View = plat::Matrix4::Identity();
};

// Each particle becomes a quad spanning fSize along the camera's right and up axes, so it always
// faces the viewer.
class PointRender3D : public Render3DBase {
public:
    explicit PointRender3D(PARTICLE_PARAMS* params) : Render3DBase(params, 6) {}

protected:
    int Fill(uint8_t* vertices, const PARTICLE* particles, int count, int image) override
    {
        // The view's first two columns are the camera's right and up axes in world space.
        const Vector3 right{m_View.m[0][0], m_View.m[1][0], m_View.m[2][0]};
        const Vector3 up{m_View.m[0][1], m_View.m[1][1], m_View.m[2][1]};
        const ImageCoverage cover = Coverage(image);
        auto* out = reinterpret_cast<VERTEX_3D*>(vertices);
        for (int i = 0; i < count; ++i) {
            const PARTICLE& p = particles[i];
            const Vector3 r = plat::Vec3Scale(right, p.fSize);
            const Vector3 u = plat::Vec3Scale(up, p.fSize);
            const uint32_t colour = DrawColour(p);
            VERTEX_3D corners[4];
            for (int c = 0; c < 4; ++c) {
                const float sx = (c & 1) ? 1.0f : -1.0f;
                // sy is +1 for corners 0 and 1, so the first row lies along +up, matching
                // WriteQuad's top-left-first order.
                const float sy = (c >> 1) ? -1.0f : 1.0f; // top row first
                const Vector3 at = plat::Vec3Add(p.vPosition, plat::Vec3Add(plat::Vec3Scale(r, sx), plat::Vec3Scale(u, sy)));
                corners[c] = {at.x, at.y, at.z, colour, (c & 1) ? cover.u : 0.0f, (c >> 1) ? cover.v : 0.0f};
            }
            WriteQuad(out + 6 * i, corners);
        }
        return count * 2;
    }
};

class LineRender3D : public Render3DBase {
public:
    // Two vertices per particle, one line segment.
    explicit LineRender3D(PARTICLE_PARAMS* params) : Render3DBase(params, 2) {}

protected:
    plat::PrimitiveType Primitive() const override { return plat::PrimitiveType::LineList; }
    int Fill(uint8_t* vertices, const PARTICLE* particles, int count, int image) override
    {
        const ImageCoverage cover = Coverage(image);
        auto* out = reinterpret_cast<VERTEX_3D*>(vertices);
        for (int i = 0; i < count; ++i) {
            const PARTICLE& p = particles[i];
            // The head sits at the current position and the tail fSize back along the direction of
            // last movement. Texture coordinates run from 0,0 at the head to the image's coverage
            // at the tail.
            const Vector3 motion = plat::Vec3Normalize(plat::Vec3Subtract(p.vPosition, p.vPrevPosition));
            const Vector3 tail = plat::Vec3Subtract(p.vPosition, plat::Vec3Scale(motion, p.fSize));
            const uint32_t colour = DrawColour(p);
            out[2 * i] = {p.vPosition.x, p.vPosition.y, p.vPosition.z, colour, 0.0f, 0.0f};
            out[2 * i + 1] = {tail.x, tail.y, tail.z, colour, cover.u, cover.v};
        }
        // One line primitive per particle.
        return count;
    }
};

} // namespace

// Releasing first lets this be called again for a resize. For example, capacity 100 with 6
// vertices of 24 bytes gives 14400 bytes. Capacity 0 still allocates room for one particle, but
// m_nCapacity stays 0, so Render draws nothing. On failure the capacity left by ReleaseBuffer is
// 0.
bool CParticleRenderer::CreateBuffer(int capacity)
{
    ReleaseBuffer();
    if (!CSingleton::Has(CSingleton::kD3DSlot))
        return false;
    const uint32_t length = static_cast<uint32_t>(std::max(capacity, 1)) * m_nVerticesPerParticle * m_nStride;
    plat::SoftVertexBuffer* buffer = nullptr;
    if (CSingleton::GetD3D()->CreateVertexBuffer(length, plat::kUsageDynamic | plat::kUsageWriteOnly, m_nFvf,
                                                 plat::Pool::Default, &buffer) < 0 || !buffer)
        return false;
    m_pBuffer = buffer;
    m_nCapacity = std::max(capacity, 0);
    return true;
}

void CParticleRenderer::ReleaseBuffer()
{
    if (m_pBuffer) {
        m_pBuffer->Release();
        m_pBuffer = nullptr;
    }
    // A zero capacity makes Render return early whenever no buffer is held.
    m_nCapacity = 0;
}

void CParticleRenderer::Render(PARTICLE* particles, int count, int image)
{
    // Clamping to the capacity keeps Fill inside the buffer that CreateBuffer sized.
    count = std::min(count, m_nCapacity);
    if (!m_pBuffer || count <= 0)
        return;
    plat::SoftDevice* device = CSingleton::GetD3D();
    BeforeDraw();
    void* data = nullptr;
    // Offset and size 0 lock the whole buffer. Discard lets each draw rewrite it from the start.
    DxCall(m_pBuffer->Lock(0, 0, &data, plat::kLockDiscard), "m_pVB->Lock(0, 0, (void**)&pVertices, D3DLOCK_DISCARD)");
    const int primitives = Fill(static_cast<uint8_t*>(data), particles, count, image);
    DxCall(m_pBuffer->Unlock(), "m_pVB->Unlock()");

    // The template's blend numbers are passed to the device unchanged.
    DxCall(device->SetRenderState(plat::RenderState::SrcBlend, static_cast<uint32_t>(m_pParams->nSrcBlend)),
           "m_lpD3DDevice->SetRenderState(D3DRS_SRCBLEND, m_pParams->nSrcBlend)");
    DxCall(device->SetRenderState(plat::RenderState::DestBlend, static_cast<uint32_t>(m_pParams->nDestBlend)),
           "m_lpD3DDevice->SetRenderState(D3DRS_DESTBLEND, m_pParams->nDestBlend)");
    // A negative image or a missing entry draws untextured.
    plat::SoftTexture* texture = nullptr;
    if (image >= 0)
        if (IMAGE_ENTRY* entry = CSingleton::GetRenderer()->GetImage(image))
            texture = entry->lpTexture;
    DxCall(device->SetTexture(0, texture), "m_lpD3DDevice->SetTexture(0, lpTexture)");
    DxCall(device->SetStreamSource(0, m_pBuffer, 0, m_nStride),
           "m_lpD3DDevice->SetStreamSource(0, m_pVB, 0, sizeof(PARTICLEVERTEX))");
    // Primitive() chooses triangles or lines. The count comes from Fill: two per quad, one per
    // line.
    DxCall(device->DrawPrimitive(Primitive(), 0, static_cast<uint32_t>(primitives)),
           "m_lpD3DDevice->DrawPrimitive(D3DPT_TRIANGLELIST, 0, nPrimitives)");
    AfterDraw();
}

std::unique_ptr<CParticleComponent> CreateParticleRenderer(const std::string& name, PARTICLE_PARAMS* params)
{
    // Names must match exactly, case included. Any other name gives null, which AddComponent
    // drops.
    if (name == "PointRender2D")
        return std::make_unique<PointRender2D>(params);
    if (name == "PointRender3D")
        return std::make_unique<PointRender3D>(params);
    if (name == "LineRender3D")
        return std::make_unique<LineRender3D>(params);
    return nullptr;
}
