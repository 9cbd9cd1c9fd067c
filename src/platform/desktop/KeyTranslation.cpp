// Key translation tables.
#include "platform/desktop/KeyTranslation.h"

#include "platform/desktop/WindowMessages.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <utility>

namespace plat {
namespace {

// Translates SDL key codes and script key names into the game's virtual-key codes, returning 0
// whenever nothing matches, so callers read 0 as "no key". VirtualKeyFromSdl maps the contiguous
// letter, digit and F1–F12 ranges by arithmetic and looks every other key up in kKeys.
// VirtualKeyFromName upper-cases the name and tries, in order, a single letter or digit, Fn,
// NUMPADn, the kNames aliases, and last a numeric literal.
struct KeyPair {
    SDL_Keycode sdl;
    int vk;
};

// Keys outside the ranges handled by arithmetic, scanned linearly. Left and right modifiers, and
// keypad Enter with Return, share one code, so the game cannot tell them apart.
constexpr KeyPair kKeys[] = {
    {SDLK_BACKSPACE, VK_BACK}, {SDLK_TAB, VK_TAB}, {SDLK_RETURN, VK_RETURN}, {SDLK_KP_ENTER, VK_RETURN},
    {SDLK_ESCAPE, VK_ESCAPE}, {SDLK_SPACE, VK_SPACE}, {SDLK_PAUSE, VK_PAUSE}, {SDLK_CAPSLOCK, VK_CAPITAL},
    {SDLK_PAGEUP, VK_PRIOR}, {SDLK_PAGEDOWN, VK_NEXT}, {SDLK_END, VK_END}, {SDLK_HOME, VK_HOME},
    {SDLK_LEFT, VK_LEFT}, {SDLK_UP, VK_UP}, {SDLK_RIGHT, VK_RIGHT}, {SDLK_DOWN, VK_DOWN},
    {SDLK_INSERT, VK_INSERT}, {SDLK_DELETE, VK_DELETE},
    {SDLK_LSHIFT, VK_SHIFT}, {SDLK_RSHIFT, VK_SHIFT}, {SDLK_LCTRL, VK_CONTROL}, {SDLK_RCTRL, VK_CONTROL},
    {SDLK_LALT, VK_MENU}, {SDLK_RALT, VK_MENU},
    {SDLK_KP_0, VK_NUMPAD0}, {SDLK_KP_1, VK_NUMPAD0 + 1}, {SDLK_KP_2, VK_NUMPAD0 + 2}, {SDLK_KP_3, VK_NUMPAD0 + 3},
    {SDLK_KP_4, VK_NUMPAD0 + 4}, {SDLK_KP_5, VK_NUMPAD0 + 5}, {SDLK_KP_6, VK_NUMPAD0 + 6},
    {SDLK_KP_7, VK_NUMPAD0 + 7}, {SDLK_KP_8, VK_NUMPAD0 + 8}, {SDLK_KP_9, VK_NUMPAD0 + 9},
    {SDLK_KP_MULTIPLY, VK_MULTIPLY}, {SDLK_KP_PLUS, VK_ADD}, {SDLK_KP_MINUS, VK_SUBTRACT},
    {SDLK_KP_PERIOD, VK_DECIMAL}, {SDLK_KP_DIVIDE, VK_DIVIDE},
    {SDLK_SEMICOLON, VK_OEM_1}, {SDLK_EQUALS, VK_OEM_PLUS}, {SDLK_PLUS, VK_OEM_PLUS}, {SDLK_COMMA, VK_OEM_COMMA},
    {SDLK_MINUS, VK_OEM_MINUS}, {SDLK_PERIOD, VK_OEM_PERIOD}, {SDLK_SLASH, VK_OEM_2}, {SDLK_BACKQUOTE, VK_OEM_3},
    {SDLK_LEFTBRACKET, VK_OEM_4}, {SDLK_BACKSLASH, VK_OEM_5}, {SDLK_RIGHTBRACKET, VK_OEM_6},
    {SDLK_QUOTE, VK_OEM_7},
};

struct NamedKey {
    const char* name;
    int vk;
};

// Compared against the upper-cased name, so "esc", "Esc" and "ESC" all give VK_ESCAPE.
constexpr NamedKey kNames[] = {
    {"BACK", VK_BACK}, {"BACKSPACE", VK_BACK}, {"TAB", VK_TAB}, {"RETURN", VK_RETURN}, {"ENTER", VK_RETURN},
    {"SHIFT", VK_SHIFT}, {"CONTROL", VK_CONTROL}, {"CTRL", VK_CONTROL}, {"ALT", VK_MENU}, {"MENU", VK_MENU},
    {"PAUSE", VK_PAUSE}, {"ESCAPE", VK_ESCAPE}, {"ESC", VK_ESCAPE}, {"SPACE", VK_SPACE}, {"PRIOR", VK_PRIOR},
    {"PAGEUP", VK_PRIOR}, {"NEXT", VK_NEXT}, {"PAGEDOWN", VK_NEXT}, {"END", VK_END}, {"HOME", VK_HOME},
    {"LEFT", VK_LEFT}, {"UP", VK_UP}, {"RIGHT", VK_RIGHT}, {"DOWN", VK_DOWN}, {"INSERT", VK_INSERT},
    {"DELETE", VK_DELETE}, {"ADD", VK_ADD}, {"SUBTRACT", VK_SUBTRACT}, {"MULTIPLY", VK_MULTIPLY},
    {"DIVIDE", VK_DIVIDE}, {"DECIMAL", VK_DECIMAL},
};

} // namespace

int VirtualKeyFromSdl(int32_t sdlKeycode)
{
    // SDL letter keycodes are the lower-case ASCII codes, so an offset gives the upper-case
    // letter: SDLK_c gives 'A' + 2 = 'C'.
    if (sdlKeycode >= SDLK_a && sdlKeycode <= SDLK_z)
        return 'A' + (sdlKeycode - SDLK_a);
    if (sdlKeycode >= SDLK_0 && sdlKeycode <= SDLK_9)
        return '0' + (sdlKeycode - SDLK_0);
    // SDL numbers F1 to F12 contiguously: F4 gives VK_F1 + 3 = 0x73, which is VK_F4.
    if (sdlKeycode >= SDLK_F1 && sdlKeycode <= SDLK_F12)
        return VK_F1 + (sdlKeycode - SDLK_F1);
    for (const KeyPair& pair : kKeys)
        if (pair.sdl == sdlKeycode)
            return pair.vk;
    return 0;
}

int VirtualKeyFromName(const std::string& name)
{
    if (name.empty())
        return 0;
    std::string upper(name);
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
    if (upper.size() == 1 && (std::isalnum(static_cast<unsigned char>(upper[0]))))
        return upper[0];
    // A one-character name has already returned here, so upper[1] exists. "F10" gives atoi("10") =
    // 10 and VK_F1 + 9; "F0" and "F13" fall through to the later tests.
    if (upper[0] == 'F' && upper.size() <= 3 && std::isdigit(static_cast<unsigned char>(upper[1]))) {
        int number = std::atoi(upper.c_str() + 1);
        if (number >= 1 && number <= 12)
            return VK_F1 + number - 1;
    }
    // For example, "NUMPAD7" gives VK_NUMPAD0 + 7 = 0x67.
    if (upper.rfind("NUMPAD", 0) == 0 && upper.size() == 7 && std::isdigit(static_cast<unsigned char>(upper[6])))
        return VK_NUMPAD0 + (upper[6] - '0');
    for (const NamedKey& key : kNames)
        if (upper == key.name)
            return key.vk;
    // Base 0 accepts decimal, hex with a 0x prefix, and octal with a leading 0: "0x25" and "37"
    // both give 37 (VK_LEFT). The whole string must be consumed and the value must lie in 1..255.
    char* end = nullptr;
    long number = std::strtol(name.c_str(), &end, 0);
    if (end && *end == '\0' && number > 0 && number < 256)
        return static_cast<int>(number);
    return 0;
}

} // namespace plat
