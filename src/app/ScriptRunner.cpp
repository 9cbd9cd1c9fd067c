// Script parsing and replay.
#include "app/ScriptRunner.h"

#include "platform/CodePage.h"
#include "platform/desktop/KeyTranslation.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

namespace {

// The argument count a verb accepts; for example clickitem {3, -1} reads two single words and then
// the rest of the line as its third argument.
struct VerbShape {
    int minArgs;
    int maxArgs; // -1: minArgs - 1 words, then the rest of the line as one argument
};

// Every verb a script may use, with its argument counts; LoadText rejects a line whose first word
// is missing here, and a verb listed here but not handled in Execute is accepted and does nothing.
const std::map<std::string, VerbShape> kVerbs = {
    {"wait", {1, 1}},   {"move", {2, 2}},   {"click", {2, 2}},      {"rclick", {2, 2}}, {"dblclick", {2, 2}},
    {"key", {1, 1}},    {"type", {1, -1}},  {"dump", {0, 0}},       {"screenshot", {1, -1}},
    {"quit", {0, 0}},   {"gallery", {0, 0}},   {"options", {0, 0}},    {"help", {0, 1}},   {"credits", {0, 0}},
    {"clickunit", {2, 2}}, {"clickseat", {1, 1}}, {"clickbutton", {2, 3}}, {"sail", {0, 0}}, {"walk", {0, 0}},
    {"waitidle", {0, 1}}, {"clickitem", {3, -1}}, {"dblclickitem", {3, -1}}, {"clickrow", {3, 3}}, {"draw", {1, 1}},
    {"clickmission", {1, 1}}, {"dismiss", {0, 0}}, {"spawn", {0, 0}}, {"showpage", {1, 1}},
    {"rate", {0, 0}}, {"waitms", {1, 1}}, {"undo", {0, 0}}, {"redo", {0, 0}},
};

// The keys of a "key" argument: a key name, or modifiers and a key joined by '+' ("CTRL+Z",
// "CTRL+SHIFT+Z"); empty when a part names no key.
std::vector<int> KeysOfName(const std::string& name)
{
    std::vector<int> keys;
    size_t start = 0;
    while (true) {
        // Each '+' ends a part and the last part runs to the end of the string, so "CTRL+SHIFT+Z"
        // gives three parts and "Z" gives one.
        const size_t plus = name.find('+', start);
        const std::string part = name.substr(start, plus == std::string::npos ? std::string::npos : plus - start);
        const int key = plat::VirtualKeyFromName(part);
        // A result of 0 counts as no key; one unknown part empties the whole result, so the known
        // modifiers are never sent alone.
        if (key == 0)
            return {};
        keys.push_back(key);
        if (plus == std::string::npos)
            return keys;
        start = plus + 1;
    }
}

// The verbs whose click point comes from the locate hook rather than from coordinates in the
// script; Execute sends each of them a move, a press and a release at that point.
bool IsNamedClick(const std::string& verb)
{
    return verb == "clickunit" || verb == "clickseat" || verb == "clickbutton" || verb == "sail" || verb == "walk" ||
           verb == "clickitem" || verb == "dblclickitem" || verb == "clickrow" || verb == "clickmission" ||
           verb == "dismiss" || verb == "spawn";
}

// Accepts only a whole base-10 number: "12" passes, while "12x" and "" fail because end must reach
// the terminator. Leading blanks and a sign are accepted as strtol accepts them, and an
// overflowing value is clamped by strtol without being reported here.
bool ParseInt(const std::string& text, long& value)
{
    char* end = nullptr;
    value = std::strtol(text.c_str(), &end, 10);
    return !text.empty() && *end == '\0';
}

} // namespace

// Binary mode keeps any '\r' in the text; LoadText strips it from each line, so scripts with
// either line ending load the same way.
bool ScriptRunner::LoadFile(const std::string& path, std::string& error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read the script " + path;
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return LoadText(text.str(), error);
}

