// Script replay (what each command posts) and the key map file.
#include "core/Input.h"
#include "core/ScriptRunner.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Posted {
    plat::MessageId message;
    plat::WParam wParam;
    plat::LParam lParam;
    bool operator==(const Posted&) const = default;
};

class ScriptTest : public ::testing::Test {
protected:
    // Loading must succeed, failing the test with the parser's message otherwise. The hooks record
    // posts and count quits, and scale from 1024x768 to 800x600, so 512,384 becomes
    // 512*800/1024=400 and 384*600/768=300.
    void Load(const std::string& text)
    {
        std::string error;
        ASSERT_TRUE(m_Runner.LoadText(text, error)) << error;
        ScriptRunner::Hooks hooks;
        hooks.post = [this](plat::MessageId m, plat::WParam w, plat::LParam l) { m_Posted.push_back({m, w, l}); };
        hooks.toBackBuffer = [](int& x, int& y) {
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

// "wait 3" holds three frames with nothing posted. The fourth frame posts the click as move, down,
// up at the scaled point, and reaching the end calls quit once; a later frame does not call it
// again.
TEST_F(ScriptTest, WaitsCountFramesAndTheEndQuitsOnce)
{
    Load("# comment\n\nwait 3\nclick 512 384\n");
    for (int frame = 0; frame < 3; ++frame) {
        ASSERT_TRUE(m_Runner.BeforeFrame());
        EXPECT_TRUE(m_Posted.empty()) << "frame " << frame;
    }
    ASSERT_TRUE(m_Runner.BeforeFrame());
    plat::LParam center = MakeMouseLParam(400, 300);
    EXPECT_EQ(m_Posted, (std::vector<Posted>{{WM_MOUSEMOVE, 0, center}, {WM_LBUTTONDOWN, 0, center},
                                             {WM_LBUTTONUP, 0, center}}));
    EXPECT_EQ(m_nQuits, 1);
    ASSERT_TRUE(m_Runner.BeforeFrame());
    EXPECT_EQ(m_nQuits, 1);
}

// Here H, i and the space each post down, char and up, with the key code upper-cased ('I') while
// the char keeps its case. The é posts only a WM_CHAR of 0xE9.
TEST_F(ScriptTest, KeysAndTypedText)
{
    Load("key F4\ntype Hi é\n");
    ASSERT_TRUE(m_Runner.BeforeFrame());
    std::vector<Posted> expected = {
        {WM_KEYDOWN, VK_F4, 0}, {WM_KEYUP, VK_F4, 0},
        {WM_KEYDOWN, 'H', 0},   {WM_CHAR, 'H', 0},   {WM_KEYUP, 'H', 0},
        {WM_KEYDOWN, 'I', 0},   {WM_CHAR, 'i', 0},   {WM_KEYUP, 'I', 0},
        {WM_KEYDOWN, ' ', 0},   {WM_CHAR, ' ', 0},   {WM_KEYUP, ' ', 0},
        {WM_CHAR, 0xE9, 0},
    };
    EXPECT_EQ(m_Posted, expected);
}

// The double click is five messages with WM_LBUTTONDBLCLK fourth. Quit ends the run in the same
// frame, so the later click adds nothing.
TEST_F(ScriptTest, DoubleClickArrivesInDesktopOrder)
{
    Load("dblclick 0 0\nquit\nclick 1 1\n");
    ASSERT_TRUE(m_Runner.BeforeFrame());
    ASSERT_EQ(m_Posted.size(), 5u);
    EXPECT_EQ(m_Posted[3].message, WM_LBUTTONDBLCLK);
    EXPECT_EQ(m_nQuits, 1);
}

TEST_F(ScriptTest, ScreenshotWithoutDeviceFailsWithLine)
{
    Load("wait 0\nscreenshot out.png\n");
    EXPECT_FALSE(m_Runner.BeforeFrame());
    EXPECT_NE(m_Runner.Error().find("script line 2"), std::string::npos);
}

TEST(ScriptParseTest, WrongLinesAreRefusedWithTheirNumber)
{
    const char* wrong[] = {"jump 1", "wait", "wait -2", "click 1024 0", "click 5", "key NOSUCHKEY", "move a b",
                           "quit now"};
    for (const char* text : wrong) {
        ScriptRunner runner;
        std::string error;
        EXPECT_FALSE(runner.LoadText(std::string("wait 1\n") + text + "\n", error)) << text;
        EXPECT_NE(error.find("script line 2"), std::string::npos) << text << ": " << error;
    }
}

// In an empty current folder, LoadKeyMap writes a 44-byte keys.dat holding the defaults; the test
// reads entry 4 at byte 16, four bytes per entry. A file that already exists is read as it is and
// left byte for byte unchanged.
TEST(InputTest, MissingKeyMapIsCreatedAndAnExistingOneIsNotRewritten)
{
    testsupport::TempFolder folder;
    testsupport::CurrentFolder here(folder.Path());
    {
        Input input;
        input.LoadKeyMap();
        EXPECT_EQ(input.MappedKey(0), 37);
        EXPECT_EQ(input.MappedKey(10), 101);
    }
    std::string bytes = testsupport::ReadFile(folder.Path() / "keys.dat");
    ASSERT_EQ(bytes.size(), 44u);
    EXPECT_EQ(static_cast<uint8_t>(bytes[4 * 4]), 107);
    EXPECT_EQ(bytes[1], 0);

    std::string custom(44, '\0');
    custom[0] = 65;
    testsupport::WriteFile(folder.Path() / "keys.dat", custom);
    Input input;
    input.LoadKeyMap();
    EXPECT_EQ(input.MappedKey(0), 65);
    EXPECT_EQ(input.MappedKey(1), 0);
    EXPECT_EQ(testsupport::ReadFile(folder.Path() / "keys.dat"), custom);
}

// The buttons live at 256 and 258 next to the key codes. Indices 259 and 100000 lie past the
// table, and Set ignores them.
TEST(InputTest, KeyTableIgnoresIndicesOutOfRange)
{
    Input input;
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
