// Plain records of the particle effects: one particle, and the parameters a template gives
// every system made from it.
#pragma once

#include "platform/gfx/DeviceMath.h"

#include <cstdint>
#include <string>

struct PARTICLE {
    plat::Vector3 vPosition;
    plat::Vector3 vPrevPosition;
    plat::Vector3 vVelocity;
    uint32_t Color = 0xFFFFFFFFu; // its alpha byte is not used for drawing
    float fSize = 1.0f;           // half-size when drawn
    float fLife = 1.0f;           // 1 at birth, 0 at death
    uint8_t bAlive = 1;
    uint8_t nAlpha = 255;         // opacity used for drawing
    uint8_t nSpare[2] = {0, 0};
};
static_assert(sizeof(PARTICLE) == 52);

// The "DATA" parameters of a template, copied into every system made from it.
struct PARTICLE_PARAMS {
    int nSize = 100;               // capacity
    std::string strTexture;        // particle image file
    int nSrcBlend = 5;             // source alpha
    int nDestBlend = 6;            // inverse source alpha
    int bSort = 0;
    plat::Vector3 vEmitterPos{0.0f, 0.0f, 0.0f};
    plat::Vector3 vEmitterDir{0.0f, 1.0f, 0.0f};
    plat::Vector3 vEmitterUp{0.0f, 0.0f, -1.0f};
    plat::Vector3 vEmitterSize{0.0f, 0.0f, 0.0f};
    float fEmitterTurbulence = 0.0f; // kept; nothing uses it
    int nEmitTimer = -1;           // ms between automatic emissions; negative = none
    int nEmitFuzzy = 0;
    int nEmitCount = 1;
    float fDamping = 0.0f;
    float fMass = 0.1f;
    float fParticleSize = 1.0f;
    float fSizeFuzzy = 0.0f;
    float fAge = 3.0f;             // seconds
    float fDecayLimit = 0.8f;
    float fSpeed = 1.0f;
    float fSpeedFuzzy = 0.0f;
    uint32_t InitColor = 0xFFFFFFFFu;
    uint32_t FinalColor = 0xFFFFFFFFu;
    std::string strNextSystem;     // kept; no spawner exists
};

// The largest capacity a template may ask for; larger values are cut to it so that a damaged
// template cannot make the game allocate without bound.
constexpr int kMaxParticleCapacity = 100000;
