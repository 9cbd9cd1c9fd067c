// Checks a level file before it is played, so that a file the player opened by mistake (a
// missing one, a damaged one, a crossword puzzle that shares the ".puz" ending, or one naming
// files outside the game folder) ends in a message instead of a broken level.
#pragma once

enum LevelProblem {
    kLevelOk = 0,
    kLevelMissing = 1,
    kLevelDamaged = 2,
    kLevelForeign = 3,
    kLevelUnsafe = 4,
};

// What is wrong with the level file at path (the game folder first, then the data folder, or an
// absolute path as given on the command line).
LevelProblem CheckLevelFile(const char* path);
// The string table entry that tells the player about the problem.
int LevelProblemMessage(LevelProblem problem);
// "missing", "damaged", "foreign", "unsafe" or "" for scripts and logs.
const char* LevelProblemName(int problem);
