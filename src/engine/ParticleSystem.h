// A particle system: a copy of its template's parameters, the particles (alive ones at the
// front), the particle image, the emission timer and its components by kind.
#pragma once

#include "engine/ParticleComponents.h"
#include "core/Timer.h"
#include "engine/ParticleTypes.h"

#include <array>
#include <memory>
#include <vector>

class CParticleTemplate;

class CParticleSystem {
public:
    // Copies the parameters, loads the image and creates the listed components.
    explicit CParticleSystem(const CParticleTemplate& tmpl);
    ~CParticleSystem();
    CParticleSystem(const CParticleSystem&) = delete;
    CParticleSystem& operator=(const CParticleSystem&) = delete;

    // Adds up to count new particles (as many as there is room for) and lets the emitters place them.
    void Emit(int count);
    // One update: timed emission, actions, killers, removal of the dead.
    void Update();
    void Render();
    void ReleaseBuffers();
    // False when a renderer could not make its buffer.
    bool CreateBuffers();
    void AddComponent(ParticleKind kind, std::unique_ptr<CParticleComponent> component);
    // Drops every particle at once.
    void Clear();

    // Stops automatic emission and drops every particle; Start resumes it with a burst of
    // "EmitCount" particles.
    void Stop();
    void Start();

    // Where the emitter stands (x and y of "EmitterPos").
    void SetPosition(float x, float y);
    int AliveCount() const { return m_nAlive; }
    int Capacity() const { return m_Params.nSize; }
    PARTICLE* Particles() { return m_Particles.data(); }
    int Image() const { return m_nImage; }
    bool HasBuffers() const { return m_bBuffersExist; }
    size_t ComponentCount(ParticleKind kind) const { return m_Components[static_cast<int>(kind)].size(); }

    uint8_t m_bAutoRemove = 0;
    int m_nLayer = 0;

private:
    void RemoveDead();
    void SortBackToFront();

    PARTICLE_PARAMS m_Params;
    std::vector<PARTICLE> m_Particles;
    int m_nAlive = 0;
    int m_nImage = -1;
    CTimer m_EmitTimer; // interval "EmitTimer", or 100 when that is negative
    bool m_bEmitting = true;
    bool m_bBuffersExist = false;
    std::array<std::vector<std::unique_ptr<CParticleComponent>>, kParticleKindCount> m_Components;
};
