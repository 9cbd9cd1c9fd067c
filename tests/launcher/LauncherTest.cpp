// The launcher's closing window on a virtual clock and a recording host: the countdown, hover
// and press routing between buttons, which site bases may become web links, and its texts.
#include "launcher/LauncherSetup.h"
#include "launcher/LauncherWindow.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace launcher;

namespace {

// Pictures get sizes by name (a missing one is 0 x 0); everything else is recorded.
class RecordingHost : public LauncherHost {
public:
    // Gives fixed sizes to the background and to pictures whose paths contain the button names;
    // any other path gets 0 x 0. The exact background name is checked first. With the games
    // picture 115 wide and 40 high, a button placed at 440,425 spans 440 to 554 by 425 to 464.
    Image LoadImage(const std::string& path) override
    {
        Image image;
        if (path == "vcart/bk.jpg")
            image.width = 725, image.height = 572;
        else if (path.find("games2") != std::string::npos)
            image.width = 115, image.height = 40;
        else if (path.find("cheat") != std::string::npos)
            image.width = 135, image.height = 40;
        else if (path.find("close") != std::string::npos)
            image.width = 255, image.height = 40;
        return image;
    }
    void DrawImage(const Image&, int, int) override {}
    void DrawText(const std::string&, const Rect&, int) override {}
    // Counts invalidations so that repaint requests can be seen, without any drawing.
    void Invalidate(const Rect&) override { ++invalidated; }
    void UpdateWindow() override {}
    // Keeps each quit code in order; the countdown and close tests expect exactly one quit, with
    // code 0.
    void PostQuit(int code) override { quits.push_back(code); }

    int invalidated = 0;
    std::vector<int> quits;
};

struct ClosingWindowFixture {
    // The default base is accepted as a site base; other tests pass a refused one to see how links
    // then behave.
    explicit ClosingWindowFixture(const std::string& siteBase = "https://vellumcraft.example")
    {
        settings.siteBase = siteBase;
        LinkActions links;
        // Records the address and reports success, so nothing is opened outside the test.
        links.open = [this](const std::string& address) {
            opened.push_back(address);
            return true;
        };
        links.report = [this](const std::string& message) { reports.push_back(message); };
        ClosingTexts texts;
        texts.countdown = "This window would automatically close in %d seconds";
        // Keeps the label the window builder hands back for the countdown, so tests can read its
        // text.
        countdownLabel = BuildClosingWindow(window, texts, settings, links, host);
    }
    RecordingHost host;
    // Members are initialized in declaration order, so host exists before the window is
    // constructed with it.
    CLauncherWindow window{host};
    Settings settings;
    CLauncherLabel* countdownLabel = nullptr;
    std::vector<std::string> opened, reports;
};

} // namespace

TEST(LauncherCountdown, ClosesOnTheTwentyFirstTickAfterShowingZero)
{
    ClosingWindowFixture f;
    // A countdown of its own on the fixture's label; Show fills the format with 20 before any
    // tick.
    CCountdown countdown(f.countdownLabel, "This window would automatically close in %d seconds", f.host);
    countdown.Show();
    EXPECT_EQ(f.countdownLabel->m_strText, "This window would automatically close in 20 seconds");
    // Ticks 1 to 20 each count down without closing, so the label goes from 20 to 0. Only the 21st
    // tick returns true and posts the quit.
    for (int tick = 1; tick <= 20; ++tick) {
        EXPECT_FALSE(countdown.Tick()) << tick;
        EXPECT_TRUE(f.host.quits.empty()) << tick;
    }
    EXPECT_EQ(f.countdownLabel->m_strText, "This window would automatically close in 0 seconds");
    EXPECT_TRUE(countdown.Tick());
    EXPECT_EQ(f.host.quits, std::vector<int>{0});
    EXPECT_EQ(f.countdownLabel->m_strText, "This window would automatically close in 0 seconds")
        << "the last text stays";
}

TEST(LauncherCountdown, AFormatFromTheTableIsFilledOnlyAtItsFirstNumber)
{
    RecordingHost host;
    CLauncherLabel label;
    struct Case {
        const char* format;
        const char* shown;
    } cases[] = {
        {"%d s", "20 s"}, {"%s %d %d %%", "%s 20 %d %"}, {"no number", "no number"}, {"trailing %", "trailing %"},
    };
    // The same label is reused for every case, and each Show overwrites its text.
    for (const Case& c : cases) {
        CCountdown countdown(&label, c.format, host);
        countdown.Show();
        EXPECT_EQ(label.m_strText, c.shown) << c.format;
    }
}

TEST(LauncherRouting, MovingStraightFromOneButtonToAnotherLeavesBeforeEntering)
{
    ClosingWindowFixture f;
    f.window.MouseMove(450, 430); // games
    f.window.MouseMove(600, 430); // extras, straight from games
    f.window.MouseMove(500, 100); // the thanks label over the background: nothing is hot
    // A move from one button straight onto another gives the leave before the enter, with no frame
    // where both are hot.
    EXPECT_EQ(f.window.m_Events, (std::vector<std::string>{"enter games", "leave games", "enter extras", "leave extras"}));
    EXPECT_EQ(f.window.Hot(), nullptr);
    for (const auto& item : f.window.Items())
        EXPECT_EQ(item->m_nState, CLauncherItem::kNormal) << item->m_strName;
}

