// CAnimal: one unit of a level (an animal or a good), loaded from a unit type file, with its
// eating rules.
#pragma once

#include "core/Timer.h"
#include "puzzle/EatRule.h"
#include "puzzle/SceneObject.h"

#include <cstdint>
#include <vector>

class HitTestBuffer;

// True when the unit type file at path can make a unit: a safe relative path that fits a level
// record, a regular text file of at most 64 KB holding the nineteen fixed tokens, safe picture
// paths and a walk speed above 0 and at most 100.
bool UnitTypeFileIsUsable(const char* path);

// Indices into CAnimal::m_nAnims.
enum UnitAnimation { kAnimDefault = 0, kAnimIdle2, kAnimSelect, kAnimWalk, kAnimEat, kAnimDie, kUnitAnimCount };

class CAnimal : public CSceneObject {
public:
    static constexpr size_t kTypeNameSize = 125;

    CAnimal();
    ~CAnimal() override;

    void Update() override;

    // Reads a unit type file (tag "PUZZF"). False, with the unit unusable, when the file fails
    // UnitTypeFileIsUsable. Drawing offsets are held within 1024 pixels.
    bool LoadType(const char* path, bool withoutSprite);

    const char* TypeName() const { return m_szTypeName; }
    bool IsType(const char* name) const;
    // Starts one of the unit's animations unless it is already showing.
    void StartAnimation(UnitAnimation which);
    bool IsShowing(UnitAnimation which) const;

    // Walking: the target, one frame's step towards it (true on arrival), and whether the
    // visible pixels of two units touch where they are drawn.
    void SetTarget(float x, float y);
    bool WalkStep();
    bool Touches(const CAnimal& other) const;

    int m_nValue = 1;
    char m_szLabel[256] = "\\eAnimal\\e";
    char m_szTypeName[kTypeNameSize] = {};
    char m_szNote[515] = {};
    int m_nIcon = -1;
    bool m_bHovered = false;
    int m_nGlow = 0;
    float m_fWalkSpeed = 2.0f;
    CTimer m_HoverTimer;
    bool m_bSelectPlayed = false;
    int m_nOffsetX = 0;
    int m_nOffsetY = 0;
    int m_nSelectSound = -1;
    int m_nWalkSound = -1;
    int m_nIdleSound = -1;
    bool m_bWalkSoundPlaying = false;
    int m_nGlowPhase = 3;
    char m_szTypeFile[512] = {};
    HitTestBuffer* m_pMask = nullptr; // owned by the renderer's image table
    float m_fTargetX = 0.0f;
    float m_fTargetY = 0.0f;
    int m_nWalkDir = 1;
    int m_nAnims[kUnitAnimCount] = {-1, -1, -1, -1, -1, -1};
    uint32_t m_nTint = 0xFFFFFFFFu;
    bool m_bRequired = true;
    bool m_bSelectable = true;
    bool m_bEatsFavourite = true;
    std::vector<EatRule*> m_Rules[2];

private:
    void FreeRules();
};
