// Undo and redo in level play: the level's state taken at rest after each move and put back.
#include "puzzle/PuzzelManager.h"

#include "puzzle/Animal.h"
#include "puzzle/Boatman.h"
#include "puzzle/LevelControls.h"

#include <algorithm>
#include <utility>

namespace {
// Returns the position of unit in any iterable list, or −1 when it is absent.
template <typename List> int IndexOf(const List& list, const CAnimal* unit)
{
    const auto it = std::find(list.begin(), list.end(), unit);
    return it == list.end() ? -1 : static_cast<int>(std::distance(list.begin(), it));
}
} // namespace

LEVEL_SNAPSHOT PuzzelManager::TakeSnapshot() const
{
    LEVEL_SNAPSHOT state;
    state.Units.reserve(m_Units.size());
    // Units are recorded in m_Units order. A unit on no dock, seat or waiting list gets −1 in
    // those fields.
    for (const CAnimal* unit : m_Units) {
        UNIT_SNAPSHOT record;
        record.strTypeFile = unit->m_szTypeFile;
        const DOCK_PLACE at = FindUnit(unit);
        record.nDock = at.nDock;
        record.nPlace = at.nPlace;
        record.nSeat = SeatOf(unit);
        record.nWaiting = IndexOf(m_Waiting, unit);
        record.fX = unit->m_fX;
        record.fY = unit->m_fY;
        record.nFacing = unit->m_nFacing;
        state.Units.push_back(std::move(record));
    }
    for (const CAnimal* type : m_Types)
        state.Types.push_back(IndexOf(m_Units, type));
    state.nState = m_nState;
    state.nCurrentDock = m_nCurrentDock;
    state.nCrossings = m_nCrossings;
    state.nScoreAdded = m_nScoreAdded;
    if (m_pBoatman) {
        state.fBoatX = m_pBoatman->m_fX;
        state.fBoatY = m_pBoatman->m_fY;
    }
    return state;
}

void PuzzelManager::RestoreSnapshot(const LEVEL_SNAPSHOT& state)
{
    // Every unit is made again: the ones eaten since no longer exist, and one list of units in
    // the recorded order keeps the level's unit order (saving, the rules page) as it was.
    DestroyUnits();
    std::vector<CAnimal*> made;
    std::vector<std::pair<int, CAnimal*>> waiting;
    for (const UNIT_SNAPSHOT& record : state.Units) {
        // A type file gone since the level was loaded leaves that unit out.
        CAnimal* unit = CreateUnit(record.strTypeFile.c_str(), -1);
        // A null is pushed for a unit that could not be made, so the type indices still line up
        // with the recorded order.
        made.push_back(unit);
        if (!unit)
            continue;
        if (record.nDock >= 0 && record.nDock < kMaxDocks && record.nPlace >= 0 && record.nPlace < kMaxPlaces)
            m_Docks[record.nDock][record.nPlace] = unit;
        if (record.nSeat >= 0 && record.nSeat < kMaxSeats)
            m_Boat[record.nSeat] = unit;
        if (record.nWaiting >= 0)
            waiting.emplace_back(record.nWaiting, unit);
        unit->m_fX = record.fX;
        unit->m_fY = record.fY;
        // The walk target is set to the unit's position so it stands still after the restore.
        unit->SetTarget(record.fX, record.fY);
        unit->m_nFacing = record.nFacing;
    }
    m_Types.clear();
    for (int index : state.Types)
        if (index >= 0 && index < static_cast<int>(made.size()) && made[static_cast<size_t>(index)])
            m_Types.push_back(made[static_cast<size_t>(index)]);
    // The waiting list is rebuilt in recorded index order, so the same unit is again at the back,
    // the next to arrive.
    std::sort(waiting.begin(), waiting.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& entry : waiting)
        m_Waiting.push_back(entry.second);

    m_nState = state.nState;
    // The dock is clamped into range; for example, 7 with 5 docks becomes 4.
    m_nCurrentDock = std::clamp(state.nCurrentDock, 0, std::max(0, DockCount() - 1));
    m_nCrossings = state.nCrossings;
    m_bSmokePlaying = false;
    m_bMoveOn = false;
    m_ScoreTexts.clear();
    m_HintPoints.clear();
    m_nCalloutState = kCalloutFadingOut;
    if (m_pBoatman) {
        m_pBoatman->m_fX = state.fBoatX;
        m_pBoatman->m_fY = state.fBoatY;
        m_pBoatman->m_bWalking = false;
        m_pBoatman->StartAnimation(m_nState == kStateLost ? "lost" : "default");
    }
    if (m_pControls) {
        // Only the difference is sent to the controls. With 30 added now and 10 in the state, −20
        // is applied; m_nScoreAdded is updated after that.
        if (state.nScoreAdded != m_nScoreAdded)
            m_pControls->AddScore(state.nScoreAdded - m_nScoreAdded, true);
        if (m_bSurvival) {
            if (m_Waiting.empty())
                m_pControls->HideSpawnButton();
            else
                m_pControls->OnSurvivalSetUp();
            m_pControls->SetDismissEnabled(CountOnDock(LastDock()) >= m_nDismissCount);
        }
    }
    m_nScoreAdded = state.nScoreAdded;
    ShowButtons();
}

bool PuzzelManager::Undo()
{
    if (!CanUndo())
        return false;
    const LEVEL_SNAPSHOT* state = m_History.StepBack();
    if (!state)
        return false;
    RestoreSnapshot(*state);
    return true;
}

bool PuzzelManager::Redo()
{
    // Redo is gated by the same CanUndo check as Undo.
    if (!CanUndo())
        return false;
    const LEVEL_SNAPSHOT* state = m_History.StepForward();
    if (!state)
        return false;
    RestoreSnapshot(*state);
    return true;
}

void PuzzelManager::BeginMove()
{
    // The level at rest before the first move is recorded only once, when the history is empty.
    // Marking the move as under way makes AfterStep record the state it ends in.
    if (m_History.Empty())
        m_History.Record(TakeSnapshot());
    m_bMoveOn = true;
}

void PuzzelManager::AfterStep()
{
    // While undo is not allowed, a won level drops any queued click. Otherwise the move stays
    // marked, so it is recorded once undo is allowed again.
    if (!CanUndo()) {
        if (m_nState == kStateWon)
            m_pQueuedClick = nullptr;
        else
            m_bMoveOn = true;
        return;
    }
    if (m_bMoveOn) {
        // Record ignores a state equal to the current one, so a frame that changes nothing adds no
        // history.
        m_History.Record(TakeSnapshot());
        m_bMoveOn = false;
    }
    // The queued click is taken and cleared in one step, so it is replayed at most once; if play
    // is not idle it is dropped.
    CAnimal* queued = std::exchange(m_pQueuedClick, nullptr);
    if (queued && m_nState == kStateIdle)
        OnUnitClick(queued);
}
