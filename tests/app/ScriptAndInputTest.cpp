// Script replay (what each command posts) and the key map file.
#include "core/Input.h"
#include "app/ScriptRunner.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

// One call of the post hook; the defaulted == lets whole vectors of calls be compared.
struct Posted {
    plat::MessageId message;
    plat::WParam wParam;
    plat::LParam lParam;
    bool operator==(const Posted&) const = default;
};

class ScriptTest : public ::testing::Test {
protected:
    // Every test's hooks record posts and count quits. Script coordinates are scaled from 1024 x
    // 768 to 800 x 600.
    void Load(const std::string& text)
    {
        std::string error;
        ASSERT_TRUE(m_Runner.LoadText(text, error)) << error;
        ScriptRunner::Hooks hooks;
        hooks.post = [this](plat::MessageId m, plat::WParam w, plat::LParam l) { m_Posted.push_back({m, w, l}); };
        hooks.toBackBuffer = [](int& x, int& y) {
            // Integer scaling: click 512 384 becomes 400, 300, the centre the first test expects.
            x = x * 800 / 1024;
            y = y * 600 / 768;
        };
        hooks.dump = [] { return std::string("{}"); };
        hooks.quit = [this] { ++m_nQuits; };
        m_Runner.SetHooks(hooks);
    }
    ScriptRunner m_Runner;
    std::vector<Posted> m_Posted;
    int m_nQuits = 0;
};

TEST_F(ScriptTest, WaitsCountFramesAndTheEndQuitsOnce)
{
    // Comment and blank lines are skipped; wait 3 uses three frames with nothing posted.
    Load("# comment\n\nwait 3\nclick 512 384\n");
    for (int frame = 0; frame < 3; ++frame) {
        ASSERT_TRUE(m_Runner.BeforeFrame());
        EXPECT_TRUE(m_Posted.empty()) << "frame " << frame;
    }
    // On the fourth frame the click posts move, down and up at the scaled point, and reaching the
    // end calls quit.
    ASSERT_TRUE(m_Runner.BeforeFrame());
    plat::LParam center = MakeMouseLParam(400, 300);
    EXPECT_EQ(m_Posted, (std::vector<Posted>{{WM_MOUSEMOVE, 0, center}, {WM_LBUTTONDOWN, 0, center},
                                             {WM_LBUTTONUP, 0, center}}));
    EXPECT_EQ(m_nQuits, 1);
    // A frame after the end does not call quit a second time.
    ASSERT_TRUE(m_Runner.BeforeFrame());
    EXPECT_EQ(m_nQuits, 1);
}

TEST_F(ScriptTest, KeysAndTypedText)
{
    // Typed letters post keydown of the upper-case key, WM_CHAR with the real character, then
    // keyup; a character with no key, such as é, posts only WM_CHAR.
    Load("key F4\nkey ctrl+shift+z\nundo\nredo\ntype Hi é\n");
    // Commands with no wait between them all run in the same frame.
    ASSERT_TRUE(m_Runner.BeforeFrame());
    // Modifiers are held around the key and let go in reverse; undo and redo are Ctrl+Z, Ctrl+Y.
    std::vector<Posted> expected = {
        {WM_KEYDOWN, VK_F4, 0}, {WM_KEYUP, VK_F4, 0},
        {WM_KEYDOWN, VK_CONTROL, 0}, {WM_KEYDOWN, VK_SHIFT, 0}, {WM_KEYDOWN, 'Z', 0},
        {WM_KEYUP, 'Z', 0}, {WM_KEYUP, VK_SHIFT, 0}, {WM_KEYUP, VK_CONTROL, 0},
        {WM_KEYDOWN, VK_CONTROL, 0}, {WM_KEYDOWN, 'Z', 0}, {WM_KEYUP, 'Z', 0}, {WM_KEYUP, VK_CONTROL, 0},
        {WM_KEYDOWN, VK_CONTROL, 0}, {WM_KEYDOWN, 'Y', 0}, {WM_KEYUP, 'Y', 0}, {WM_KEYUP, VK_CONTROL, 0},
        {WM_KEYDOWN, 'H', 0},   {WM_CHAR, 'H', 0},   {WM_KEYUP, 'H', 0},
        {WM_KEYDOWN, 'I', 0},   {WM_CHAR, 'i', 0},   {WM_KEYUP, 'I', 0},
        {WM_KEYDOWN, ' ', 0},   {WM_CHAR, ' ', 0},   {WM_KEYUP, ' ', 0},
        {WM_CHAR, 0xE9, 0},
    };
    EXPECT_EQ(m_Posted, expected);
}

