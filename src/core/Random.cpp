// RandomInt and RandomFloat: up to ten draws to avoid returning the previous result again.
#include "core/Random.h"

#include <cmath>
#include <cstdlib>

namespace {
int s_nPreviousInt = 0;
float s_fPreviousFloat = 0.0f;
} // namespace

int RandomInt(int low, int high)
{
    if (low == high)
        return low;
    const long range = static_cast<long>(high) - low;
    int value = 0;
    for (int attempt = 0; attempt < 10; ++attempt) {
        // The remainder keeps the sign of the range, as the C operator does for the game's ranges.
        value = static_cast<int>(low + std::rand() % range);
        if (value != s_nPreviousInt)
            break;
    }
    s_nPreviousInt = value;
    return value;
}

float RandomFloat(float low, float high)
{
    if (low == high)
        return low;
    float value = 0.0f;
    for (int attempt = 0; attempt < 10; ++attempt) {
        value = low + std::fmod(static_cast<float>(std::rand()), high - low);
        if (value != s_fPreviousFloat)
            break;
    }
    s_fPreviousFloat = value;
    return value;
}
