// Joining a player's record with the one another game wrote.
#include "frontend/ProfileMerge.h"

#include <algorithm>
#include <limits>

// Adds the three in 64 bits, where values in the int32 range cannot overflow, then clamps to the
// int32 range. For example, 2,000,000,000 + 500,000,000 - 0 gives 2,147,483,647, and a result
// below the int32 minimum stops at that minimum.
int32_t SaturatedTotal(int64_t a, int64_t b, int64_t c)
{
    const int64_t sum = a + b - c;
    return static_cast<int32_t>(std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(),
                                                     std::numeric_limits<int32_t>::max()));
}

void MergeProfileRecord(PLAYER_PROFILE& mine, const PLAYER_PROFILE& disk, const PLAYER_PROFILE* base)
{
    // For each mission in both series, the larger state value of the two records is kept, so
    // neither game's record can lower a mission's state. MissionCount gives the length of each
    // series' array.
    for (int series = 0; series < 2; ++series) {
        int32_t* states = mine.States(series);
        const int32_t* theirs = disk.States(series);
        for (int i = 0; i < PLAYER_PROFILE::MissionCount(series); ++i)
            states[i] = std::max(states[i], theirs[i]);
    }
    mine.m_nTipsSeen = std::max(mine.m_nTipsSeen, disk.m_nTipsSeen);
    // Days solved only grow; a day solved in both games keeps the better time.
    for (const auto& [day, seconds] : disk.m_DailyBest) {
        // When the day is already there, emplace leaves it untouched and returns added false with
        // an iterator to it; that entry then takes the shorter of the two times.
        auto [it, added] = mine.m_DailyBest.emplace(day, seconds);
        if (!added)
            it->second = std::min(it->second, seconds);
    }
    // A newer game's sections: this game never changes them, so the file's are the newest.
    for (const auto& section : disk.m_UnknownSections) {
        bool have = false;
        // There is no break: every entry of mine with that name takes the file's bytes. The name
        // is appended only when none matched.
        for (auto& mineSection : mine.m_UnknownSections)
            if (mineSection.first == section.first) {
                mineSection.second = section.second;
                have = true;
            }
        if (!have)
            mine.m_UnknownSections.push_back(section);
    }
    if (base) {
        // Three-way join, so each game's gain since base counts once. Base 100, file 150 and mine
        // 130 give 150 + 130 - 100 = 180, where taking the larger would lose 30.
        mine.m_nClassicTotal = SaturatedTotal(disk.m_nClassicTotal, mine.m_nClassicTotal, base->m_nClassicTotal);
        mine.m_nComboTotal = SaturatedTotal(disk.m_nComboTotal, mine.m_nComboTotal, base->m_nComboTotal);
    } else {
        mine.m_nClassicTotal = std::max(mine.m_nClassicTotal, disk.m_nClassicTotal);
        mine.m_nComboTotal = std::max(mine.m_nComboTotal, disk.m_nComboTotal);
    }
}

bool ProfileRecordChanged(const PLAYER_PROFILE& mine, const PLAYER_PROFILE& base)
{
    // m_UnknownSections is not compared, so sections carried only for a newer game never count as
    // a change.
    return !std::equal(std::begin(mine.m_nStandard), std::end(mine.m_nStandard), std::begin(base.m_nStandard)) ||
           !std::equal(std::begin(mine.m_nSurvival), std::end(mine.m_nSurvival), std::begin(base.m_nSurvival)) ||
           mine.m_nTipsSeen != base.m_nTipsSeen || mine.m_nClassicTotal != base.m_nClassicTotal ||
           mine.m_nComboTotal != base.m_nComboTotal || mine.m_DailyBest != base.m_DailyBest;
}
