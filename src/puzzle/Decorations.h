// Backdrop decorations: plain (an image or sprite, maybe moving), onlooker (reacts to the end
// of the level) and emitter (fires a particle system now and then).
#pragma once

#include "core/Timer.h"
#include "puzzle/SceneObject.h"

class CParticleSystem;

constexpr int kDecorationPlain = 0;
constexpr int kDecorationOnlooker = 1;
constexpr int kDecorationEmitter = 3;

class CPlainDecoration : public CSceneObject {
public:
    void Update() override;
    // One movement step of s pixels along the direction, wrapping around a level of that width.
    void Move(float step, float levelWidth);
};

class COnlooker : public CPlainDecoration {
public:
    COnlooker();
    void Update() override;
    // The reaction logic for a level state; the timer's firing is passed in.
    void React(int levelState, bool timerFired);

    CTimer m_ReactionTimer;
    int m_nReactions = -1;
};

class CEmitter : public CPlainDecoration {
public:
    CEmitter();
    ~CEmitter() override;
    void Update() override;
    void LoadExtra(CTokenReader& reader) override;

    CTimer m_Timer;
    CParticleSystem* m_pSystem = nullptr;
    int m_nShortestPause = 0;
    int m_nLongestPause = 0;
};

// The decoration of a kind (0, 1 or 3), or null for any other kind.
CSceneObject* NewDecoration(int kind);
