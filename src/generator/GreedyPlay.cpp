// Greedy play with the game's moves: on a piece of land holding units the boatman boards the step
// hint's answer (or, without one, the units that fit, in place order) and takes it forward,
// walking over islands; from an empty piece of land or the far bank he goes back empty-handed
// to the nearest land that still holds units. It stops lost, won, or on a state seen before.
#include "generator/GreedyPlay.h"

#include "puzzle/Animal.h"
#include "puzzle/PuzzelManager.h"
#include "solver/PuzzleSolver.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

int LandOf(int dock) { return (dock + 1) / 2; }

// The units of every dock by type name, and the boatman's dock.
std::string Signature(const PuzzelManager& level)
{
    std::string signature = std::to_string(level.m_nCurrentDock);
    for (int d = 0; d < level.DockCount(); ++d) {
        std::vector<std::string> names;
        for (const CAnimal* unit : level.m_Docks[d])
            if (unit)
                names.emplace_back(unit->TypeName());
        std::sort(names.begin(), names.end());
        signature += '|';
        for (const std::string& name : names)
            signature += name + ',';
    }
    return signature;
}

bool LandHoldsUnits(const PuzzelManager& level, int land)
{
    for (int d = 0; d < level.LastDock(); ++d)
        if (LandOf(d) == land && level.CountOnDock(d) > 0)
            return true;
    return false;
}

// The places of dock d that the step hint points at, in the hint's order.
std::vector<int> HintedPlaces(PuzzelManager& level, int dock)
{
    level.m_HintPoints.clear();
    level.ShowStepHint();
    std::vector<int> places;
    for (const auto& [x, y] : level.m_HintPoints)
        for (int k = 0; k < kMaxPlaces; ++k) {
            const CAnimal* unit = level.m_Docks[dock][k];
            if (unit && unit->m_fX == x && unit->m_fY == y && std::find(places.begin(), places.end(), k) == places.end()) {
                places.push_back(k);
                break;
            }
        }
    level.m_HintPoints.clear();
    return places;
}

bool Apply(PuzzelManager& level, SolveMoveKind kind, int dock = -1, int place = -1, int seat = -1)
{
    SOLVE_MOVE move;
    move.kind = kind;
    move.nDock = dock;
    move.nPlace = place;
    move.nSeat = seat;
    return ApplyMove(level, move);
}

} // namespace

bool GreedyPlayWins(PuzzelManager& level)
{
    std::set<std::string> seen;
    const int last = level.LastDock();
    for (int step = 0; step < 1000; ++step) {
        if (level.m_nState == kStateWon)
            return true;
        if (level.m_nState == kStateLost)
            return false;
        const int dock = level.m_nCurrentDock;
        // Whatever came over leaves the boat first.
        bool landed = false;
        for (int s = 0; s < level.SeatCount() && s < kMaxSeats; ++s)
            if (level.m_Boat[s]) {
                if (!Apply(level, SolveMoveKind::Land, -1, -1, s))
                    return false;
                landed = true;
            }
        if (landed)
            continue;
        if (!seen.insert(Signature(level)).second)
            return false;
        const int land = LandOf(dock);
        // Forward with the units of this land; else back to the nearest land behind that holds
        // units; else on to units left further ahead.
        bool behind = false, ahead = false;
        for (int l = 0; l < LandOf(last); ++l) {
            behind = behind || (l < land && LandHoldsUnits(level, l));
            ahead = ahead || (l > land && LandHoldsUnits(level, l));
        }
        const bool forward = land < LandOf(last) && (LandHoldsUnits(level, land) || (!behind && ahead));
        const bool riverRight = level.Dock(dock).nSide == kSideRiverRight;
        bool moved = false;
        if (forward && !riverRight) {
            moved = Apply(level, SolveMoveKind::Walk);
        } else if (forward) {
            std::vector<int> places = HintedPlaces(level, dock);
            if (places.empty())
                for (int k = 0; k < kMaxPlaces && static_cast<int>(places.size()) < level.SeatCount(); ++k)
                    if (level.m_Docks[dock][k] && level.m_Docks[dock][k]->m_bSelectable)
                        places.push_back(k);
            for (int place : places)
                if (!Apply(level, SolveMoveKind::Board, dock, place))
                    return false;
            moved = Apply(level, SolveMoveKind::Sail);
        } else {
            // Back towards the units left behind: sail when the river is behind, else walk.
            moved = Apply(level, riverRight ? SolveMoveKind::Walk : SolveMoveKind::Sail);
        }
        if (!moved)
            return false;
    }
    return false;
}