TEST_F(ScriptTest, DoubleClickArrivesInDesktopOrder)
{
    // The double-click posts five messages with WM_LBUTTONDBLCLK fourth, and quit ends the run, so
    // the click after it posts nothing.
    Load("dblclick 0 0\nquit\nclick 1 1\n");
    ASSERT_TRUE(m_Runner.BeforeFrame());
    ASSERT_EQ(m_Posted.size(), 5u);
    EXPECT_EQ(m_Posted[3].message, WM_LBUTTONDBLCLK);
    EXPECT_EQ(m_nQuits, 1);
}

TEST_F(ScriptTest, ScreenshotWithoutDeviceFailsWithLine)
{
    // No screenshot hook is set, so the screenshot fails and the error names the line.
    Load("wait 0\nscreenshot out.png\n");
    EXPECT_FALSE(m_Runner.BeforeFrame());
    EXPECT_NE(m_Runner.Error().find("script line 2"), std::string::npos);
}

// waitms runs frames until real time has passed (headless frames run far faster than real time),
// at least one, and nothing after it runs earlier.
TEST(ScriptRealWaitTest, FramesRunUntilTheRealTimeHasPassed)
{
    for (long milliseconds : {0L, 80L}) {
        SCOPED_TRACE(milliseconds);
        ScriptRunner runner;
        std::string error;
        ASSERT_TRUE(runner.LoadText("waitms " + std::to_string(milliseconds) + "\ndump\n", error)) << error;
        int dumps = 0;
        ScriptRunner::Hooks hooks;
        hooks.dump = [&dumps] {
            ++dumps;
            return std::string("{}");
        };
        runner.SetHooks(hooks);
        const auto start = std::chrono::steady_clock::now();
        int frames = 0;
        // The frame cap ends the loop even if the dump never runs.
        while (dumps == 0 && frames < 100000) {
            ASSERT_TRUE(runner.BeforeFrame());
            ++frames;
        }
        const auto elapsed = std::chrono::steady_clock::now() - start;
        EXPECT_GE(elapsed, std::chrono::milliseconds(milliseconds));
        // The frame of the command itself runs; with time to wait, more follow.
        EXPECT_GE(frames, milliseconds ? 3 : 2);
        EXPECT_TRUE(runner.Finished());
    }
}

TEST(ScriptParseTest, WrongLinesAreRefusedWithTheirNumber)
{
    // Among them are an unknown verb, missing, negative or non-numeric arguments, a click x of
    // 1024 that is out of range, extra arguments, and a waitms one past its upper bound.
    const char* wrong[] = {"jump 1",        "wait",          "wait -2",         "click 1024 0",
                           "click 5",       "key NOSUCHKEY", "key CTRL+",  "key CTRL+NOSUCH", "move a b",        "quit now",
                           "clickunit 6 0", "clickunit 0 10", "clickunit 1",    "clickseat 5",
                           "clickseat x",   "clickbutton sld", "clickbutton sld but 0", "sail 1",
                           "walk now",      "waitidle 0",    "waitidle many",   "clickitem sld file",
                           "dblclickitem sld",
                           "draw",          "draw maybe",    "draw on off",     "waitms",
                           "waitms -1",     "waitms soon",   "waitms 600001", "undo 1",   "redo now"};
    for (const char* text : wrong) {
        ScriptRunner runner;
        std::string error;
        EXPECT_FALSE(runner.LoadText(std::string("wait 1\n") + text + "\n", error)) << text;
        EXPECT_NE(error.find("script line 2"), std::string::npos) << text << ": " << error;
    }
}

