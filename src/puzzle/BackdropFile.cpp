// The backdrop file reader and writer, and the little-endian field helpers.
#include "puzzle/BackdropFile.h"

#include "core/Files.h"

#include <cmath>
#include <cstring>

// Writes the four bytes lowest first. The value goes through uint32_t so that shifting a negative
// number is defined: -1 gives FF FF FF FF, and 258 gives 02 01 00 00.
void PutInt32(std::string& out, int32_t value)
{
    uint32_t v = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// Stores the float's raw bit pattern rather than a converted integer, so GetFloat restores the
// exact value, NaN and infinity included.
void PutFloat(std::string& out, float value)
{
    int32_t bits;
    std::memcpy(&bits, &value, 4);
    PutInt32(out, bits);
}

// Always appends exactly size bytes: at most size - 1 characters, then zeros, so at least one zero
// ends the text. "ab" with size 4 gives 'a', 'b', 0, 0, and a null text gives a field of zeros.
void PutField(std::string& out, const char* text, size_t size)
{
    size_t length = text ? strnlen(text, size - 1) : 0;
    out.append(text ? text : "", length);
    out.append(size - length, '\0');
}

int32_t GetInt32(const unsigned char* bytes)
{
    // The inverse of PutInt32, with byte 0 as the lowest: 02 01 00 00 reads as 258.
    uint32_t v = static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
                 static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
    return static_cast<int32_t>(v);
}

float GetFloat(const unsigned char* bytes)
{
    int32_t bits = GetInt32(bytes);
    float value;
    std::memcpy(&value, &bits, 4);
    return value;
}

std::string GetField(const unsigned char* bytes, size_t size)
{
    // A field with no zero in it yields all size bytes as text.
    const void* end = std::memchr(bytes, 0, size);
    size_t length = end ? static_cast<size_t>(static_cast<const unsigned char*>(end) - bytes) : size;
    return std::string(reinterpret_cast<const char*>(bytes), length);
}

bool BackdropRecordIsUsable(const BACKDROP_RECORD& record)
{
    // A NaN fails isfinite, so it never reaches the range tests. Positions may reach ±100000
    // inclusive, and a scale must be above 0 and at most 100.
    auto position = [](float v) { return std::isfinite(v) && std::fabs(v) <= kMaxDecorationPosition; };
    return position(record.fX) && position(record.fY) && std::isfinite(record.fScale) && record.fScale > 0.0f &&
           record.fScale <= kMaxDecorationScale;
}

bool ReadBackdropFile(const char* path, BACKDROP_FILE& out)
{
    // Clearing out first means that every failure leaves the default backdrop: layout 0, picture
    // -1 and no records.
    out = BACKDROP_FILE{};
    if (!IsSafeDataPath(path))
        return false;
    FileHandle* file = OpenFile(path, FILE_READ, false);
    if (!file)
        return false;
    // The header is three four-byte fields: layout at 0, picture at 4 and record count at 8.
    unsigned char head[12];
    bool ok = ReadBytes(head, 1, sizeof(head), file) == sizeof(head);
    // The size test below multiplies in 64 bits, so even the largest allowed count (1000 times 272
    // bytes, 272000) cannot overflow.
    int32_t count = ok ? GetInt32(head + 8) : 0;
    // The count must be backed by the bytes that follow (checked before any record is read) and
    // stay within what a backdrop can show; a file beyond either is refused whole.
    if (ok && (count < 0 || count > kMaxDecorations ||
               BytesLeft(file) < static_cast<int64_t>(count) * static_cast<int64_t>(kBackdropRecordSize)))
        ok = false;
    // The layout must lie in 0 to kMaxBackdropLayout, but the picture number gets no range check.
    if (ok && (GetInt32(head) < 0 || GetInt32(head) > kMaxBackdropLayout))
        ok = false;
    // Records gather in this local result, so out is replaced only when the whole file reads; a
    // failure part-way leaves out at the default.
    BACKDROP_FILE result;
    if (ok) {
        result.nLayout = GetInt32(head);
        result.nPicture = GetInt32(head + 4);
        // Each 272-byte record holds a 256-byte path field, then x, y, facing and scale as
        // four-byte fields at 256, 260, 264 and 268.
        unsigned char record[kBackdropRecordSize];
        for (int32_t i = 0; i < count && ok; ++i) {
            ok = ReadBytes(record, 1, sizeof(record), file) == sizeof(record);
            BACKDROP_RECORD r;
            r.strPath = GetField(record, 256);
            r.fX = GetFloat(record + 256);
            r.fY = GetFloat(record + 260);
            r.nFacing = GetInt32(record + 264);
            r.fScale = GetFloat(record + 268);
            // Positions and scales no backdrop can mean (not numbers, infinite or far off the
            // level) make the file damaged rather than reach the drawing.
            if (ok && !BackdropRecordIsUsable(r))
                ok = false;
            // A path failing IsSafeDataPath drops only that record, and the file still counts as
            // read.
            if (ok && IsSafeDataPath(r.strPath.c_str()))
                result.Records.push_back(std::move(r));
        }
    }
    CloseFile(file);
    if (ok)
        out = std::move(result);
    return ok;
}

bool WriteBackdropFile(const char* path, const BACKDROP_FILE& file)
{
    // A file the reader would refuse is not written: it could never be opened again.
    if (file.Records.size() > static_cast<size_t>(kMaxDecorations) || file.nLayout < 0 ||
        file.nLayout > kMaxBackdropLayout)
        return false;
    // Every record is checked before any byte is built, so a refusal leaves nothing written.
    for (const BACKDROP_RECORD& r : file.Records)
        if (!BackdropRecordIsUsable(r))
            return false;
    // The whole file is built in memory in the reader's layout, header then records, before the
    // file is opened.
    std::string bytes;
    PutInt32(bytes, file.nLayout);
    PutInt32(bytes, file.nPicture);
    PutInt32(bytes, static_cast<int32_t>(file.Records.size()));
    for (const BACKDROP_RECORD& r : file.Records) {
        PutField(bytes, r.strPath.c_str(), 256);
        PutFloat(bytes, r.fX);
        PutFloat(bytes, r.fY);
        PutInt32(bytes, r.nFacing);
        PutFloat(bytes, r.fScale);
    }
    FileHandle* handle = OpenFile(path, FILE_WRITE, true);
    if (!handle)
        return false;
    // Success needs every byte written; a short write gives false.
    bool ok = WriteBytes(bytes.data(), 1, bytes.size(), handle) == bytes.size();
    CloseFile(handle);
    return ok;
}
