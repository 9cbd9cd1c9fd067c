// Replays an input script against the running game: waits, mouse and key input posted as the
// window messages a person's input produces, state dumps and screenshots. Used by end-to-end
// tests, golden images and benchmarks, headless or in a real window.
#pragma once

#include "platform/desktop/WindowMessages.h"

#include <chrono>
#include <functional>
#include <string>
#include <vector>

struct ScriptCommand {
    int line = 0;
    std::string verb;
    std::vector<std::string> args;
};

class ScriptRunner {
public:
    struct Hooks {
        std::function<void(plat::MessageId, plat::WParam, plat::LParam)> post; // into the window's queue
        std::function<void(int&, int&)> toBackBuffer;     // logical 1024 x 768 -> back-buffer pixels
        std::function<std::string()> dump;                // one JSON object, no line break
        std::function<bool(const std::string&, std::string&)> screenshot; // path, error text
        std::function<void()> quit;
        std::function<bool(std::string&)> gallery;        // shows the widget gallery; error text
        // Opens a page ("options", "help" at a topic, "credits", or the game's "rate" dialog);
        // error text.
        std::function<bool(const std::string&, int, std::string&)> openPage;
        // Where to click for a command that names its target (clickunit, clickseat, clickbutton,
        // clickitem, dblclickitem, clickrow, sail, walk, clickmission, dismiss, spawn): a point of the logical
        // screen, or false with the reason.
        std::function<bool(const ScriptCommand&, int&, int&, std::string&)> locate;
        // True when the level is idle, won or lost, or when no level is played.
        std::function<bool()> levelSettled;
        // Shows a front-end page at once, in place of every other front-end page; error text.
        std::function<bool(int, std::string&)> showPage;
    };

    // Frames waitidle runs at most when the script gives no bound.
    static constexpr long kDefaultIdleBound = 3600;

    // Parses the whole script; false with a message naming the line when it is wrong.
    bool LoadFile(const std::string& path, std::string& error);
    bool LoadText(const std::string& text, std::string& error);
    void SetHooks(Hooks hooks) { m_Hooks = std::move(hooks); }

    // Called once before every frame: runs commands until a wait or the end.
    // False when a command failed; Error() then says why.
    bool BeforeFrame();
    bool Finished() const
    {
        return m_nNext >= m_Commands.size() && m_nWait == 0 && m_nIdleLeft == 0 && !m_bRealWait;
    }
    const std::string& Error() const { return m_strError; }
    // True after "draw off" until "draw on": frames need not be drawn.
    bool DrawingOff() const { return m_bDrawingOff; }
    // True when the commands run before the next frame may save a screenshot, which reads the
    // frame drawn now (asked after this frame's BeforeFrame).
    bool ScreenshotMayComeNext() const;

private:
    bool Execute(const ScriptCommand& command);
    void PostMouse(plat::MessageId message, int x, int y);
    // Presses the keys in order and lets them go in reverse order.
    void PostKeys(const std::vector<int>& keys);

    std::vector<ScriptCommand> m_Commands;
    size_t m_nNext = 0;
    long m_nWait = 0;
    // waitidle: frames left before giving up (0: not waiting), and its command.
    long m_nIdleLeft = 0;
    const ScriptCommand* m_pIdleCommand = nullptr;
    // waitms: frames run until this moment of real time.
    bool m_bRealWait = false;
    std::chrono::steady_clock::time_point m_RealDeadline;
    bool m_bQuitSent = false;
    bool m_bDrawingOff = false;
    Hooks m_Hooks;
    std::string m_strError;
};
