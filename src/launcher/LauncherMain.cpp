// The launcher program: without "-end" it starts the game beside it and ends; with "-end" it
// shows the closing window (SDL2, SDL2_image pictures, SDL2_ttf text) until the close button,
// the window's close box or the countdown ends it. --headless runs the window on a virtual clock
// without a display, --script replays mouse input, --trace prints every state change.
#include "launcher/LauncherSetup.h"
#include "launcher/LauncherWindow.h"
#include "platform/CodePage.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

using namespace launcher;

namespace {

// The closing window's fixed size in pixels, used both for the SDL window and for the canvas every
// item is drawn into, so the two match and a repaint can blit the canvas whole.
constexpr int kWindowWidth = 725;
constexpr int kWindowHeight = 572;
// Passes of the virtual clock per second in a headless run.
constexpr int kPassesPerSecond = 60;

// Finds the folder of the running program by reading the /proc/self/exe link, so pictures, fonts,
// string tables and the game are found beside it whatever the working directory; gives "." when
// the link cannot be read or holds no slash.
std::string ProgramFolder()
{
    char path[4096];
    // readlink does not end the text with a zero, so one byte is kept back and the returned length
    // is used instead; for example "/opt/x/launcher" gives "/opt/x".
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0)
        return ".";
    std::string self(path, static_cast<size_t>(n));
    const size_t slash = self.rfind('/');
    return slash == std::string::npos ? "." : self.substr(0, slash);
}

// The string table is in the game's code page; SDL2_ttf draws UTF-8.
std::string ToUtf8(const std::string& text) { return plat::CodePageToUtf8(text); }

// Carries out the window's drawing, repaint and quit requests with SDL: items draw into an
// off-screen canvas, and Repaint copies that canvas to the window surface.
class SdlHost : public LauncherHost {
public:
    SdlHost(std::string folder, bool trace) : m_strFolder(std::move(folder)), m_bTrace(trace) {}
    // Frees the font, canvas and window before ClosingWindow shuts the libraries down, which works
    // only because the host lives in an inner block.
    ~SdlHost() override
    {
        if (m_pFont)
            TTF_CloseFont(m_pFont);
        if (m_pCanvas)
            SDL_FreeSurface(m_pCanvas);
        if (m_pWindow)
            SDL_DestroyWindow(m_pWindow);
    }

    bool Open(const std::string& title)
    {
        m_pWindow = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWindowWidth,
                                     kWindowHeight, SDL_WINDOW_SHOWN);
        if (!m_pWindow)
            return false;
        // The canvas uses the same ARGB8888 format that LoadImage converts pictures to, so blits
        // need no conversion.
        m_pCanvas = SDL_CreateRGBSurfaceWithFormat(0, kWindowWidth, kWindowHeight, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_FillRect(m_pCanvas, nullptr, SDL_MapRGB(m_pCanvas->format, 0xEE, 0xEE, 0xEE));
        // The font beside the program is tried first, then a system copy; with neither, m_pFont
        // stays null and DrawText draws nothing, but the window still opens.
        for (const std::string& path : {m_strFolder + "/Font/DejaVuSans.ttf",
                                        std::string("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")}) {
            m_pFont = TTF_OpenFont(path.c_str(), 13);
            if (m_pFont)
                break;
        }
        return m_pCanvas != nullptr;
    }

    Image LoadImage(const std::string& path) override
    {
        Image image;
        SDL_Surface* loaded = IMG_Load((m_strFolder + "/" + path).c_str());
        if (!loaded)
            return image; // a missing picture leaves the item without one
        // Converted to the canvas format; the shared_ptr's deleter frees the surface once the last
        // Image copy holding it goes.
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(loaded);
        if (!converted)
            return image;
        image.width = converted->w;
        image.height = converted->h;
        image.pixels = std::shared_ptr<void>(converted, [](void* s) { SDL_FreeSurface(static_cast<SDL_Surface*>(s)); });
        return image;
    }

    void DrawImage(const Image& image, int x, int y) override
    {
        if (!image.pixels)
            return;
        SDL_Rect at{x, y, image.width, image.height};
        SDL_BlitSurface(static_cast<SDL_Surface*>(image.pixels.get()), nullptr, m_pCanvas, &at);
    }

