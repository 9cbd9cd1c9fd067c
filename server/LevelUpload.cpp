// Level upload checks, on the bytes as received, with the game's own field layout and path rule.
#include "LevelUpload.h"

#include "core/Files.h"
#include "puzzle/BackdropFile.h"

#include <cctype>

namespace exchange_server {

namespace {

// Only the text is lowered, so the ending must be given in lower case; "MAP.BKF" matches ".bkf".
bool EndsWithNoCase(const std::string& text, std::string_view ending)
{
    if (text.size() < ending.size())
        return false;
    for (size_t i = 0; i < ending.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[text.size() - ending.size() + i])) != ending[i])
            return false;
    return true;
}

// A refusal keeps bOk false and leaves Level empty.
LEVEL_CHECK Refuse(std::string problem)
{
    LEVEL_CHECK check;
    check.strProblem = std::move(problem);
    return check;
}

// A path field may only hold printable characters: the game shows and opens it as it stands.
bool Printable(const std::string& text)
{
    for (char c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            return false;
    return true;
}

} // namespace

// Cheap size, version and count checks come before the paths and records, and the first problem
// found is returned.
LEVEL_CHECK CheckUploadedLevel(std::string_view bytes, const std::function<bool(const std::string&)>& fileExists)
{
    if (bytes.size() < kLevelHeaderSize)
        return Refuse("The file is too short to be a puzzle.");
    if (bytes.size() > kMaxLevelBytes)
        return Refuse("The puzzle file is larger than any puzzle can be.");
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    LEVEL_FILE level;
    // The version is at offset 0, a 512-byte backdrop field at 4, and the unit count at 516.
    level.nVersion = GetInt32(data);
    if (level.nVersion != kUploadLevelVersion)
        return Refuse("The file is not a Tidewick puzzle (unknown version).");
    level.strBackdrop = GetField(data + 4, 512);
    const int32_t count = GetInt32(data + 516);
    if (count < 1 || count > kMaxLevelRecords)
        return Refuse("The puzzle's unit count is out of range.");
    // The size must match exactly: with count 3 it must be kLevelHeaderSize + 3 *
    // kLevelRecordSize, and any extra or missing byte is refused.
    if (bytes.size() != kLevelHeaderSize + kLevelRecordSize * static_cast<size_t>(count))
        return Refuse("The puzzle file's size does not match its unit count.");
    if (level.strBackdrop.empty() || !Printable(level.strBackdrop) || !IsSafeDataPath(level.strBackdrop.c_str()) ||
        !(EndsWithNoCase(level.strBackdrop, ".bkf") || EndsWithNoCase(level.strBackdrop, ".tpl")))
        return Refuse("The puzzle names a backdrop file that is not allowed.");
    // With no fileExists callback, paths are checked only for form.
    if (fileExists && !fileExists(level.strBackdrop))
        return Refuse("The puzzle's backdrop is not one the game has.");
    int placed = 0;
    for (int32_t i = 0; i < count; ++i) {
        // Records follow the header back to back; record i starts i whole record sizes in.
        const unsigned char* record = data + kLevelHeaderSize + kLevelRecordSize * static_cast<size_t>(i);
        // A 256-byte name field, then 32-bit values at 256 and 260.
        LEVEL_RECORD unit{GetField(record, 256), GetInt32(record + 256), GetInt32(record + 260)};
        if (unit.strTypeFile.empty() || !Printable(unit.strTypeFile) || !IsSafeDataPath(unit.strTypeFile.c_str()) ||
            !EndsWithNoCase(unit.strTypeFile, ".puzz"))
            return Refuse("The puzzle names a unit type file that is not allowed.");
        if (fileExists && !fileExists(unit.strTypeFile))
            return Refuse("The puzzle uses a unit type the game does not have.");
        // The game skips units saved in the boat (place -1); any other place must be on a dock.
        const bool inBoat = unit.nPlace == -1;
        // A unit in the boat is not range-checked. Any other unit needs dock 0 to 5 and place 0 to
        // 9.
        if (!inBoat && (unit.nDock < 0 || unit.nDock > 5 || unit.nPlace < 0 || unit.nPlace > 9))
            return Refuse("The puzzle puts a unit where no dock is.");
        if (!inBoat)
            ++placed;
        level.Records.push_back(std::move(unit));
    }
    // A level whose units all sit in the boat is refused.
    if (placed == 0)
        return Refuse("The puzzle has no units on its docks.");
    LEVEL_CHECK check;
    check.bOk = true;
    check.Level = std::move(level);
    return check;
}

} // namespace exchange_server
