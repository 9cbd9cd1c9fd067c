// The puzzle solver: the search in two models, the replay of its answer, and the moves.
#include "solver/PuzzleSolver.h"

#include "puzzle/Animal.h"
#include "puzzle/PuzzelManager.h"
#include "solver/SolverCounts.h"
#include "solver/SolverDistances.h"
#include "solver/SolverLevel.h"
#include "solver/SolverPlaces.h"
#include "solver/SolverSearch.h"

#include <algorithm>
#include <string>

namespace {

int FacingDock(const PuzzelManager& level, int dock)
{
    // A dock on the river's left side faces the dock before it, any other dock the one after it:
    // dock 3 sails to 2 when its side is kSideRiverLeft, else to 4.
    return level.Dock(dock).nSide == kSideRiverLeft ? dock - 1 : dock + 1;
}

// The other end of the island the boatman stands on, or -1 on a bank.
int OtherEnd(const PuzzelManager& level, int dock)
{
    // A right-side dock pairs with the dock before it, any other with the one after. Dock 0, the
    // last dock and targets outside the layout give -1, so a walk from a bank is refused.
    int target = level.Dock(dock).nSide == kSideRiverRight ? dock - 1 : dock + 1;
    if (target < 0 || target >= level.DockCount() || dock == 0 || dock == level.LastDock())
        return -1;
    return target;
}

// Plays the search's moves on the level, turning classes into the places and seats the player
// clicks; true when every move was taken and the level is won.
bool Replay(PuzzelManager& level, const solver::CSolverLevel& view, const std::vector<uint32_t>& path, bool boardByPlace,
            std::vector<SOLVE_MOVE>& moves)
{
    // won starts true and is combined with each move's result, so every move is still applied and
    // listed after one fails.
    bool won = true;
    for (uint32_t packed : path) {
        SOLVE_MOVE move;
        // The packed kind uses SolveMoveKind's numbering, since the count model packs moves with
        // static_cast<int>(SolveMoveKind::...).
        move.kind = static_cast<SolveMoveKind>(solver::MoveKind(packed));
        int argument = solver::MoveArgument(packed);
        if (move.kind == SolveMoveKind::Board) {
            move.nDock = level.m_nCurrentDock;
            // With places followed the argument is already the place; otherwise it is a class, and
            // the loop below takes the first place in order holding a unit of that class.
            if (boardByPlace)
                move.nPlace = argument;
            for (int k = 0; k < kMaxPlaces && move.nPlace < 0; ++k) {
                const CAnimal* unit = level.m_Docks[move.nDock][k];
                if (unit && view.ClassOf(unit) == argument)
                    move.nPlace = k;
            }
        } else if (move.kind == SolveMoveKind::Land) {
            // Landing names a class too: the first seat holding a unit of it is the one clicked.
            for (int s = 0; s < kMaxSeats && move.nSeat < 0; ++s)
                if (level.m_Boat[s] && view.ClassOf(level.m_Boat[s]) == argument)
                    move.nSeat = s;
        }
        // ApplyMove is called before won is read, so it runs even after an earlier failure.
        won = ApplyMove(level, move) && won;
        moves.push_back(move);
    }
    // Every move being taken is not enough; the level must also have reached kStateWon.
    return won && level.m_nState == kStateWon;
}

} // namespace

