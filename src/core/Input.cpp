// Key map file "keys.dat": eleven 32-bit little-endian virtual-key codes.
#include "core/Input.h"

#include "core/Files.h"

#include <string>

namespace {

void PutLittleEndian(uint8_t* out, int32_t value)
{
    auto bits = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<uint8_t>(bits >> (8 * i));
}

int32_t GetLittleEndian(const uint8_t* in)
{
    uint32_t bits = 0;
    for (int i = 0; i < 4; ++i)
        bits |= static_cast<uint32_t>(in[i]) << (8 * i);
    return static_cast<int32_t>(bits);
}

} // namespace

void Input::LoadKeyMap()
{
    // Read like every game file (the game folder, then the data folder); a pipe, a folder or an
    // oversized file there counts as missing.
    bool found = false;
    const std::string stored = ReadWholeFile("keys.dat", &found, kKeyMapSize * 4);
    m_KeyMap = kDefaultKeyMap;
    // A short file keeps the defaults for the codes it lacks.
    for (size_t i = 0; i + 4 <= stored.size(); i += 4)
        m_KeyMap[i / 4] = GetLittleEndian(reinterpret_cast<const uint8_t*>(stored.data()) + i);
    if (found && stored.size() == kKeyMapSize * 4)
        return;
    // Missing, cut short (a full disk) or unreadable: written whole to the data folder, as every
    // file the game keeps.
    uint8_t bytes[kKeyMapSize * 4];
    for (int i = 0; i < kKeyMapSize; ++i)
        PutLittleEndian(bytes + 4 * i, m_KeyMap[i]);
    if (FileHandle* file = OpenFile("keys.dat", FILE_WRITE, true)) {
        WriteBytes(bytes, 1, sizeof bytes, file);
        CloseFile(file);
    }
}
