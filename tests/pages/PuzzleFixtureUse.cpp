// The puzzle world's level fixture, shared with the page tests.
#include "puzzle/PuzzleFixture.cpp"
