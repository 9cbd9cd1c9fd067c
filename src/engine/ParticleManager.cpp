// The particle manager: template cache, system list, update and layered drawing.
#include "engine/ParticleManager.h"

#include "core/Files.h"
#include "engine/CRenderer.h"
#include "engine/CSingleton.h"
#include "engine/ParticleSystem.h"
#include "engine/ParticleTemplate.h"

#include <algorithm>
#include <cstdio>
#include <strings.h>

// Registers this object as the single ParticleManager instance through the Singleton base.
ParticleManager::ParticleManager() : Singleton<ParticleManager>(this) {}

// Both vectors own their entries as raw pointers. Systems are deleted first; each one copied its
// template's parameters when it was built.
ParticleManager::~ParticleManager()
{
    for (CParticleSystem* system : m_Systems)
        delete system;
    m_Systems.clear();
    for (CParticleTemplate* tmpl : m_Templates)
        delete tmpl;
    m_Templates.clear();
}

// Returns a cached template or creates one. Lookups ignore case, so "Smoke" and "smoke" share one
// entry.
CParticleTemplate* ParticleManager::FindTemplate(const std::string& name)
{
    for (CParticleTemplate* tmpl : m_Templates)
        if (strcasecmp(tmpl->m_strName.c_str(), name.c_str()) == 0)
            return tmpl;
    // The new template is cached even when its file is missing or the name is rejected. In those
    // cases it keeps default parameters, and later lookups of that name reuse it without reading
    // the disk again.
    auto* tmpl = new CParticleTemplate();
    char path[300];
    // For example, "fire" becomes "Template\fire.tpl". snprintf cuts longer paths at 299
    // characters.
    std::snprintf(path, sizeof(path), "Template\\%s.tpl", name.c_str());
    // The name may come from a data file (backdrop emitters): only paths inside the game's folders.
    if (name.find_first_of("\\/") == std::string::npos && IsSafeDataPath(path))
        tmpl->Load(path);
    else
        tmpl->m_strName = name;
    m_Templates.push_back(tmpl);
    return tmpl;
}

CParticleSystem* ParticleManager::Spawn(const std::string& templateName, bool autoRemove)
{
    CParticleTemplate* tmpl = FindTemplate(templateName);
    auto* system = new CParticleSystem(*tmpl);
    system->m_bAutoRemove = autoRemove ? 1 : 0;
    m_Systems.push_back(system);
    return system;
}

// A pointer not in the list is left untouched. Only listed systems are erased and deleted.
void ParticleManager::Remove(CParticleSystem* system)
{
    auto it = std::find(m_Systems.begin(), m_Systems.end(), system);
    if (it == m_Systems.end())
        return;
    m_Systems.erase(it);
    delete system;
}

void ParticleManager::UpdateAll()
{
    // Auto-removal runs before the update. A system spawned with autoRemove has no particles until
    // it emits (Start or its timer), so if it has not been started it is deleted on the next call
    // before it ever updates.
    for (auto it = m_Systems.begin(); it != m_Systems.end();) {
        if ((*it)->m_bAutoRemove && (*it)->AliveCount() == 0) {
            delete *it;
            it = m_Systems.erase(it);
        } else {
            ++it;
        }
    }
    for (CParticleSystem* system : m_Systems)
        system->Update();
}

// Sets the state shared by every system on this layer: particle vertex format, identity world
// matrix, no depth writes, no lighting and no texture on stage 1. Each system on the layer then
// draws over it.
void ParticleManager::RenderAll(int layer)
{
    if (!CSingleton::Has(CSingleton::kRendererSlot))
        return;
    CRenderer* renderer = CSingleton::GetRenderer();
    if (renderer->DeviceLost())
        return;
    renderer->MarkRenderModeUnknown();
    renderer->SetRenderMode(true);
    plat::SoftDevice* device = CSingleton::GetD3D();
    const plat::Matrix4 identity = plat::Matrix4::Identity();
    DxCall(device->SetFVF(kParticleFvf), "m_lpD3DDevice->SetFVF(D3DFVF_PARTICLEVERTEX)");
    DxCall(device->SetTransform(plat::TransformType::World, &identity),
           "m_lpD3DDevice->SetTransform(D3DTS_WORLD, &matIdentity)");
    DxCall(device->SetRenderState(plat::RenderState::ZWriteEnable, 0),
           "m_lpD3DDevice->SetRenderState(D3DRS_ZWRITEENABLE, FALSE)");
    DxCall(device->SetRenderState(plat::RenderState::Lighting, 0),
           "m_lpD3DDevice->SetRenderState(D3DRS_LIGHTING, FALSE)");
    DxCall(device->SetTexture(1, nullptr), "m_lpD3DDevice->SetTexture(1, NULL)");
    for (CParticleSystem* system : m_Systems)
        if (system->m_nLayer == layer)
            system->Render();
    // The systems set textures and states behind the canvas's back.
    renderer->MarkRenderModeUnknown();
}

void ParticleManager::OnDeviceLost()
{
    for (CParticleSystem* system : m_Systems)
        system->ReleaseBuffers();
}

// Recreates each system's buffers at its capacity. A system whose creation fails tries again
// lazily in its own Render.
void ParticleManager::OnDeviceReset()
{
    for (CParticleSystem* system : m_Systems)
        system->CreateBuffers();
}
