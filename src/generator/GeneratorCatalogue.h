// What generated puzzles are made of: the game's own backdrops (one for each dock and seat count)
// and unit types, grouped into families of types whose rules meet, so that a random draw from a
// family often gives a real puzzle.
#pragma once

#include <string>
#include <vector>

namespace generator {

// The backdrop files of the game for a dock count (2, 4 or 6) and seat count (1 to 3), in a fixed
// order; empty for any other counts.
std::vector<std::string> BackdropsFor(int docks, int seats);

// Families of required unit types (type names of "Template\\<name>.puzz").
const std::vector<std::vector<std::string>>& TypeFamilies();
// Types that are not required: the shepherd (a guard) and the pie (a favourite).
const std::vector<std::string>& OptionalTypes();

// "Template\\<name>.puzz".
std::string TypeFile(const std::string& name);

} // namespace generator
