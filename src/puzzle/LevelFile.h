// The level file (".puz", ".spz"): version, backdrop path and unit records, raw little-endian.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct FileHandle;

struct LEVEL_RECORD {
    std::string strTypeFile;
    int32_t nDock = -1;
    int32_t nPlace = -1; // -1: the unit was not on a dock when saved
};

struct LEVEL_FILE {
    int32_t nVersion = 0;
    std::string strBackdrop;
    std::vector<LEVEL_RECORD> Records;
};

constexpr size_t kLevelHeaderSize = 520;
constexpr size_t kLevelRecordSize = 264;
// Far above the 60 places of the largest layout; a larger count is damage.
constexpr int32_t kMaxLevelRecords = 1000;
// The largest level file the game accepts: the header and kMaxLevelRecords records.
constexpr size_t kMaxLevelFileBytes = kLevelHeaderSize + kMaxLevelRecords * kLevelRecordSize;

// Reads from an open file what it holds and returns false for a short or damaged file. A count
// that is negative, above kMaxLevelRecords or not backed by the file's bytes, or a backdrop path
// without its end, gives no record at all (the size is checked before any record is read); a type
// path without its end stops the reading there, keeping the whole records before it.
bool ReadLevelFile(FileHandle* file, LEVEL_FILE& out);
// The bytes of a level file.
std::string LevelFileBytes(const LEVEL_FILE& level);
