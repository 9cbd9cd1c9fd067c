// The campaign's numbers.
#include "frontend/MissionRules.h"

#include <algorithm>
#include <cmath>

namespace missionrules {

int NextGroup(const int32_t* states, int count, int mission)
{
    if (!states || count <= 0)
        return kNothingUnlocks;
    // The highest mission that is not locked.
    int highest = -1;
    for (int i = count - 1; i >= 0; --i)
        if (states[i] != 0) {
            highest = i;
            break;
        }
    if (highest <= 0)
        return 1;
    // The first mission of the last group that was unlocked.
    const int first = (highest - 1) / 3 * 3 + 1;
    // Its completed missions, the one just won included.
    const bool wonBefore = mission >= 0 && mission < count && states[mission] == 2;
    int completed = 0;
    for (int i = first; i < first + 3 && i < count; ++i)
        if (states[i] == 2)
            ++completed;
    if (mission >= first && !wonBefore)
        ++completed;
    if (completed < 3)
        return kNothingUnlocks;
    // The next group, or the end of the series.
    if (first + 3 < count)
        return first + 3;
    return wonBefore ? kNothingUnlocks : kSeriesFinished;
}

int ParSeconds(int units, int docks, int seats, int favourites, bool hasGuard)
{
    const int boat = std::max(1, seats);
    int seconds = units * (docks - 1) / boat * 10 + favourites * 5 + 10;
    if (hasGuard && seconds > 60)
        seconds -= 30;
    return seconds;
}

namespace {

// Rounds up to the next half or whole minute: below thirty seconds to thirty, above to the next
// whole minute.
MinSec RoundUp(int seconds, bool always)
{
    MinSec time{seconds / 60, seconds % 60};
    if (time.minutes > 0 || always) {
        if (time.seconds < 30) {
            time.seconds = 30;
        } else if (time.seconds > 30) {
            time.minutes += 1;
            time.seconds = 0;
        }
    }
    return time;
}

} // namespace

void ParTimes(int parSeconds, MinSec& parA, MinSec& parB)
{
    parA = RoundUp(parSeconds, false);
    parB = RoundUp(parSeconds * 3, true);
}

int MissionScore(const MinSec& parA, const MinSec& elapsed)
{
    const int seconds = elapsed.Total();
    if (seconds <= 0)
        return 0;
    // A real division: whole seconds would lose every fraction of the ratio.
    const double ratio = static_cast<double>(parA.Total()) / static_cast<double>(seconds);
    const double tens = std::floor(ratio * 50.0);
    return static_cast<int>(std::clamp(tens * 10.0, 0.0, static_cast<double>(kScoreCap)));
}

} // namespace missionrules
