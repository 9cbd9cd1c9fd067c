// Real and virtual time.
#include "platform/Clock.h"

#include <chrono>

namespace plat {
namespace {
using SteadyClock = std::chrono::steady_clock;
// Real readings count from this instant, taken at static initialisation, so they start near zero.
const SteadyClock::time_point kStart = SteadyClock::now();
constexpr int64_t kVirtualFrequency = 60 * 1000000; // one frame = 1,000,000 ticks
} // namespace

Clock::Clock() = default;

Clock& Clock::Instance()
{
    static Clock clock;
    return clock;
}

void Clock::UseVirtualTime(bool on)
{
    m_bVirtual = on;
    // Switching either way restarts virtual time at frame zero.
    m_nVirtualFrames = 0;
}

void Clock::AdvanceFrame()
{
    if (m_bVirtual)
        ++m_nVirtualFrames;
}

uint32_t Clock::Milliseconds() const
{
    if (m_bVirtual)
        return static_cast<uint32_t>(m_nVirtualFrames * 1000 / 60);
    auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(SteadyClock::now() - kStart);
    // The cast keeps the low 32 bits of the count, so the value wraps after 2^32 ms.
    return static_cast<uint32_t>(elapsed.count());
}

int64_t Clock::Counter() const
{
    if (m_bVirtual)
        return m_nVirtualFrames * (kVirtualFrequency / 60);
    // Real ticks are nanoseconds, which matches the 1000000000 that CounterFrequency reports.
    return std::chrono::duration_cast<std::chrono::nanoseconds>(SteadyClock::now() - kStart).count();
}

int64_t Clock::CounterFrequency() const { return m_bVirtual ? kVirtualFrequency : 1000000000; }

} // namespace plat
