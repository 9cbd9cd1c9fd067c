// The backdrop file (".bkf", ".tpl"): layout number, picture number and decoration records,
// raw little-endian.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct BACKDROP_RECORD {
    std::string strPath; // decoration file
    float fX = 0.0f;
    float fY = 0.0f;
    int32_t nFacing = 1;
    float fScale = 1.0f;
};

struct BACKDROP_FILE {
    int32_t nLayout = 0;
    int32_t nPicture = -1;
    std::vector<BACKDROP_RECORD> Records;
};

constexpr size_t kBackdropRecordSize = 272;
// Limits far above anything a backdrop of the game holds: more decorations than this cannot be
// drawn at a playable speed, and positions or scales beyond these cannot be meant.
constexpr int32_t kMaxDecorations = 1000;
constexpr int32_t kMaxBackdropLayout = 8;
constexpr float kMaxDecorationPosition = 100000.0f;
constexpr float kMaxDecorationScale = 100.0f;

// True when the record's position and scale are numbers a backdrop can use.
bool BackdropRecordIsUsable(const BACKDROP_RECORD& record);

// Reads a backdrop file. A file that cannot be opened, is shorter than its count says, or holds a
// count, layout, position or scale beyond the limits above gives an empty backdrop with layout 0
// and false. A record whose decoration path is not a safe
// relative path is left out.
bool ReadBackdropFile(const char* path, BACKDROP_FILE& out);
// Writes a backdrop file (to the data folder); false, with nothing written, when it cannot be
// created or holds what ReadBackdropFile refuses (too many decorations, a layout, position or
// scale beyond the limits).
bool WriteBackdropFile(const char* path, const BACKDROP_FILE& file);

// Little-endian field helpers shared by the raw record files.
void PutInt32(std::string& out, int32_t value);
void PutFloat(std::string& out, float value);
// Appends text in a zero-filled field of size bytes (cut to size - 1 characters).
void PutField(std::string& out, const char* text, size_t size);
int32_t GetInt32(const unsigned char* bytes);
float GetFloat(const unsigned char* bytes);
// The text of a fixed field, ended at its first zero or at its width.
std::string GetField(const unsigned char* bytes, size_t size);
