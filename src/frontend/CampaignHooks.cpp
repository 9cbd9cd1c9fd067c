// The game controller's campaign hooks.
#include "frontend/CampaignHooks.h"

#include "frontend/MissionPage.h"
#include "frontend/MissionRules.h"
#include "frontend/PlayerProfiles.h"
#include "frontend/ScorePage.h"
#include "pages/PageTables.h"
#include "play/GameUI.h"

namespace {

CMissionPage* MissionMap(int series)
{
    // Null when there is no menu table; dynamic_cast also gives null when the slot holds a page of
    // another kind.
    if (!(MenuTable() != nullptr))
        return nullptr;
    // Series 0 selects the standard missions' map, and every other series the survival map.
    return dynamic_cast<CMissionPage*>(
        MenuTable()->Page(series == 0 ? MenuPageSlots::kStandardMissions : MenuPageSlots::kSurvivalMissions));
}

} // namespace

void InstallCampaignHooks(GameHooks& hooks)
{
    hooks.nextGroup = [](int series, int mission) {
        // Without profiles nothing unlocks.
        if (!Singleton<PlayerProfiles>::Exists())
            return missionrules::kNothingUnlocks;
        const PLAYER_PROFILE& profile = Singleton<PlayerProfiles>::Get()->Current();
        // The next group comes from the current profile's mission states for that series and from
        // the series' mission count.
        return missionrules::NextGroup(profile.States(series), PLAYER_PROFILE::MissionCount(series), mission);
    };
    hooks.missionState = [](int series, int mission) {
        // Without profiles every mission reads as locked.
        return Singleton<PlayerProfiles>::Exists() ? static_cast<int>(Singleton<PlayerProfiles>::Get()->MissionState(series, mission))
                                        : static_cast<int>(kMissionLocked);
    };
    hooks.markCompleted = [](int series, int mission, int next) {
        // When the map page exists, the completion goes through its MarkCompleted; the profile is
        // updated directly only when there is no map.
        if (CMissionPage* map = MissionMap(series))
            map->MarkCompleted(mission, next);
        else if (Singleton<PlayerProfiles>::Exists())
            Singleton<PlayerProfiles>::Get()->CompleteMission(series, mission, next);
    };
    hooks.showResult = [](int series, bool firstTime) {
        // Without the game table, or when the slot holds no score page, no result is shown.
        if (!(GameTable() != nullptr))
            return;
        auto* panel = dynamic_cast<CScorePage*>(
            GameTable()->Page(series == 0 ? GamePageSlots::kMissionResultPage : GamePageSlots::kSurvivalResultPage));
        if (!panel)
            return;
        // m_bCounts is 1 only for a first-time result.
        panel->m_bCounts = firstTime ? 1 : 0;
        panel->Show(true);
    };
}