// Commands that name their target click where the game says the target is.
TEST_F(ScriptTest, NamedClicksGoWhereTheTargetIs)
{
    // Each named click asks locate with its verb and arguments, then posts move, down and up at
    // the returned point. Locate answers 101 to 105 by call order.
    Load("clickunit 2 9\nclickseat 1\nclickbutton standard but 3\nsail\nwalk\n");
    std::vector<std::string> asked;
    ScriptRunner::Hooks hooks;
    hooks.post = [this](plat::MessageId m, plat::WParam w, plat::LParam l) { m_Posted.push_back({m, w, l}); };
    // These hooks replace those set by Load and have no toBackBuffer, so the located points are
    // posted unscaled.
    hooks.locate = [&](const ScriptCommand& command, int& x, int& y, std::string&) {
        std::string what = command.verb;
        for (const std::string& arg : command.args)
            what += " " + arg;
        asked.push_back(what);
        x = 100 + static_cast<int>(asked.size());
        y = 200;
        return true;
    };
    m_Runner.SetHooks(hooks);
    ASSERT_TRUE(m_Runner.BeforeFrame());
    EXPECT_EQ(asked, (std::vector<std::string>{"clickunit 2 9", "clickseat 1", "clickbutton standard but 3", "sail",
                                               "walk"}));
    // Five commands of three messages each give 15.
    ASSERT_EQ(m_Posted.size(), 15u);
    for (size_t i = 0; i < asked.size(); ++i) {
        const plat::LParam at = MakeMouseLParam(101 + static_cast<int>(i), 200);
        EXPECT_EQ((std::vector<Posted>(m_Posted.begin() + 3 * i, m_Posted.begin() + 3 * i + 3)),
                  (std::vector<Posted>{{WM_MOUSEMOVE, 0, at}, {WM_LBUTTONDOWN, 0, at}, {WM_LBUTTONUP, 0, at}}))
            << asked[i];
    }
}

// A list row is named by its whole text, spaces included; the double-click form arrives in the
// desktop's order.
TEST_F(ScriptTest, ListRowsAreNamedByTheRestOfTheLine)
{
    // The extra space before "my puzzle.puz" is dropped, but the rest of the line, inner space
    // included, stays one argument.
    Load("clickitem sld file  my puzzle.puz\ndblclickitem bkeditor file [..]\n");
    std::vector<std::vector<std::string>> asked;
    ScriptRunner::Hooks hooks;
    hooks.post = [this](plat::MessageId m, plat::WParam w, plat::LParam l) { m_Posted.push_back({m, w, l}); };
    hooks.locate = [&](const ScriptCommand& command, int& x, int& y, std::string&) {
        asked.push_back(command.args);
        x = 300;
        y = 400;
        return true;
    };
    m_Runner.SetHooks(hooks);
    ASSERT_TRUE(m_Runner.BeforeFrame());
    EXPECT_EQ(asked, (std::vector<std::vector<std::string>>{{"sld", "file", "my puzzle.puz"},
                                                           {"bkeditor", "file", "[..]"}}));
    const plat::LParam at = MakeMouseLParam(300, 400);
    // The double-click form posts a full click, then the double-click and a final up.
    EXPECT_EQ(m_Posted, (std::vector<Posted>{{WM_MOUSEMOVE, 0, at},
                                             {WM_LBUTTONDOWN, 0, at},
                                             {WM_LBUTTONUP, 0, at},
                                             {WM_MOUSEMOVE, 0, at},
                                             {WM_LBUTTONDOWN, 0, at},
                                             {WM_LBUTTONUP, 0, at},
                                             {WM_LBUTTONDBLCLK, 0, at},
                                             {WM_LBUTTONUP, 0, at}}));
}

