// The components of a particle system: emitters that place new particles, actions that move and
// age them, killers that end them, and renderers that draw them. A factory makes them by name.
#pragma once

#include "engine/ParticleTypes.h"

#include "platform/gfx/DeviceTypes.h"

#include <cstdint>
#include <memory>
#include <string>

namespace plat {
class SoftVertexBuffer;
}

// The vertex format the particle manager puts for the 3D renderers: XYZ, DIFFUSE, TEX1.
constexpr uint32_t kParticleFvf = plat::kFvfXyz | plat::kFvfDiffuse | plat::kFvfTex1;

// Kinds of component, in the order a system creates them.
enum class ParticleKind { Emitter = 0, Killer = 1, Renderer = 2, Action = 3, Spawner = 4 };
constexpr int kParticleKindCount = 5;

class CParticleComponent {
public:
    explicit CParticleComponent(PARTICLE_PARAMS* params) : m_pParams(params) {}
    virtual ~CParticleComponent() = default;
    CParticleComponent(const CParticleComponent&) = delete;
    CParticleComponent& operator=(const CParticleComponent&) = delete;

    // Emitters, actions and killers: work on count particles.
    virtual void Apply(PARTICLE* particles, int count) { (void)particles; (void)count; }
    // Renderers: draw count particles with the image; make / free the vertex buffer.
    virtual void Render(PARTICLE* particles, int count, int image) { (void)particles; (void)count; (void)image; }
    virtual bool CreateBuffer(int capacity) { (void)capacity; return true; }
    virtual void ReleaseBuffer() {}

protected:
    PARTICLE_PARAMS* m_pParams;
};

// The component of that exact name (case matters), or null for a name that names none.
std::unique_ptr<CParticleComponent> CreateParticleComponent(const std::string& name, PARTICLE_PARAMS* params);
