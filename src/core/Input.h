// Input: the key-state table (keys, left and right mouse button) and the key map from "keys.dat".
#pragma once

#include "core/type.h"

#include <array>
#include <cstdint>

class Input : public Singleton<Input> {
public:
    static constexpr int kTableSize = 259;
    static constexpr int kLeftButton = 256;
    static constexpr int kRightButton = 258;
    // The modifier keys' places in the table (their virtual key codes).
    static constexpr int kShiftKey = 0x10;
    static constexpr int kControlKey = 0x11;
    static constexpr int kKeyMapSize = 11;
    static constexpr std::array<int32_t, kKeyMapSize> kDefaultKeyMap = {37, 39, 38, 40, 107, 109, 104, 98, 102, 100, 101};

    Input() : Singleton<Input>(this) {}

    void Set(unsigned index) { if (index < kTableSize) m_KeyState[index] = 1; }
    void Clear(unsigned index) { if (index < kTableSize) m_KeyState[index] = 0; }
    bool IsDown(unsigned index) const { return index < kTableSize && m_KeyState[index] != 0; }

    // Reads "keys.dat" from the current folder; when it cannot be read, sets the defaults and
    // writes them to a new file (keeping them in memory when that fails too).
    void LoadKeyMap();
    int32_t MappedKey(int slot) const { return m_KeyMap[slot]; }

private:
    std::array<uint8_t, kTableSize> m_KeyState{};
    std::array<int32_t, kKeyMapSize> m_KeyMap{};
};