bool ScriptRunner::LoadText(const std::string& text, std::string& error)
{
    // Loading replaces any earlier script and starts the replay again from its first command.
    m_Commands.clear();
    m_nNext = 0;
    m_nWait = 0;
    m_bDrawingOff = false;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // Blank lines and '#' lines are skipped but still counted, so error messages give the line
        // number as it stands in the file.
        size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line[start] == '#')
            continue;
        std::istringstream words(line.substr(start));
        ScriptCommand command;
        command.line = number;
        words >> command.verb;
        auto shape = kVerbs.find(command.verb);
        if (shape == kVerbs.end()) {
            error = "script line " + std::to_string(number) + ": unknown command '" + command.verb + "'";
            return false;
        }
        // For a rest-of-line verb, minArgs - 1 single words are read, and the remainder, trimmed
        // of leading blanks, becomes one argument: "clickitem a b some long name" gives {"a", "b",
        // "some long name"}.
        if (shape->second.maxArgs < 0) {
            std::string word;
            for (int i = 1; i < shape->second.minArgs && words >> word; ++i)
                command.args.push_back(word);
            std::string rest;
            std::getline(words, rest);
            size_t first = rest.find_first_not_of(" \t");
            if (first != std::string::npos)
                command.args.push_back(rest.substr(first));
        } else {
            std::string word;
            while (words >> word)
                command.args.push_back(word);
        }
        int count = static_cast<int>(command.args.size());
        // A negative maxArgs sets no upper limit, since the rest-of-line form yields at most
        // minArgs arguments anyway.
        if (count < shape->second.minArgs || (shape->second.maxArgs >= 0 && count > shape->second.maxArgs)) {
            error = "script line " + std::to_string(number) + ": wrong number of values for '" + command.verb + "'";
            return false;
        }
        long value = 0;
        // A wait of 0 frames is allowed; it lets the script go straight on within the same frame.
        if (command.verb == "wait" && (!ParseInt(command.args[0], value) || value < 0)) {
            error = "script line " + std::to_string(number) + ": wait needs a number of frames";
            return false;
        }
        if (command.verb == "move" || command.verb == "click" || command.verb == "rclick" ||
            command.verb == "dblclick") {
            // Coordinates are logical screen points, 0..1023 across and 0..767 down; PostMouse
            // maps them to back-buffer pixels through the toBackBuffer hook.
            long x = 0, y = 0;
            if (!ParseInt(command.args[0], x) || !ParseInt(command.args[1], y) || x < 0 || y < 0 || x >= 1024 ||
                y >= 768) {
                error = "script line " + std::to_string(number) + ": coordinates must lie on the 1024 x 768 screen";
                return false;
            }
        }
        // True when the argument at index exists and parses within low..high inclusive; a missing
        // optional argument therefore fails, which is why help, waitidle and clickbutton test for
        // its presence first.
        auto inRange = [&](size_t index, long low, long high) {
            long given = 0;
            return index < command.args.size() && ParseInt(command.args[index], given) && given >= low && given <= high;
        };
        const std::string here = "script line " + std::to_string(number) + ": ";
        if (command.verb == "clickunit" && (!inRange(0, 0, 5) || !inRange(1, 0, 9))) {
            error = here + "clickunit needs a dock 0 to 5 and a place 0 to 9";
            return false;
        }
        if (command.verb == "clickseat" && !inRange(0, 0, 4)) {
            error = here + "clickseat needs a seat 0 to 4";
            return false;
        }
        // clickbutton's third value is optional; when it is given, it must be 1 to 1000.
        if (command.verb == "clickbutton" && command.args.size() == 3 && !inRange(2, 1, 1000)) {
            error = here + "clickbutton counts its widgets from 1";
            return false;
        }
        if (command.verb == "draw" && command.args[0] != "on" && command.args[0] != "off") {
            error = here + "draw needs on or off";
            return false;
        }
        if (command.verb == "clickrow" && !inRange(2, 0, 100000)) {
            error = here + "clickrow counts the rows of its list from 0";
            return false;
        }
        if (command.verb == "clickmission" && !inRange(0, 0, 63)) {
            error = here + "clickmission needs a mission number 0 to 63";
            return false;
        }
        if (command.verb == "showpage" && !inRange(0, 0, 16)) {
            error = here + "showpage needs a front-end page 0 to 16";
            return false;
        }
        if (command.verb == "help" && !command.args.empty() && !inRange(0, 1, 8)) {
            error = "script line " + std::to_string(number) + ": help topics are 1 to 8";
            return false;
        }
        if (command.verb == "waitms" && !inRange(0, 0, 600000)) {
            error = here + "waitms needs 0 to 600000 milliseconds";
            return false;
        }
        // Without a value, waitidle uses kDefaultIdleBound frames.
        if (command.verb == "waitidle" && !command.args.empty() && !inRange(0, 1, 1000000)) {
            error = here + "waitidle needs a bound of at least one frame";
            return false;
        }
        // The key name is resolved here to reject unknown names at load time, and resolved again
        // in Execute when the command runs.
        if (command.verb == "key" && KeysOfName(command.args[0]).empty()) {
            error = "script line " + std::to_string(number) + ": unknown key '" + command.args[0] + "'";
            return false;
        }
        m_Commands.push_back(std::move(command));
    }
    return true;
}

