// Level play: the per-frame update with its state machine, the player's commands, sailing and
// the walk over an island, and the eating played out.
#include "puzzle/PuzzelManager.h"

#include "core/Random.h"
#include "core/StringTable.h"
#include "puzzle/Animal.h"
#include "puzzle/Boatman.h"
#include "puzzle/LevelControls.h"
#include "puzzle/PuzzleArt.h"
#include "puzzle/PuzzleSound.h"

#include <cmath>

namespace {
constexpr int kFightSound = 14;
constexpr int kBoatFullMessage = 162;
constexpr int kBoatNotEmptyMessage = 161;
// A waiting score text starts rising only once the text before it has risen to y 310 or above.
constexpr float kScoreTextGap = 310.0f; // the next score text starts when this one is above
// A text below this y loses life each frame until it is removed.
constexpr float kScoreTextFade = 170.0f;
} // namespace

// UpdateUnits runs first because it picks the unit that UpdateIdle may animate. StepState runs
// before AfterStep, so a move that ends this frame is recorded and a queued click is replayed in
// the same frame.
void PuzzelManager::Update()
{
    UpdateUnits();
    UpdateIdle();
    UpdateCallout();
    UpdateBob();
    UpdateScoreTexts();
    UpdateHover();
    StepState();
    AfterStep();
    const bool busy = m_nState == kStateEaterWalking || m_nState == kStateFight || m_nState == kStateGroupArriving ||
                      m_nState == kStateGroupLeaving;
    puzzleart::SelectCursor(busy ? 1 : 0);
}

// Each unit in order gets a random draw until one wins. Later units never replace the winner. If
// no unit wins, the last unit is the candidate, and with no units it is null.
void PuzzelManager::UpdateUnits()
{
    // The idle candidate is the first unit that wins its draw, or else the last unit.
    CAnimal* candidate = nullptr;
    bool chosen = false;
    const int count = static_cast<int>(m_Units.size());
    for (CAnimal* unit : m_Units) {
        unit->Update();
        if (!chosen) {
            candidate = unit;
            chosen = RandomInt(0, count) == 0;
        }
    }
    m_pIdleCandidate = candidate;
}

void PuzzelManager::UpdateIdle()
{
    // The timer is restarted only after it fires, with a random delay between 3000 and 15000.
    if (!m_IdleTimer.Fired())
        return;
    CAnimal* unit = m_pIdleCandidate;
    // Only a unit standing at rest: a walking or eating unit keeps its animation.
    if (unit && unit->IsShowing(kAnimDefault) && unit->m_nAnims[kAnimIdle2] >= 0 && !unit->IsShowing(kAnimIdle2)) {
        unit->StartAnimation(kAnimIdle2);
        puzzlesound::PlayCommon(unit->m_nIdleSound);
    }
    m_IdleTimer.Start(RandomInt(3000, 15000));
}

void PuzzelManager::UpdateCallout()
{
    // The alpha step for this frame, used both for fading in and for fading out.
    const int a = static_cast<int>(puzzleart::FrameStep(25.0f));
    switch (m_nCalloutState) {
    // The pointer image is loaded once and kept. The 3000 hold timer starts here, so the fade-in
    // time counts toward it.
    case kCalloutStart:
        if (m_nPointerImage < 0)
            m_nPointerImage = puzzleart::LoadImage("Resource\\DockPointer.pic");
        m_nCalloutAlpha = 0;
        m_CalloutTimer.Start(3000);
        m_nCalloutState = kCalloutFadingIn;
        break;
    case kCalloutFadingIn:
        m_nCalloutAlpha += a;
        if (m_nCalloutAlpha >= 255) {
            m_nCalloutAlpha = 255;
            m_nCalloutState = kCalloutHolding;
        }
        break;
    case kCalloutHolding:
        if (m_CalloutTimer.Fired())
            m_nCalloutState = kCalloutFadingOut;
        break;
    // Fading out from any alpha, including 0, ends hidden on the following frames. Clearing the
    // hint points here means the next callout starts with only its own points.
    case kCalloutFadingOut:
        m_nCalloutAlpha -= a;
        if (m_nCalloutAlpha <= 0) {
            m_nCalloutAlpha = 0;
            m_nCalloutState = kCalloutHidden;
            m_HintPoints.clear();
            m_strCallout.clear();
        }
        break;
    default:
        break;
    }
}