// Runs the count searches first and follows places only when they cannot settle the answer, then
// replays a found path on the level.
SOLVE_RESULT SolveLevel(PuzzelManager& level, const SOLVE_OPTIONS& options)
{
    SOLVE_RESULT result;
    solver::CSolverLevel view(level);
    // A stranded unit ends the solve before any search: bSolvable stays false and bDecided stays
    // true.
    if (view.m_bStranded) {
        result.strNote = "a required unit stands on a dock the layout does not have";
        return result;
    }
    solver::SEARCH_LIMITS limits{options.nMaxStates, options.nMaxBytes};
    solver::SEARCH_OUTCOME outcome;
    // Places are followed from the start when asked, or when a unit stands beyond the landing
    // places, which class counts cannot express.
    bool places = options.bFollowPlaces || view.m_bBeyondPlaces;
    if (view.m_bBeyondPlaces)
        result.strNote = "a unit stands beyond the places where landings go";
    if (!places) {
        // Counting units per class is exact unless places matter somewhere on the way. The
        // wary search takes no step whose outcome places decide, so what it finds holds for
        // any places; when it met such steps, the hopeful search, taking every outcome, tells
        // whether anything better could exist. Only when they differ are places followed.
        solver::CCountModel wary(view, solver::CountMode::kWary);
        outcome = solver::Search(wary, limits);
        result.nStates += outcome.nStates;
        result.nBytes = outcome.nBytes;
        // The hopeful search runs only when the wary one finished within its limits and met a step
        // that places decide; a wary answer found then is an upper bound, nAtMost.
        if (outcome.kind != solver::SEARCH_OUTCOME::kLimit && wary.MetPlaces()) {
            result.strNote = wary.Reason();
            if (outcome.kind == solver::SEARCH_OUTCOME::kFound)
                result.nAtMost = outcome.nCrossings;
            solver::CCountModel hopeful(view, solver::CountMode::kHopeful);
            solver::SEARCH_OUTCOME lower = solver::Search(hopeful, limits);
            result.nStates += lower.nStates;
            result.nBytes = std::max(result.nBytes, lower.nBytes);
            // The hopeful search takes every outcome places could give, so its crossings are a
            // lower bound, nAtLeast.
            if (lower.kind == solver::SEARCH_OUTCOME::kFound)
                result.nAtLeast = lower.nCrossings;
            // When the hopeful search finds no win, or hits a limit, its kind is the result.
            // Otherwise places are followed unless both searches found the same count: wary 7 and
            // hopeful 7 keep the wary path, while wary 9 and hopeful 7 follow places.
            if (lower.kind == solver::SEARCH_OUTCOME::kExhausted || lower.kind == solver::SEARCH_OUTCOME::kLimit)
                outcome.kind = lower.kind;
            else
                places = lower.kind == solver::SEARCH_OUTCOME::kAborted || outcome.kind != solver::SEARCH_OUTCOME::kFound ||
                         outcome.nCrossings != lower.nCrossings;
        }
    }
    if (places) {
        // The hopeful model's distances to a win, when they can be had, steer the exact search.
        solver::CCountModel hopeful(view, solver::CountMode::kHopeful);
        solver::CDistanceTable distances(hopeful);
        // The distance table may use a third of the byte budget, leaving the rest for the place
        // search.
        solver::SEARCH_LIMITS tableLimits{options.nMaxStates, options.nMaxBytes / 3};
        // Steering is dropped when a unit stands beyond the places or the table cannot be built
        // within its limits; the place search then runs unsteered.
        bool steered = !view.m_bBeyondPlaces && distances.Build(tableLimits);
        result.nStates += distances.States();
        uint64_t tableBytes = steered ? distances.HeldBytes() : 0;
        solver::SEARCH_LIMITS placeLimits = limits;
        // A set byte limit shrinks by what the table holds, and is kept at 1 rather than 0 when
        // the table holds as much or more: 896 MiB minus a 300 MiB table leaves 596 MiB.
        if (placeLimits.nBytes)
            placeLimits.nBytes = placeLimits.nBytes > tableBytes ? placeLimits.nBytes - tableBytes : 1;
        solver::CPlaceModel model(view, steered ? &distances : nullptr);
        outcome = solver::Search(model, placeLimits);
        result.nStates += outcome.nStates;
        // The count searches, the table's peak while being built, and the table held together with
        // the place search are all candidates for the most memory held.
        result.nBytes = std::max({result.nBytes, distances.PeakBytes(), tableBytes + outcome.nBytes});
        result.bPlaces = true;
    }
    // The view puts the level back before any replay, so the replay starts from the state that was
    // solved.
    view.Restore();
    // At a limit the result is undecided; nAtLeast and nAtMost keep what the count searches found.
    if (outcome.kind == solver::SEARCH_OUTCOME::kLimit) {
        result.bDecided = false;
        return result;
    }
    if (outcome.kind != solver::SEARCH_OUTCOME::kFound)
        return result;
    result.bSolvable = true;
    result.nCrossings = outcome.nCrossings;
    // bPlaces tells Replay whether move arguments are places or classes.
    result.bReplayWon = Replay(level, view, outcome.Moves, result.bPlaces, result.Moves);
    return result;
}

std::string FormatMove(const SOLVE_MOVE& move)
{
    // A kind outside the switch gives an empty string.
    switch (move.kind) {
    case SolveMoveKind::Board:
        return "board " + std::to_string(move.nDock) + " " + std::to_string(move.nPlace);
    case SolveMoveKind::Land:
        return "land " + std::to_string(move.nSeat);
    case SolveMoveKind::Sail:
        return "sail";
    case SolveMoveKind::Walk:
        return "walk";
    case SolveMoveKind::Dismiss:
        return "dismiss";
    case SolveMoveKind::Spawn:
        return "spawn";
    }
    return {};
}

