// The particle renderers: screen-space quads ("PointRender2D"), camera-facing quads
// ("PointRender3D") and motion lines ("LineRender3D"), each with its own dynamic vertex buffer.
#pragma once

#include "engine/ParticleComponents.h"

#include <cstdint>
#include <memory>
#include <string>

namespace plat {
class SoftVertexBuffer;
}

class CParticleRenderer : public CParticleComponent {
public:
    CParticleRenderer(PARTICLE_PARAMS* params, uint32_t fvf, uint32_t stride, int verticesPerParticle)
        : CParticleComponent(params), m_nFvf(fvf), m_nStride(stride), m_nVerticesPerParticle(verticesPerParticle)
    {
    }
    ~CParticleRenderer() override { ReleaseBuffer(); }

    void Render(PARTICLE* particles, int count, int image) override;
    bool CreateBuffer(int capacity) override;
    void ReleaseBuffer() override;

protected:
    // Writes the vertices of count particles; returns the number of primitives to draw.
    virtual int Fill(uint8_t* vertices, const PARTICLE* particles, int count, int image) = 0;
    virtual plat::PrimitiveType Primitive() const { return plat::PrimitiveType::TriangleList; }
    // Called before and after the draw (vertex format, view transform).
    virtual void BeforeDraw() {}
    virtual void AfterDraw() {}

    uint32_t m_nFvf;
    uint32_t m_nStride;
    int m_nVerticesPerParticle;
    int m_nCapacity = 0;
    plat::SoftVertexBuffer* m_pBuffer = nullptr;
};

// The renderer of that exact name, or null.
std::unique_ptr<CParticleComponent> CreateParticleRenderer(const std::string& name, PARTICLE_PARAMS* params);
