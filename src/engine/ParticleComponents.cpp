// Emitters, actions and killers of particle systems, and the factory of all components.
#include "engine/ParticleComponents.h"

#include "core/Random.h"
#include "engine/ParticleRenderers.h"

#include <algorithm>

using plat::Vec3Add;
using plat::Vec3Cross;
using plat::Vec3Normalize;
using plat::Vec3Scale;
using plat::Vector3;

namespace {

// A random offset in [-extent/2, extent/2): the point of a box centred on the origin.
float Centred(float extent) { return RandomFloat(0.0f, extent) - extent / 2.0f; }

// Directions around the emitter direction, spread by the emitter's x and y size.
class ConeEmitter : public CParticleComponent {
public:
    using CParticleComponent::CParticleComponent;
    void Apply(PARTICLE* particles, int count) override
    {
        const PARTICLE_PARAMS& p = *m_pParams;
        const Vector3 side = Vec3Cross(p.vEmitterUp, p.vEmitterDir);
        for (int i = 0; i < count; ++i) {
            PARTICLE& particle = particles[i];
            particle.vPosition = p.vEmitterPos;
            particle.vPrevPosition = p.vEmitterPos;
            const float m = Centred(p.vEmitterSize.x);
            const float n = Centred(p.vEmitterSize.y);
            Vector3 d = Vec3Add(p.vEmitterDir, Vec3Add(Vec3Scale(side, m), Vec3Scale(p.vEmitterUp, n)));
            d = Vec3Normalize(d);
            particle.vVelocity = Vec3Scale(d, p.fSpeed + RandomFloat(0.0f, p.fSpeedFuzzy));
        }
    }
};

// Positions in a box in front of the emitter, one common direction.
class VolumnEmitter : public CParticleComponent {
public:
    using CParticleComponent::CParticleComponent;
    void Apply(PARTICLE* particles, int count) override
    {
        PARTICLE_PARAMS& p = *m_pParams;
        p.vEmitterUp = Vec3Normalize(p.vEmitterUp);
        p.vEmitterDir = Vec3Normalize(p.vEmitterDir);
        const Vector3 side = Vec3Normalize(Vec3Cross(p.vEmitterUp, p.vEmitterDir));
        const Vector3& size = p.vEmitterSize;
        for (int i = 0; i < count; ++i) {
            PARTICLE& particle = particles[i];
            const float a = RandomFloat(-size.x / 2.0f, size.x / 2.0f);
            const float b = RandomFloat(-size.y / 2.0f, size.y / 2.0f);
            const float c = RandomFloat(0.0f, size.z);
            particle.vPosition = Vec3Add(p.vEmitterPos, Vec3Add(Vec3Scale(side, a), Vec3Add(Vec3Scale(p.vEmitterUp, b),
                                                                                          Vec3Scale(p.vEmitterDir, c))));
            particle.vPrevPosition = particle.vPosition;
            particle.vVelocity = Vec3Scale(p.vEmitterDir, p.fSpeed + RandomFloat(0.0f, p.fSpeedFuzzy));
        }
    }
};

// Positions in a box centred on the origin (the emitter position is not used), one direction.
class PlaneEmitter : public CParticleComponent {
public:
    using CParticleComponent::CParticleComponent;
    void Apply(PARTICLE* particles, int count) override
    {
        PARTICLE_PARAMS& p = *m_pParams;
        p.vEmitterDir = Vec3Normalize(p.vEmitterDir);
        for (int i = 0; i < count; ++i) {
            PARTICLE& particle = particles[i];
            particle.vPosition = {Centred(p.vEmitterSize.x), Centred(p.vEmitterSize.y), Centred(p.vEmitterSize.z)};
            particle.vPrevPosition = particle.vPosition;
            particle.vVelocity = Vec3Scale(p.vEmitterDir, p.fSpeed);
        }
    }
};

// Moves particles by their velocity; damping takes a fraction of the velocity each update.
class SimpleForce : public CParticleComponent {
public:
    using CParticleComponent::CParticleComponent;
    void Apply(PARTICLE* particles, int count) override
    {
        const float keep = std::clamp(1.0f - m_pParams->fDamping, 0.0f, 1.0f);
        for (int i = 0; i < count; ++i) {
            PARTICLE& particle = particles[i];
            particle.vPrevPosition = particle.vPosition;
            particle.vPosition = Vec3Add(particle.vPosition, particle.vVelocity);
            particle.vVelocity = Vec3Scale(particle.vVelocity, keep);
        }
    }
};

// A constant step down the y axis; a mass of 0 switches it off.
class Gravity : public CParticleComponent {
public:
    using CParticleComponent::CParticleComponent;
    void Apply(PARTICLE* particles, int count) override
    {
        if (m_pParams->fMass == 0.0f)
            return;
        const float step = 9.8f / m_pParams->fMass;
        for (int i = 0; i < count; ++i)
            particles[i].vPosition.y -= step;
    }
};

uint8_t BlendChannel(uint32_t from, uint32_t to, int shift, float t)
{
    const float a = static_cast<float>((from >> shift) & 0xFF) / 255.0f;
    const float b = static_cast<float>((to >> shift) & 0xFF) / 255.0f;
    const float v = a + (b - a) * t;
    if (v >= 1.0f)
        return 255;
    if (v <= 0.0f)
        return 0;
    // v is between 0 and 1 here, so adding a half and truncating rounds (in float, as always).
    return static_cast<uint8_t>(v * 255.0f + 0.5f); // NOLINT(bugprone-incorrect-roundings)
}

// Ages particles over "Age" seconds of 60 updates, fades them below the decay limit and blends
// their colour from the initial to the final one.
class SimpleDecay : public CParticleComponent {
public:
    using CParticleComponent::CParticleComponent;
    void Apply(PARTICLE* particles, int count) override
    {
        const PARTICLE_PARAMS& p = *m_pParams;
        for (int i = 0; i < count; ++i) {
            PARTICLE& particle = particles[i];
            if (p.fAge > 0.0f)
                particle.fLife -= (1.0f / 60.0f) / p.fAge;
            else
                particle.fLife = 0.0f; // no lifetime: gone at the first update
            if (particle.fLife <= 0.0f) {
                particle.fLife = 0.0f;
                particle.bAlive = 0;
            }
            if (p.fDecayLimit == 0.0f)
                particle.nAlpha = 255;
            else if (particle.fLife <= p.fDecayLimit)
                particle.nAlpha = static_cast<uint8_t>(std::clamp(particle.fLife / p.fDecayLimit, 0.0f, 1.0f) * 255.0f);
            const float t = 1.0f - particle.fLife;
            particle.Color = (uint32_t(BlendChannel(p.InitColor, p.FinalColor, 24, t)) << 24) |
                             (uint32_t(BlendChannel(p.InitColor, p.FinalColor, 16, t)) << 16) |
                             (uint32_t(BlendChannel(p.InitColor, p.FinalColor, 8, t)) << 8) |
                             BlendChannel(p.InitColor, p.FinalColor, 0, t);
        }
    }
};

// Fades particles in over the first 15 % of their life.
class FadeIn : public CParticleComponent {
public:
    using CParticleComponent::CParticleComponent;
    void Apply(PARTICLE* particles, int count) override
    {
        for (int i = 0; i < count; ++i) {
            PARTICLE& particle = particles[i];
            if (particle.fLife <= m_pParams->fDecayLimit)
                continue;
            const float x = (particle.fLife - 0.85f) * 6.6666665f;
            particle.nAlpha = x <= 0.0f ? 255 : static_cast<uint8_t>(std::clamp(1.0f - x, 0.0f, 1.0f) * 255.0f);
        }
    }
};

class SimpleKiller : public CParticleComponent {
public:
    using CParticleComponent::CParticleComponent;
    void Apply(PARTICLE* particles, int count) override
    {
        for (int i = 0; i < count; ++i)
            if (particles[i].fLife <= 0.0f)
                particles[i].bAlive = 0;
    }
};

template <class T>
std::unique_ptr<CParticleComponent> Make(PARTICLE_PARAMS* params)
{
    return std::make_unique<T>(params);
}

} // namespace

std::unique_ptr<CParticleComponent> CreateParticleComponent(const std::string& name, PARTICLE_PARAMS* params)
{
    using Factory = std::unique_ptr<CParticleComponent> (*)(PARTICLE_PARAMS*);
    static const struct {
        const char* name;
        Factory make;
    } kComponents[] = {
        {"ConeEmitter", Make<ConeEmitter>},   {"PlaneEmitter", Make<PlaneEmitter>},
        {"VolumnEmitter", Make<VolumnEmitter>}, {"SimpleForce", Make<SimpleForce>},
        {"Gravity", Make<Gravity>},           {"SimpleDecay", Make<SimpleDecay>},
        {"FadeIn", Make<FadeIn>},             {"SimpleKiller", Make<SimpleKiller>},
    };
    for (const auto& entry : kComponents)
        if (name == entry.name)
            return entry.make(params);
    return CreateParticleRenderer(name, params);
}