namespace {

// Survival: the next group walks onto dock 0's first free places, as the level brings it.
void BringGroupNow(PuzzelManager& level, bool force)
{
    if (!level.m_bSurvival)
        return;
    int first = level.FirstFreePlace(0);
    // The group must fit from dock 0's first free place to its end: with 6 places, first free
    // place 3 and groups of 4, 3 places are not enough and nobody comes.
    if (first < 0 || std::min(level.PlacesPerDock(), kMaxPlaces) - first < level.m_nGroupSize)
        return;
    // Unforced, a group comes only once the crossing limit is reached or the level is solved.
    if (!force && level.m_nCrossings < level.m_nCrossingLimit && !level.IsSolved())
        return;
    // The crossing count resets whenever the checks above pass, even when no units are waiting.
    level.m_nCrossings = 0;
    for (int i = 0; i < level.m_nGroupSize && !level.m_Waiting.empty(); ++i) {
        int place = level.FirstFreePlace(0);
        if (place < 0)
            break;
        // Units are taken from the back of m_Waiting, so the last name the info file listed comes
        // in first.
        CAnimal* unit = level.m_Waiting.back();
        level.m_Waiting.pop_back();
        level.PlaceUnit(unit, 0, place);
    }
}

} // namespace

bool ApplyMove(PuzzelManager& level, const SOLVE_MOVE& move)
{
    // Moves are made only in the idle state; a lost or won level refuses every move.
    if (level.m_nState != kStateIdle)
        return false;
    int dock = level.m_nCurrentDock;
    // The eating search after a move; without eating, survival may bring the next group.
    auto playEating = [&level]() {
        if (!level.FindEating()) {
            BringGroupNow(level, false);
            return;
        }
        CAnimal* eater = level.m_pActor;
        CAnimal* victim = level.m_pVictim;
        // The required flag is read before the victim is removed, and it decides between losing
        // and going on.
        bool required = victim->m_bRequired;
        DOCK_PLACE at = level.FindUnit(victim);
        DOCK_PLACE from = level.FindUnit(eater);
        // The eater's old place is cleared by hand before it takes the victim's place, so it never
        // stands on two places.
        level.m_Docks[from.nDock][from.nPlace] = nullptr;
        level.RemoveUnit(victim);
        level.PlaceUnit(eater, at.nDock, at.nPlace);
        level.m_pActor = level.m_pVictim = nullptr;
        level.m_nState = required ? kStateLost : kStateIdle;
    };
    switch (move.kind) {
    case SolveMoveKind::Board: {
        // Boarding is only from the boatman's dock and from a place inside the dock's array.
        if (move.nDock != dock || move.nPlace < 0 || move.nPlace >= kMaxPlaces)
            return false;
        CAnimal* unit = level.m_Docks[dock][move.nPlace];
        // The seat is the first free one, whatever SOLVE_MOVE holds; nSeat matters only for
        // landing.
        int seat = level.FirstFreeSeat();
        if (!unit || !unit->m_bSelectable || seat < 0)
            return false;
        level.m_Docks[dock][move.nPlace] = nullptr;
        level.m_Boat[seat] = unit;
        return true;
    }
    case SolveMoveKind::Land: {
        if (move.nSeat < 0 || move.nSeat >= kMaxSeats)
            return false;
        CAnimal* unit = level.m_Boat[move.nSeat];
        // The place is the first free one on the boatman's dock; a move cannot choose it.
        int place = level.FirstFreePlace(dock);
        if (!unit || !unit->m_bSelectable || place < 0)
            return false;
        level.m_Boat[move.nSeat] = nullptr;
        level.PlaceUnit(unit, dock, place);
        // The last unloaded unit is recorded before AfterLanding; ShowStepHint puts it at the end
        // of its trial list.
        level.m_pLastUnloaded = unit;
        level.AfterLanding();
        return true;
    }
    case SolveMoveKind::Sail:
        // Sailing checks neither the boat's load nor the dock and always succeeds; it counts one
        // crossing before the eating.
        level.m_nCurrentDock = FacingDock(level, dock);
        ++level.m_nCrossings;
        playEating();
        return true;
    case SolveMoveKind::Walk: {
        // Walking needs an island end and an empty boat; MoveIslandUnits then carries the units
        // across.
        int other = OtherEnd(level, dock);
        if (other < 0)
            return false;
        for (const CAnimal* seated : level.m_Boat)
            if (seated)
                return false;
        level.m_nCurrentDock = other;
        level.MoveIslandUnits();
        playEating();
        return true;
    }
    case SolveMoveKind::Dismiss: {
        int last = level.LastDock();
        // Dismissing needs at least m_nDismissCount units on the last dock, but only the required
        // ones leave; the others stay.
        if (!level.m_bSurvival || level.CountOnDock(last) < level.m_nDismissCount)
            return false;
        // The required units of the last dock walk off and leave the level's places.
        for (CAnimal*& unit : level.m_Docks[last])
            if (unit && unit->m_bRequired)
                unit = nullptr;
        // After a dismissal a group comes in only when the level is solved, and never forced.
        if (level.IsSolved())
            BringGroupNow(level, false);
        return true;
    }
    case SolveMoveKind::Spawn:
        if (!level.m_bSurvival || level.m_Waiting.empty())
            return false;
        // A spawn is forced past the crossing limit, but a group that does not fit on dock 0 still
        // stays away, and the move succeeds anyway.
        BringGroupNow(level, true);
        return true;
    }
    return false;
}


