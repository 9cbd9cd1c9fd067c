// Translation of SDL key codes and UTF-8 text into the game's virtual keys and single-byte characters.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace plat {

// The virtual-key code for an SDL key code, or 0 when the game has none for it.
int VirtualKeyFromSdl(int32_t sdlKeycode);
// Windows-1252 bytes for UTF-8 text; characters the code page lacks are dropped.
std::vector<uint8_t> Utf8ToCodePage(const std::string& utf8);
// The virtual-key code for a key name used by scripts ("LEFT", "F4", "A", "RETURN", "0x25", "37").
int VirtualKeyFromName(const std::string& name);

} // namespace plat