TEST(LauncherRouting, EdgesAndStates)
{
    ClosingWindowFixture f;
    // Left and top inclusive, right and bottom exclusive: games is 440..554 x 425..464.
    struct Case {
        int x, y;
        const char* hot;
    } cases[] = {{440, 425, "games"}, {554, 464, "games"}, {555, 430, nullptr}, {560, 425, "extras"},
                 {439, 430, nullptr}, {440, 465, nullptr}, {440, 470, "close"}, {694, 509, "close"}};
    // By the sizes from LoadImage: games is 115 wide, so 440 + 115 = 555 is already outside it.
    // Extras starts at 560, and close, 255 by 40 from 440,470, ends at 694,509.
    for (const Case& c : cases) {
        CLauncherItem* item = f.window.ItemAt(c.x, c.y);
        if (c.hot) {
            ASSERT_NE(item, nullptr) << c.x << "," << c.y;
            EXPECT_EQ(item->m_strName, c.hot);
        } else {
            EXPECT_EQ(item, nullptr) << c.x << "," << c.y;
        }
    }
    // Pressed while hovered, hot again after the release; released elsewhere it is normal.
    f.window.MouseMove(600, 430);
    f.window.LeftDown(600, 430);
    CLauncherItem* extras = f.window.ItemAt(600, 430);
    // A press on the hovered button marks it pressed until the release.
    EXPECT_EQ(extras->m_nState, CLauncherItem::kPressed);
    f.window.LeftUp(600, 430);
    EXPECT_EQ(extras->m_nState, CLauncherItem::kHot);
    // A release over the same button runs its action once, opening the extras page built from the
    // site base.
    EXPECT_EQ(f.opened, std::vector<std::string>{"https://vellumcraft.example/index.php?page=stuff.htm"});
}

TEST(LauncherRouting, ReleasingOverAnotherButtonRunsThatButtonsAction)
{
    ClosingWindowFixture f;
    f.window.MouseMove(450, 430);
    f.window.LeftDown(450, 430); // press games
    // Still pressed on games, the pointer moves onto close; the release there runs close's action
    // and not the one pressed.
    f.window.MouseMove(500, 480);
    f.window.LeftUp(500, 480);   // release over close
    EXPECT_TRUE(f.opened.empty()) << "the games page is not opened";
    EXPECT_EQ(f.host.quits, std::vector<int>{0}) << "close acted";
}

TEST(LauncherLinks, OnlySoundHttpSiteBasesBecomeAddresses)
{
    struct Case {
        const char* base;
        const char* games; // null: refused
    } cases[] = {
        {"https://vellumcraft.example", "https://vellumcraft.example/index.php?genre=casual"},
        {"http://games.example.org/tidewick/", "http://games.example.org/tidewick/index.php?genre=casual"},
        {"file:///etc/passwd", nullptr},
        {"-x", nullptr},
        {"--help", nullptr},
        {"", nullptr},
        {"https://", nullptr},
        {"https:///etc/passwd", nullptr},
        {"https://-x", nullptr},
        {"javascript:alert(1)", nullptr},
        {"HTTPS://upper.example", nullptr},
        {"https://a.example/ --x", nullptr},
        {"https://a.example/\"x", nullptr},
        {"https://a.example/\nx", nullptr},
        {"https://a.example/\x7f", nullptr},
        {" https://a.example", nullptr},
    };
    for (const Case& c : cases) {
        const WebAddress games = GamesPage(c.base);
        const WebAddress extras = ExtrasPage(c.base);
        if (c.games) {
            EXPECT_EQ(games.address, c.games) << c.base;
            EXPECT_TRUE(games.problem.empty()) << c.base;
            // The extras address must begin with the same base as the games address, that is
            // everything before "/index.php".
            EXPECT_EQ(extras.address.rfind(games.address.substr(0, games.address.find("/index.php")), 0), 0u);
        } else {
            // A refused base yields no address for either page and a nonempty problem text.
            EXPECT_TRUE(games.address.empty()) << c.base;
            EXPECT_TRUE(extras.address.empty()) << c.base;
            EXPECT_FALSE(games.problem.empty()) << c.base;
        }
    }
}

TEST(LauncherLinks, ARefusedSiteBaseOpensNothingAndIsReported)
{
    // Both link buttons are pressed and released once each. Nothing may be opened, each press
    // gives one report, and the first report names the refused base.
    for (const char* base : {"file:///etc/passwd", "-x"}) {
        ClosingWindowFixture f(base);
        for (int x : {450, 600}) {
            f.window.MouseMove(x, 430);
            f.window.LeftDown(x, 430);
            f.window.LeftUp(x, 430);
        }
        EXPECT_TRUE(f.opened.empty()) << base;
        ASSERT_EQ(f.reports.size(), 2u) << base;
        EXPECT_NE(f.reports[0].find(base), std::string::npos) << f.reports[0];
    }
}

