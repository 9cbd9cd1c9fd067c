// Registers the ".puz" puzzle file type for the current user: a desktop entry that opens puzzles
// with the game, and a MIME package that recognises them by name and by their first bytes.
#pragma once

#include <string>

namespace plat {

struct FileTypeRegistration {
    std::string dataHome;      // $XDG_DATA_HOME
    std::string executable;    // absolute path of the game program
    std::string iconPath;      // absolute path of the icon (may be empty)
    std::string windowClass;   // the game window's class
};

// Writes the files when missing or different; refreshes the desktop databases when present.
// Failures are silent, except that paths holding control characters (which the desktop entry
// cannot carry) skip the registration with a line on standard error. Returns true when both files
// hold the wanted text afterwards.
bool RegisterPuzzleFileType(const FileTypeRegistration& registration);

// The texts written, for tests and for the install step.
std::string PuzzleDesktopEntry(const FileTypeRegistration& registration);
std::string PuzzleMimePackage();

constexpr const char* kPuzzleMimeType = "application/x-tidewick-puzzle";
constexpr const char* kDesktopFileName = "tidewick.desktop";
constexpr const char* kMimePackageFileName = "tidewick.xml";

} // namespace plat
