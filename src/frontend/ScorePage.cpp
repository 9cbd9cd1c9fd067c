// The mission briefing and result panels.
#include "frontend/ScorePage.h"

#include "core/NumberFormat.h"
#include "core/StringTable.h"
#include "frontend/MissionPage.h"
#include "frontend/PlayerProfiles.h"
#include "frontend/ProfileMerge.h"
#include "pages/ExtraInfoRenderer.h"
#include "play/GameControl.h"
#include "pages/PageTables.h"
#include "pages/PageArt.h"
#include "play/PuzzleStartInfo.h"
#include "pages/TransitionPage.h"
#include "puzzle/Animal.h"
#include "puzzle/PuzzelManager.h"
#include "ui/UIBackend.h"
#include "ui/UIButton.h"
#include "ui/UILabel.h"
#include "ui/UIManager.h"
#include "ui/UIPicture.h"
#include "ui/UIWindow.h"

#include <algorithm>
#include <string>

namespace {

// The panel's size; the screen is taken as 768 high.
constexpr int kWidth = 450;
constexpr int kHeight = 490;
constexpr int kScreenHeight = 768;
// The result panels' two buttons, and the one button of the briefings.
constexpr int kButtonY = 415;
// 135 centres the lone button. When Next is shown, the map button moves to 92 and Next sits at
// 266.
constexpr int kCentredButtonX = 135;
constexpr int kMapButtonX = 92;
constexpr int kNextButtonX = 266;
// "+%d to your total" and "Next mission".
constexpr int kGainText = 191;
constexpr int kNextText = 192;

// Null when no level is loaded; the briefing rows then keep their placeholder values.
PuzzelManager* Level() { return PuzzelManager::Exists() ? PuzzelManager::Get() : nullptr; }

// Null without profiles; results are then shown without scoring.
PlayerProfiles* Profiles() { return Singleton<PlayerProfiles>::Exists() ? Singleton<PlayerProfiles>::Get() : nullptr; }

int MissionNumber()
{
    const IGameControl* game = GameControl();
    // A zero-based mission index, or 0 without a running game; the titles add one.
    return game ? game->StartInfo().m_nNumber : 0;
}

missionrules::MinSec Elapsed()
{
    // A zero time when the overlay is gone.
    if (!ExtraInfoRenderer::Exists())
        return {};
    const ExtraInfoRenderer* overlay = ExtraInfoRenderer::Get();
    return {overlay->m_nMinutes, overlay->m_nSeconds};
}

// String `id` formatted with a number, or with minutes and seconds.
std::string Format(int id, int a) { return FormatNumbers(GetString(id), {a}); }

std::string Format(int id, const missionrules::MinSec& time)
{
    return FormatNumbers(GetString(id), {time.minutes, time.seconds});
}

void LeaveTo(int page)
{
    // The modal loop ends before the transition leaves the game for the given page.
    UIManager::Get()->EndModal(0);
    if ((MenuTable() != nullptr))
        if (CTransitionPage* transition = MenuTable()->Transition())
            transition->SwitchTo(page, CTransitionPage::kLeaveGame);
}

CMissionPage* MissionMap(int series)
{
    IMenuTable* menus = MenuTable();
    // Series 1 is survival; every other value means the standard map.
    const int slot = series == 1 ? MenuPageSlots::kSurvivalMissions : MenuPageSlots::kStandardMissions;
    return menus ? dynamic_cast<CMissionPage*>(menus->Page(slot)) : nullptr;
}

// The first mission after the one played that the player may start, or -1.
int NextOpenMission(int series)
{
    CMissionPage* map = MissionMap(series);
    PlayerProfiles* profiles = Profiles();
    // No map, no profiles or no valid current player means there is no next mission.
    if (!map || !profiles || !profiles->IsValid(profiles->CurrentIndex()))
        return -1;
    // Only missions after the one played are scanned. Having played 3, with 4 locked and 5
    // available, this returns 5; with none available it returns -1.
    for (int mission = MissionNumber() + 1; mission < map->Count(); ++mission)
        if (profiles->MissionState(series, mission) == kMissionAvailable)
            return mission;
    return -1;
}

// Starts the next open mission behind the transition, as its map would.
void StartNextMission(int series)
{
    const int mission = NextOpenMission(series);
    CMissionPage* map = MissionMap(series);
    IMenuTable* menus = MenuTable();
    // Everything is checked before EndModal, so the panel stays up when nothing can start.
    if (mission < 0 || !map || !menus || !menus->Transition())
        return;
    UIManager::Get()->EndModal(0);
    PuzzleStartInfo info;
    char path[64];
    // The map writes the mission's path into the 64-byte buffer, which is passed with its size.
    map->MissionPath(mission, path, sizeof path);
    info.SetPath(path);
    info.m_nMode = series == 1 ? kModeSurvivalMission : kModeStandardMission;
    info.m_nNumber = mission;
    menus->Transition()->StartPuzzle(info, true);
}

} // namespace