    void DrawText(const std::string& text, const Rect& rect, int alignment) override
    {
        if (!m_pFont || text.empty())
            return;
        // Alignment 1 centres and 2 right-aligns; any other value aligns left, both for the
        // wrapped lines and for the block's place below.
        TTF_SetFontWrappedAlign(m_pFont, alignment == 1   ? TTF_WRAPPED_ALIGN_CENTER
                                         : alignment == 2 ? TTF_WRAPPED_ALIGN_RIGHT
                                                          : TTF_WRAPPED_ALIGN_LEFT);
        const int width = rect.right - rect.left;
        // A rectangle with no width is given a wrap length of 1 so the length passed stays
        // positive.
        SDL_Surface* lines = TTF_RenderUTF8_Blended_Wrapped(m_pFont, ToUtf8(text).c_str(), SDL_Color{0, 0, 0, 255},
                                                            static_cast<Uint32>(width > 0 ? width : 1));
        if (!lines)
            return;
        // Not clipped to the rectangle; centred and right alignment place the block in it.
        SDL_Rect at{rect.left, rect.top, lines->w, lines->h};
        // Worked example: a rectangle 200 wide and a block 120 wide centred moves the block 40
        // pixels right; right-aligned it moves 80.
        if (alignment == 1)
            at.x += (width - lines->w) / 2;
        else if (alignment == 2)
            at.x += width - lines->w;
        SDL_BlitSurface(lines, nullptr, m_pCanvas, &at);
        SDL_FreeSurface(lines);
    }

    // The rectangle is ignored: any invalidation only marks the whole canvas for repainting on the
    // next UpdateWindow or loop pass.
    void Invalidate(const Rect&) override { m_bDirty = true; }

    void UpdateWindow() override
    {
        // Does nothing until ClosingWindow has hooked m_pRepaint up, so invalidations made while
        // the window is being built are painted by the first explicit Repaint.
        if (m_bDirty && m_pRepaint)
            m_pRepaint();
    }

    void PostQuit(int code) override
    {
        if (m_bTrace)
            std::printf("quit %d\n", code);
        // Pushes an SDL_QUIT event so the main loop's event poll ends the run on its next pass.
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        quit.quit.timestamp = static_cast<Uint32>(code);
        SDL_PushEvent(&quit);
        m_bQuit = true;
    }

    // Draws every item into the canvas and shows it.
    void Repaint(CLauncherWindow& window)
    {
        // The canvas is cleared to the background grey first, because Paint draws items over what
        // is already there.
        SDL_FillRect(m_pCanvas, nullptr, SDL_MapRGB(m_pCanvas->format, 0xEE, 0xEE, 0xEE));
        window.Paint();
        if (SDL_Surface* screen = SDL_GetWindowSurface(m_pWindow)) {
            SDL_BlitSurface(m_pCanvas, nullptr, screen, nullptr);
            SDL_UpdateWindowSurface(m_pWindow);
        }
        m_bDirty = false;
    }

    bool SaveCanvas(const std::string& path) const { return IMG_SavePNG(m_pCanvas, path.c_str()) == 0; }

    // Set by ClosingWindow to repaint the window; m_bDirty starts true so the first pass paints.
    std::function<void()> m_pRepaint;
    bool m_bDirty = true;
    bool m_bQuit = false;

private:
    std::string m_strFolder;
    bool m_bTrace;
    SDL_Window* m_pWindow = nullptr;
    SDL_Surface* m_pCanvas = nullptr;
    TTF_Font* m_pFont = nullptr;
};

// One script command: a and b are the pointer position, or for wait the number of passes; text is
// the screenshot's file path.
struct ScriptStep {
    std::string verb;
    int a = 0, b = 0;
    std::string text;
};

