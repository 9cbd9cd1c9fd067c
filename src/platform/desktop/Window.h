// The game window: an SDL window whose events are translated into the game's window messages,
// with a message queue the game can post to, and presentation of finished frames.
// Headless windows have no display (SDL's dummy video driver) and present nothing.
#pragma once

#include "platform/desktop/WindowMessages.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>

namespace plat {

struct WindowOptions {
    std::string title;
    std::string className; // the window class, matching the desktop entry
    int width = 350;
    int height = 250;
    bool headless = false;
};

class Window {
public:
    Window();
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Opens the window centred on the display's usable area; false when that fails.
    bool Create(const WindowOptions& options);
    void Destroy();
    bool IsOpen() const;
    bool IsHeadless() const { return m_bHeadless; }

    // Takes the next message without waiting: posted messages first, then translated SDL events.
    bool PeekMessage(WindowMessage& out);
    // Appends a message to the window's queue (the game's own messages, replayed input).
    void PostMessage(MessageId message, WParam wParam = 0, LParam lParam = 0);

    // Turns the loading window into the game screen: the back buffer's size, and full screen
    // (desktop full screen, letterboxed) or a window of that size.
    void BecomeGameScreen(int backBufferWidth, int backBufferHeight, bool fullScreen);
    void ToggleFullScreen();
    bool IsFullScreen() const { return m_bFullScreen; }
    // The window's size on the desktop as the display reports it (0 x 0 headless).
    void OutputSize(int& width, int& height) const;
    // The size of the display the window is on, in its desktop mode (the dummy display's size
    // headless); 0 x 0 when there is no window or the display cannot tell.
    void DisplaySize(int& width, int& height) const;
    int BackBufferWidth() const { return m_nBackWidth; }
    int BackBufferHeight() const { return m_nBackHeight; }

    // Shows a finished frame of 32-bit ARGB pixels, scaled to the window with its aspect kept.
    void Present(const uint32_t* argbPixels, int width, int height, int pitchBytes);

    // Where the mouse is, in back-buffer pixels.
    int MouseX() const { return m_nMouseX; }
    int MouseY() const { return m_nMouseY; }

private:
    struct Impl;
    void TranslatePendingEvents();
    bool WindowToBackBuffer(int wx, int wy, int& bx, int& by) const;

    std::unique_ptr<Impl> m_pImpl;
    std::deque<WindowMessage> m_Queue;
    bool m_bHeadless = false;
    bool m_bFullScreen = false;
    int m_nBackWidth = 0;
    int m_nBackHeight = 0;
    int m_nMouseX = 0;
    int m_nMouseY = 0;
};

} // namespace plat
