// The sections of profile.dat after the current index: what players keep beyond the original
// record (the daily puzzles solved), each a name, the number of players and a block per player.
// Older games stop reading before them; sections of newer games are kept and written back.
#pragma once

#include "frontend/PlayerProfiles.h"

#include <list>
#include <map>
#include <string>

class CGFXFileLoader;
class CGFXFileWriter;

// Writes every known section some player has data for and, behind them, the unknown ones the
// players carry; nothing when there is nothing to keep.
void WriteProfileSections(CGFXFileWriter& writer, const std::list<PLAYER_PROFILE>& profiles);
// Reads the sections up to the end of the file into the profiles (read before, in file order).
// False when a section is damaged: what was read before it is kept. Throws nothing.
bool ReadProfileSections(CGFXFileLoader& loader, std::list<PLAYER_PROFILE>& profiles);

// A player's daily block: each day solved in rising order with its best time, 32-bit
// little-endian each.
std::string PackDaily(const std::map<int32_t, int32_t>& days);
// False for a block that is not such pairs (a day out of order or twice, a negative time);
// the pairs before the fault are kept.
bool UnpackDaily(const std::string& block, std::map<int32_t, int32_t>& days);