bool LoadScript(const std::string& path, std::vector<ScriptStep>& steps, std::string& error)
{
    std::ifstream in(path);
    if (!in) {
        error = "cannot read the script " + path;
        return false;
    }
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        std::istringstream words(line);
        ScriptStep step;
        // Blank lines fail the read and lines starting with # are comments; both are skipped
        // without error.
        if (!(words >> step.verb) || step.verb[0] == '#')
            continue;
        if (step.verb == "wait" || step.verb == "move" || step.verb == "down" || step.verb == "up" ||
            step.verb == "click") {
            words >> step.a;
            // wait takes one number, every pointer command two; a missing or non-numeric number
            // stops loading with the line's number in the message.
            if (step.verb != "wait")
                words >> step.b;
            if (words.fail()) {
                error = "script line " + std::to_string(number) + ": numbers expected";
                return false;
            }
        } else if (step.verb == "screenshot") {
            words >> step.text;
        } else {
            error = "script line " + std::to_string(number) + ": unknown command " + step.verb;
            return false;
        }
        steps.push_back(step);
    }
    return true;
}

// Exit status 0 when the game could be started beside the launcher, 1 otherwise.
int StartGame()
{
    const std::string game = ProgramFolder() + "/tidewick";
    if (Spawn(game, {}))
        return 0;
    std::fprintf(stderr, "launcher: cannot start %s\n", game.c_str());
    return 1;
}