TEST_F(ScriptTest, NamedClickWithoutTargetFailsWithItsReason)
{
    Load("wait 1\nclickunit 0 3\n");
    ScriptRunner::Hooks hooks;
    hooks.post = [this](plat::MessageId m, plat::WParam w, plat::LParam l) { m_Posted.push_back({m, w, l}); };
    hooks.locate = [](const ScriptCommand&, int&, int&, std::string& why) {
        why = "no unit on place 3 of dock 0";
        return false;
    };
    m_Runner.SetHooks(hooks);
    ASSERT_TRUE(m_Runner.BeforeFrame());
    EXPECT_FALSE(m_Runner.BeforeFrame());
    EXPECT_EQ(m_Runner.Error(), "script line 2: no unit on place 3 of dock 0");
    EXPECT_TRUE(m_Posted.empty());
}

// waitidle runs at least one frame (input posted just before it is seen first), then as many
// as the level needs, and fails at its bound.
TEST_F(ScriptTest, WaitIdleRunsUntilTheLevelRestsOrItsBound)
{
    struct Case {
        int busyFrames;
        const char* bound;
        int framesRun; // frames the waitidle command took
        bool fails;
    };
    // levelSettled first returns true on check busyFrames + 1. Busy 0 takes 1 frame and busy 5
    // takes 6, with or without a bound of 10. Busy 50 with bound 10 runs 10 frames, and the next
    // call fails.
    const Case cases[] = {{0, "", 1, false}, {5, "", 6, false}, {5, "10", 6, false}, {50, "10", 10, true}};
    for (const Case& c : cases) {
        ScriptRunner runner;
        std::string error;
        ASSERT_TRUE(runner.LoadText(std::string("waitidle ") + c.bound + "\ndump\n", error)) << error;
        int dumps = 0, checks = 0;
        ScriptRunner::Hooks hooks;
        hooks.dump = [&] {
            ++dumps;
            return std::string("{}");
        };
        hooks.levelSettled = [&] { return ++checks > c.busyFrames; };
        runner.SetHooks(hooks);
        int frames = 0;
        bool ok = true;
        // Frames are counted only while the call succeeds and no dump has run, so the count is the
        // frames the waitidle itself took.
        while (dumps == 0 && ok && frames < 100) {
            ok = runner.BeforeFrame();
            if (ok && dumps == 0)
                ++frames;
        }
        EXPECT_EQ(!ok, c.fails) << c.busyFrames << " " << c.bound;
        EXPECT_EQ(frames, c.framesRun) << c.busyFrames << " " << c.bound;
        if (c.fails) {
            EXPECT_NE(runner.Error().find("script line 1: the level did not come to rest"), std::string::npos);
        }
    }
}

// Frames a replay may leave undrawn: "draw off" until "draw on"; a frame whose next commands may
// save a screenshot is asked for whatever the setting (a pending waitidle may end at any frame).
// A screenshot right after waitms reads the frame that ended the wait, and that frame is drawn
// even with drawing off; no frame before it is.
TEST(ScriptRealWaitTest, TheFrameThatEndsTheWaitIsDrawnForAScreenshotAfterIt)
{
    ScriptRunner runner;
    std::string error;
    ASSERT_TRUE(runner.LoadText("waitms 120\nscreenshot shot.png\n", error)) << error;
    int shots = 0;
    ScriptRunner::Hooks hooks;
    // The hook counts its calls and always reports success.
    hooks.screenshot = [&](const std::string&, std::string&) { return ++shots > 0; };
    runner.SetHooks(hooks);
    const auto start = std::chrono::steady_clock::now();
    int frames = 0;
    bool drawnBeforeShot = false;
    while (shots == 0 && frames < 100000) {
        ASSERT_TRUE(runner.BeforeFrame());
        if (shots == 0) {
            ++frames;
            EXPECT_FALSE(runner.Finished());
            // The value kept is the one from the last frame before the shot, which must be the
            // frame that ended the wait.
            drawnBeforeShot = runner.ScreenshotMayComeNext();
            if (drawnBeforeShot) {
                EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(120))
                    << "only the frame that ends the wait is drawn for the screenshot";
            }
        }
    }
    EXPECT_TRUE(drawnBeforeShot);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(120));
    // More than one frame shows that waitms does not block inside a single frame.
    EXPECT_GT(frames, 1) << "the game went on running frames while it waited";
    EXPECT_EQ(shots, 1);
}

