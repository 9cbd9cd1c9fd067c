// Key map file "keys.dat": eleven 32-bit little-endian virtual-key codes.
#include "core/Input.h"

#include <cstdio>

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
    uint8_t bytes[kKeyMapSize * 4];
    if (std::FILE* file = std::fopen("keys.dat", "rb")) {
        size_t read = std::fread(bytes, 1, sizeof bytes, file);
        std::fclose(file);
        // A short file keeps the defaults for the codes it lacks.
        m_KeyMap = kDefaultKeyMap;
        for (size_t i = 0; i + 4 <= read; i += 4)
            m_KeyMap[i / 4] = GetLittleEndian(bytes + i);
        return;
    }
    m_KeyMap = kDefaultKeyMap;
    for (int i = 0; i < kKeyMapSize; ++i)
        PutLittleEndian(bytes + 4 * i, m_KeyMap[i]);
    if (std::FILE* file = std::fopen("keys.dat", "wb")) {
        std::fwrite(bytes, 1, sizeof bytes, file);
        std::fclose(file);
    }
}
