// A particle template: parameters and component names, read from a ".tpl" file in Template.
#pragma once

#include "engine/ParticleComponents.h"
#include "engine/ParticleTypes.h"

#include <array>
#include <string>
#include <vector>

class CTokenReader;

class CParticleTemplate {
public:
    // Reads the template file; a missing file gives a template of defaults with no component.
    bool Load(const char* path);
    // Reads the pairs of an already tokenised template.
    void Read(CTokenReader& reader);

    std::string m_strName; // file name without folder and extension
    PARTICLE_PARAMS m_Params;
    std::array<std::vector<std::string>, kParticleKindCount> m_Components;
};