// Pending waits are served in a fixed order, frame count first, then real time, then idle, and the
// script advances only when none of them holds. Returning false stops the run with m_strError set.
bool ScriptRunner::BeforeFrame()
{
    // The frame that runs a wait command uses up one frame of it, and this branch uses up the
    // rest: with wait 3 the count goes 3, 2, 1, 0 across three frames, and the next command runs
    // before the fourth.
    if (m_nWait > 0) {
        --m_nWait;
        return true;
    }
    // waitms is checked against the steady clock on each frame, so the wait lasts at least the
    // given time however many frames that takes.
    if (m_bRealWait) {
        if (std::chrono::steady_clock::now() < m_RealDeadline) {
            // Frames keep coming, a little apart, while real time passes for the world outside.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return true;
        }
        // This frame ends the wait; what follows runs before the next one, so that a screenshot
        // there finds this frame drawn.
        m_bRealWait = false;
        return true;
    }
    // waitidle ends as soon as levelSettled reports true, or at once when no such hook is set.
    // Otherwise each unsettled frame uses up one frame of the bound, and reaching zero fails the
    // script, naming the waitidle line.
    if (m_nIdleLeft > 0) {
        if (!m_Hooks.levelSettled || m_Hooks.levelSettled()) {
            m_nIdleLeft = 0;
        } else if (--m_nIdleLeft == 0) {
            m_strError = "script line " + std::to_string(m_pIdleCommand->line) +
                         ": the level did not come to rest within the bound of waitidle";
            return false;
        } else {
            return true;
        }
    }
    // Commands run back to back within one frame until one of them asks for a frame to pass, so a
    // script made only of clicks posts all its input before a single frame.
    while (m_nNext < m_Commands.size()) {
        const ScriptCommand& command = m_Commands[m_nNext++];
        if (!Execute(command))
            return false;
        if (command.verb == "wait" && m_nWait > 0) {
            --m_nWait; // this frame is the first of the wait
            return true;
        }
        // waitidle and waitms always let one frame run, so that input posted just before is seen.
        if (command.verb == "waitidle" || command.verb == "waitms")
            return true;
        // quit hands the frame back at once; any commands after it run on later frames, and only
        // if BeforeFrame is still called.
        if (command.verb == "quit")
            return true;
    }
    // The end of the script ends the run.
    if (!m_bQuitSent && m_Hooks.quit) {
        // This flag is set before the hook is called, and a quit command sets it too, so the quit
        // hook runs at most once.
        m_bQuitSent = true;
        m_Hooks.quit();
    }
    return true;
}

