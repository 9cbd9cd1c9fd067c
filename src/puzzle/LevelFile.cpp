// The level file's byte layout: reading what a file holds and writing a level's bytes.
#include "puzzle/LevelFile.h"

#include "core/Files.h"
#include "puzzle/BackdropFile.h"

bool ReadLevelFile(FileHandle* file, LEVEL_FILE& out)
{
    out = LEVEL_FILE{};
    unsigned char head[kLevelHeaderSize];
    size_t got = ReadBytes(head, 1, sizeof(head), file);
    if (got >= 4)
        out.nVersion = GetInt32(head);
    if (got >= 516)
        out.strBackdrop = GetField(head + 4, 512);
    if (got < sizeof(head))
        return false;
    // A path that fills its whole field has lost its end: the level is damaged.
    if (out.strBackdrop.size() >= 512)
        return false;
    const int32_t count = GetInt32(head + 516);
    // The count is checked against the bytes that follow before any record is read, so a huge or
    // sparse file is refused at once.
    if (count < 0 || count > kMaxLevelRecords ||
        BytesLeft(file) < static_cast<int64_t>(count) * static_cast<int64_t>(kLevelRecordSize))
        return false;
    unsigned char record[kLevelRecordSize];
    for (int32_t i = 0; i < count; ++i) {
        if (ReadBytes(record, 1, sizeof(record), file) != sizeof(record))
            return false;
        LEVEL_RECORD r{GetField(record, 256), GetInt32(record + 256), GetInt32(record + 260)};
        if (r.strTypeFile.size() >= 256)
            return false;
        out.Records.push_back(std::move(r));
    }
    return true;
}

std::string LevelFileBytes(const LEVEL_FILE& level)
{
    std::string bytes;
    PutInt32(bytes, level.nVersion);
    PutField(bytes, level.strBackdrop.c_str(), 512);
    PutInt32(bytes, static_cast<int32_t>(level.Records.size()));
    for (const LEVEL_RECORD& r : level.Records) {
        PutField(bytes, r.strTypeFile.c_str(), 256);
        PutInt32(bytes, r.nDock);
        PutInt32(bytes, r.nPlace);
    }
    return bytes;
}
