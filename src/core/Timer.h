// CTimer: an interval timer on the game clock's milliseconds; fires at most once per check.
#pragma once

#include <cstdint>

class CTimer {
public:
    void Start(int period);
    void Restart();
    bool Fired();
    uint32_t Elapsed() const { return m_nElapsed; }

private:
    uint32_t m_nElapsed = 0;
    int m_nPeriod = 0;
    uint32_t m_nLast = 0;
};