TEST(LauncherSetup, CommandLineModes)
{
    struct Case {
        std::vector<std::string> arguments;
        bool closing, headless;
        bool error;
    } cases[] = {
        {{}, false, false, false},
        {{"-end"}, true, false, false},
        {{"-end", "--headless"}, true, true, false},
        {{"-END"}, false, false, false},
        {{"--headless", "-end"}, false, true, false},
        {{"-end", "-x"}, true, false, true},
    };
    for (const Case& c : cases) {
        const CommandLine line = ParseCommandLine(c.arguments);
        EXPECT_EQ(line.closingWindow, c.closing);
        EXPECT_EQ(line.headless, c.headless);
        EXPECT_EQ(!line.error.empty(), c.error);
    }
}

TEST(LauncherSetup, StringTableAndSettingsFiles)
{
    testsupport::TempFolder folder;
    const std::string table = (folder.Path() / "eng.lang").string();
    // Each entry is a number, one or more spaces and a quoted text. A CRLF line end is accepted,
    // and the quoted text may run over a newline.
    testsupport::WriteFile(table, "1001 \"Thanks, write to %s.\"\n1003 \"Closing in %d\"\r\n1004  \"Two\nlines\"\n");
    std::map<int, std::string> entries;
    ASSERT_TRUE(ReadStringTable(table, entries));
    EXPECT_EQ(entries[1004], "Two\nlines");
    // A missing quote, a non-numeric id or an unclosed quote makes the whole table fail.
    for (const char* broken : {"12 no quotes\n", "x1 \"a\"\n", "5 \"unterminated\n"}) {
        testsupport::WriteFile(table, broken);
        std::map<int, std::string> none;
        EXPECT_FALSE(ReadStringTable(table, none)) << broken;
    }

    const std::string ini = (folder.Path() / "settings.ini").string();
    // Values carry a type prefix, such as dword: or string:, in front of the value.
    testsupport::WriteFile(ini, "[SOFTWARE\\Tidewick]\nScrWidth=dword:800\nSiteBase=string:http://x.example\n"
                                "SupportAddress=string:help@x.example\n");
    const Settings settings = ReadSettings(ini);
    EXPECT_EQ(settings.siteBase, "http://x.example");
    // An empty table gives the placeholder text. With entry 1001 present, its %s is filled with
    // the support address from the settings.
    EXPECT_EQ(TextsFrom({}, settings).thanks, "<string not loaded>");
    std::map<int, std::string> good{{1001, "Thanks, write to %s."}};
    EXPECT_EQ(TextsFrom(good, settings).thanks, "Thanks, write to help@x.example.");
    // A missing settings file falls back to the default site base.
    EXPECT_EQ(ReadSettings((folder.Path() / "missing.ini").string()).siteBase, "https://vellumcraft.example");
}

TEST(LauncherSetup, SettingsAndTablesAreReadOnlyFromRegularFilesOfTheGameFolderWithinTheirLimits)
{
    testsupport::TempFolder folder;
    const std::string ini = (folder.Path() / "settings.ini").string();
    struct Case {
        const char* language;
        const char* want;
    };
    // A language name is kept only if it is a bare file name; paths, devices, control characters
    // and drive prefixes fall back to eng.lang.
    const Case cases[] = {
        {"deu.lang", "deu.lang"},
        {"fr.lang", "eng.lang"}, // the first three characters name the fonts
        {"../../../../etc/passwd", "eng.lang"},
        {"/dev/zero", "eng.lang"},
        {"../eng.lang", "eng.lang"},
        {"..\\..\\deu.lang", "eng.lang"},
        {".lang", "eng.lang"},
        {"eng.lang\x01", "eng.lang"},
        {"c:eng.lang", "eng.lang"},
    };
    for (const Case& c : cases) {
        testsupport::WriteFile(ini, std::string("Language=string:") + c.language + "\n");
        EXPECT_EQ(ReadSettings(ini).language, c.want) << c.language;
    }

    // A pipe in a file's place is passed over at once, as is a device or a file beyond its limit.
    const std::string pipe = (folder.Path() / "pipe").string();
    // Opening a named pipe for reading blocks until a writer appears, so the reader has to reject
    // it by file type before opening it.
    ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
    const std::string huge = (folder.Path() / "huge.lang").string();
    // One byte over the table limit.
    testsupport::WriteFile(huge, std::string(kMaxStringTableBytes + 1, ' '));
    for (const std::string& path : {pipe, std::string("/dev/zero"), huge, (folder.Path() / "missing").string()}) {
        std::map<int, std::string> entries;
        EXPECT_FALSE(ReadStringTable(path, entries)) << path;
    }
    EXPECT_EQ(ReadSettings(pipe).language, "eng.lang");
    // The SiteBase line comes first, but the kMaxSettingsBytes filler after it pushes the file
    // over the limit by that line's length. The whole file is passed over, and the default site
    // base is used.
    testsupport::WriteFile(ini, "SiteBase=string:http://x.example\n" + std::string(kMaxSettingsBytes, '#'));
    EXPECT_EQ(ReadSettings(ini).siteBase, "https://vellumcraft.example");
}
