// Fuzz target: the exchange server's check of an uploaded level file. Whatever the bytes, the
// check ends with an answer; an accepted level is whole, of the size its count says, and names
// only safe relative paths of the kinds a level may name.
#include "LevelUpload.h"
#include "core/Files.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // The game folder is pretended to hold every file whose name has an even length.
    exchange_server::LEVEL_CHECK check =
        exchange_server::CheckUploadedLevel(bytes, [](const std::string& path) { return path.size() % 2 == 0; });
    if (!check.bOk) {
        if (check.strProblem.empty())
            __builtin_trap();
        return 0;
    }
    const size_t count = check.Level.Records.size();
    if (count == 0 || count > exchange_server::kMaxLevelRecords || size != kLevelHeaderSize + kLevelRecordSize * count)
        __builtin_trap();
    if (!IsSafeDataPath(check.Level.strBackdrop.c_str()) || check.Level.strBackdrop.size() % 2 != 0)
        __builtin_trap();
    for (const LEVEL_RECORD& record : check.Level.Records) {
        if (!IsSafeDataPath(record.strTypeFile.c_str()) || record.strTypeFile.size() % 2 != 0)
            __builtin_trap();
        if (record.nPlace != -1 && (record.nDock < 0 || record.nDock > 5 || record.nPlace < 0 || record.nPlace > 9))
            __builtin_trap();
    }
    return 0;
}
