// The game's clock: real time from a steady clock, or virtual time that advances exactly one
// 1/60-second tick per main-loop frame so headless runs are reproducible.
#pragma once

#include <cstdint>

namespace plat {

class Clock {
public:
    // The one clock of the process; every timer and frame measurement reads it.
    static Clock& Instance();

    void UseVirtualTime(bool on);
    bool IsVirtual() const { return m_bVirtual; }
    // Ends one main-loop frame: virtual time moves on by 1/60 s; real time ignores it.
    void AdvanceFrame();

    uint32_t Milliseconds() const;        // wraps like a 32-bit millisecond counter
    int64_t Counter() const;              // high-resolution ticks
    int64_t CounterFrequency() const;     // ticks per second

private:
    Clock();
    bool m_bVirtual = false;
    int64_t m_nVirtualFrames = 0;
};

} // namespace plat
