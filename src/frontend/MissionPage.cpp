// The mission maps of the two campaign series.
#include "frontend/MissionPage.h"

#include "audio/CommonSounds.h"
#include "core/StringTable.h"
#include "core/common.h"
#include "engine/ParticleManager.h"
#include "engine/ParticleSystem.h"
#include "core/gfx_meta.h"
#include "frontend/MissionRules.h"
#include "frontend/PlayerProfiles.h"
#include "pages/PageTables.h"
#include "pages/PageArt.h"
#include "play/PuzzleStartInfo.h"
#include "pages/TransitionPage.h"
#include "ui/UIBackend.h"
#include "ui/UIButton.h"
#include "ui/UILabel.h"
#include "ui/UIManager.h"
#include "ui/UIPicture.h"
#include "ui/UIWindow.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

// The animation's states.
enum AnimState {
    // Update moves the animation one state each time the timer fires: kBegin, kCompleteEffect
    // (skipped for an already completed mission), kShowCompleted, then kUnlockEffect and
    // kShowUnlocked only when missions unlock, then kSettle and back to kIdle.
    kIdle = 0,
    kBegin = 1,
    kCompleteEffect = 2,
    kShowCompleted = 3,
    kUnlockEffect = 4,
    kShowUnlocked = 5,
    kSettle = 6,
};

// The start arrow sits kArrowGap pixels above mission 0's centre, measured from its bottom edge,
// and bobs up to kArrowRise pixels above that.
constexpr int kArrowRise = 40;
constexpr int kArrowGap = 30;

// The user value is the page address that Build passes as self.
CMissionPage* PageOf(CUIEvent* event) { return reinterpret_cast<CMissionPage*>(event->m_nUser); }

// Null when no PlayerProfiles singleton exists: StoredState then reports every mission locked, and
// wins are not written anywhere.
PlayerProfiles* Profiles() { return Singleton<PlayerProfiles>::Exists() ? Singleton<PlayerProfiles>::Get() : nullptr; }

CTransitionPage* Transition() { return (MenuTable() != nullptr) ? MenuTable()->Transition() : nullptr; }

// Gives null when there is no particle manager or Spawn throws; every use of an effect checks for
// null.
CParticleSystem* MakeEffect(const char* name)
{
    if (!ParticleManager::Exists())
        return nullptr;
    try {
        return ParticleManager::Get()->Spawn(name, false);
    } catch (Exception* e) {
        // A missing template leaves the map without its sparkle.
        delete e;
        return nullptr;
    }
}

} // namespace

// Any kind other than 1 is treated as 0, the standard series, and picks that series' campaign file
// and mission count.
CMissionPage::CMissionPage(int kind) : m_nKind(kind == 1 ? 1 : 0)
{
    m_nCount = PLAYER_PROFILE::MissionCount(m_nKind);
    std::snprintf(m_szFile, sizeof m_szFile, "%s",
                  m_nKind == 0 ? "Campaign\\standard.ini" : "Campaign\\survival.ini");
}

CMissionPage::~CMissionPage()
{
    // Effects created by MakeEffects go back to the manager, but only while the manager still
    // exists.
    if (ParticleManager::Exists()) {
        ParticleManager::Get()->Remove(m_pCompleteFx);
        for (CParticleSystem* system : m_pNewFx)
            ParticleManager::Get()->Remove(system);
    }
}