CScorePage::CScorePage()
{
    // Images are not kept, and both text and highlight are white.
    m_bKeepImages = false;
    m_nTextColour = 0xFFFFFFFF;
    m_nHighlightColour = 0xFFFFFFFF;
}

void CScorePage::Build()
{
    CreateRootWindow("sld", -1, 0, 0, 2);
    m_pWindow->SetSize(kWidth, kHeight);
    // Where the slide stops: (768 - 490) / 2 = 139. The x is (1024 - 450) / 2 = 287.
    m_nTargetY = (kScreenHeight - kHeight) / 2;
    m_pWindow->SetPosition((1024 - kWidth) / 2, m_nTargetY);
    AddFrame("bk", LoadImage("Resource\\PageBk.pic"), 0, 0, kWidth, kHeight, 55, 55, true);
    m_pButton = AddTextButton("but", LoadImage("Resource\\button.pic"), GetString(110), 135, 415, -1, -1);
    // The default button only ends the modal loop; the result pages replace its text and callback.
    m_pButton->SetCallback(kCallbackActivated, [](const char*, CUIEvent*) { UIManager::Get()->EndModal(-1); }, 0);
    // There is one button, so Enter and Escape both press it.
    m_pWindow->SetKeyButtons(m_pButton, m_pButton);
    m_nFont = 1;
    // Placeholder texts; Update writes the counted values and shows the labels.
    m_pScoreLabel = AddLabel("scores", 100, 320, 200, "\\s0.7xScores: 1000", false);
    m_pTotalLabel = AddLabel("scores", 100, 355, 200, "\\s0.7xTotal Scores: 10000", false);
    m_pGainLabel = AddLabel("scores", 100, 385, 300, "", false);
}

void CScorePage::AddNextButton(int series)
{
    m_pNext = AddTextButton("but", LoadImage("Resource\\button.pic"), GetString(kNextText), kNextButtonX, kButtonY,
                            -1, -1);
    m_pNext->SetFont(0);
    // The lambda captures nothing, so the series travels in the event's user value.
    m_pNext->SetCallback(kCallbackActivated, [](const char*, CUIEvent* e) { StartNextMission(static_cast<int>(e->m_nUser)); },
                         series);
}

void CScorePage::PlaceResultButtons(int series)
{
    // Next is shown only when an open mission follows; otherwise the map button returns to the
    // centre.
    const bool next = NextOpenMission(series) >= 0;
    m_pNext->SetVisible(next);
    m_pButton->SetPosition(next ? kMapButtonX : kCentredButtonX, kButtonY);
    // Enter goes on to the next mission when there is one, Escape to the map.
    m_pWindow->SetKeyButtons(next ? m_pNext : m_pButton, m_pButton);
}

void CScorePage::Centre(CUILabel* label)
{
    // Keeps the label's top and changes only x. A null label is ignored.
    if (label)
        label->SetPosition((kWidth - label->Width()) / 2, label->m_Rect.top);
}

void CScorePage::AddRow(const char* title, const char* value)
{
    // Rows stack from m_nNextRowY: the title in font 2, then the value in font 1, with one gap
    // after the title and two gaps after the value. Row numbers follow the order of the AddRow
    // calls.
    CUILabel* titleLabel = AddLabel("lbl", 0, m_nNextRowY, m_nRowWidth, title, false);
    titleLabel->SetFont(2);
    Centre(titleLabel);
    m_nNextRowY += titleLabel->Height() + m_nRowGap;
    CUILabel* valueLabel = AddLabel("lbl", 0, m_nNextRowY, m_nRowWidth, value, false);
    valueLabel->SetFont(1);
    Centre(valueLabel);
    m_nNextRowY += valueLabel->Height() + 2 * m_nRowGap;
    m_Rows.emplace_back(titleLabel, valueLabel);
}

