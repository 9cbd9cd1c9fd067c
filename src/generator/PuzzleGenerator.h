// The puzzle generator: draws river-crossing puzzles from a seed at a chosen difficulty out of the
// game's own backdrops and unit types, and keeps only those the solver proves and that pass the
// quality rules (crossings in the difficulty's window, every required unit matters, greedy play
// fails, every unit can move).
#pragma once

#include "puzzle/LevelFile.h"
#include "solver/PuzzleSolver.h"

#include <cstdint>
#include <string>
#include <vector>

class PuzzelManager;

enum class Difficulty { kEasy, kMedium, kHard, kExpert };

// The least crossings a puzzle of a difficulty needs; nMost is 0 when there is no upper end.
struct CROSSING_WINDOW {
    int nLeast = 0;
    int nMost = 0;
};
CROSSING_WINDOW WindowOf(Difficulty difficulty);
bool InWindow(Difficulty difficulty, int crossings);
// "easy", "medium", "hard", "expert".
const char* DifficultyName(Difficulty difficulty);
bool ParseDifficulty(const std::string& name, Difficulty& difficulty);

struct GENERATE_OPTIONS {
    uint64_t nSeed = 0;
    Difficulty difficulty = Difficulty::kEasy;
    int nDocks = 0; // 2, 4 or 6; 0: the generator chooses
    int nSeats = 0; // 1 to 3; 0: the generator chooses
    int nUnits = 0; // units on the level; 0: the generator chooses
};

struct GENERATED_PUZZLE {
    LEVEL_FILE Level;
    int nCrossings = 0;
    uint64_t nShortestSolutions = 0;
    int nDraws = 0; // puzzles drawn until one passed
    std::vector<SOLVE_MOVE> Moves; // one shortest solution
};

// What is wrong with the options ("" when nothing): the counts out of range, or units that do not
// fit on the first dock.
std::string OptionsProblem(const GENERATE_OPTIONS& options);

// The first of the game's unit types and backdrops that the game folder lacks ("" when none).
std::string GameFolderProblem();

// Generates the puzzle of the options, the same for the same options on every run. Needs the
// game folder (backdrops and unit types) set up, and uses the level of the program (created for
// the time of the call when there is none; an existing one is cleared). False, with the reason
// in error, for bad options or when no draw passed within the draws allowed.
bool GeneratePuzzle(const GENERATE_OPTIONS& options, GENERATED_PUZZLE& puzzle, std::string& error);

// The fewest crossings any puzzle of this size needs: every required unit crosses every river,
// a boatload at a time, with a return between loads.
int TrivialCrossings(int docks, int seats, int requiredUnits);

// Sets the level up from a level file's records as the game's reader does, without the file.
void BuildLevel(PuzzelManager& level, const LEVEL_FILE& file);

// The daily puzzle of a date: medium on weekdays, hard on Saturdays and Sundays, with a seed made
// from the date alone. False for a date that does not exist.
bool DailyOptions(int year, int month, int day, GENERATE_OPTIONS& options);
