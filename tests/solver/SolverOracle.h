// A slow, plain reference for the solver: a search over every unit by identity on its exact
// place, making each move as the play loop makes it and asking the level's own eating search
// and island re-indexing. Only for small puzzles.
#pragma once

#include <cstdint>

class PuzzelManager;

namespace puzzletest {

struct ORACLE_RESULT {
    bool bSolvable = false;
    int nCrossings = 0;
    uint64_t nStates = 0;
    bool bGaveUp = false; // more states than the limit
};

// The least crossings that win the level as it stands; the level is left as it was.
ORACLE_RESULT OracleSolve(PuzzelManager& level, uint64_t stateLimit = 2000000);

} // namespace puzzletest