// The bob rises until it reaches 3 and then falls back to 0. Only direction 2 falls; any other
// value rises.
void PuzzelManager::UpdateBob()
{
    float b = puzzleart::FrameStep(0.1f);
    const bool falling = m_nBobDirection == 2;
    if (falling)
        b = -b;
    m_fBob += b;
    if (falling && m_fBob <= 0.0f)
        m_nBobDirection = 1;
    else if (!falling && m_fBob >= 3.0f)
        m_nBobDirection = 2;
}

void PuzzelManager::UpdateScoreTexts()
{
    const float rise = puzzleart::FrameStep(1.3f);
    const int fade = static_cast<int>(puzzleart::FrameStep(20.0f));
    const FLOAT_TEXT* before = nullptr;
    for (auto it = m_ScoreTexts.begin(); it != m_ScoreTexts.end();) {
        FLOAT_TEXT& text = *it;
        // Texts leave one after another: each waits until the one before it is high enough.
        if (before && before->fY > kScoreTextGap) {
            before = &text;
            ++it;
            continue;
        }
        text.bShown = true;
        text.fY -= rise;
        if (text.fY < kScoreTextFade)
            text.nLife -= fade;
        if (text.nLife <= 0) {
            it = m_ScoreTexts.erase(it);
            continue; // the text after a removed one moves as the first
        }
        before = &text;
        ++it;
    }
}

// The previous hover flag is always cleared. Outside the idle state nothing is hovered. A hit unit
// that is not selectable is remembered but not flagged.
void PuzzelManager::UpdateHover()
{
    if (m_pHovered)
        m_pHovered->m_bHovered = false;
    if (m_nState != kStateIdle) {
        m_pHovered = nullptr;
        return;
    }
    m_pHovered = m_bPointerInWorld ? HitTest(m_fPointerX, m_fPointerY) : nullptr;
    if (m_pHovered && m_pHovered->m_bSelectable)
        m_pHovered->m_bHovered = true;
}

