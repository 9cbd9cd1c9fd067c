// Checks an uploaded puzzle before anything is stored: it must be a whole level file of the
// game's own format, of a size the server accepts, naming only safe relative paths of files the
// game folder holds.
#pragma once

#include "puzzle/LevelFile.h"

#include <functional>
#include <string>
#include <string_view>

namespace exchange_server {

// The most unit records a level can use: six docks of ten places, and the boat's seats.
constexpr int kMaxLevelRecords = 64;
constexpr size_t kMaxLevelBytes = kLevelHeaderSize + kLevelRecordSize * kMaxLevelRecords;
constexpr int kUploadLevelVersion = 1000;

struct LEVEL_CHECK {
    bool bOk = false;
    std::string strProblem; // a sentence for the reply and the log when not ok
    LEVEL_FILE Level;
};

// fileExists answers whether a game-folder path ("Template\\fox.puzz") names a file the game
// folder holds; null skips that check.
LEVEL_CHECK CheckUploadedLevel(std::string_view bytes, const std::function<bool(const std::string&)>& fileExists);

} // namespace exchange_server