void CMissionPage::Build()
{
    CreateRootWindow("mission", LoadImage("Resource\\MenuBk.pic"), 0, 0, 0);
    m_pWindow->SetSize(1024, 768);
    if (m_nKind == 1)
        m_pWindow->SetBackground(LoadImage("Resource\\SurvivalBk.pic"), false);
    const intptr_t self = reinterpret_cast<intptr_t>(this);

    // A button per mission placed by the campaign file.
    m_nImage = LoadImage("Resource\\mission_item.pic");
    m_nDoneImage = LoadImage("Resource\\mission_item2.pic");
    CTokenReader reader;
    reader.Load(m_szFile, "CAMPAIGN");
    // The file's first integer is the number of places, capped by the mission count and
    // kMaxButtons. For example, a file claiming 30 places with 20 missions and 24 slots places 20.
    const int placed = std::min(reader.NextInteger(), std::min(m_nCount, kMaxButtons));
    // A file that promises more places than it gives places only those it gives.
    for (int i = 0; i < placed && reader.TokensLeft() >= 2; ++i) {
        const int x = reader.NextInteger();
        const int y = reader.NextInteger();
        char name[16];
        // The widget name is the mission index in decimal, and the callback reads it back with
        // atoi to know which mission to start.
        std::snprintf(name, sizeof name, "%d", i);
        CUIButton* button = AddButton(name, m_nImage, 0, 0, -1, -1);
        // The button is centred on the file's point rather than placed by its corner.
        button->SetPosition(x - button->Width() / 2, y - button->Height() / 2);
        button->SetCallback(kCallbackActivated,
                            [](const char* widget, CUIEvent* e) { PageOf(e)->StartMission(std::atoi(widget)); }, self);
        m_pButtons[i] = button;
    }

    // Back to the play menu.
    m_nFont = 1;
    m_pBack = AddTextButton("dl", LoadImage("Resource\\ButtonBig.pic"), GetString(129), 210, 670, -1, -1);
    m_pBack->SetCallback(kCallbackActivated, [](const char*, CUIEvent* e) { PageOf(e)->Back(); }, self);
    m_pWindow->SetKeyButtons(nullptr, m_pBack);

    // The start pointer over mission 0, when mission 0 has a place on the map.
    m_pArrow = AddPicture("arw", LoadImage("Resource\\DockPointer.pic"), 0, 0);
    m_pStart = AddLabel("start", 0, 0, 200, GetString(160), false);
    // Without a button for mission 0 the arrow and label stay at (0, 0); RefreshButtons never
    // shows them in that case.
    if (const CUIButton* first = m_pButtons[0]) {
        const plat::Rect r = first->m_Rect;
        const int centreX = (r.left + r.right) / 2;
        const int centreY = (r.top + r.bottom) / 2;
        m_nArrowX = centreX;
        // For example, centre y 400 and an arrow 50 high put the base at 400 - 30 - 50 = 320, so
        // the arrow bobs between 280 and 320.
        m_nArrowBaseY = centreY - kArrowGap - m_pArrow->Height();
        m_fArrowY = static_cast<float>(m_nArrowBaseY);
        m_pArrow->SetPosition(centreX - m_pArrow->Width() / 2, m_nArrowBaseY);
        m_pStart->SetPosition(m_pArrow->m_Rect.right + 10, m_nArrowBaseY);
    }
    m_pArrow->SetVisible(false);
    m_pStart->SetVisible(false);
}

CUIButton* CMissionPage::Button(int mission) const
{
    // An index out of range gives null instead of reading past the array.
    return mission >= 0 && mission < kMaxButtons ? m_pButtons[mission] : nullptr;
}

void CMissionPage::MissionPath(int mission, char* path, size_t size) const
{
    std::snprintf(path, size, m_nKind == 0 ? "Campaign\\sp_%d.spz" : "Campaign\\tm_%d.spz", mission);
}

int32_t CMissionPage::StoredState(int mission) const
{
    PlayerProfiles* profiles = Profiles();
    // With no profiles, every mission counts as locked.
    return profiles ? profiles->MissionState(m_nKind, mission) : kMissionLocked;
}

int32_t CMissionPage::ShownState(int mission) const
{
    // While animating, the completing mission keeps its old state until m_bCompletionShown, and
    // the three unlocking missions keep theirs until m_bUnlockShown. This lets the map change in
    // two visible steps even though the profile already holds the win.
    if (m_nAnim != kIdle) {
        if (!m_bCompletionShown && mission == m_nCompleting)
            return m_nCompletingWas;
        if (!m_bUnlockShown && m_nUnlocking >= 0 && mission >= m_nUnlocking && mission < m_nUnlocking + 3)
            return m_nUnlockingWas[mission - m_nUnlocking];
    }
    return StoredState(mission);
}

void CMissionPage::Show(bool show)
{
    CUIPage::Show(show);
    if (show)
        RefreshButtons();
    else
        StopEffects();
}

void CMissionPage::RefreshButtons()
{
    bool anyCompleted = false;
    // Missions without buttons still count towards anyCompleted, so a completed unplaced mission
    // also hides the arrow.
    for (int i = 0; i < m_nCount; ++i) {
        const int32_t state = ShownState(i);
        if (state == kMissionCompleted)
            anyCompleted = true;
        CUIButton* button = Button(i);
        if (!button)
            continue; // a mission without a place on the map has no button
        button->SetImage(state == kMissionCompleted ? m_nDoneImage : m_nImage);
        button->SetEnabled(state != kMissionLocked);
    }
    // Mission 0 is always open.
    if (m_pButtons[0])
        m_pButtons[0]->SetEnabled(true);
    // The arrow shows only when no mission is completed, no animation runs and mission 0 has a
    // button.
    m_bArrow = !anyCompleted && m_nAnim == kIdle && m_pButtons[0] ? 1 : 0;
    if (m_pArrow)
        m_pArrow->SetVisible(m_bArrow != 0);
    if (m_pStart)
        m_pStart->SetVisible(m_bArrow != 0);
}

