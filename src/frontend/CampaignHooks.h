// Joins the game controller to the campaign: what a won mission unlocks, the mission's state in
// the current profile, the mission map's completion and the result panels.
#pragma once

struct GameHooks;

// Fills the controller's campaign hooks. The win screen's set-up is left to the win screen.
void InstallCampaignHooks(GameHooks& hooks);
