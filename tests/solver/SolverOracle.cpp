// A slow, plain reference for the solver.
#include "solver/SolverOracle.h"

#include "puzzle/Animal.h"
#include "puzzle/PuzzelManager.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <deque>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace puzzletest {

namespace {

// Every place of every dock and every seat holds a unit number or -1.
struct ARRANGEMENT {
    std::array<int8_t, kMaxDocks * kMaxPlaces> Places;
    std::array<int8_t, kMaxSeats> Seats;
    // The boatman's dock.
    int8_t nDock;
    // How many units of the level's waiting list have not come in yet; they are taken from its
    // back.
    int8_t nWaiting;
    // Crossings since the last group came in, held no higher than the crossing limit so the number
    // of keys stays finite.
    int8_t nCrossings;

    int8_t& At(int dock, int place) { return Places[static_cast<size_t>(dock * kMaxPlaces + place)]; }
    // Units of one type file behave alike, so the key names their type file, not the unit.
    std::string Key(const std::vector<int8_t>& kinds) const
    {
        // Places keep their positions while seats are sorted, so boats holding the same kinds in
        // different seats give one key. Empty entries (-1) sort first.
        std::string key;
        for (int8_t unit : Places)
            key.push_back(unit < 0 ? -1 : kinds[static_cast<size_t>(unit)]);
        std::array<int8_t, kMaxSeats> seats;
        for (size_t s = 0; s < seats.size(); ++s)
            seats[s] = Seats[s] < 0 ? -1 : kinds[static_cast<size_t>(Seats[s])];
        std::sort(seats.begin(), seats.end());
        key.append(reinterpret_cast<const char*>(seats.data()), seats.size());
        key.push_back(nDock);
        key.push_back(nWaiting);
        key.push_back(nCrossings);
        return key;
    }
};

class Oracle {
public:
    // Units on docks are numbered first, then waiting units. The level's docks, boat and current
    // dock are copied so that the destructor can put them back after Run has loaded other
    // arrangements into them.
    explicit Oracle(PuzzelManager& level) : m_Level(level)
    {
        for (CAnimal* unit : level.m_Units)
            Number(unit);
        for (CAnimal* unit : level.m_Waiting)
            Number(unit);
        std::memcpy(m_SavedDocks, level.m_Docks, sizeof(m_SavedDocks));
        std::memcpy(m_SavedBoat, level.m_Boat, sizeof(m_SavedBoat));
        m_nSavedDock = level.m_nCurrentDock;
    }
    ~Oracle()
    {
        std::memcpy(m_Level.m_Docks, m_SavedDocks, sizeof(m_SavedDocks));
        std::memcpy(m_Level.m_Boat, m_SavedBoat, sizeof(m_SavedBoat));
        m_Level.m_nCurrentDock = m_nSavedDock;
        m_Level.m_pActor = m_Level.m_pVictim = nullptr;
    }