bool ScriptRunner::ScreenshotMayComeNext() const
{
    // The next frame's commands run only when no wait is pending; a waitidle pending may end
    // there, so what follows it counts as well.
    if (m_nWait > 0 || m_bRealWait)
        return false;
    // Scans the commands the next frame will run, up to the first one that makes it wait. For
    // example, "click; screenshot a.png" gives true and "wait 2; screenshot a.png" gives false,
    // while "wait 0; screenshot a.png" gives true because a zero wait does not end the frame.
    for (size_t i = m_nNext; i < m_Commands.size(); ++i) {
        const ScriptCommand& command = m_Commands[i];
        if (command.verb == "screenshot")
            return true;
        if ((command.verb == "wait" && std::strtol(command.args[0].c_str(), nullptr, 10) > 0) ||
            command.verb == "waitidle" || command.verb == "waitms" || command.verb == "quit")
            return false;
    }
    return false;
}

void ScriptRunner::PostMouse(plat::MessageId message, int x, int y)
{
    // The hook may rewrite x and y in place, from logical to back-buffer coordinates, before they
    // are packed into lParam; wParam is always 0.
    if (m_Hooks.toBackBuffer)
        m_Hooks.toBackBuffer(x, y);
    m_Hooks.post(message, 0, MakeMouseLParam(x, y));
}

void ScriptRunner::PostKeys(const std::vector<int>& keys)
{
    // Pressed in order and released in reverse: the modifiers are held around the last key.
    for (int key : keys)
        m_Hooks.post(WM_KEYDOWN, static_cast<plat::WParam>(key), 0);
    for (auto key = keys.rbegin(); key != keys.rend(); ++key)
        m_Hooks.post(WM_KEYUP, static_cast<plat::WParam>(*key), 0);
}

