// CBoatman: the man's sprite and the boat's two pictures for the layout's seat count.
#include "puzzle/Boatman.h"

#include "core/Random.h"
#include "puzzle/PuzzleArt.h"
#include "puzzle/PuzzleLayout.h"

#include <algorithm>

#include <cstdio>

CBoatman::CBoatman(int seats)
{
    char path[64];
    // Both boat pictures are chosen by seat count: 2 seats gives boat2.pic and boatu2.pic. Width
    // and height come only from the first picture.
    std::snprintf(path, sizeof(path), "Resource\\boat%d.pic", seats);
    m_nBoatImage = puzzleart::LoadImage(path);
    std::snprintf(path, sizeof(path), "Resource\\boatu%d.pic", seats);
    m_nBoatFrontImage = puzzleart::LoadImage(path);
    m_nBoatWidth = puzzleart::ImageWidth(m_nBoatImage);
    m_nBoatHeight = puzzleart::ImageHeight(m_nBoatImage);
    m_pMan = puzzleart::CreateSprite("Resource\\man.spt");
    // The first idle animation waits 15000 on this timer; StepIdle rearms it for the later ones.
    m_IdleTimer.Start(15000);
}

CBoatman::~CBoatman()
{
    puzzleart::DestroySprite(m_pMan);
    puzzleart::DestroySprite(m_pWalker);
}

void CBoatman::PlaceAtStop(float stopX, float stopY)
{
    // Adding half the size makes m_fX, m_fY the boat's centre, with the stop as its top-left
    // corner.
    m_fX = stopX + m_nBoatWidth / 2.0f;
    m_fY = stopY + m_nBoatHeight / 2.0f;
}

std::pair<float, float> CBoatman::SeatPosition(int seat) const
{
    // With boat width 200, height 120, m_fX 300.7 and m_fY 400, seat 0 gives (253, 280) and seat 1
    // gives (293, 280). The half width uses integer division, so a boat 201 wide also subtracts
    // 100.
    return {static_cast<float>(static_cast<int>(m_fX) - m_nBoatWidth / 2 + 53 + 40 * seat),
            static_cast<float>(static_cast<int>(m_fY) - m_nBoatHeight)};
}

void CBoatman::StartWalk(const DOCK_INFO& from, const DOCK_INFO& to)
{
    if (m_bWalking)
        return;
    // The walker sprite is made on the first walk and kept for later ones.
    if (!m_pWalker)
        m_pWalker = puzzleart::CreateSprite("Resource\\walk.spt");
    m_bWalking = true;
    // The walk starts and ends 20 pixels inland of the docks.
    auto inland = [](const DOCK_INFO& dock) {
        // A dock on the river-left side steps 20 pixels left, and any other dock 20 pixels right:
        // a dock at x 400 on another side gives 420.
        return static_cast<float>(dock.nX) + (dock.nSide != kSideRiverLeft ? 20.0f : -20.0f);
    };
    m_fX = inland(from);
    m_fY = static_cast<float>(from.nY);
    m_fTargetX = inland(to);
    // Facing is 1 when walking left, and -1 when walking right or when the target equals the
    // start.
    m_nWalkFacing = m_fTargetX < m_fX ? 1 : -1;
}

bool CBoatman::WalkStep()
{
    // The step is 3 scaled by FrameStep. min and max land exactly on the target, so the equality
    // test below ends the walk without overshoot.
    float s = puzzleart::FrameStep(3.0f);
    if (m_fX < m_fTargetX)
        m_fX = std::min(m_fX + s, m_fTargetX);
    else if (m_fX > m_fTargetX)
        m_fX = std::max(m_fX - s, m_fTargetX);
    // A walk that is already at its target ends on the first call.
    if (m_fX != m_fTargetX)
        return false;
    m_bWalking = false;
    return true;
}

void CBoatman::StartAnimation(const char* name)
{
    int index = puzzleart::FindAnimation(m_pMan, name);
    // An unknown name gives a negative index, so nothing starts; an animation already showing is
    // not restarted.
    if (index >= 0 && !puzzleart::IsShowing(m_pMan, index))
        puzzleart::StartAnimation(m_pMan, index);
}

void CBoatman::StepIdle()
{
    // Idle animations only from his first animation, so they never cut into sailing or the end.
    if (m_pMan && puzzleart::IsShowing(m_pMan, 0) && m_IdleTimer.Fired()) {
        StartAnimation(RandomInt(0, 3) == 0 ? "idle2" : "idle1");
        m_IdleTimer.Start(RandomInt(10000, 25000));
    }
}
