// Plain, onlooker and emitter decorations.
#include "puzzle/Decorations.h"

#include "core/Files.h"
#include "core/Random.h"
#include "core/gfx_meta.h"
#include "puzzle/BackgroundManager.h"
#include "puzzle/PuzzelManager.h"
#include "puzzle/PuzzleArt.h"

#include <cmath>
#include <string>

namespace {

// Each onlooker reacts at most this many times. m_nReactions is never set back to -1, so the limit
// holds for the object's whole life.
constexpr int kMaxReactions = 3;

// Without a PuzzelManager, 1024 is used as the level width.
float LevelWidth() { return PuzzelManager::Exists() ? static_cast<float>(PuzzelManager::Get()->LevelWidth()) : 1024.0f; }

} // namespace

CSceneObject* NewDecoration(int kind)
{
    // Kind 2 and every other unlisted kind give null, which CreateDecoration treats as a file that
    // cannot load.
    switch (kind) {
    case kDecorationPlain:
        return new CPlainDecoration;
    case kDecorationOnlooker:
        return new COnlooker;
    case kDecorationEmitter:
        return new CEmitter;
    default:
        return nullptr;
    }
}

void CPlainDecoration::Update()
{
    // A facing of -1 reverses the movement along the direction.
    if (m_bMoving)
        Move(puzzleart::FrameStep(m_fSpeed) * static_cast<float>(m_nFacing), LevelWidth());
}

void CPlainDecoration::Move(float step, float levelWidth)
{
    float dx = step * m_fDirX;
    float dy = step * m_fDirY;
    m_fX += dx;
    m_fY += dy;
    float half = PictureWidth() / 2.0f;
    // Gone out on one side: step back along the direction until it stands just beyond the other
    // side. The number of steps is worked out at once, so a tiny step cannot stall the frame.
    float steps = 0.0f;
    // With width 1000, half 50, dx -10 and x now -61: steps = ceil(1111 / 10) = 112, so x becomes
    // -61 + 1120 = 1059, with its left edge at 1009, just beyond the right side.
    if (dx < 0.0f && m_fX + half < 0.0f)
        steps = std::ceil((levelWidth - (m_fX - half)) / -dx);
    else if (dx > 0.0f && m_fX - half > levelWidth)
        steps = std::ceil((m_fX + half) / dx);
    // A step count that comes out infinite, from a dx too small to divide by, skips the wrap.
    if (steps > 0.0f && std::isfinite(steps)) {
        m_fX -= steps * dx;
        m_fY -= steps * dy;
    }
}

// The first idle chance comes when this 10000 timer fires.
COnlooker::COnlooker() { m_ReactionTimer.Start(10000); }

void COnlooker::Update()
{
    React(PuzzelManager::Exists() ? PuzzelManager::Get()->m_nState : kStateIdle, false);
}

void COnlooker::React(int levelState, bool)
{
    // The second argument is not read; the timer is checked directly. At the level's end, the
    // first call only arms a 1000 delay and sets the count to 0. Each later firing plays win or
    // lost and rearms 1800 to 3000, up to three reactions.
    if (levelState == kStateWon || levelState == kStateLost) {
        if (m_nReactions < 0) {
            m_ReactionTimer.Start(1000);
            m_nReactions = 0;
            return;
        }
        if (m_nReactions < kMaxReactions && m_ReactionTimer.Fired()) {
            m_ReactionTimer.Start(RandomInt(1800, 3000));
            puzzleart::StartAnimation(m_pSprite,
                                      puzzleart::FindAnimation(m_pSprite, levelState == kStateWon ? "win" : "lost"));
            ++m_nReactions;
        }
        return;
    }
    // Idle animations start only while the sprite shows its animation 0; otherwise a fired timer
    // waits for a later call.
    if (m_ReactionTimer.Fired() && puzzleart::IsShowing(m_pSprite, 0)) {
        const char* name = RandomInt(0, 2) == 1 ? "idle3" : "idle2";
        puzzleart::StartAnimation(m_pSprite, puzzleart::FindAnimation(m_pSprite, name));
        m_ReactionTimer.Start(RandomInt(7000, 13000));
    }
}

CEmitter::CEmitter() { m_Timer.Start(1000); }

CEmitter::~CEmitter() { puzzleart::RemoveParticles(m_pSystem); }

void CEmitter::LoadExtra(CTokenReader& reader)
{
    std::string name = reader.NextStdString();
    // The particle manager reads the template of that name from the Template folder: the name
    // must keep that file inside the game folder.
    std::string templatePath = "Template\\" + name + ".tpl";
    if (!name.empty() && IsSafeDataPath(templatePath.c_str()))
        m_pSystem = puzzleart::SpawnParticles(name.c_str(), false);
    // Shortest is clamped to at least 0 and longest to at least shortest: -5, 3 gives 0, 3, and 8,
    // 2 gives 8, 8. Both are read whether or not a system was spawned.
    m_nShortestPause = std::max(0, reader.NextInteger());
    m_nLongestPause = std::max(m_nShortestPause, reader.NextInteger());
    m_Timer.Start(m_nShortestPause);
}

void CEmitter::Update()
{
    if (BackgroundManager::EditorMode() || !m_Timer.Fired())
        return;
    // The particle system restarts at the decoration's current position each time the timer fires.
    puzzleart::RestartParticles(m_pSystem, m_fX, m_fY);
    // The upper bound is at least shortest + 1, so equal pauses of 8 and 8 ask RandomInt(8, 9).
    m_Timer.Start(RandomInt(m_nShortestPause, std::max(m_nShortestPause + 1, m_nLongestPause)));
}

