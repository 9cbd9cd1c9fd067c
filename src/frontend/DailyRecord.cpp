// The daily puzzles a player solved and the streak.
#include "frontend/DailyRecord.h"

namespace daily {

bool KeepWin(PLAYER_PROFILE& profile, int32_t day, int32_t seconds)
{
    // A negative time is kept as 0.
    if (seconds < 0)
        seconds = 0;
    // emplace adds an entry only when the day has none; otherwise it points at the kept time,
    // which changes only for a strictly lower time.
    auto [it, added] = profile.m_DailyBest.emplace(day, seconds);
    if (added)
        return true;
    if (seconds >= it->second)
        return false;
    it->second = seconds;
    return true;
}

int Streak(const PLAYER_PROFILE& profile, int32_t today)
{
    const auto& days = profile.m_DailyBest;
    // When today is unsolved the count starts at yesterday: with days 5, 6 and 7 solved, today 8
    // gives 3 and today 9 gives 0.
    int32_t day = days.count(today) ? today : today - 1;
    int streak = 0;
    while (days.count(day)) {
        ++streak;
        --day;
    }
    return streak;
}

int32_t BestSeconds(const PLAYER_PROFILE& profile, int32_t day)
{
    auto it = profile.m_DailyBest.find(day);
    return it == profile.m_DailyBest.end() ? -1 : it->second;
}

} // namespace daily
