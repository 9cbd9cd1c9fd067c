// SDL window, event translation and frame presentation.
#include "platform/desktop/Window.h"

#include "platform/CodePage.h"
#include "platform/desktop/KeyTranslation.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>

namespace plat {

// Wraps an SDL window as the game's window. Create sets SDL hints and starts the video and event
// subsystems, then opens a borderless window and, unless headless, a renderer; BecomeGameScreen
// later gives it a border and the back buffer's size. PeekMessage hands out the posted-message
// queue first and polls SDL only when that queue is empty, appending translated events to the same
// queue. Mouse positions are mapped into back-buffer pixels through the same letterbox that
// Present draws into. Destroy releases everything and resets Impl, so Create can be called again.
struct Window::Impl {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    // A streaming texture, recreated by Present whenever the frame size differs from textureWidth
    // x textureHeight.
    SDL_Texture* texture = nullptr;
    int textureWidth = 0;
    int textureHeight = 0;
    // Set only after SDL_InitSubSystem succeeds, so Destroy quits only the subsystems this window
    // started.
    bool sdlStarted = false;
};

Window::Window() : m_pImpl(std::make_unique<Impl>()) {}

Window::~Window() { Destroy(); }

bool Window::Create(const WindowOptions& options)
{
    // Calling Create a second time releases the earlier window and SDL subsystems first.
    Destroy();
    m_bHeadless = options.headless;
    if (m_bHeadless) {
        // No display and no sound card: SDL's dummy drivers, whatever the environment says.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    // The window class lets desktops match the window with the game's desktop entry.
    setenv("SDL_VIDEO_X11_WMCLASS", options.className.c_str(), 0);
    // Overwrite flag 0 on both calls: a window class already set in the environment wins over
    // options.className.
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", options.className.c_str(), 0);
    // Set before the subsystem starts. The screensaver may run, and a click that focuses the
    // window also reaches the game as a click.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        return false;
    m_pImpl->sdlStarted = true;

    // These defaults stay when the usable bounds cannot be read: a 350x250 window in 1024x768
    // lands at (337, 259). A window larger than the area gets a negative offset.
    SDL_Rect usable{0, 0, 1024, 768};
    SDL_GetDisplayUsableBounds(0, &usable);
    int x = usable.x + (usable.w - options.width) / 2;
    int y = usable.y + (usable.h - options.height) / 2;
    // Borderless while loading; BecomeGameScreen adds the border. A headless window stays hidden.
    Uint32 flags = SDL_WINDOW_BORDERLESS | (m_bHeadless ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    m_pImpl->window = SDL_CreateWindow(options.title.c_str(), x, y, options.width, options.height, flags);
    if (!m_pImpl->window) {
        Destroy();
        return false;
    }
    // The back buffer starts at the window's size, so mouse mapping is 1:1 until BecomeGameScreen.
    m_nBackWidth = options.width;
    m_nBackHeight = options.height;
    if (!m_bHeadless) {
        // The software renderer presents a streamed frame far faster than GL on a software rasteriser;
        // SDL_RENDER_DRIVER still picks another one when a user asks for it.
        Uint32 rendererFlags = std::getenv("SDL_RENDER_DRIVER") ? 0 : SDL_RENDERER_SOFTWARE;
        m_pImpl->renderer = SDL_CreateRenderer(m_pImpl->window, -1, rendererFlags);
        // Falls back to any renderer SDL offers. A headless window never has a renderer, so
        // Present does nothing there.
        if (!m_pImpl->renderer)
            m_pImpl->renderer = SDL_CreateRenderer(m_pImpl->window, -1, 0);
        if (m_pImpl->renderer) {
            // Shows black at once instead of whatever the new window happens to contain.
            SDL_SetRenderDrawColor(m_pImpl->renderer, 0, 0, 0, 255);
            SDL_RenderClear(m_pImpl->renderer);
            SDL_RenderPresent(m_pImpl->renderer);
        }
    }
    // Needed for SDL_TEXTINPUT events, which become WM_CHAR messages.
    SDL_StartTextInput();
    return true;
}

void Window::Destroy()
{
    // Texture and renderer go before the window they belong to. Resetting Impl and the queue makes
    // a second Destroy do nothing more.
    if (m_pImpl->texture)
        SDL_DestroyTexture(m_pImpl->texture);
    if (m_pImpl->renderer)
        SDL_DestroyRenderer(m_pImpl->renderer);
    if (m_pImpl->window)
        SDL_DestroyWindow(m_pImpl->window);
    if (m_pImpl->sdlStarted)
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    *m_pImpl = Impl{};
    m_Queue.clear();
}

bool Window::IsOpen() const { return m_pImpl->window != nullptr; }

void Window::PostMessage(MessageId message, WParam wParam, LParam lParam)
{
    m_Queue.push_back({message, wParam, lParam});
}

bool Window::PeekMessage(WindowMessage& out)
{
    // One poll translates every pending SDL event. Messages already queued, posted or translated
    // earlier, go out before newer input.
    if (m_Queue.empty())
        TranslatePendingEvents();
    if (m_Queue.empty())
        return false;
    out = m_Queue.front();
    m_Queue.pop_front();
    // The cursor position follows the mouse messages as the game receives them, replayed ones too.
    if (out.message >= WM_MOUSEMOVE && out.message <= WM_MBUTTONDBLCLK) {
        // The global helpers from WindowMessages.h, not the member accessors of the same name.
        m_nMouseX = ::MouseX(out.lParam);
        m_nMouseY = ::MouseY(out.lParam);
    }
    return true;
}

void Window::BecomeGameScreen(int backBufferWidth, int backBufferHeight, bool fullScreen)
{
    // Recorded even without a window, because mouse mapping and leaving full screen use them.
    m_nBackWidth = backBufferWidth;
    m_nBackHeight = backBufferHeight;
    if (!m_pImpl->window)
        return;
    SDL_SetWindowBordered(m_pImpl->window, SDL_TRUE);
    SDL_SetWindowResizable(m_pImpl->window, SDL_TRUE);
    SDL_SetWindowSize(m_pImpl->window, backBufferWidth, backBufferHeight);
    SDL_SetWindowPosition(m_pImpl->window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    // The flag is cleared so that ToggleFullScreen below switches into desktop full screen.
    m_bFullScreen = false;
    if (fullScreen && !m_bHeadless)
        ToggleFullScreen();
}

void Window::ToggleFullScreen()
{
    if (!m_pImpl->window || m_bHeadless)
        return;
    // Desktop full screen: the display mode never changes, the frame is letterboxed instead.
    Uint32 flags = m_bFullScreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP;
    // On failure the flag is left alone, so it keeps matching the window's real state.
    if (SDL_SetWindowFullscreen(m_pImpl->window, flags) != 0)
        return;
    m_bFullScreen = !m_bFullScreen;
    // Back in a window: the size of the back buffer again, which a desktop without a window
    // manager would not restore by itself.
    if (!m_bFullScreen && m_nBackWidth > 0 && m_nBackHeight > 0) {
        SDL_SetWindowSize(m_pImpl->window, m_nBackWidth, m_nBackHeight);
        SDL_SetWindowPosition(m_pImpl->window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
}

void Window::OutputSize(int& width, int& height) const
{
    width = height = 0;
    if (m_pImpl->window && !m_bHeadless)
        SDL_GetWindowSize(m_pImpl->window, &width, &height);
}

void Window::DisplaySize(int& width, int& height) const
{
    width = height = 0;
    if (!m_pImpl->window)
        return;
    const int display = SDL_GetWindowDisplayIndex(m_pImpl->window);
    SDL_DisplayMode mode;
    // Display index -1 (lookup failed) falls back to display 0.
    if (SDL_GetDesktopDisplayMode(display < 0 ? 0 : display, &mode) == 0 && mode.w > 0 && mode.h > 0) {
        width = mode.w;
        height = mode.h;
    }
}

namespace {

// The letterboxed rectangle a back buffer of bw x bh occupies in an output of ow x oh.
SDL_Rect Letterbox(int bw, int bh, int ow, int oh)
{
    // A degenerate size on any side yields the whole output.
    if (bw <= 0 || bh <= 0 || ow <= 0 || oh <= 0)
        return SDL_Rect{0, 0, ow, oh};
    SDL_Rect rect;
    // Compares aspect ratios by cross-multiplying in 64 bits. For a back buffer of 800x600 in a
    // 1920x1080 output: 1920*600 > 1080*800, so the output is wider; h = 1080, w = 1080*800/600 =
    // 1440, x = 240, y = 0.
    if (static_cast<int64_t>(ow) * bh > static_cast<int64_t>(oh) * bw) {
        rect.h = oh;
        rect.w = static_cast<int>(static_cast<int64_t>(oh) * bw / bh);
    } else {
        rect.w = ow;
        rect.h = static_cast<int>(static_cast<int64_t>(ow) * bh / bw);
    }
    rect.x = (ow - rect.w) / 2;
    rect.y = (oh - rect.h) / 2;
    return rect;
}

} // namespace

bool Window::WindowToBackBuffer(int wx, int wy, int& bx, int& by) const
{
    // Mouse events arrive in window coordinates, so the window's size is used here. Without a
    // window the back buffer's own size gives an identity mapping.
    int ow = m_nBackWidth, oh = m_nBackHeight;
    if (m_pImpl->window)
        SDL_GetWindowSize(m_pImpl->window, &ow, &oh);
    SDL_Rect box = Letterbox(m_nBackWidth, m_nBackHeight, ow, oh);
    // Computed before clamping. With the 1440-wide box at x = 240: wx = 960 gives bx =
    // 720*800/1440 = 400. wx = 100 gives -77, clamped to 0, and inside is false.
    bool inside = wx >= box.x && wy >= box.y && wx < box.x + box.w && wy < box.y + box.h;
    // An empty box passes the coordinates through unchanged and counts them as inside.
    if (box.w <= 0 || box.h <= 0) {
        bx = wx;
        by = wy;
        return true;
    }
    bx = static_cast<int>(static_cast<int64_t>(wx - box.x) * m_nBackWidth / box.w);
    by = static_cast<int>(static_cast<int64_t>(wy - box.y) * m_nBackHeight / box.h);
    bx = std::clamp(bx, 0, std::max(0, m_nBackWidth - 1));
    by = std::clamp(by, 0, std::max(0, m_nBackHeight - 1));
    return inside;
}

void Window::Present(const uint32_t* argbPixels, int width, int height, int pitchBytes)
{
    if (!m_pImpl->renderer || !argbPixels || width <= 0 || height <= 0)
        return;
    // The recorded size is updated even if creation fails; the null texture makes the next call
    // try again.
    if (!m_pImpl->texture || m_pImpl->textureWidth != width || m_pImpl->textureHeight != height) {
        if (m_pImpl->texture)
            SDL_DestroyTexture(m_pImpl->texture);
        m_pImpl->texture = SDL_CreateTexture(m_pImpl->renderer, SDL_PIXELFORMAT_ARGB8888,
                                             SDL_TEXTUREACCESS_STREAMING, width, height);
        m_pImpl->textureWidth = width;
        m_pImpl->textureHeight = height;
        if (!m_pImpl->texture)
            return;
    }
    // pitchBytes comes from the caller, so padded rows are handled.
    SDL_UpdateTexture(m_pImpl->texture, nullptr, argbPixels, pitchBytes);
    int ow = 0, oh = 0;
    // Measured in renderer pixels, which can differ from the window size on high-DPI displays.
    SDL_GetRendererOutputSize(m_pImpl->renderer, &ow, &oh);
    SDL_Rect box = Letterbox(width, height, ow, oh);
    // A frame shown at its own size stays pixel-exact; scaled, it is filtered rather than blocky.
    SDL_SetTextureScaleMode(m_pImpl->texture,
                            box.w == width && box.h == height ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    // The black clear fills the bars around the letterbox.
    SDL_SetRenderDrawColor(m_pImpl->renderer, 0, 0, 0, 255);
    SDL_RenderClear(m_pImpl->renderer);
    SDL_RenderCopy(m_pImpl->renderer, m_pImpl->texture, nullptr, &box);
    SDL_RenderPresent(m_pImpl->renderer);
}

void Window::TranslatePendingEvents()
{
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
        case SDL_QUIT:
            // The desktop asks the game to close (close button, Alt+F4 in the window manager).
            PostMessage(WM_CLOSE);
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
                PostMessage(WM_ACTIVATE, WA_ACTIVE);
            else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                PostMessage(WM_ACTIVATE, WA_INACTIVE);
            break;
        case SDL_KEYDOWN: {
            const SDL_Keysym& key = event.key.keysym;
            bool altEnter = (key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER) && (key.mod & KMOD_ALT);
            // Alt+Enter and F11 toggle full screen and are never passed to the game. Auto-repeat
            // is ignored so that holding the key does not flip back and forth.
            if (altEnter || key.sym == SDLK_F11) {
                if (!event.key.repeat)
                    ToggleFullScreen();
                break;
            }
            int vk = VirtualKeyFromSdl(key.sym);
            if (vk == 0)
                break;
            // Bit 30 of lParam marks an auto-repeated key-down.
            PostMessage(WM_KEYDOWN, static_cast<WParam>(vk), event.key.repeat ? 0x40000000 : 0);
            // Keys that produce control characters, as text input does not report them.
            if (vk == VK_BACK || vk == VK_RETURN || vk == VK_ESCAPE || vk == VK_TAB)
                PostMessage(WM_CHAR, static_cast<WParam>(vk));
            break;
        }
        case SDL_KEYUP: {
            int vk = VirtualKeyFromSdl(event.key.keysym.sym);
            // F11's release is held back just as its press was.
            if (vk != 0 && event.key.keysym.sym != SDLK_F11)
                PostMessage(WM_KEYUP, static_cast<WParam>(vk));
            break;
        }
        case SDL_TEXTINPUT:
            // Converts the UTF-8 text to code-page bytes. A negative byte is a character the code
            // page lacks. Bytes below 0x20 are dropped, since control characters come from the
            // key-down path above.
            ForEachCodePageByte(event.text.text, [this](int byte) {
                if (byte < 0)
                    PostMessage(WM_CHAR, CHAR_REFUSED);
                else if (byte >= 0x20)
                    PostMessage(WM_CHAR, static_cast<WParam>(byte));
            });
            break;
        case SDL_MOUSEMOTION: {
            int bx = 0, by = 0;
            // Motion over the bars is still posted, clamped to the back buffer's edge.
            WindowToBackBuffer(event.motion.x, event.motion.y, bx, by);
            PostMessage(WM_MOUSEMOVE, 0, MakeMouseLParam(bx, by));
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            int bx = 0, by = 0;
            bool inside = WindowToBackBuffer(event.button.x, event.button.y, bx, by);
            bool down = event.type == SDL_MOUSEBUTTONDOWN;
            // A release over the bars is still posted, so a drag let go outside the frame still
            // ends.
            if (!inside && down)
                break; // clicks on the black bars belong to nobody
            // SDL counts consecutive clicks; even counts become double-clicks and odd counts plain
            // presses, so a triple click gives down, double-click, down.
            bool doubleClick = down && event.button.clicks >= 2 && event.button.clicks % 2 == 0;
            MessageId message = 0;
            switch (event.button.button) {
            case SDL_BUTTON_LEFT:
                message = down ? (doubleClick ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN) : WM_LBUTTONUP;
                break;
            case SDL_BUTTON_RIGHT:
                message = down ? (doubleClick ? WM_RBUTTONDBLCLK : WM_RBUTTONDOWN) : WM_RBUTTONUP;
                break;
            case SDL_BUTTON_MIDDLE:
                message = down ? (doubleClick ? WM_MBUTTONDBLCLK : WM_MBUTTONDOWN) : WM_MBUTTONUP;
                break;
            default:
                break;
            }
            if (message)
                PostMessage(message, 0, MakeMouseLParam(bx, by));
            break;
        }
        case SDL_MOUSEWHEEL: {
            // Flipped wheels are negated back. Each notch is WHEEL_DELTA, so 2 notches up post
            // 240, at the last cursor position PeekMessage recorded.
            int steps = event.wheel.y;
            if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED)
                steps = -steps;
            if (steps != 0)
                PostMessage(WM_MOUSEWHEEL, MakeWheelWParam(steps * WHEEL_DELTA), MakeMouseLParam(m_nMouseX, m_nMouseY));
            break;
        }
        default:
            break;
        }
    }
}

} // namespace plat
