// The result panel of a generated puzzle.
#include "frontend/GeneratedResultPage.h"

#include "core/NumberFormat.h"
#include "core/StringTable.h"
#include "frontend/DailyRecord.h"
#include "frontend/PlayerProfiles.h"
#include "pages/ExtraInfoRenderer.h"
#include "pages/PageTables.h"
#include "pages/TransitionPage.h"
#include "play/GameControl.h"
#include "play/GamePages.h"
#include "play/PuzzleStartInfo.h"
#include "puzzle/PuzzelManager.h"
#include "ui/UIButton.h"
#include "ui/UIManager.h"

#include <string>

namespace {

// String-table numbers for the panel's captions, value formats and button text.
constexpr int kStringTime = 118;
constexpr int kStringTimeValue = 81;
constexpr int kStringRowValue = 114;
constexpr int kStringContinue = 123;
constexpr int kStringDailyTitle = 145;
constexpr int kStringCrossings = 146;
constexpr int kStringCrossingsValue = 147;
constexpr int kStringStreak = 148;

// The panel's modal loop is ended first. The return to the play page, in leave-game mode, happens
// only when a menu table and its transition page exist.
void LeaveToPlayMenu()
{
    UIManager::Get()->EndModal(0);
    if (MenuTable() != nullptr)
        if (CTransitionPage* transition = MenuTable()->Transition())
            transition->SwitchTo(MenuPageSlots::kPlayPage, CTransitionPage::kLeaveGame);
}

} // namespace

void CGeneratedResultPage::Build()
{
    // The rows are added in the order of the Row enum (time 0, crossings 1, streak 2), so Fill can
    // address them by kTimeRow and the rest. Their values are placeholders until Fill runs.
    CScorePage::Build();
    AddRow(GetString(kStringTime), "00:00");
    AddRow(GetString(kStringCrossings), "- 0 -");
    AddRow(GetString(kStringStreak), "- 0 -");
    AddDecoration("Resource\\StandReed.pic", -55, 190, 80, -35, GetString(kStringDailyTitle));
    m_pButton->SetText(GetString(kStringContinue));
    // The callback carries no user value, because leaving needs no state of the page.
    m_pButton->SetCallback(kCallbackActivated, [](const char*, CUIEvent*) { LeaveToPlayMenu(); }, 0);
}

void CGeneratedResultPage::Fill()
{
    const IGameControl* game = GameControl();
    // Without a game controller a default-built start info is used, so the day and the least
    // crossings come from its defaults.
    const PuzzleStartInfo info = game ? game->StartInfo() : PuzzleStartInfo();
    int minutes = 0, seconds = 0;
    if (ExtraInfoRenderer::Exists()) {
        minutes = ExtraInfoRenderer::Get()->m_nMinutes;
        seconds = ExtraInfoRenderer::Get()->m_nSeconds;
    }
    SetRowValue(kTimeRow, FormatNumbers(GetString(kStringTimeValue), {minutes, seconds}).c_str());
    const int used = PuzzelManager::Exists() ? PuzzelManager::Get()->m_nCrossings : 0;
    // Shows the crossings the manager counted, 0 without a manager, against the puzzle's least
    // crossings from the start info.
    SetRowValue(kCrossingsRow, FormatNumbers(GetString(kStringCrossingsValue), {used, info.m_nShortest}).c_str());
    int streak = 0;
    if (Singleton<PlayerProfiles>::Exists()) {
        PlayerProfiles* profiles = Singleton<PlayerProfiles>::Get();
        if (profiles->IsValid(profiles->CurrentIndex()))
            streak = daily::Streak(profiles->Current(), info.m_nDay);
    }
    SetRowValue(kStreakRow, FormatNumbers(GetString(kStringRowValue), {streak}).c_str());
    SetCentredTitle(GetString(kStringDailyTitle));
}
