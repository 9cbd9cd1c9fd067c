// The puzzle solver: breadth-first search over the moves a player can make (board, land, sail,
// walk), judging eating with the level's own rules, for the least number of boat crossings.
// Identical units (same type file) are interchangeable, so a state counts units per class on
// each piece of land (an island's two docks are one piece) and in the boat.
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

struct SOLVE_RESULT {
    bool bSolvable = false;
    int nCrossings = 0;
    std::vector<SOLVE_MOVE> Moves;
    uint64_t nStates = 0;
    // False when the moves, replayed on the level, did not win it (eating that depends on the
    // order of units on a dock can differ from the class-count search).
    bool bReplayWon = false;
};

// "board DOCK PLACE", "land SEAT", "sail", "walk", "dismiss", "spawn".
std::string FormatMove(const SOLVE_MOVE& move);

// Solves the level as it stands (units on their docks, boatman at his dock, boat as it is, and
// in survival mode the waiting units, the crossings made and the group rules).
// The level is left as the solution's replay leaves it (won), or as it was when unsolvable.
SOLVE_RESULT SolveLevel(PuzzelManager& level);

// Applies one player move to the level at once, as the play loop ends it: boarding takes the
// first free seat, landing the first free place of the boatman's dock, sailing and walking move
// the boatman and then play out at most one eating (in survival mode, without eating, the next
// group may then come in); dismissing sends the required units of the last dock off, spawning
// brings the next group at once. False when the game would not make the move.
bool ApplyMove(PuzzelManager& level, const SOLVE_MOVE& move);
