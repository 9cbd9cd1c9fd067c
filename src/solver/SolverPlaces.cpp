// The solver's exact model: every place of every dock.
#include "solver/SolverPlaces.h"

#include "solver/PuzzleSolver.h"
#include "solver/SolverCounts.h"
#include "solver/SolverDistances.h"

#include <algorithm>
#include <bit>

namespace solver {

namespace {
// The bits needed for values 0 through most: 5 needs 3, and 0 needs none, giving a field that
// always reads 0.
uint32_t WidthOf(uint64_t most) { return static_cast<uint32_t>(std::bit_width(most)); }
} // namespace

CPlaceModel::CPlaceModel(CSolverLevel& level, const CDistanceTable* distances) : m_Level(level), m_pDistances(distances)
{
    m_nClasses = level.ClassCount();
    // Three bits hold the boatman's dock, so dock numbers up to 7 fit.
    m_Dock = m_Layout.Add(3);
    // Remaining counts down from the queue's length; with 5 waiting units it needs 3 bits.
    m_Remaining = m_Layout.Add(WidthOf(level.m_Queue.size()));
    // Crossings are always capped at the limit, so the limit's width suffices; outside survival
    // the limit stays 0 and the field takes no bits.
    m_Crossings = m_Layout.Add(WidthOf(static_cast<uint64_t>(level.m_nCrossingLimit)));
    // A place holds 0 or a class plus one, up to the class count: with 3 classes that is 2 bits.
    m_nPlaceBits = WidthOf(static_cast<uint64_t>(m_nClasses));
    for (int d = 0; d < level.m_nDocks; ++d)
        for (int k = 0; k < kMaxPlaces; ++k)
            m_PlaceFields[d][k] = m_Layout.Add(m_nPlaceBits);
    for (const SOLVER_CLASS& type : level.m_Classes)
        m_BoatFields.push_back(m_Layout.Add(WidthOf(std::min<size_t>(type.Units.size(), static_cast<size_t>(level.m_nSeats)))));
    m_nWords = m_Layout.Words();
    // m_Key is the scratch into which Emit packs each successor.
    m_Key.resize(m_nWords);
}

void CPlaceModel::Pack(const STATE& state, uint64_t* key) const
{
    // The key is zeroed first so that bits no field covers, such as those skipped when a field
    // moves to the next word, are equal for equal states; the table compares whole words.
    std::fill(key, key + Words(), 0);
    SetField(key, m_Dock, static_cast<uint64_t>(state.nDock));
    SetField(key, m_Remaining, static_cast<uint64_t>(state.nRemaining));
    SetField(key, m_Crossings, static_cast<uint64_t>(state.nCrossings));
    // Only the layout's docks are stored in the key.
    for (int d = 0; d < m_Level.m_nDocks; ++d)
        for (int k = 0; k < kMaxPlaces; ++k)
            SetField(key, m_PlaceFields[d][k], state.Places[d][k]);
    for (size_t c = 0; c < m_BoatFields.size(); ++c)
        SetField(key, m_BoatFields[c], state.Boat[c]);
}

void CPlaceModel::Unpack(const uint64_t* key, STATE& state) const
{
    // Places of docks beyond the layout are not written and keep what the state held, zero for a
    // fresh STATE.
    state.nDock = static_cast<int>(GetField(key, m_Dock));
    state.nRemaining = static_cast<int>(GetField(key, m_Remaining));
    state.nCrossings = static_cast<int>(GetField(key, m_Crossings));
    for (int d = 0; d < m_Level.m_nDocks; ++d)
        for (int k = 0; k < kMaxPlaces; ++k)
            state.Places[d][k] = static_cast<uint8_t>(GetField(key, m_PlaceFields[d][k]));
    state.Boat.resize(m_BoatFields.size());
    for (size_t c = 0; c < m_BoatFields.size(); ++c)
        state.Boat[c] = static_cast<uint8_t>(GetField(key, m_BoatFields[c]));
}

void CPlaceModel::Start(uint64_t* key) const
{
    STATE state;
    state.nDock = m_Level.m_nBoatman;
    state.nRemaining = static_cast<int>(m_Level.m_Queue.size());
    // The starting crossings are capped at the limit, as every sail caps them, so they fit their
    // field.
    state.nCrossings = std::min(m_Level.m_nCrossings, m_Level.m_nCrossingLimit);
    std::copy(&m_Level.m_Places[0][0], &m_Level.m_Places[0][0] + kMaxDocks * kMaxPlaces, &state.Places[0][0]);
    for (int c : m_Level.m_Boat)
        state.Boat.push_back(static_cast<uint8_t>(c));
    Pack(state, key);
}

uint32_t CPlaceModel::BoundOf(const STATE& state) const
{
    // Required units are counted per piece of land and in the boat, then handed with the boatman's
    // land and the seats to CrossingBound.
    int onLand[kMaxDocks] = {};
    for (int d = 0; d < m_Level.m_nDocks; ++d)
        for (uint8_t unit : state.Places[d])
            onLand[CSolverLevel::LandOf(d)] += unit && m_Level.m_Classes[unit - 1u].bRequired;
    int inBoat = 0;
    for (size_t c = 0; c < state.Boat.size(); ++c)
        inBoat += m_Level.m_Classes[c].bRequired ? state.Boat[c] : 0;
    // Lands number LandOf(last dock) + 1: four docks give lands 0, 1 and 2.
    uint32_t bound = CrossingBound(onLand, CSolverLevel::LandOf(m_Level.m_nDocks - 1) + 1, inBoat,
                                   CSolverLevel::LandOf(state.nDock), m_Level.m_nSeats);
    if (!m_pDistances)
        return bound;
    // The same units counted: docks, then the boat, then gone.
    const size_t docks = static_cast<size_t>(m_Level.m_nDocks);
    // Each class gets docks + 2 counts: one per dock, one for the boat, and one for units gone,
    // left at 0 here. With 3 docks, class 1's count on dock 2 sits at 1 * 5 + 2 = 7.
    const size_t slots = docks + 2;
    m_Counts.assign(static_cast<size_t>(m_nClasses) * slots, 0);
    for (size_t d = 0; d < docks; ++d)
        for (uint8_t unit : state.Places[d])
            if (unit)
                ++m_Counts[(unit - 1u) * slots + d];
    for (size_t c = 0; c < static_cast<size_t>(m_nClasses); ++c)
        m_Counts[c * slots + docks] = state.Boat[c];
    uint32_t distance = m_pDistances->Distance(m_Counts.data(), state.nDock, state.nRemaining, state.nCrossings);
    // A state the hopeful model cannot win gets kNoWin, and Emit drops it.
    if (distance == CDistanceTable::kNoWin)
        return kNoWin;
    // Both are lower bounds, so the larger is kept; a state the hopeful search never met falls
    // back to the crossing bound.
    return distance == CDistanceTable::kUnknown ? bound : std::max(bound, distance);
}

uint32_t CPlaceModel::Bound(const uint64_t* key) const
{
    STATE state;
    Unpack(key, state);
    // Search asks this for the start state only; successors get their bound through Emit.
    return BoundOf(state);
}

bool CPlaceModel::Solved(const STATE& state) const
{
    // A win needs an empty boat and no required unit on any dock but the last; the waiting queue
    // is not looked at here.
    for (uint8_t seated : state.Boat)
        if (seated)
            return false;
    for (int d = 0; d + 1 < m_Level.m_nDocks; ++d)
        for (uint8_t unit : state.Places[d])
            if (unit && m_Level.m_Classes[unit - 1u].bRequired)
                return false;
    return true;
}

int CPlaceModel::FirstFree(const STATE& state, int dock) const
{
    // Only places below the per-dock count are searched, so a landing never goes beyond it; -1
    // when those are all taken.
    for (int k = 0; k < m_Level.m_nPlaces; ++k)
        if (!state.Places[dock][k])
            return k;
    return -1;
}

EAT_RESULT CPlaceModel::Eating(const uint8_t* places)
{
    uint64_t code = 0;
    // An arrangement is remembered only when its places, m_nPlaceBits each, fit one 64-bit code;
    // otherwise the level is asked every time.
    if (m_nPlaceBits * kMaxPlaces <= 64) {
        for (int k = 0; k < kMaxPlaces; ++k)
            code |= static_cast<uint64_t>(places[k]) << (k * m_nPlaceBits);
        auto found = m_Memo.find(code);
        if (found != m_Memo.end())
            return found->second;
    }
    EAT_RESULT result = m_Level.Judge(places);
    if (m_nPlaceBits * kMaxPlaces <= 64)
        m_Memo.emplace(code, result);
    return result;
}

// A group comes only in survival with units waiting, and only when the first free place of dock 0
// leaves at least a group's worth of places before the end.
void CPlaceModel::BringGroup(STATE& state, bool force, bool solved) const
{
    if (!m_Level.m_bSurvival || state.nRemaining == 0)
        return;
    int first = FirstFree(state, 0);
    if (first < 0 || m_Level.m_nPlaces - first < m_Level.m_nGroupSize)
        return;
    // Unforced, a group waits until the crossings reach the limit or the state before the move was
    // solved.
    if (!force && state.nCrossings < m_Level.m_nCrossingLimit && !solved)
        return;
    // The crossing count starts over with each group.
    state.nCrossings = 0;
    int queued = static_cast<int>(m_Level.m_Queue.size());
    for (int i = 0; i < m_Level.m_nGroupSize && state.nRemaining > 0; ++i) {
        int place = FirstFree(state, 0);
        if (place < 0)
            break;
        // queued - nRemaining indexes the next unit: with 5 queued and 5 remaining it is Queue[0];
        // a group ends early when the queue or dock 0's places run out.
        state.Places[0][place] = static_cast<uint8_t>(m_Level.m_Queue[static_cast<size_t>(queued - state.nRemaining)] + 1);
        --state.nRemaining;
    }
}

bool CPlaceModel::AfterMove(STATE& state, bool solved)
{
    // Docks are checked from the lowest, skipping the boatman's own; only the first eating found
    // is applied, and that move brings no group.
    for (int d = 0; d < m_Level.m_nDocks; ++d) {
        if (d == state.nDock)
            continue;
        EAT_RESULT eating = Eating(state.Places[d]);
        if (eating.nEater < 0)
            continue;
        // A required victim loses the level, and the move is not emitted.
        if (eating.bLost)
            return false;
        // The eater takes the victim's place.
        state.Places[d][eating.nVictim] = state.Places[d][eating.nEater];
        state.Places[d][eating.nEater] = 0;
        return true;
    }
    BringGroup(state, false, solved);
    return true;
}

void CPlaceModel::Emit(const STATE& state, uint32_t move, uint32_t cost, bool wins, IEmit& emit)
{
    // A winning successor needs no bound; one bounded by kNoWin is never handed on.
    uint32_t bound = wins ? 0 : BoundOf(state);
    if (bound == kNoWin)
        return;
    // The key is packed into the shared m_Key, so the receiver must copy it before the next Emit,
    // as Search's take does.
    Pack(state, m_Key.data());
    emit(m_Key.data(), {move, cost, bound, wins});
}

bool CPlaceModel::Expand(const uint64_t* key, uint32_t lastMove, IEmit& emit)
{
    STATE state;
    Unpack(key, state);
    const int dock = state.nDock;
    // -1 at the start state, where no move came before.
    const int lastKind = lastMove == kNoMove ? -1 : MoveKind(lastMove);
    int seated = 0;
    for (uint8_t n : state.Boat)
        seated += n;
    // AfterMove and BringGroup are given whether the state was solved before the move, not the
    // successor's.
    const bool solved = Solved(state);
    const int board = static_cast<int>(SolveMoveKind::Board);

    // Boardings commute: of two in a row only the one in place order is made.
    if (seated < m_Level.m_nSeats)
        for (int k = 0; k < kMaxPlaces; ++k) {
            int unit = state.Places[dock][k];
            if (!unit || !m_Level.m_Classes[static_cast<size_t>(unit - 1)].bSelectable)
                continue;
            // After boarding from place 4, places 0 to 3 are skipped, so each set of boardings is
            // reached in one order.
            if (lastKind == board && k < MoveArgument(lastMove))
                continue;
            STATE next = state;
            next.Places[dock][k] = 0;
            ++next.Boat[static_cast<size_t>(unit - 1)];
            Emit(next, PackMove(board, k), 0, false, emit);
        }
    // A landing always uses the first free place, one successor per selectable class in the boat;
    // it is the only move emitted as a win, and only with nobody waiting.
    int free = FirstFree(state, dock);
    if (free >= 0)
        for (int c = 0; c < m_nClasses; ++c) {
            if (!state.Boat[static_cast<size_t>(c)] || !m_Level.m_Classes[static_cast<size_t>(c)].bSelectable)
                continue;
            STATE next = state;
            next.Places[dock][free] = static_cast<uint8_t>(c + 1);
            --next.Boat[static_cast<size_t>(c)];
            bool wins = next.nRemaining == 0 && Solved(next);
            Emit(next, PackMove(static_cast<int>(SolveMoveKind::Land), c), 0, wins, emit);
        }
    int other = m_Level.OtherEnd(dock);
    // A walk along an island needs an empty boat and a dock with another end; the level's own
    // re-indexing moves the units.
    if (other >= 0 && seated == 0) {
        STATE next = state;
        next.nDock = other;
        m_Level.MoveIsland(other, next.Places);
        if (AfterMove(next, solved))
            Emit(next, PackMove(static_cast<int>(SolveMoveKind::Walk), 0), 0, false, emit);
    }
    {
        STATE next = state;
        next.nDock = m_Level.Facing(dock);
        // Sailing is the only move that costs a crossing; the count is capped at the limit to fit
        // its field.
        next.nCrossings = std::min(next.nCrossings + 1, m_Level.m_nCrossingLimit);
        if (AfterMove(next, solved))
            Emit(next, PackMove(static_cast<int>(SolveMoveKind::Sail), 0), 1, false, emit);
    }
    if (m_Level.m_bSurvival) {
        const int last = m_Level.m_nDocks - 1;
        int onLast = 0;
        for (uint8_t unit : state.Places[last])
            onLast += unit != 0;
        // Dismissal needs at least the dismiss count of units, of any class, on the last dock, and
        // removes only the required ones.
        if (onLast >= m_Level.m_nDismissCount) {
            STATE next = state;
            for (uint8_t& unit : next.Places[last])
                if (unit && m_Level.m_Classes[unit - 1u].bRequired)
                    unit = 0;
            // If that leaves the level solved, a group may come at once.
            if (Solved(next))
                BringGroup(next, false, true);
            Emit(next, PackMove(static_cast<int>(SolveMoveKind::Dismiss), 0), 0, false, emit);
        }
        if (state.nRemaining > 0) {
            STATE next = state;
            // Spawn forces a group in without waiting for the crossing limit, but still needs the
            // room BringGroup asks for.
            BringGroup(next, true, solved);
            Emit(next, PackMove(static_cast<int>(SolveMoveKind::Spawn), 0), 0, false, emit);
        }
    }
    // The place model never gives the search up.
    return true;
}

} // namespace solver