CMissionPage::ButtonLook CMissionPage::Look(int mission) const
{
    const CUIButton* button = Button(mission);
    if (!button)
        return kNoButton;
    if (!button->IsEnabled())
        return kLooksLocked;
    // The look is read from the button's current enabled state and image, so it follows ShownState
    // during an animation.
    return button->Image() == m_nDoneImage ? kLooksCompleted : kLooksOpen;
}

void CMissionPage::StartMission(int mission)
{
    // Clicks are ignored while the animation runs, and for missions without a button.
    if (m_nAnim != kIdle || !Button(mission))
        return;
    PuzzleStartInfo info;
    char path[64];
    MissionPath(mission, path, sizeof path);
    info.SetPath(path);
    info.m_nMode = m_nKind == 1 ? kModeSurvivalMission : kModeStandardMission;
    info.m_nNumber = mission;
    if (CTransitionPage* transition = Transition())
        transition->StartPuzzle(info, true);
}

void CMissionPage::Back()
{
    // Leaving is also blocked mid-animation.
    if (m_nAnim != kIdle)
        return;
    if ((MenuTable() != nullptr))
        MenuTable()->SetCurrent(this);
    if (CTransitionPage* transition = Transition())
        transition->SwitchTo(MenuPageSlots::kPlayPage, CTransitionPage::kShowPage);
}

// KeepWin records the pre-win states and writes the win to the profile at once. A later
// MarkCompleted for the same mission takes these kept states, because the profile by then already
// shows the win.
void CMissionPage::KeepWin(int mission, int next)
{
    if (mission < 0 || mission >= m_nCount)
        return;
    // A negative next or kSeriesFinished unlocks nothing; otherwise missions next to next + 2
    // count as unlocking.
    const bool unlocks = next >= 0 && next != missionrules::kSeriesFinished;
    m_nKeptMission = mission;
    m_nKeptWas = StoredState(mission);
    for (int k = 0; k < 3; ++k)
        m_nKeptUnlockingWas[k] = unlocks ? StoredState(next + k) : 0;
    if (PlayerProfiles* profiles = Profiles())
        profiles->CompleteMission(m_nKind, mission, next);
}

void CMissionPage::MarkCompleted(int mission, int next)
{
    if (mission < 0 || mission >= m_nCount)
        return;
    PlayerProfiles* profiles = Profiles();
    // What the map showed before the win, for the animation to change step by step (taken when
    // the win was kept, if it was).
    const bool unlocks = next >= 0 && next != missionrules::kSeriesFinished;
    // The kept states apply only to the mission KeepWin recorded; any other mission's old state is
    // read from the profile before it is overwritten below.
    if (m_nKeptMission == mission) {
        m_nCompletingWas = m_nKeptWas;
        for (int k = 0; k < 3; ++k)
            m_nUnlockingWas[k] = unlocks ? m_nKeptUnlockingWas[k] : 0;
    } else {
        m_nCompletingWas = StoredState(mission);
        for (int k = 0; k < 3; ++k)
            m_nUnlockingWas[k] = unlocks ? StoredState(next + k) : 0;
    }
    // Kept states serve one MarkCompleted only.
    m_nKeptMission = -1;
    // The profile keeps the win at once: leaving the map or the game mid-animation loses nothing,
    // and a second win cannot count again.
    if (profiles)
        profiles->CompleteMission(m_nKind, mission, next);
    // For the series' last win, the profile is updated but m_nAnim stays idle.
    if (next == missionrules::kSeriesFinished)
        return; // the win screen follows; nothing is animated
    m_nCompleting = mission;
    m_nUnlocking = unlocks ? next : -1;
    m_bCompletionShown = false;
    // With nothing to unlock, the unlock step already counts as shown, so ShownState reads the
    // profile for those missions.
    m_bUnlockShown = !unlocks;
    m_nAnim = kBegin;
    // The timer starts with a zero delay for the kBegin step.
    m_Timer.Start(0);
    // MakeEffects creates any missing system and stops them all; the effects are then moved onto
    // their buttons before Update starts them.
    MakeEffects();
    PlaceEffect(m_pCompleteFx, mission);
    if (unlocks)
        for (int k = 0; k < 3; ++k)
            PlaceEffect(m_pNewFx[k], next + k);
    // This refresh shows the pre-win states through ShownState and hides the arrow, because
    // m_nAnim is no longer idle.
    RefreshButtons();
}

