// Interval timer.
#include "core/Timer.h"

#include "platform/Clock.h"

namespace {
uint32_t Now() { return plat::Clock::Instance().Milliseconds(); }
} // namespace

void CTimer::Start(int period)
{
    m_nPeriod = period;
    m_nElapsed = 0;
    m_nLast = Now();
}

void CTimer::Restart()
{
    m_nElapsed = 0;
    m_nLast = Now();
}

bool CTimer::Fired()
{
    uint32_t now = Now();
    m_nElapsed += now - m_nLast; // unsigned: survives the counter wrapping
    m_nLast = now;
    // A negative period makes every check fire; a firing sets the elapsed time to zero instead of
    // keeping the excess, so later firings drift later.
    if (static_cast<int64_t>(m_nElapsed) >= m_nPeriod) {
        m_nElapsed = 0;
        return true;
    }
    return false;
}