void PuzzelManager::StepState()
{
    switch (m_nState) {
    // At rest no unit is acting or being eaten.
    case kStateIdle:
        m_pActor = nullptr;
        m_pVictim = nullptr;
        break;
    case kStateBoarding: {
        // With no free seat the actor is let go and the boat-full message is shown on the next
        // step.
        int seat = FirstFreeSeat();
        if (seat < 0) {
            m_pActor = nullptr;
            m_nState = kStateBoatFull;
            break;
        }
        auto [x, y] = m_pBoatman->SeatPosition(seat);
        m_pActor->SetTarget(x, y);
        m_nState = kStateWalkToSeat;
        break;
    }
    case kStateWalkToSeat:
        if (m_pActor->WalkStep())
            m_nState = kStateSeating;
        break;
    case kStateSeating: {
        // The seat is looked up again when the walk ends. If the last dock now holds fewer units
        // than m_nDismissCount, dismissing is turned off.
        int seat = FirstFreeSeat();
        ClearPlace(m_pActor);
        if (seat >= 0)
            m_Boat[seat] = m_pActor;
        m_pActor = nullptr;
        m_nState = kStateIdle;
        if (CountOnDock(LastDock()) < m_nDismissCount && m_pControls)
            m_pControls->SetDismissEnabled(false);
        break;
    }
    case kStateLanding: {
        int place = FirstFreePlace(m_nCurrentDock);
        // With the current dock full, play returns to idle and the unit stays seated.
        if (place < 0) {
            m_nState = kStateIdle;
            break;
        }
        auto [x, y] = PlacePosition(m_nCurrentDock, place);
        m_pActor->SetTarget(x, y);
        m_nState = kStateWalkToPlace;
        break;
    }
    case kStateWalkToPlace:
        if (m_pActor->WalkStep())
            m_nState = kStatePlacing;
        break;
    case kStatePlacing: {
        // The seat is freed first, and then the unit takes the first free place on the current
        // dock.
        int seat = SeatOf(m_pActor);
        if (seat >= 0)
            m_Boat[seat] = nullptr;
        int place = FirstFreePlace(m_nCurrentDock);
        if (place >= 0)
            PlaceUnit(m_pActor, m_nCurrentDock, place);
        m_pActor = nullptr;
        m_nState = kStateAfterLanding;
        break;
    }
    // Both message states show their callout and return to idle within one step.
    case kStateBoatFull:
        ShowBoatMessage(kBoatFullMessage);
        break;
    case kStateSailing:
        if (SailStep()) {
            m_pBoatman->StartAnimation("default");
            m_nState = kStateAfterMove;
        }
        break;
    case kStateEaterWalking: {
        if (!m_pActor || !m_pVictim) {
            m_nState = kStateIdle;
            break;
        }
        // The smoke starts at the first touch while walking. m_bSmokePlaying keeps it from
        // starting twice.
        if (!m_bSmokePlaying && m_pActor->Touches(*m_pVictim))
            StartSmoke();
        if (m_pActor->WalkStep()) {
            // Units without pictures never touch: the fight starts when the eater arrives.
            if (!m_bSmokePlaying)
                StartSmoke();
            m_nState = kStateFight;
        }
        break;
    }
    // Each sail or walk-over ends here. If an eater is found it walks to its victim; otherwise
    // survival play may bring in the next group.
    case kStateAfterMove:
        if (FindEating()) {
            m_nState = kStateEaterWalking;
        } else {
            m_nState = kStateIdle;
            BringGroup(false);
        }
        break;
    case kStateFight:
        Fight();
        break;
    // Walking over is refused while any seat within the layout's seat count is taken, and the
    // boat-not-empty message is shown instead.
    case kStateWalkingOver: {
        bool loaded = false;
        for (int s = 0; s < m_Layout.nSeats && s < kMaxSeats; ++s)
            loaded = loaded || m_Boat[s];
        if (loaded) {
            m_pActor = nullptr;
            m_nState = kStateBoatNotEmpty;
        } else if (WalkOverStep()) {
            m_nState = kStateAfterWalk;
        }
        break;
    }
    case kStateAfterWalk:
        MoveIslandUnits();
        m_nState = kStateAfterMove;
        break;
    case kStateBoatNotEmpty:
        ShowBoatMessage(kBoatNotEmptyMessage);
        break;
    case kStateAfterLanding:
        AfterLanding();
        break;
    case kStateGroupArriving: {
        bool all = true;
        // WalkStep is called before the && test, so every arriving unit moves every frame even
        // after one has not yet arrived.
        for (CAnimal* unit : m_Arriving)
            all = unit->WalkStep() && all;
        if (all) {
            m_Arriving.clear();
            m_nState = kStateIdle;
        }
        break;
    }
    case kStateGroupLeaving:
        Leaving();
        break;
    default:
        break;
    }
}

// The pointer goes to the first occupied seat. With an empty boat no hint point is added, and the
// overlay then draws neither pointer nor callout.
void PuzzelManager::ShowBoatMessage(int message)
{
    for (int s = 0; s < m_Layout.nSeats && s < kMaxSeats; ++s)
        if (m_Boat[s]) {
            m_HintPoints.emplace_back(m_Boat[s]->m_fX, m_Boat[s]->m_fY);
            break;
        }
    ShowCallout(GetString(message));
    m_nState = kStateIdle;
}