// Carries out one parsed command; the numbers read here without checks were already validated by
// LoadText. A verb that needs a hook fails with the hook's reason, or with a default reason when
// the hook is missing or gives none.
bool ScriptRunner::Execute(const ScriptCommand& command)
{
    const std::string& verb = command.verb;
    auto fail = [&](const std::string& why) {
        m_strError = "script line " + std::to_string(command.line) + ": " + why;
        return false;
    };
    if (verb == "wait") {
        // Only sets the count; BeforeFrame takes the first frame of the wait right after this
        // returns.
        m_nWait = std::strtol(command.args[0].c_str(), nullptr, 10);
    } else if (verb == "move" || verb == "click" || verb == "rclick" || verb == "dblclick") {
        int x = std::atoi(command.args[0].c_str());
        int y = std::atoi(command.args[1].c_str());
        PostMouse(WM_MOUSEMOVE, x, y);
        if (verb == "click") {
            PostMouse(WM_LBUTTONDOWN, x, y);
            PostMouse(WM_LBUTTONUP, x, y);
        } else if (verb == "rclick") {
            PostMouse(WM_RBUTTONDOWN, x, y);
            PostMouse(WM_RBUTTONUP, x, y);
        } else if (verb == "dblclick") {
            // The order a desktop reports a double click in: down, up, double-click, up.
            PostMouse(WM_LBUTTONDOWN, x, y);
            PostMouse(WM_LBUTTONUP, x, y);
            PostMouse(WM_LBUTTONDBLCLK, x, y);
            PostMouse(WM_LBUTTONUP, x, y);
        }
    } else if (verb == "key") {
        PostKeys(KeysOfName(command.args[0]));
    } else if (verb == "undo" || verb == "redo") {
        // undo and redo are sent as the chords CTRL+Z and CTRL+Y, exactly as a key command would
        // send them.
        PostKeys(KeysOfName(verb == "undo" ? "CTRL+Z" : "CTRL+Y"));
    } else if (verb == "type") {
        const std::string text = command.args.empty() ? std::string() : command.args[0];
        plat::ForEachCodePageByte(text, [this](int character) {
            // A character the code page lacks arrives as the keyboard sends it: refused.
            if (character < 0) {
                m_Hooks.post(WM_CHAR, CHAR_REFUSED, 0);
                return;
            }
            // Only letters, digits and space get a key-down and key-up around their WM_CHAR, and a
            // lowercase letter uses its uppercase virtual key, so 'q' sends key 'Q' and then char
            // 'q'. Punctuation and bytes above 127 arrive as a WM_CHAR alone.
            const auto byte = static_cast<uint8_t>(character);
            int virtualKey = 0;
            if (byte >= 'a' && byte <= 'z')
                virtualKey = byte - 'a' + 'A';
            else if ((byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') || byte == ' ')
                virtualKey = byte;
            if (virtualKey)
                m_Hooks.post(WM_KEYDOWN, static_cast<plat::WParam>(virtualKey), 0);
            m_Hooks.post(WM_CHAR, byte, 0);
            if (virtualKey)
                m_Hooks.post(WM_KEYUP, static_cast<plat::WParam>(virtualKey), 0);
        });
    } else if (verb == "dump") {
        // Without a dump hook an empty JSON object is written, so each dump still prints one line;
        // the flush passes that line out at once.
        std::string json = m_Hooks.dump ? m_Hooks.dump() : std::string("{}");
        std::fputs(json.c_str(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    } else if (verb == "screenshot") {
        if (!m_Hooks.screenshot)
            return fail("screenshots need the graphics device, which is not running");
        std::string why;
        if (!m_Hooks.screenshot(command.args[0], why))
            return fail("cannot save the screenshot " + command.args[0] + ": " + why);
    } else if (verb == "gallery") {
        std::string why;
        if (!m_Hooks.gallery || !m_Hooks.gallery(why))
            return fail("cannot show the widget gallery" + (why.empty() ? std::string() : ": " + why));
    } else if (verb == "options" || verb == "help" || verb == "credits" || verb == "rate") {
        // help uses its topic argument, or 1 when none is given; options, credits and rate take no
        // argument and always pass 1.
        const int topic = command.args.empty() ? 1 : std::atoi(command.args[0].c_str());
        std::string why;
        if (!m_Hooks.openPage || !m_Hooks.openPage(verb, topic, why))
            return fail("cannot open the " + verb + " page" + (why.empty() ? std::string() : ": " + why));
    } else if (IsNamedClick(verb)) {
        int x = 0, y = 0;
        std::string why;
        // locate returns a point on the logical screen, like script coordinates; a missing hook,
        // or one that fails without a reason, reports that a level must be playing.
        if (!m_Hooks.locate || !m_Hooks.locate(command, x, y, why))
            return fail(why.empty() ? verb + " needs a level being played" : why);
        PostMouse(WM_MOUSEMOVE, x, y);
        PostMouse(WM_LBUTTONDOWN, x, y);
        PostMouse(WM_LBUTTONUP, x, y);
        // dblclickitem adds the double-click and a final release after the single click, in the
        // same order as dblclick.
        if (verb == "dblclickitem") {
            PostMouse(WM_LBUTTONDBLCLK, x, y);
            PostMouse(WM_LBUTTONUP, x, y);
        }
    } else if (verb == "showpage") {
        std::string why;
        if (!m_Hooks.showPage || !m_Hooks.showPage(std::atoi(command.args[0].c_str()), why))
            return fail("cannot show page " + command.args[0] + (why.empty() ? std::string() : ": " + why));
    } else if (verb == "waitms") {
        // The deadline counts from the moment the command runs, not from the next frame.
        m_bRealWait = true;
        m_RealDeadline =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(std::strtol(command.args[0].c_str(), nullptr, 10));
    } else if (verb == "waitidle") {
        m_nIdleLeft = command.args.empty() ? kDefaultIdleBound : std::strtol(command.args[0].c_str(), nullptr, 10);
        // The pointer into m_Commands lets a timeout name the waitidle line; it holds only while
        // the command list is not reloaded.
        m_pIdleCommand = &command;
    } else if (verb == "draw") {
        // Any value other than "off" turns drawing back on; LoadText admits only "on" and "off".
        m_bDrawingOff = command.args[0] == "off";
    } else if (verb == "quit") {
        // Marked as sent, so reaching the end of the script does not call quit a second time.
        m_bQuitSent = true;
        if (m_Hooks.quit)
            m_Hooks.quit();
    }
    return true;
}