void CScorePage::SetRowTitle(size_t row, const char* text)
{
    // A row number out of range is ignored, here and in SetRowValue.
    if (row >= m_Rows.size())
        return;
    m_Rows[row].first->SetText(text);
    Centre(m_Rows[row].first);
}

void CScorePage::SetRowValue(size_t row, const char* text)
{
    if (row >= m_Rows.size())
        return;
    m_Rows[row].second->SetText(text);
    Centre(m_Rows[row].second);
}

void CScorePage::SetCentredTitle(const char* text)
{
    // Until AddDecoration has made the title, there is nothing to set.
    if (!m_pTitle)
        return;
    // Centred by the text's own width on the ribbon, which is centred on the panel.
    m_pTitle->SetText(text);
    // Measured in the title label's own font; the title is then placed at y -35, over the ribbon.
    const int textWidth = UIManager::Backend().MeasureText(m_pTitle->m_nFont, text).x;
    m_pTitle->SetPosition((kWidth - textWidth) / 2, -35);
}

void CScorePage::AddDecoration(const char* avatar, int avatarX, int avatarY, int titleX, int titleY, const char* title)
{
    AddPicture("avatar", LoadImage(avatar), avatarX, avatarY);
    AddPicture("ovl", LoadImage("Resource\\header.pic"), 20, -50);
    m_pTitle = AddLabel("lbl", titleX, titleY, 200, title, false);
    m_pTitle->SetFont(1);
}

void CScorePage::StartCounting(int score, int total, int newTotal)
{
    // The score counts from 0, and the total counts from its old value up to newTotal;
    // m_nTotalBefore is kept for the gain line.
    m_nScoreShown = 0;
    m_nScoreTarget = score;
    m_nTotalShown = total;
    m_nTotalBefore = total;
    m_nTotalTarget = newTotal;
}

// A top larger than the target y means the window is still lower on screen than its place.
bool CScorePage::Sliding() const { return m_pWindow && m_pWindow->m_Rect.top > m_nTargetY; }

void CScorePage::Show(bool show)
{
    // The count labels are hidden on every call, when showing as well as when hiding.
    m_pScoreLabel->SetVisible(false);
    m_pTotalLabel->SetVisible(false);
    m_pGainLabel->SetVisible(false);
    if (!show)
        return;
    // Below the screen, rows hidden, then up it comes.
    m_pWindow->SetPosition(m_pWindow->m_Rect.left, kScreenHeight);
    m_fY = static_cast<float>(kScreenHeight);
    // -1 means nothing to count. Only a scoring Fill sets real values, and Update stops at a
    // negative score.
    m_nScoreShown = m_nScoreTarget = m_nTotalShown = m_nTotalTarget = m_nTotalBefore = -1;
    Fill();
    for (auto& row : m_Rows) {
        // An extra transparency of 255 keeps each row invisible until it is revealed.
        row.first->m_nExtraTransparency = 255;
        row.second->m_nExtraTransparency = 255;
    }
    m_nRevealRow = 0;
    m_nRevealPart = 0;
    m_fReveal = 255.0f;
    // m_bShown is true only while the modal loop runs.
    m_bShown = true;
    UIManager::Get()->RunModal(m_pWindow);
    m_bShown = false;
}

