// Counts the distinct shortest solutions of a level: sequences of crossings that win in the least
// number of them. Two solutions differ when some crossing leaves a different state (units of one
// type are interchangeable, and the order of boarding and landing between crossings does not
// count), so the count is what a player could tell apart.
#pragma once

#include <cstdint>

class PuzzelManager;

struct SHORTEST_SOLUTIONS {
    bool bCounted = false; // false: the level is too large, or where units stand would matter
    int nCrossings = 0;
    uint64_t nSolutions = 0; // saturates at UINT64_MAX
};

// Counts on the level as it stands (units on docks, boat empty); the level is left as it was.
SHORTEST_SOLUTIONS CountShortestSolutions(PuzzelManager& level, uint64_t maxStates);