void CMissionPage::MakeEffects()
{
    if (!m_pCompleteFx)
        m_pCompleteFx = MakeEffect("complete_missions");
    for (CParticleSystem*& system : m_pNewFx)
        if (!system)
            system = MakeEffect("new_missions");
    // Both new and reused systems are stopped, so only Update's effect states start them.
    StopEffects();
}

void CMissionPage::StopEffects()
{
    if (m_pCompleteFx)
        m_pCompleteFx->Stop();
    for (CParticleSystem* system : m_pNewFx)
        if (system)
            system->Stop();
}

void CMissionPage::PlaceEffect(CParticleSystem* system, int mission)
{
    const CUIButton* button = Button(mission);
    if (!system || !button)
        return; // a mission without a button has no place for its effect
    const plat::Rect r = button->ScreenRect();
    // The effect sits at the centre of the button's screen rectangle.
    system->SetPosition(static_cast<float>(r.left + r.right) / 2.0f, static_cast<float>(r.top + r.bottom) / 2.0f);
}

void CMissionPage::Update()
{
    // Nothing, not even the arrow, moves on a call where the timer has not fired.
    if (!m_Timer.Fired())
        return;
    auto chime = [] {
        if (CommonSounds::Exists())
            CommonSounds::Get()->PlayCommon(SOUND_CLING, false);
    };
    switch (m_nAnim) {
    case kBegin:
        m_Timer.Start(500);
        // An already completed mission skips its effect and chime and goes straight to showing its
        // state.
        m_nAnim = m_nCompletingWas == kMissionCompleted ? kShowCompleted : kCompleteEffect;
        break;
    case kCompleteEffect:
        if (m_pCompleteFx && Button(m_nCompleting))
            m_pCompleteFx->Start();
        m_Timer.Start(200);
        chime();
        m_nAnim = kShowCompleted;
        break;
    case kShowCompleted:
        m_bCompletionShown = true;
        RefreshButtons();
        // With no missions unlocking, the unlock effect and reveal are skipped.
        if (m_nUnlocking < 0) {
            m_nAnim = kSettle;
            m_Timer.Start(1000);
        } else {
            m_nAnim = kUnlockEffect;
            m_Timer.Start(1500);
        }
        break;
    case kUnlockEffect:
        // Only unlocking missions that have a button get an effect.
        for (int k = 0; k < 3; ++k)
            if (m_pNewFx[k] && Button(m_nUnlocking + k))
                m_pNewFx[k]->Start();
        m_Timer.Start(200);
        chime();
        m_nAnim = kShowUnlocked;
        break;
    case kShowUnlocked:
        m_bUnlockShown = true;
        RefreshButtons();
        m_nAnim = kSettle;
        m_Timer.Start(1000);
        break;
    case kSettle:
        m_nAnim = kIdle;
        m_Timer.Start(0);
        // Both flags are set so ShownState reads the profile again for every mission, and the
        // refresh can bring back the arrow.
        m_bCompletionShown = m_bUnlockShown = true;
        RefreshButtons();
        break;
    default:
        break;
    }
    MoveArrow();
}

void CMissionPage::MoveArrow()
{
    if (!m_bArrow || !m_pArrow)
        return;
    // The step per call comes from pageart::FrameStep(2.0f).
    const float step = pageart::FrameStep(2.0f);
    const float top = static_cast<float>(m_nArrowBaseY - kArrowRise);
    // Direction 1 moves down (y grows) until the base, then turns; any other value moves up until
    // the top, then sets 1.
    if (m_nArrowDir == 1) {
        m_fArrowY += step;
        if (m_fArrowY >= static_cast<float>(m_nArrowBaseY)) {
            m_fArrowY = static_cast<float>(m_nArrowBaseY);
            m_nArrowDir = 2;
        }
    } else {
        m_fArrowY -= step;
        if (m_fArrowY <= top) {
            m_fArrowY = top;
            m_nArrowDir = 1;
        }
    }
    const int y = static_cast<int>(m_fArrowY);
    // Only y changes; the arrow keeps its x, and the label follows at the same height.
    m_pArrow->SetPosition(m_pArrow->m_Rect.left, y);
    m_pStart->SetPosition(m_pStart->m_Rect.left, y);
}