void CScorePage::Update()
{
    // Slide up to the window's place.
    if (Sliding()) {
        // Moves up by FrameStep(20) each frame, never past the target.
        m_fY = std::max(static_cast<float>(m_nTargetY), m_fY - pageart::FrameStep(20.0f));
        m_pWindow->SetPosition(m_pWindow->m_Rect.left, static_cast<int>(m_fY));
        return;
    }
    // The rows fade in, title then value, one part at a time.
    if (Revealing()) {
        // One label fades at a time: the title (part 0), then the value (part 1), then the next
        // row.
        auto& row = m_Rows[static_cast<size_t>(m_nRevealRow)];
        CUILabel* part = m_nRevealPart == 0 ? row.first : row.second;
        m_fReveal -= pageart::FrameStep(15.0f);
        // Fades from 255 toward 0 by FrameStep(15) each frame.
        part->m_nExtraTransparency = std::max(0, static_cast<int>(m_fReveal));
        if (m_fReveal <= 0.0f) {
            part->m_nExtraTransparency = 0;
            m_fReveal = 255.0f;
            if (++m_nRevealPart > 1) {
                m_nRevealPart = 0;
                ++m_nRevealRow;
            }
        }
        return;
    }
    // The score counts up, then the total.
    if (m_nScoreShown < 0)
        return;
    if (m_nScoreShown < m_nScoreTarget) {
        m_pScoreLabel->SetVisible(true);
        // Counts in steps of 10, so a score of 37 shows 10, 20, 30, then 37.
        m_nScoreShown = m_nScoreTarget - m_nScoreShown > 10 ? m_nScoreShown + 10 : m_nScoreTarget;
        m_pScoreLabel->SetText(Format(171, m_nScoreShown).c_str());
    } else if (m_nTotalShown < m_nTotalTarget) {
        m_pTotalLabel->SetVisible(true);
        // Counted without passing the target, however near the largest total it lies.
        m_nTotalShown = m_nTotalTarget - m_nTotalShown > 10 ? m_nTotalShown + 10 : m_nTotalTarget;
        m_pTotalLabel->SetText(Format(172, m_nTotalShown).c_str());
    } else if (!m_pGainLabel->IsVisible() && m_nTotalTarget > m_nTotalBefore && m_nTotalBefore >= 0) {
        // The total counted: what this mission added to it.
        m_pGainLabel->SetText(Format(kGainText, m_nTotalTarget - m_nTotalBefore).c_str());
        // The gain is set only once, because the IsVisible test stops it from being set again; the
        // m_nTotalBefore >= 0 test rules out the -1 left by Show.
        m_pGainLabel->SetVisible(true);
    }
}

// ---- The standard briefing ----

void CMissionBriefPage::Build()
{
    // Rows with placeholder values that Fill overwrites: row 0 with the seats, rows 1 and 2 with
    // the par times.
    CScorePage::Build();
    AddRow(GetString(111), "- 1 -");
    AddRow(GetString(112), "02:00");
    AddRow(GetString(113), "00:30");
    AddDecoration("Resource\\StandMoss.pic", 350, 155, 60, -40, "");
}

void CMissionBriefPage::Fill()
{
    const PuzzelManager* level = Level();
    if (level) {
        SetRowValue(0, Format(114, level->SeatCount()).c_str());
        // True when any unit is of type GUARD.
        bool guard = false;
        for (const CAnimal* unit : level->m_Units)
            guard = guard || unit->IsType("GUARD");
        // The par time comes from the units, docks, seats, FAV units and whether a guard is
        // present; ParTimes splits it into parA and parB.
        const int seconds = missionrules::ParSeconds(static_cast<int>(level->m_Units.size()), level->DockCount(),
                                                     level->SeatCount(), level->CountTypeEverywhere("FAV"), guard);
        missionrules::MinSec parA, parB;
        missionrules::ParTimes(seconds, parA, parB);
        if ((GameTable() != nullptr))
            if (auto* result = dynamic_cast<CMissionResultPage*>(GameTable()->Page(GamePageSlots::kMissionResultPage))) {
                // The standard result compares the player's time with these, so it relies on this
                // briefing being filled first for the same level.
                result->m_ParA = parA;
                result->m_ParB = parB;
            }
        // Row 2 shows parA and row 1 shows parB.
        SetRowValue(2, Format(81, parA).c_str());
        SetRowValue(1, Format(81, parB).c_str());
    }
    // Shown one-based to the player, so index 0 shows as 1.
    SetCentredTitle(Format(136, MissionNumber() + 1).c_str());
}

// ---- The survival briefing ----

void CSurvivalBriefPage::Build()
{
    CScorePage::Build();
    AddRow(GetString(111), "- 1 -");
    AddRow(GetString(117), "- 1 -");
    AddRow(GetString(115), "- 0 -");
    AddRow(GetString(116), "- 1 -");
    AddDecoration("Resource\\StandFern.pic", 375, 135, 60, -40, "");
}

void CSurvivalBriefPage::Fill()
{
    if (const PuzzelManager* level = Level()) {
        SetRowValue(0, Format(114, level->SeatCount()).c_str());
        SetRowValue(1, Format(114, static_cast<int>(level->m_Units.size())).c_str());
        SetRowValue(2, Format(114, level->m_nParScore).c_str());
        SetRowValue(3, Format(114, level->m_nDismissCount).c_str());
    }
    SetCentredTitle(Format(136, MissionNumber() + 1).c_str());
}