void PuzzelManager::ShowCallout(const char* text)
{
    m_strCallout = text ? text : "";
    m_nCalloutState = kCalloutStart;
}

void PuzzelManager::StartSmoke()
{
    m_bSmokePlaying = true;
    puzzleart::StartAnimation(m_pSmoke, 0);
    puzzleart::SetFrame(m_pSmoke, 0);
    m_fSmokeX = m_pVictim->m_fX;
    m_fSmokeY = m_pVictim->m_fY;
    // The victim's required flag is kept here because the victim is removed halfway through the
    // smoke, before Fight decides whether the level is lost.
    m_bVictimRequired = m_pVictim->m_bRequired;
    puzzlesound::PlayCommon(kFightSound);
}

void PuzzelManager::Fight()
{
    const int frame = puzzleart::CurrentFrame(m_pSmoke);
    // Halfway through animation 0's frames (frame 5 of 10), the eater takes the victim's place.
    // Clearing m_pVictim makes this happen only once.
    if (frame >= puzzleart::FrameCount(m_pSmoke, 0) / 2) {
        if (m_bVictimRequired && m_pActor)
            m_pActor->StartAnimation(kAnimEat);
        if (m_pVictim && m_pActor) {
            ClearPlace(m_pActor);
            DOCK_PLACE at = FindUnit(m_pVictim);
            CAnimal* eater = m_pActor;
            RemoveUnit(m_pVictim);
            m_pVictim = nullptr;
            if (at.nDock >= 0)
                PlaceUnit(eater, at.nDock, at.nPlace);
        }
    }
    // The last frame of the smoke's current animation (its first, unless the set chains another).
    if (frame >= puzzleart::FrameCount(m_pSmoke, puzzleart::CurrentAnimation(m_pSmoke)) - 1) {
        m_bSmokePlaying = false;
        // Eating a required unit loses the level; any other eating returns to idle.
        if (m_bVictimRequired) {
            m_nState = kStateLost;
            m_pBoatman->StartAnimation("lost");
        } else {
            m_nState = kStateIdle;
        }
    }
}

void PuzzelManager::OnUnitClick(CAnimal* unit)
{
    // Any click fades the callout, even one that is then ignored.
    m_nCalloutState = kCalloutFadingOut;
    if (!unit || !unit->m_bSelectable)
        return;
    // While busy, only the latest click is kept, to be replayed by AfterStep once play is idle.
    // Clicks after a win or loss are not kept.
    if (m_nState != kStateIdle || m_pActor) {
        // The unit on its way now is left out: a double click must not send it back.
        if (m_nState != kStateWon && m_nState != kStateLost && unit != m_pActor)
            m_pQueuedClick = unit;
        return;
    }
    DOCK_PLACE at = FindUnit(unit);
    // A unit on the current dock boards. A unit on a seat and on no dock lands. Any other unit is
    // ignored. BeginMove runs before the state changes, so the first snapshot shows the level at
    // rest.
    if (at.nDock == m_nCurrentDock) {
        BeginMove();
        m_pActor = unit;
        m_nState = kStateBoarding;
    } else if (at.nDock < 0 && SeatOf(unit) >= 0) {
        BeginMove();
        m_pActor = unit;
        m_nState = kStateLanding;
        m_pLastUnloaded = unit;
    }
}

void PuzzelManager::SailAcross()
{
    m_nCalloutState = kCalloutFadingOut;
    if (m_nState != kStateIdle)
        return;
    BeginMove();
    m_pBoatman->StartAnimation("right");
    // The crossing is counted when sailing starts, not when it ends.
    ++m_nCrossings;
    m_nState = kStateSailing;
}

