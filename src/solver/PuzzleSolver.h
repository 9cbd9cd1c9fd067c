// The puzzle solver: a search over the moves a player can make (board, land, sail, walk, and in
// survival dismiss and spawn) for the least number of boat crossings, judging eating with the
// level's own rules. Identical units (same type file) are interchangeable, so a state counts
// units per class on each dock and in the boat; where the places of units can change what
// happens (which of two eaters acts, where a group may come in), the search follows places.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class PuzzelManager;

// Dismiss and Spawn are the survival buttons: send the delivered units off, bring the next group.
enum class SolveMoveKind { Board, Land, Sail, Walk, Dismiss, Spawn };

// A move as the player makes it: for Board the dock and place clicked, for Land the seat.
struct SOLVE_MOVE {
    SolveMoveKind kind = SolveMoveKind::Sail;
    int nDock = -1;
    int nPlace = -1;
    int nSeat = -1;
};

struct SOLVE_OPTIONS {
    uint64_t nMaxStates = 0;              // give up beyond this many states; 0: no such limit
    uint64_t nMaxBytes = uint64_t(896) << 20; // give up when the search would hold more memory
    bool bFollowPlaces = false;           // follow places from the start
};

struct SOLVE_RESULT {
    bool bSolvable = false;
    // False when the search gave up at a limit: then neither answer is known, but the least
    // number of crossings is at least nAtLeast and, when nAtMost is not -1, at most that.
    bool bDecided = true;
    int nAtLeast = 0;
    int nAtMost = -1;
    int nCrossings = 0;
    std::vector<SOLVE_MOVE> Moves;
    uint64_t nStates = 0;
    uint64_t nBytes = 0; // the most memory the search held
    // The search followed the places of units, and why (or why it could not start).
    bool bPlaces = false;
    std::string strNote;
    // True when the moves, replayed on the level, won it.
    bool bReplayWon = false;
};

// "board DOCK PLACE", "land SEAT", "sail", "walk", "dismiss", "spawn".
std::string FormatMove(const SOLVE_MOVE& move);

// Solves the level as it stands (units on their docks, boatman at his dock, boat as it is, and
// in survival mode the waiting units, the crossings made and the group rules).
// The level is left as the solution's replay leaves it (won), or as it was when unsolvable.
SOLVE_RESULT SolveLevel(PuzzelManager& level, const SOLVE_OPTIONS& options = {});

// Applies one player move to the level at once, as the play loop ends it: boarding takes the
// first free seat, landing the first free place of the boatman's dock, sailing and walking move
// the boatman and then play out at most one eating (in survival mode, without eating, the next
// group may then come in); dismissing sends the required units of the last dock off, spawning
// brings the next group at once. False when the game would not make the move.
bool ApplyMove(PuzzelManager& level, const SOLVE_MOVE& move);