// ---- The standard result ----

void CMissionResultPage::Build()
{
    CScorePage::Build();
    AddRow(GetString(118), "00:00");
    AddRow(GetString(121), "00:00");
    AddDecoration("Resource\\StandReed.pic", -55, 190, 80, -35, "");
    SetCentredTitle(GetString(122));
    // The button's text and callback replace the defaults, so it leaves to the standard map.
    m_pButton->SetText(GetString(123));
    m_pButton->SetCallback(kCallbackActivated, [](const char*, CUIEvent*) { LeaveTo(MenuPageSlots::kStandardMissions); },
                           0);
    // Next leads to the following mission of series 0, the standard map.
    AddNextButton(0);
}

void CMissionResultPage::Fill()
{
    // The buttons are placed on every fill, because the next open mission changes with progress.
    PlaceResultButtons(0);
    const missionrules::MinSec elapsed = Elapsed();
    // The player's time.
    SetRowValue(0, Format(81, elapsed).c_str());
    // Against the par times.
    if (elapsed.LaterThan(m_ParA)) {
        // Past parA, the title is string 121 if the time is also past parB, else 119, and both
        // show parB. Within parA, the title is string 120 and the row shows parA.
        SetRowTitle(1, GetString(elapsed.LaterThan(m_ParB) ? 121 : 119));
        SetRowValue(1, Format(81, m_ParB).c_str());
    } else {
        SetRowTitle(1, GetString(120));
        SetRowValue(1, Format(81, m_ParA).c_str());
    }
    // Only a first completion scores; the profile keeps it at once.
    if (!m_bCounts)
        return;
    // The score comes from parA and the time, and a tenth of it goes to the total, so a score of
    // 850 adds 85.
    const int score = missionrules::MissionScore(m_ParA, elapsed);
    PlayerProfiles* profiles = Profiles();
    if (!profiles || !profiles->IsValid(profiles->CurrentIndex()))
        return;
    PLAYER_PROFILE& profile = profiles->Current();
    const int total = profile.m_nClassicTotal;
    // SaturatedTotal with a base of 0 clamps the sum to the int32 range instead of wrapping.
    profile.m_nClassicTotal = SaturatedTotal(total, score / 10, 0);
    profiles->Save();
    StartCounting(score, total, profile.m_nClassicTotal);
}

// ---- The survival result ----

void CSurvivalResultPage::Build()
{
    CScorePage::Build();
    AddRow(GetString(118), "00:00");
    AddRow(GetString(126), "- 0 -");
    AddRow(GetString(124), "- 0 -");
    AddDecoration("Resource\\StandReed.pic", -55, 190, 80, -35, "");
    SetCentredTitle(GetString(122));
    m_pButton->SetText(GetString(123));
    m_pButton->SetCallback(kCallbackActivated, [](const char*, CUIEvent*) { LeaveTo(MenuPageSlots::kSurvivalMissions); },
                           0);
    AddNextButton(1);
}

void CSurvivalResultPage::Fill()
{
    PlaceResultButtons(1);
    // The survival score is the overlay's counter target, or 0 without the overlay; the par is 0
    // without a level.
    const int score = ExtraInfoRenderer::Exists() ? ExtraInfoRenderer::Get()->m_nCounterTarget : 0;
    const int par = Level() ? Level()->m_nParScore : 0;
    SetRowValue(0, Format(81, Elapsed()).c_str());
    SetRowValue(1, Format(114, score).c_str());
    // Below par picks string 125; otherwise string 124 is used.
    SetRowTitle(2, GetString(score < par ? 125 : 124));
    SetRowValue(2, Format(114, par).c_str());
    if (!m_bCounts)
        return;
    PlayerProfiles* profiles = Profiles();
    if (!profiles || !profiles->IsValid(profiles->CurrentIndex()))
        return;
    PLAYER_PROFILE& profile = profiles->Current();
    const int total = profile.m_nComboTotal;
    // As in the standard result, but on the combo total: a tenth of the score is added, clamped,
    // and saved at once.
    profile.m_nComboTotal = SaturatedTotal(total, score / 10, 0);
    profiles->Save();
    StartCounting(score, total, profile.m_nComboTotal);
}
