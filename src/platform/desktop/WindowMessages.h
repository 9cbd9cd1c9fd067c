// The game's window messages and virtual-key codes. The numbers are the classic desktop ones
// so the game's message routing reads the same as its design; SDL events are translated into them.
#pragma once

#include <cstdint>

namespace plat {

using MessageId = uint32_t;
using WParam = uintptr_t;
using LParam = intptr_t;

struct WindowMessage {
    MessageId message = 0;
    WParam wParam = 0;
    LParam lParam = 0;
};

} // namespace plat

// Window messages.
constexpr plat::MessageId WM_DESTROY = 0x0002;
constexpr plat::MessageId WM_ACTIVATE = 0x0006;
constexpr plat::MessageId WM_CLOSE = 0x0010;
constexpr plat::MessageId WM_QUIT = 0x0012;
constexpr plat::MessageId WM_NCDESTROY = 0x0082;
constexpr plat::MessageId WM_KEYDOWN = 0x0100;
constexpr plat::MessageId WM_KEYUP = 0x0101;
constexpr plat::MessageId WM_CHAR = 0x0102;
constexpr plat::MessageId WM_MOUSEMOVE = 0x0200;
constexpr plat::MessageId WM_LBUTTONDOWN = 0x0201;
constexpr plat::MessageId WM_LBUTTONUP = 0x0202;
constexpr plat::MessageId WM_LBUTTONDBLCLK = 0x0203;
constexpr plat::MessageId WM_RBUTTONDOWN = 0x0204;
constexpr plat::MessageId WM_RBUTTONUP = 0x0205;
constexpr plat::MessageId WM_RBUTTONDBLCLK = 0x0206;
constexpr plat::MessageId WM_MBUTTONDOWN = 0x0207;
constexpr plat::MessageId WM_MBUTTONUP = 0x0208;
constexpr plat::MessageId WM_MBUTTONDBLCLK = 0x0209;
constexpr plat::MessageId WM_MOUSEWHEEL = 0x020A;
// The game's own messages: a modal loop is done; the main loop ends.
constexpr plat::MessageId WM_MODAL_DONE = 1034;
constexpr plat::MessageId WM_GAME_QUIT = 1049;

constexpr int WHEEL_DELTA = 120;
// The character message's wParam for a typed character the code page lacks (the control
// "substitute", which no key types): text fields refuse it with a sound instead of dropping it.
constexpr plat::WParam CHAR_REFUSED = 0x1A;
// Activation states in the low word of WM_ACTIVATE's wParam.
constexpr plat::WParam WA_INACTIVE = 0;
constexpr plat::WParam WA_ACTIVE = 1;

// Mouse messages carry the cursor in back-buffer pixels: x in the low word, y in the high word.
constexpr plat::LParam MakeMouseLParam(int x, int y)
{
    return static_cast<plat::LParam>((static_cast<uint32_t>(y & 0xFFFF) << 16) | static_cast<uint32_t>(x & 0xFFFF));
}
constexpr int MouseX(plat::LParam l) { return static_cast<int16_t>(l & 0xFFFF); }
constexpr int MouseY(plat::LParam l) { return static_cast<int16_t>((l >> 16) & 0xFFFF); }
// Wheel messages carry the signed distance (multiples of WHEEL_DELTA) in the high word of wParam.
constexpr plat::WParam MakeWheelWParam(int delta) { return static_cast<plat::WParam>(static_cast<uint16_t>(delta)) << 16; }
constexpr int WheelDelta(plat::WParam w) { return static_cast<int16_t>((w >> 16) & 0xFFFF); }

// Virtual-key codes. Letters and digits are their upper-case ASCII codes.
constexpr int VK_BACK = 0x08;
constexpr int VK_TAB = 0x09;
constexpr int VK_RETURN = 0x0D;
constexpr int VK_SHIFT = 0x10;
constexpr int VK_CONTROL = 0x11;
constexpr int VK_MENU = 0x12;
constexpr int VK_PAUSE = 0x13;
constexpr int VK_CAPITAL = 0x14;
constexpr int VK_ESCAPE = 0x1B;
constexpr int VK_SPACE = 0x20;
constexpr int VK_PRIOR = 0x21;
constexpr int VK_NEXT = 0x22;
constexpr int VK_END = 0x23;
constexpr int VK_HOME = 0x24;
constexpr int VK_LEFT = 0x25;
constexpr int VK_UP = 0x26;
constexpr int VK_RIGHT = 0x27;
constexpr int VK_DOWN = 0x28;
constexpr int VK_INSERT = 0x2D;
constexpr int VK_DELETE = 0x2E;
constexpr int VK_NUMPAD0 = 0x60;
constexpr int VK_MULTIPLY = 0x6A;
constexpr int VK_ADD = 0x6B;
constexpr int VK_SUBTRACT = 0x6D;
constexpr int VK_DECIMAL = 0x6E;
constexpr int VK_DIVIDE = 0x6F;
constexpr int VK_F1 = 0x70;
constexpr int VK_F4 = 0x73;
constexpr int VK_F11 = 0x7A;
constexpr int VK_F12 = 0x7B;
constexpr int VK_LSHIFT = 0xA0;
constexpr int VK_RSHIFT = 0xA1;
constexpr int VK_LCONTROL = 0xA2;
constexpr int VK_RCONTROL = 0xA3;
constexpr int VK_OEM_1 = 0xBA;      // ;:
constexpr int VK_OEM_PLUS = 0xBB;   // =+
constexpr int VK_OEM_COMMA = 0xBC;
constexpr int VK_OEM_MINUS = 0xBD;
constexpr int VK_OEM_PERIOD = 0xBE;
constexpr int VK_OEM_2 = 0xBF;      // /?
constexpr int VK_OEM_3 = 0xC0;      // `~
constexpr int VK_OEM_4 = 0xDB;      // [{
constexpr int VK_OEM_5 = 0xDC;      // \|
constexpr int VK_OEM_6 = 0xDD;      // ]}
constexpr int VK_OEM_7 = 0xDE;      // '"
