// A particle system: emission, update, removal of dead particles, sorting and drawing.
#include "engine/ParticleSystem.h"

#include "core/Files.h"
#include "core/Random.h"
#include "engine/CRenderer.h"
#include "engine/CSingleton.h"
#include "engine/Camera.h"
#include "engine/ParticleTemplate.h"

#include <algorithm>

// Storage is sized once from Size (negative becomes 0) and never grows. The image loads only when
// a texture is named, its path passes the data check and a renderer exists; otherwise m_nImage
// stays -1. Components are created in kind order, and names that make nothing are dropped by
// AddComponent.
CParticleSystem::CParticleSystem(const CParticleTemplate& tmpl) : m_Params(tmpl.m_Params)
{
    m_Particles.resize(static_cast<size_t>(std::max(m_Params.nSize, 0)));
    if (!m_Params.strTexture.empty() && IsSafeDataPath(m_Params.strTexture.c_str()) &&
        CSingleton::Has(CSingleton::kRendererSlot))
        m_nImage = CSingleton::GetRenderer()->LoadImage(m_Params.strTexture, true);
    m_EmitTimer.Start(m_Params.nEmitTimer < 0 ? 100 : m_Params.nEmitTimer);
    for (int kind = 0; kind < kParticleKindCount; ++kind)
        for (const std::string& name : tmpl.m_Components[kind])
            AddComponent(static_cast<ParticleKind>(kind), CreateParticleComponent(name, &m_Params));
}

CParticleSystem::~CParticleSystem() { ReleaseBuffers(); }

void CParticleSystem::AddComponent(ParticleKind kind, std::unique_ptr<CParticleComponent> component)
{
    if (component)
        m_Components[static_cast<int>(kind)].push_back(std::move(component));
}

void CParticleSystem::Emit(int count)
{
    // For example, capacity 50 with 45 alive lets Emit(10) add only 5.
    count = std::min(count, Capacity() - m_nAlive);
    if (count <= 0)
        return;
    // New particles fill the slots just past the alive block. Each is reset, coloured and sized,
    // then only this slice is handed to the emitters before the alive count grows.
    PARTICLE* fresh = m_Particles.data() + m_nAlive;
    for (int i = 0; i < count; ++i) {
        PARTICLE& p = fresh[i];
        p = PARTICLE{};
        p.Color = m_Params.InitColor;
        p.fSize = m_Params.fParticleSize + RandomFloat(0.0f, m_Params.fSizeFuzzy);
    }
    for (auto& emitter : m_Components[static_cast<int>(ParticleKind::Emitter)])
        emitter->Apply(fresh, count);
    m_nAlive += count;
}

void CParticleSystem::Update()
{
    // A negative EmitTimer turns off timed emission, while Start still emits its burst.
    if (m_bEmitting && m_Params.nEmitTimer >= 0 && m_EmitTimer.Fired() && RandomInt(0, m_Params.nEmitFuzzy) == 0)
        Emit(m_Params.nEmitCount);
    // Actions run before killers, so killers judge particles already moved and aged in this
    // update. RemoveDead then compacts them.
    for (auto& action : m_Components[static_cast<int>(ParticleKind::Action)])
        action->Apply(m_Particles.data(), m_nAlive);
    for (auto& killer : m_Components[static_cast<int>(ParticleKind::Killer)])
        killer->Apply(m_Particles.data(), m_nAlive);
    RemoveDead();
}

// Swap-removal that does not keep order. For example, [A, B dead, C] becomes [A, C]; if the moved
// particle is dead too, it is checked again at the same index.
void CParticleSystem::RemoveDead()
{
    int i = 0;
    while (i < m_nAlive) {
        if (m_Particles[i].bAlive) {
            ++i;
            continue;
        }
        // The last alive particle takes the place and is examined in turn.
        m_Particles[i] = m_Particles[m_nAlive - 1];
        --m_nAlive;
    }
}

// Depth is the dot product with the look direction on x and z only, so y is ignored. The largest
// depth comes first, farthest first. The stable sort keeps ties in their current order.
void CParticleSystem::SortBackToFront()
{
    plat::Vector3 look{0.0f, 0.0f, -1.0f};
    if (CSingleton::Has(CSingleton::kCameraSlot))
        look = CSingleton::GetCamera()->LookDirection();
    std::stable_sort(m_Particles.begin(), m_Particles.begin() + m_nAlive,
                     [&](const PARTICLE& a, const PARTICLE& b) {
                         return a.vPosition.x * look.x + a.vPosition.z * look.z >
                                b.vPosition.x * look.x + b.vPosition.z * look.z;
                     });
}

// Buffers are created on first draw and again after device loss. Only the first renderer draws,
// even when several are listed.
void CParticleSystem::Render()
{
    if (!m_bBuffersExist && !CreateBuffers())
        return;
    if (m_nAlive == 0)
        return;
    auto& renderers = m_Components[static_cast<int>(ParticleKind::Renderer)];
    if (renderers.empty())
        return;
    if (m_Params.bSort)
        SortBackToFront();
    renderers.front()->Render(m_Particles.data(), m_nAlive, m_nImage);
}

void CParticleSystem::ReleaseBuffers()
{
    for (auto& renderer : m_Components[static_cast<int>(ParticleKind::Renderer)])
        renderer->ReleaseBuffer();
    m_bBuffersExist = false;
}

bool CParticleSystem::CreateBuffers()
{
    // Creation is all or nothing: one failure releases every renderer's buffer and leaves
    // m_bBuffersExist false.
    for (auto& renderer : m_Components[static_cast<int>(ParticleKind::Renderer)]) {
        if (!renderer->CreateBuffer(Capacity())) {
            ReleaseBuffers();
            return false;
        }
    }
    m_bBuffersExist = true;
    return true;
}

// Only the count is reset; the old slots are overwritten by the next Emit.
void CParticleSystem::Clear() { m_nAlive = 0; }

void CParticleSystem::Stop()
{
    m_bEmitting = false;
    Clear();
}

void CParticleSystem::Start()
{
    m_bEmitting = true;
    // Restarting the timer keeps the next timed emission a full interval after this burst.
    m_EmitTimer.Restart();
    Emit(m_Params.nEmitCount);
}

void CParticleSystem::SetPosition(float x, float y)
{
    m_Params.vEmitterPos.x = x;
    m_Params.vEmitterPos.y = y;
}
