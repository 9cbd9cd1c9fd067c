// CAnimal in play: the hover glow and select animation, walking with its sound, touching, drawing.
#include "puzzle/Animal.h"

#include "puzzle/PuzzleArt.h"
#include "puzzle/PuzzleSound.h"

#include <utility>

namespace {
// While hovered, the glow climbs to 40 and falls back to 0 over and over.
constexpr int kMaxGlow = 40;
constexpr int kGlowRising = 1;
constexpr int kGlowFalling = 2;
constexpr int kGlowOff = 3;
} // namespace

bool CAnimal::IsShowing(UnitAnimation which) const
{
    return m_nAnims[which] >= 0 && puzzleart::IsShowing(m_pSprite, m_nAnims[which]);
}

void CAnimal::Update()
{
    // Leaving hover switches the glow off, and the default case below zeroes it. Hovering again
    // restarts it from the rising phase.
    if (!m_bHovered)
        m_nGlowPhase = kGlowOff;
    else if (m_nGlowPhase == kGlowOff)
        m_nGlowPhase = kGlowRising;
    // The step is truncated to an int: a step of 2 reaches 40 after 20 ticks. A FrameStep below 1
    // gives 0, and the glow holds.
    const int g = static_cast<int>(puzzleart::FrameStep(2.0f));
    switch (m_nGlowPhase) {
    case kGlowRising:
        m_nGlow += g;
        if (m_nGlow >= kMaxGlow) {
            m_nGlow = kMaxGlow;
            m_nGlowPhase = kGlowFalling;
        }
        break;
    case kGlowFalling:
        m_nGlow -= g;
        if (m_nGlow <= 0) {
            m_nGlow = 0;
            m_nGlowPhase = kGlowRising;
        }
        break;
    default:
        m_nGlow = 0;
        break;
    }
    if (m_bHovered) {
        // The select animation and its sound play once per hover, after the hover timer fires.
        // Leaving hover restarts the timer and allows them again.
        if (m_HoverTimer.Fired() && !m_bSelectPlayed) {
            StartAnimation(kAnimSelect);
            puzzlesound::PlayCommon(m_nSelectSound);
            m_bSelectPlayed = true;
        }
    } else {
        m_HoverTimer.Restart();
        m_bSelectPlayed = false;
    }
}

void CAnimal::SetTarget(float x, float y)
{
    m_fTargetX = x;
    m_fTargetY = y;
    // The direction is fixed here, and WalkStep moves only along x in that direction.
    m_nWalkDir = m_fX > x ? -1 : 1;
}

bool CAnimal::WalkStep()
{
    bool arrived;
    if (m_nWalkDir < 1) {
        m_nFacing = -1;
        m_fX -= puzzleart::FrameStep(m_fWalkSpeed);
        // Arrival is when the unit reaches or passes the target. The unit is then snapped onto the
        // target and faces right again.
        arrived = m_fX <= m_fTargetX;
    } else {
        m_nFacing = 1;
        m_fX += puzzleart::FrameStep(m_fWalkSpeed);
        arrived = m_fX >= m_fTargetX;
    }
    if (arrived) {
        m_fX = m_fTargetX;
        m_nFacing = 1;
        StartAnimation(kAnimDefault);
        if (m_bWalkSoundPlaying) {
            puzzlesound::StopLoop(m_nWalkSound);
            m_bWalkSoundPlaying = false;
        }
        return true;
    }
    StartAnimation(kAnimWalk);
    // The loop is started only when a walk sound is set and none is playing. The flag keeps
    // StartLoop's result, so a failed start is tried again on the next step.
    if (!m_bWalkSoundPlaying && m_nWalkSound >= 0)
        m_bWalkSoundPlaying = puzzlesound::StartLoop(m_nWalkSound);
    return false;
}

bool CAnimal::Touches(const CAnimal& other) const
{
    // Each unit is placed with x at its frame's centre and y at its bottom. At x 200 and y 300
    // with a 64×48 frame, left is 168 and top is 252.
    auto left = [](const CAnimal& unit) { return unit.m_fX - puzzleart::FrameWidth(unit.m_pSprite) / 2.0f; };
    auto top = [](const CAnimal& unit) { return unit.m_fY - static_cast<float>(puzzleart::FrameHeight(unit.m_pSprite)); };
    return puzzleart::MasksOverlap(m_pMask, m_pSprite, left(*this), top(*this), other.m_pMask, other.m_pSprite,
                                   left(other), top(other));
}