void PuzzelManager::WalkOver()
{
    m_nCalloutState = kCalloutFadingOut;
    if (m_nState != kStateIdle)
        return;
    // Only from an island's end: a bank has no other end to walk to.
    const int target = Dock(m_nCurrentDock).nSide == kSideRiverRight ? m_nCurrentDock - 1 : m_nCurrentDock + 1;
    if (m_nCurrentDock == 0 || m_nCurrentDock == LastDock() || target < 0 || target >= DockCount())
        return;
    BeginMove();
    m_nState = kStateWalkingOver;
}

bool PuzzelManager::SailStep()
{
    // From a dock that is not on the river's left, the boat sails to the next dock; from a left
    // dock, to the previous one.
    const int d = Dock(m_nCurrentDock).nSide != kSideRiverLeft ? 1 : -1;
    const float target = static_cast<float>(Dock(m_nCurrentDock + d).nStopX);
    const int half = m_pBoatman->m_nBoatWidth / 2;
    float s = puzzleart::FrameStep(2.3f);
    bool arrived;
    if (d > 0) {
        // The leading edge is the truncated x plus half the boat's width. For example, x 100.7
        // with half width 40 gives an edge of 140. With a target of 142 and a step of 2.3 the boat
        // arrives, and the step is cut to 2, so the edge lands exactly on 142.
        const float edge = static_cast<float>(static_cast<int>(m_pBoatman->m_fX) + half);
        arrived = edge + s >= target;
        if (arrived)
            s = std::trunc(target - edge);
    } else {
        const float edge = static_cast<float>(static_cast<int>(m_pBoatman->m_fX) - half);
        arrived = edge - s <= target;
        if (arrived)
            s = std::trunc(edge - target);
    }
    m_pBoatman->m_fX += s * static_cast<float>(d);
    // Seated units move by the same amount so they stay on the boat.
    for (CAnimal* seated : m_Boat)
        if (seated)
            seated->m_fX += s * static_cast<float>(d);
    HideLevelButtons();
    if (arrived) {
        m_nCurrentDock += d;
        ShowButtons();
    }
    return arrived;
}

bool PuzzelManager::WalkOverStep()
{
    HideLevelButtons();
    const int target = Dock(m_nCurrentDock).nSide == kSideRiverRight ? m_nCurrentDock - 1 : m_nCurrentDock + 1;
    m_pBoatman->StartWalk(Dock(m_nCurrentDock), Dock(target));
    if (!m_pBoatman->WalkStep())
        return false;
    const DOCK_INFO& dock = Dock(target);
    const float half = m_pBoatman->m_nBoatWidth / 2.0f;
    // On arrival the boatman is put at the target dock's stop point, shifted half a boat width to
    // the right for a dock not on the river's left and to the left otherwise, and half a boat
    // height down.
    m_pBoatman->m_fX = static_cast<float>(dock.nStopX) + (dock.nSide != kSideRiverLeft ? half : -half);
    m_pBoatman->m_fY = static_cast<float>(dock.nStopY) + m_pBoatman->m_nBoatHeight / 2.0f;
    m_nCurrentDock = target;
    ShowButtons();
    return true;
}

void PuzzelManager::HideLevelButtons()
{
    if (m_pControls)
        for (int button = 0; button < kLevelButtonCount; ++button)
            m_pControls->ShowLevelButton(button, false);
}

// A dock not on the river's left shows dock button 1, plus river button 1 when a dock two below
// exists. A left dock shows dock button 2, plus river button 2 when a next dock exists.
void PuzzelManager::ShowButtons()
{
    HideLevelButtons();
    if (!m_pControls)
        return;
    if (Dock(m_nCurrentDock).nSide != kSideRiverLeft) {
        m_pControls->ShowLevelButton(kNextDockButton1, true);
        if (m_nCurrentDock - 2 >= 0)
            m_pControls->ShowLevelButton(kNextRiverButton1, true);
    } else {
        m_pControls->ShowLevelButton(kNextDockButton2, true);
        if (m_nCurrentDock + 1 < DockCount())
            m_pControls->ShowLevelButton(kNextRiverButton2, true);
    }
}