int ClosingWindow(const CommandLine& line)
{
    const std::string folder = ProgramFolder();
    const Settings settings = ReadSettings(SettingsPath());
    std::map<int, std::string> table;
    // Falls back to eng.lang when the chosen language's table cannot be read, unless that was
    // already the file that failed; numbers still missing show a placeholder text.
    if (!ReadStringTable(folder + "/" + settings.language, table) && settings.language != "eng.lang")
        ReadStringTable(folder + "/eng.lang", table);
    auto text = [&](int number) {
        auto found = table.find(number);
        return found == table.end() ? std::string("<string not loaded>") : found->second;
    };

    std::vector<ScriptStep> steps;
    if (!line.script.empty()) {
        std::string error;
        if (!LoadScript(line.script, steps, error)) {
            std::fprintf(stderr, "launcher: %s\n", error.c_str());
            return 2;
        }
    }
    // The dummy video driver lets SDL run without a display, so headless tests work anywhere.
    if (line.headless)
        setenv("SDL_VIDEODRIVER", "dummy", 1);
    // The last argument 0 keeps a window class already set in the environment.
    setenv("SDL_VIDEO_X11_WMCLASS", "LAUNCHER", 0);
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "launcher: cannot open a window: %s\n", SDL_GetError());
        return 0;
    }
    IMG_Init(IMG_INIT_JPG | IMG_INIT_PNG);
    TTF_Init();
    int code = 0;
    {
        // The host lives in this inner block so its font, canvas and window are freed before
        // TTF_Quit, IMG_Quit and SDL_Quit run.
        SdlHost host(folder, line.trace);
        if (!host.Open(ToUtf8(text(kTitleString)))) {
            std::fprintf(stderr, "launcher: cannot open a window: %s\n", SDL_GetError());
        } else {
            CLauncherWindow window(host);
            LinkActions links;
            links.open = [&line](const std::string& address) {
                if (line.trace)
                    std::printf("open %s\n", address.c_str());
                return Spawn("xdg-open", {address});
            };
            links.report = [](const std::string& message) { std::fprintf(stderr, "%s\n", message.c_str()); };
            CLauncherLabel* label = BuildClosingWindow(window, TextsFrom(table, settings), settings, links, host);
            CCountdown countdown(label, text(kCountdownString), host);
            countdown.Show();
            // Hooked up only after the countdown is shown, so its first text is on screen in the
            // first paint.
            host.m_pRepaint = [&] { host.Repaint(window); };
            host.Repaint(window);

            size_t nextStep = 0, eventsShown = 0;
            long waitPasses = 0, pass = 0;
            Uint32 lastTick = SDL_GetTicks();
            bool running = true;
            while (running) {
                // Headless: the script's next commands, then one pass of 1/60 s on the virtual clock.
                if (line.headless) {
                    // Runs script commands until one starts a wait or the script ends; with "wait
                    // 60", this pass and 59 more go by before the next command, one second on the
                    // virtual clock.
                    while (waitPasses == 0 && nextStep < steps.size()) {
                        const ScriptStep& step = steps[nextStep++];
                        if (step.verb == "wait") {
                            waitPasses = step.a;
                        } else if (step.verb == "move") {
                            window.MouseMove(step.a, step.b);
                        } else if (step.verb == "down") {
                            // The pointer is moved first so the window sees it over the item
                            // before the button goes down, as real mouse input would.
                            window.MouseMove(step.a, step.b);
                            window.LeftDown(step.a, step.b);
                        } else if (step.verb == "up") {
                            window.MouseMove(step.a, step.b);
                            window.LeftUp(step.a, step.b);
                        } else if (step.verb == "click") {
                            window.MouseMove(step.a, step.b);
                            window.LeftDown(step.a, step.b);
                            window.LeftUp(step.a, step.b);
                        } else if (step.verb == "screenshot") {
                            host.Repaint(window);
                            if (!host.SaveCanvas(step.text))
                                std::fprintf(stderr, "launcher: cannot save %s\n", step.text.c_str());
                        }
                    }
                    if (waitPasses > 0)
                        --waitPasses;
                }
                SDL_Event event;
                while (SDL_PollEvent(&event)) {
                    switch (event.type) {
                    case SDL_QUIT:
                        running = false;
                        break;
                    case SDL_MOUSEMOTION:
                        window.MouseMove(event.motion.x, event.motion.y);
                        break;
                    case SDL_MOUSEBUTTONDOWN:
                        if (event.button.button == SDL_BUTTON_LEFT)
                            window.LeftDown(event.button.x, event.button.y);
                        break;
                    case SDL_MOUSEBUTTONUP:
                        if (event.button.button == SDL_BUTTON_LEFT)
                            window.LeftUp(event.button.x, event.button.y);
                        break;
                    case SDL_WINDOWEVENT:
                        if (event.window.event == SDL_WINDOWEVENT_EXPOSED)
                            host.Repaint(window);
                        break;
                    default:
                        break;
                    }
                }
                // eventsShown remembers how many of the window's events were already printed, so
                // each is printed once.
                if (line.trace)
                    for (; eventsShown < window.m_Events.size(); ++eventsShown)
                        std::printf("%s\n", window.m_Events[eventsShown].c_str());
                // Leaving before the timer means no countdown tick follows a quit.
                if (!running)
                    break;
                // The one-second timer.
                bool tick = false;
                if (line.headless) {
                    // One tick every 60 passes, so virtual seconds depend only on the number of
                    // passes, not on real time.
                    tick = ++pass % kPassesPerSecond == 0;
                } else {
                    const Uint32 now = SDL_GetTicks();
                    if (now - lastTick >= 1000) {
                        // Advancing by exactly 1000 rather than to now keeps the ticks from
                        // drifting; after a stall, later passes catch up one tick each.
                        lastTick += 1000;
                        tick = true;
                    }
                }
                if (tick) {
                    countdown.Tick();
                    if (line.trace)
                        std::printf("tick %d: %s\n", countdown.Counter(),
                                    countdown.Counter() >= 0 ? label->m_strText.c_str() : "closing");
                }
                // Catches invalidations made by input or the tick during this pass.
                if (host.m_bDirty)
                    host.Repaint(window);
                // Only a real window sleeps between passes; headless runs go as fast as they can.
                if (!line.headless)
                    SDL_Delay(15);
            }
            std::fflush(stdout);
            window.DestroyItems();
        }
    }
    TTF_Quit();
    IMG_Quit();
    SDL_Quit();
    return code;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> arguments(argv + 1, argv + argc);
    CommandLine line = ParseCommandLine(arguments);
    // A headless closing window is for tests: it always tells what happened.
    line.trace = line.trace || line.headless;
    if (!line.error.empty()) {
        std::fprintf(stderr, "launcher: %s\n", line.error.c_str());
        return 2;
    }
    // Without the closing-window option the launcher only starts the game and ends.
    if (!line.closingWindow)
        return StartGame();
    return ClosingWindow(line);
}
