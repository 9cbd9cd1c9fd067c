// The game's command line: options and the one puzzle file to open.
#pragma once

#include "play/PuzzleStartInfo.h"

#include <string>
#include <vector>

struct LaunchOptions {
    bool showHelp = false;
    bool showVersion = false;
    bool windowed = false;
    bool fullScreen = false;
    bool headless = false;
    bool withLauncher = false; // headless runs start the launcher on quit only when asked
    int frames = -1;           // stop after this many frames; -1 runs until the player quits
    int drawEvery = 1;         // draw one frame in this many (frames a screenshot saves always)
    int today = -1;            // the game's today as a day number (--today); -1 follows the clock
    std::string dataFolder;    // the game folder; empty means the program's own folder
    std::string scriptPath;
    std::string puzzlePath;    // empty when none was given
    // Plays the puzzle, opens it (or a new one) in the creator, or starts the backdrop editor.
    GameStartMode startMode = kModeSinglePuzzle;
    std::string error;         // set when the command line is wrong
};

LaunchOptions ParseCommandLine(const std::vector<std::string>& arguments);
// The text printed by --help.
std::string CommandLineHelp();
// One pair of surrounding double quotes removed, as a desktop or shell may pass them.
std::string StripSurroundingQuotes(const std::string& path);
