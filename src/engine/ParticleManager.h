// The particle manager: templates by name, the live particle systems, their update and their
// drawing in two layers, and their device buffers across device loss.
#pragma once

#include "core/type.h"

#include <string>
#include <vector>

class CParticleSystem;
class CParticleTemplate;

class ParticleManager : public Singleton<ParticleManager> {
public:
    ParticleManager();
    ~ParticleManager();

    CParticleSystem* Spawn(const std::string& templateName, bool autoRemove);
    void Remove(CParticleSystem* system);
    void UpdateAll();
    void RenderAll(int layer);
    // Called by the device: release / recreate every system's vertex buffer.
    void OnDeviceLost();
    void OnDeviceReset();

    const std::vector<CParticleSystem*>& Systems() const { return m_Systems; }
    size_t TemplateCount() const { return m_Templates.size(); }

private:
    // The cached template of that name (ignoring case), read from the Template folder on first use.
    CParticleTemplate* FindTemplate(const std::string& name);

    std::vector<CParticleSystem*> m_Systems;
    std::vector<CParticleTemplate*> m_Templates;
};
