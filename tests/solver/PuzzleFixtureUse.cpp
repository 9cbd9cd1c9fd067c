// The puzzle world's level fixture, shared with the solver tests.
#include "puzzle/PuzzleFixture.cpp"
