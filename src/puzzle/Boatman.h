// CBoatman: the boatman and his boat.
#pragma once

#include "core/Timer.h"

class CSprite;

class CBoatman {
public:
    // Loads the man and the boat pictures for a boat of that many seats.
    explicit CBoatman(int seats);
    ~CBoatman();
    CBoatman(const CBoatman&) = delete;
    CBoatman& operator=(const CBoatman&) = delete;

    // Puts the boat at a boat stop: x = stop x + half the boat width, y = stop y + half its height.
    void PlaceAtStop(float stopX, float stopY);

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
