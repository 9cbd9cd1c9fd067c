// Translation of SDL key codes and script key names into the game's virtual keys (typed text is
// converted by CodePage.h).
#pragma once

#include <cstdint>
#include <string>

namespace plat {

// The virtual-key code for an SDL key code, or 0 when the game has none for it.
int VirtualKeyFromSdl(int32_t sdlKeycode);
// The virtual-key code for a key name used by scripts ("LEFT", "F4", "A", "RETURN", "0x25", "37").
int VirtualKeyFromName(const std::string& name);

} // namespace plat
