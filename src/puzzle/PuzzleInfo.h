// The puzzle info file beside a level file: survival settings (read by the level), tutorial and
// comic of a mission.
#pragma once

#include <string>

class CTokenReader;

// The level path with its last three characters replaced by "inf".
std::string InfoPathFor(const std::string& levelPath);
// Tokenises the info file; false when it does not exist.
bool OpenPuzzleInfo(const std::string& levelPath, CTokenReader& reader);

// The tutorial flag and, when set, its script path. A path that is not a safe relative path
// gives no tutorial (the token is still taken).
bool ReadTutorialPart(CTokenReader& reader, std::string& scriptPath);
// The comic flag and, when set, its picture path, likewise.
bool ReadComicPart(CTokenReader& reader, std::string& picturePath);
