// CGeneratorRandom: the generator's own seeded random numbers (SplitMix64), so that a seed gives
// the same puzzle on every machine and library version; the game's shared random state is never
// touched.
#pragma once

#include <cstdint>

class CGeneratorRandom {
public:
    explicit CGeneratorRandom(uint64_t seed) : m_nState(seed) {}

    uint64_t Next()
    {
        uint64_t z = (m_nState += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // A number from 0 to n - 1 (0 when n is 0), without the bias of a plain remainder.
    uint32_t Below(uint32_t n)
    {
        if (n <= 1)
            return 0;
        const uint64_t limit = UINT64_MAX - UINT64_MAX % n;
        uint64_t value = Next();
        while (value >= limit)
            value = Next();
        return static_cast<uint32_t>(value % n);
    }
    // A number from least to most, both included.
    int Between(int least, int most) { return least + static_cast<int>(Below(static_cast<uint32_t>(most - least + 1))); }

private:
    uint64_t m_nState;
};
