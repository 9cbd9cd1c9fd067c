// CBoatman: the boatman and his boat.
#pragma once

#include "core/Timer.h"

#include <utility>

class CSprite;
struct DOCK_INFO;

class CBoatman {
public:
    // Loads the man and the boat pictures for a boat of that many seats.
    explicit CBoatman(int seats);
    ~CBoatman();
    CBoatman(const CBoatman&) = delete;
    CBoatman& operator=(const CBoatman&) = delete;

    // Puts the boat at a boat stop: x = stop x + half the boat width, y = stop y + half its height.
    void PlaceAtStop(float stopX, float stopY);
    // Where a unit walks to take a seat: (truncated x - boat width / 2 + 53 + 40 * seat,
    // truncated y - boat height).
    std::pair<float, float> SeatPosition(int seat) const;
    // Starts the walk over an island from one dock to the other; nothing while a walk is on.
    void StartWalk(const DOCK_INFO& from, const DOCK_INFO& to);
    // One frame of the walk; true on arrival (the walk is then over).
    bool WalkStep();
    // Now and then starts one of the man's idle animations (while he shows his first one); the
    // view calls it each time it draws him.
    void StepIdle();
    // Starts one of the man's animations by name unless it is showing.
    void StartAnimation(const char* name);

    float m_fX = 0.0f;
    float m_fY = 0.0f;
    CSprite* m_pMan = nullptr;
    CSprite* m_pWalker = nullptr;
    int m_nBoatImage = -1;
    int m_nBoatFrontImage = -1;
    int m_nBoatWidth = 0;
    int m_nBoatHeight = 0;
    CTimer m_IdleTimer;
    bool m_bWalking = false;
    float m_fTargetX = 0.0f;
    int m_nWalkFacing = 1;
};