TEST(ScriptDrawTest, DrawingFollowsTheCommandsAndScreenshotsAhead)
{
    const std::string script = "wait 2\n"          // frames 0, 1
                                "draw off\nwait 3\n" // frames 2, 3, 4; a screenshot after frame 4
                                "screenshot a.png\nwait 1\n" // frame 5
                                "waitidle\n"         // frames 6, 7 (busy once)
                                "screenshot b.png\ndraw on\nwait 0\nwait 2\n" // frames 8, 9
                                "draw off\nquit\n"; // frame 10
    struct Expect {
        bool drawingOff;
        bool screenshotNext;
    };
    const Expect frames[] = {{false, false}, {false, false}, {true, false}, {true, false}, {true, true},
                             {true, false},  {true, true},   {true, true},  {false, false}, {false, false},
                             {true, false}};
    ScriptRunner runner;
    std::string error;
    ASSERT_TRUE(runner.LoadText(script, error)) << error;
    int shots = 0, settledChecks = 0;
    ScriptRunner::Hooks hooks;
    hooks.screenshot = [&](const std::string&, std::string&) { return ++shots > 0; };
    // The level is busy on the first check only, so the waitidle takes frames 6 and 7.
    hooks.levelSettled = [&] { return ++settledChecks > 1; };
    hooks.quit = [] {};
    runner.SetHooks(hooks);
    // Each entry is checked right after its frame's BeforeFrame; frame 4 expects a screenshot
    // because the wait 3 ends there and the screenshot follows it.
    for (size_t frame = 0; frame < std::size(frames); ++frame) {
        ASSERT_TRUE(runner.BeforeFrame()) << runner.Error();
        EXPECT_EQ(runner.DrawingOff(), frames[frame].drawingOff) << "frame " << frame;
        EXPECT_EQ(runner.ScreenshotMayComeNext(), frames[frame].screenshotNext) << "frame " << frame;
    }
    // Both screenshots were taken.
    EXPECT_EQ(shots, 2);
}

TEST(InputTest, MissingKeyMapIsCreatedAndAnExistingOneIsNotRewritten)
{
    testsupport::TempFolder folder;
    // The key map is read from and written to the current folder, here the empty temporary folder,
    // so keys.dat starts missing.
    testsupport::CurrentFolder here(folder.Path());
    {
        Input input;
        input.LoadKeyMap();
        EXPECT_EQ(input.MappedKey(0), 37);
        EXPECT_EQ(input.MappedKey(10), 101);
    }
    std::string bytes = testsupport::ReadFile(folder.Path() / "keys.dat");
    // 44 bytes hold 11 entries of 4 bytes each, so byte 4 * 4 is the first byte of entry 4.
    ASSERT_EQ(bytes.size(), 44u);
    EXPECT_EQ(static_cast<uint8_t>(bytes[4 * 4]), 107);
    EXPECT_EQ(bytes[1], 0);

    // A file with only its first byte set loads as it is: entry 1 reads 0, and the file is left
    // unchanged.
    std::string custom(44, '\0');
    custom[0] = 65;
    testsupport::WriteFile(folder.Path() / "keys.dat", custom);
    Input input;
    input.LoadKeyMap();
    EXPECT_EQ(input.MappedKey(0), 65);
    EXPECT_EQ(input.MappedKey(1), 0);
    EXPECT_EQ(testsupport::ReadFile(folder.Path() / "keys.dat"), custom);
}

TEST(InputTest, KeyTableIgnoresIndicesOutOfRange)
{
    Input input;
    // The mouse buttons occupy 256 and 258 in the key table; 259 and 100000 are out of range and
    // silently ignored.
    input.Set(Input::kLeftButton);
    input.Set(Input::kRightButton);
    input.Set(259);
    input.Set(100000);
    EXPECT_TRUE(input.IsDown(256));
    EXPECT_TRUE(input.IsDown(258));
    EXPECT_FALSE(input.IsDown(257));
    EXPECT_FALSE(input.IsDown(259));
    input.Clear(256);
    EXPECT_FALSE(input.IsDown(256));
}

} // namespace