    ORACLE_RESULT Run(uint64_t limit);

private:
    int Number(CAnimal* unit)
    {
        // A unit seen again keeps its number, and a new one gets the next number. Its kind is the
        // number first given to its type file, so m_KindOf[number] is its kind: type files A, B, A
        // give kinds 0, 1, 0.
        auto [it, added] = m_Numbers.emplace(unit, static_cast<int>(m_Units.size()));
        if (added) {
            m_Units.push_back(unit);
            auto [kind, fresh] = m_Kinds.emplace(unit->m_szTypeFile, static_cast<int>(m_Kinds.size()));
            m_KindOf.push_back(static_cast<int8_t>(kind->second));
        }
        return it->second;
    }
    CAnimal* Unit(int8_t number) const { return number < 0 ? nullptr : m_Units[static_cast<size_t>(number)]; }
    // Writes the arrangement into the level so its own eating search and island re-indexing act on
    // it. The waiting and crossing counts stay only in the arrangement.
    void Load(const ARRANGEMENT& a)
    {
        for (int d = 0; d < kMaxDocks; ++d)
            for (int k = 0; k < kMaxPlaces; ++k)
                m_Level.m_Docks[d][k] = Unit(a.Places[static_cast<size_t>(d * kMaxPlaces + k)]);
        for (int s = 0; s < kMaxSeats; ++s)
            m_Level.m_Boat[s] = Unit(a.Seats[static_cast<size_t>(s)]);
        m_Level.m_nCurrentDock = a.nDock;
    }
    // Reads back only the docks; seats, dock and counts are left to the caller. A unit the
    // constructor did not number makes at() throw.
    void Save(ARRANGEMENT& a)
    {
        for (int d = 0; d < kMaxDocks; ++d)
            for (int k = 0; k < kMaxPlaces; ++k) {
                CAnimal* unit = m_Level.m_Docks[d][k];
                a.At(d, k) = static_cast<int8_t>(unit ? m_Numbers.at(unit) : -1);
            }
    }
    int Places() const { return std::min(m_Level.PlacesPerDock(), kMaxPlaces); }
    // Looks only at the first Places() places and gives -1 when all of them are taken.
    int FirstFree(ARRANGEMENT& a, int dock) const
    {
        for (int k = 0; k < Places(); ++k)
            if (a.At(dock, k) < 0)
                return k;
        return -1;
    }
    // Waiting units are not counted here; Run tests nWaiting itself before declaring a win. The
    // inner loop's condition skips the last dock.
    bool Solved(ARRANGEMENT& a) const
    {
        for (int8_t seated : a.Seats)
            if (seated >= 0)
                return false;
        for (int d = 0; d < kMaxDocks; ++d)
            for (int k = 0; k < kMaxPlaces && d != m_Level.LastDock(); ++k)
                if (a.At(d, k) >= 0 && Unit(a.At(d, k))->m_bRequired)
                    return false;
        return true;
    }
    // A group comes in only in survival mode with units waiting, and only when the places from
    // dock 0's first free one to its end can hold a whole group. Unless forced, it also needs the
    // crossing count at the limit or the level solved. Example: eight places, first free place 2,
    // groups of 3: 8 - 2 = 6 ≥ 3 passes.
    void BringGroup(ARRANGEMENT& a, bool force)
    {
        if (!m_Level.m_bSurvival || a.nWaiting == 0)
            return;
        int first = FirstFree(a, 0);
        if (first < 0 || Places() - first < m_Level.m_nGroupSize)
            return;
        if (!force && a.nCrossings < m_Level.m_nCrossingLimit && !Solved(a))
            return;
        // Entry resets the count. Units fill successive first free places, taken from the back of
        // the waiting list.
        a.nCrossings = 0;
        for (int i = 0; i < m_Level.m_nGroupSize && a.nWaiting > 0; ++i) {
            int place = FirstFree(a, 0);
            if (place < 0)
                break;
            a.At(0, place) = static_cast<int8_t>(m_Numbers.at(m_Level.m_Waiting[static_cast<size_t>(a.nWaiting - 1)]));
            --a.nWaiting;
        }
    }
    // The eating search after a sail or walk; false when a required unit was eaten.
    bool AfterMove(ARRANGEMENT& a)
    {
        Load(a);
        // With no eating, the move stands and a group may come in. With eating, the eater takes
        // its victim's place and leaves its own empty, while a required victim rejects the whole
        // state.
        if (!m_Level.FindEating()) {
            BringGroup(a, false);
            return true;
        }
        CAnimal* victim = m_Level.m_pVictim;
        DOCK_PLACE eater = m_Level.FindUnit(m_Level.m_pActor);
        DOCK_PLACE eaten = m_Level.FindUnit(victim);
        m_Level.m_pActor = m_Level.m_pVictim = nullptr;
        if (victim->m_bRequired)
            return false;
        a.At(eaten.nDock, eaten.nPlace) = a.At(eater.nDock, eater.nPlace);
        a.At(eater.nDock, eater.nPlace) = -1;
        return true;
    }

