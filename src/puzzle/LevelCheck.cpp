// The level file check: readable, whole, our own format, and naming only safe relative paths.
#include "puzzle/LevelCheck.h"

#include "core/Files.h"
#include "puzzle/Animal.h"
#include "puzzle/BackdropFile.h"
#include "puzzle/LevelFile.h"
#include "puzzle/PuzzelManager.h"

#include <cstring>

namespace {
// Crossword files (the other ".puz") carry this magic at byte 2.
constexpr char kCrosswordMagic[] = "ACROSS&DOWN";
constexpr int kLevelVersion = 1000;

bool IsCrossword(FileHandle* file)
{
    char head[2 + sizeof(kCrosswordMagic)] = {};
    size_t got = ReadBytes(head, 1, sizeof(head), file);
    return got == sizeof(head) && std::memcmp(head + 2, kCrosswordMagic, sizeof(kCrosswordMagic)) == 0;
}
} // namespace

LevelProblem CheckLevelFile(const char* path)
{
    if (!path || !*path)
        return kLevelMissing;
    FileHandle* file = OpenFile(path, FILE_READ, false);
    if (!file)
        return kLevelMissing;
    const int64_t size = BytesLeft(file);
    const bool crossword = IsCrossword(file);
    CloseFile(file);
    if (crossword)
        return kLevelForeign;
    file = OpenFile(path, FILE_READ, false);
    if (!file)
        return kLevelMissing;
    LEVEL_FILE level;
    const bool whole = ReadLevelFile(file, level);
    CloseFile(file);
    // A cut-off level keeps its version; anything else that does not hold a level is not ours.
    if (!whole)
        return level.nVersion == kLevelVersion || size < 4 ? kLevelDamaged : kLevelForeign;
    if (!IsSafeDataPath(level.strBackdrop.c_str()))
        return level.strBackdrop.empty() ? kLevelDamaged : kLevelUnsafe;
    for (const LEVEL_RECORD& record : level.Records)
        if (!IsSafeDataPath(record.strTypeFile.c_str()))
            return record.strTypeFile.empty() ? kLevelDamaged : kLevelUnsafe;
    // The level must play as it was made: its backdrop (which sets the docks) must load, and
    // every unit it places must load, or a required unit would silently be missing.
    BACKDROP_FILE backdrop;
    if (!ReadBackdropFile(level.strBackdrop.c_str(), backdrop))
        return kLevelDamaged;
    for (const LEVEL_RECORD& record : level.Records) {
        const bool placed = record.nDock >= 0 && record.nDock < kMaxDocks && record.nPlace >= 0 && record.nPlace < kMaxPlaces;
        if (placed && !UnitTypeFileIsUsable(record.strTypeFile.c_str()))
            return kLevelDamaged;
    }
    return kLevelOk;
}

int LevelProblemMessage(LevelProblem problem)
{
    switch (problem) {
    case kLevelMissing:
        return 909;
    case kLevelDamaged:
        return 910;
    case kLevelForeign:
        return 911;
    case kLevelUnsafe:
        return 912;
    default:
        return 908;
    }
}

const char* LevelProblemName(int problem)
{
    switch (problem) {
    case kLevelMissing:
        return "missing";
    case kLevelDamaged:
        return "damaged";
    case kLevelForeign:
        return "foreign";
    case kLevelUnsafe:
        return "unsafe";
    default:
        return "";
    }
}
