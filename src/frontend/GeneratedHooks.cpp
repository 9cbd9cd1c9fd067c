// The game controller's hooks for generated puzzles.
#include "frontend/GeneratedHooks.h"

#include "frontend/DailyRecord.h"
#include "frontend/GeneratedResultPage.h"
#include "frontend/PlayerProfiles.h"
#include "pages/ExtraInfoRenderer.h"
#include "pages/PageTables.h"
#include "play/GameUI.h"

void InstallGeneratedHooks(GameHooks& hooks)
{
    // Only a daily puzzle won with a valid current profile is kept. The time is the renderer's
    // clock in seconds, so 3:20 gives 200, or 0 without a renderer. The profiles are saved only
    // when KeepWin returns true.
    hooks.keepGeneratedWin = [](const PuzzleStartInfo& info) {
        if (info.m_nGenerated != kGeneratedDaily || !Singleton<PlayerProfiles>::Exists())
            return;
        PlayerProfiles* profiles = Singleton<PlayerProfiles>::Get();
        if (!profiles->IsValid(profiles->CurrentIndex()))
            return;
        int seconds = 0;
        if (ExtraInfoRenderer::Exists())
            seconds = ExtraInfoRenderer::Get()->m_nMinutes * 60 + ExtraInfoRenderer::Get()->m_nSeconds;
        if (daily::KeepWin(profiles->Current(), info.m_nDay, seconds))
            profiles->Save();
    };
    // Shows the page in the game table's result slot, and only when that page is a
    // CGeneratedResultPage.
    hooks.showGeneratedResult = [](const PuzzleStartInfo&) {
        if (GameTable() == nullptr)
            return;
        if (auto* panel = dynamic_cast<CGeneratedResultPage*>(GameTable()->Page(GamePageSlots::kGeneratedResultPage)))
            panel->Show(true);
    };
}