    PuzzelManager& m_Level;
    std::vector<CAnimal*> m_Units;
    std::map<const CAnimal*, int> m_Numbers;
    std::map<std::string, int> m_Kinds;
    std::vector<int8_t> m_KindOf;
    CAnimal* m_SavedDocks[kMaxDocks][kMaxPlaces];
    CAnimal* m_SavedBoat[kMaxSeats];
    int m_nSavedDock = 0;
};

ORACLE_RESULT Oracle::Run(uint64_t limit)
{
    ORACLE_RESULT result;
    // Only the first SeatCount seats take boarders, capped at kMaxSeats.
    const int seats = std::min(m_Level.SeatCount(), kMaxSeats);
    // Outside survival the limit is 0, so nCrossings stays 0 and never splits keys.
    const int limitCrossings = m_Level.m_bSurvival ? std::max(0, m_Level.m_nCrossingLimit) : 0;
    ARRANGEMENT start{};
    Save(start);
    for (int s = 0; s < kMaxSeats; ++s)
        start.Seats[static_cast<size_t>(s)] = static_cast<int8_t>(m_Level.m_Boat[s] ? m_Numbers.at(m_Level.m_Boat[s]) : -1);
    start.nDock = static_cast<int8_t>(m_Level.m_nCurrentDock);
    start.nWaiting = static_cast<int8_t>(m_Level.m_bSurvival ? m_Level.m_Waiting.size() : 0);
    start.nCrossings = static_cast<int8_t>(std::min(m_Level.m_nCrossings, limitCrossings));

    // This is a 0-1 breadth-first search. Boarding, landing, walking and survival steps cost
    // nothing and go to the front of the deque. Each sail costs one and goes to the back, so
    // states leave the front in order of least crossings.
    std::vector<ARRANGEMENT> states{start};
    std::vector<int> crossings{0};
    std::unordered_map<std::string, size_t> seen{{start.Key(m_KindOf), 0}};
    std::deque<size_t> open{0};
    // A new key appends a state. A known key reached with fewer crossings takes the lower count
    // and is queued again. Otherwise the step is dropped.
    auto reach = [&](const ARRANGEMENT& next, int cost, int from) {
        auto [it, added] = seen.emplace(next.Key(m_KindOf), states.size());
        int reached = crossings[static_cast<size_t>(from)] + cost;
        if (added) {
            states.push_back(next);
            crossings.push_back(reached);
        } else if (crossings[it->second] <= reached) {
            return;
        } else {
            crossings[it->second] = reached;
        }
        if (cost)
            open.push_back(it->second);
        else
            open.push_front(it->second);
    };
    std::vector<bool> done;
    while (!open.empty()) {
        size_t at = open.front();
        open.pop_front();
        // done grows lazily because states grows during the search. The flag stops a state queued
        // twice from being expanded twice.
        if (done.size() <= at)
            done.resize(states.size(), false);
        if (done[at])
            continue;
        done[at] = true;
        // The limit is checked on expansion, so states can pass it by one expansion's successors
        // before the search gives up.
        if (states.size() > limit) {
            result.bGaveUp = true;
            break;
        }
        ARRANGEMENT a = states[at];
        int g = crossings[at];
        int dock = a.nDock;
        int from = static_cast<int>(at);
        int firstSeat = -1;
        // Boarding always fills the lowest empty usable seat; because the key sorts seats, other
        // seats would give the same states.
        for (int s = 0; s < seats && firstSeat < 0; ++s)
            if (a.Seats[static_cast<size_t>(s)] < 0)
                firstSeat = s;
        bool empty = std::all_of(a.Seats.begin(), a.Seats.end(), [](int8_t u) { return u < 0; });
        for (int k = 0; k < kMaxPlaces && firstSeat >= 0; ++k) {
            int8_t unit = a.At(dock, k);
            if (unit < 0 || !Unit(unit)->m_bSelectable)
                continue;
            ARRANGEMENT next = a;
            next.At(dock, k) = -1;
            next.Seats[static_cast<size_t>(firstSeat)] = unit;
            reach(next, 0, from);
        }
        int place = FirstFree(a, dock);
        for (int s = 0; s < kMaxSeats && place >= 0; ++s) {
            int8_t unit = a.Seats[static_cast<size_t>(s)];
            if (unit < 0 || !Unit(unit)->m_bSelectable)
                continue;
            ARRANGEMENT next = a;
            next.Seats[static_cast<size_t>(s)] = -1;
            next.At(dock, place) = unit;
            // Solved needs every seat empty, so only a landing that empties the boat can win. g is
            // already final because landing costs nothing. In survival, no unit may still be
            // waiting.
            if ((!m_Level.m_bSurvival || next.nWaiting == 0) && Solved(next)) {
                result.bSolvable = true;
                result.nCrossings = g;
                result.nStates = states.size();
                return result;
            }
            reach(next, 0, from);
        }
        // A sail goes across the river: one dock lower when the river is on the dock's left, one
        // higher otherwise. It is tried even with an empty boat.
        int side = m_Level.Dock(dock).nSide;
        int facing = side == kSideRiverLeft ? dock - 1 : dock + 1;
        {
            ARRANGEMENT next = a;
            next.nDock = static_cast<int8_t>(facing);
            next.nCrossings = static_cast<int8_t>(std::min<int>(next.nCrossings + 1, limitCrossings));
            if (AfterMove(next))
                reach(next, 1, from);
        }
        // A walk goes the other way. It needs an empty boat and is barred from dock 0 and the last
        // dock. MoveIslandUnits re-indexes the units, and Save reads them back before the eating
        // search.
        int end = side == kSideRiverRight ? dock - 1 : dock + 1;
        if (empty && dock != 0 && dock != m_Level.LastDock() && end >= 0 && end < m_Level.DockCount()) {
            ARRANGEMENT next = a;
            Load(next);
            m_Level.m_nCurrentDock = end;
            m_Level.MoveIslandUnits();
            Save(next);
            next.nDock = static_cast<int8_t>(end);
            if (AfterMove(next))
                reach(next, 0, from);
        }
        // When the last dock holds at least m_nDismissCount units, its required units are taken
        // off, and if that solves the level a group may come in. Separately, a forced group entry
        // is a free step of its own while units wait.
        if (m_Level.m_bSurvival) {
            int last = m_Level.LastDock();
            int onLast = 0;
            for (int k = 0; k < kMaxPlaces; ++k)
                onLast += a.At(last, k) >= 0;
            if (onLast >= m_Level.m_nDismissCount) {
                ARRANGEMENT next = a;
                for (int k = 0; k < kMaxPlaces; ++k)
                    if (next.At(last, k) >= 0 && Unit(next.At(last, k))->m_bRequired)
                        next.At(last, k) = -1;
                if (Solved(next))
                    BringGroup(next, false);
                reach(next, 0, from);
            }
            if (a.nWaiting > 0) {
                ARRANGEMENT next = a;
                BringGroup(next, true);
                reach(next, 0, from);
            }
        }
    }
    result.nStates = states.size();
    return result;
}

} // namespace

// The temporary Oracle's destructor runs after Run returns, which restores the level.
ORACLE_RESULT OracleSolve(PuzzelManager& level, uint64_t stateLimit) { return Oracle(level).Run(stateLimit); }

} // namespace puzzletest
