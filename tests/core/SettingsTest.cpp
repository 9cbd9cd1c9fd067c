// Settings: first run, round trip, damaged files and the stored text format.
#include "core/SystemOptions.h"
#include "platform/SettingsStore.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>

namespace {

// Each test gets a fresh temporary folder, and the path points into a "tidewick" subfolder that
// does not exist yet; the first Load creates both, as the next test reads the written file.
class SettingsTest : public ::testing::Test {
protected:
    std::string Path() const { return (m_Folder.Path() / "tidewick" / "settings.ini").string(); }
    testsupport::TempFolder m_Folder;
};

// The constructor's values (width 800, smoothing off) are not the first-run values that Load
// applies when no file exists. Load also writes the file at once, in a fixed order, with booleans
// as dword 0 or 1 and texts as string.
TEST_F(SettingsTest, FirstRunWritesEveryValue)
{
    SystemOptions options;
    EXPECT_EQ(options.m_nScrWidth, 800) << "constructed values before loading";
    EXPECT_FALSE(options.m_bSmoothImage);
    options.SetStorePath(Path());
    options.Load();
    EXPECT_EQ(options.m_nScrWidth, 1024);
    EXPECT_EQ(options.m_nScrHeight, 768);
    EXPECT_EQ(options.m_nBitDepth, 32);
    EXPECT_EQ(options.m_nMusicVolume, 70);
    EXPECT_EQ(options.m_nSoundVolume, 100);
    EXPECT_STREQ(options.m_szLanguage, "eng.lang");
    EXPECT_TRUE(options.m_bSmoothImage);
    EXPECT_TRUE(options.m_bMatchScreen) << "a first start follows the display";

    std::string text = testsupport::ReadFile(Path());
    EXPECT_EQ(text, "[SOFTWARE\\Tidewick]\n"
                    "ScrWidth=dword:1024\nScrHeight=dword:768\nBitDepth=dword:32\nMusicVolumn=dword:70\n"
                    "SoundVolumn=dword:100\nMusicOn=dword:1\nSoundOn=dword:1\nFirstRun=dword:1\nAutosaved=dword:1\n"
                    "GameSpeed=dword:1065353216\nSmoothImage=dword:1\nVerbose=dword:1\nTextureDetail=dword:0\n"
                    "WorldDetail=dword:0\nShadowDetail=dword:0\nMeshDetail=dword:0\nLanguage=string:eng.lang\n"
                    "Video=dword:1\nEditorHelp=dword:1\nExchangeHost=string:localhost\nExchangePort=dword:8080\n"
                    "FullScreen=dword:1\nMatchScreen=dword:1\n"
                    "SiteBase=string:https://vellumcraft.example\n"
                    "SupportAddress=string:support@vellumcraft.example\n");
}

// A second object reading the same path gets back every changed value, including the float game
// speed after its trip through a dword. ScrWidth was never changed and keeps its first-run 1024.
TEST_F(SettingsTest, SavedValuesReadBack)
{
    {
        SystemOptions options;
        options.SetStorePath(Path());
        options.Load();
        options.m_nMusicVolume = 15;
        options.m_bSoundOn = false;
        options.m_fGameSpeed = 1.5f;
        std::strcpy(options.m_szLanguage, "ger.lang");
        options.m_bEditorHelp = false;
        options.m_strExchangeHost = "exchange.example.org";
        options.m_nExchangePort = 80;
        options.m_bMatchScreen = false;
        options.Save();
    }
    SystemOptions again;
    again.SetStorePath(Path());
    again.Load();
    EXPECT_EQ(again.m_nMusicVolume, 15);
    EXPECT_FALSE(again.m_bSoundOn);
    EXPECT_FLOAT_EQ(again.m_fGameSpeed, 1.5f);
    EXPECT_STREQ(again.m_szLanguage, "ger.lang");
    EXPECT_FALSE(again.m_bEditorHelp);
    EXPECT_EQ(again.m_strExchangeHost, "exchange.example.org");
    EXPECT_EQ(again.m_nExchangePort, 80);
    EXPECT_EQ(again.m_nScrWidth, 1024);
    EXPECT_FALSE(again.m_bMatchScreen);
}

// A file from before the screen could be matched opens on the size it names.
TEST_F(SettingsTest, AFileWithoutMatchScreenKeepsItsStoredSize)
{
    // MatchScreen is missing from the file and reads as false, not the first-run true, so the
    // stored 1280x1024 is kept.
    testsupport::WriteFile(Path(), "[SOFTWARE\\Tidewick]\nScrWidth=dword:1280\nScrHeight=dword:1024\n");
    SystemOptions options;
    options.SetStorePath(Path());
    options.Load();
    EXPECT_FALSE(options.m_bMatchScreen);
    EXPECT_EQ(options.m_nScrWidth, 1280);
    EXPECT_EQ(options.m_nScrHeight, 1024);
}

// The options dialog saves what the player chose even when the file went away or was damaged
// while the game ran: the choice is written, not the first-run values.
TEST_F(SettingsTest, SavingAfterTheFileVanishedOrWasDamagedKeepsTheChosenValues)
{
    // An empty replacement means the file is removed instead. In both cases Save writes the
    // object's current values over whatever is at the path.
    for (const char* replacement : {"", "garbage without a header\n"}) {
        {
            SystemOptions options;
            options.SetStorePath(Path());
            options.Load();
            options.m_nScrWidth = 800;
            options.m_nScrHeight = 600;
            options.m_nBitDepth = 16;
            options.m_bFullScreen = false;
            options.m_strSiteBase = "https://puzzles.example.org";
            if (*replacement)
                testsupport::WriteFile(Path(), replacement);
            else
                std::filesystem::remove(Path());
            options.Save();
        }
        SystemOptions again;
        again.SetStorePath(Path());
        again.Load();
        EXPECT_EQ(again.m_nScrWidth, 800) << replacement;
        EXPECT_EQ(again.m_nScrHeight, 600);
        EXPECT_EQ(again.m_nBitDepth, 16);
        EXPECT_FALSE(again.m_bFullScreen);
        EXPECT_EQ(again.m_strSiteBase, "https://puzzles.example.org");
        std::filesystem::remove(Path());
    }
}

// Every text here, from a missing header, a non-number or a number too large for a dword to a line
// without "=", another section or an empty file, makes Load use the first-run values. Load then
// rewrites the whole file, so a separate store finds EditorHelp in it.
TEST_F(SettingsTest, DamagedFilesGiveDefaultsAndAreRewrittenWhole)
{
    const char* damaged[] = {
        "garbage without a header\n",
        "[SOFTWARE\\Tidewick]\nScrWidth=dword:12x\n",
        "[SOFTWARE\\Tidewick]\nScrWidth=dword:99999999999\n",
        "[SOFTWARE\\Tidewick]\nno equals sign\n",
        "[SOFTWARE\\Other]\nScrWidth=dword:640\n",
        "",
    };
    for (const char* text : damaged) {
        testsupport::WriteFile(Path(), text);
        SystemOptions options;
        options.SetStorePath(Path());
        options.Load();
        EXPECT_EQ(options.m_nScrWidth, 1024) << text;
        plat::SettingsStore store(Path(), "SOFTWARE\\Tidewick");
        ASSERT_TRUE(store.Load()) << text;
        EXPECT_EQ(store.GetDword("EditorHelp"), 1u) << text;
    }
}

// ScrHeight is absent, so it takes 768. MusicOn=7 reads as true. The rewrite keeps the stored 640
// and SoundOn 0 and adds the absent values.
TEST_F(SettingsTest, MissingValuesTakeFirstRunValuesAndAnyNonZeroIsTrue)
{
    testsupport::WriteFile(Path(), "[SOFTWARE\\Tidewick]\nScrWidth=dword:640\nMusicOn=dword:7\nSoundOn=dword:0\n"
                                   "Language=string:eng.lang\n");
    SystemOptions options;
    options.SetStorePath(Path());
    options.Load();
    EXPECT_EQ(options.m_nScrWidth, 640);
    EXPECT_EQ(options.m_nScrHeight, 768) << "missing: the first-run value";
    EXPECT_TRUE(options.m_bMusicOn);
    EXPECT_FALSE(options.m_bSoundOn);
    // The file is written again whole, keeping the values it held.
    plat::SettingsStore store(Path(), "SOFTWARE\\Tidewick");
    ASSERT_TRUE(store.Load());
    EXPECT_EQ(store.GetDword("ScrHeight"), 768u);
    EXPECT_EQ(store.GetDword("ScrWidth"), 640u);
    EXPECT_EQ(store.GetDword("SoundOn"), 0u);
    EXPECT_EQ(store.GetDword("EditorHelp"), 1u);
}

// A dword read from a string entry counts as absent, and so does a 405-character language name,
// giving 1024 and eng.lang.
TEST_F(SettingsTest, TypeMismatchAndOverlongLanguageReadAsMissing)
{
    std::string longName(400, 'a');
    testsupport::WriteFile(Path(), "[SOFTWARE\\Tidewick]\nScrWidth=string:wide\nLanguage=string:" + longName + ".lang\n");
    SystemOptions options;
    options.SetStorePath(Path());
    options.Load();
    EXPECT_EQ(options.m_nScrWidth, 1024);
    EXPECT_STREQ(options.m_szLanguage, "eng.lang");
}

// Values that would stop every start (or read a file outside the game) count as missing: the
// first-run value is used and the file is rewritten with it, while the good values stay.
TEST_F(SettingsTest, UnusableValuesHealTheFile)
{
    struct Case {
        const char* line;    // the value as stored
        const char* name;    // the value's name
        const char* healed;  // how the rewritten file holds it
    };
    const std::string longLanguage = "Language=string:" + std::string(5000, 'e') + ".lang";
    // The cases mark the limits: width 100000, height 0, depth 7, volume 101, a non-finite speed,
    // port 0 or 65536. For the language, an empty name, a path, a control character, "Font" or a
    // name too long; for the host, an empty one or one holding / or ?.
    const Case cases[] = {
        {"ScrWidth=dword:100000", "ScrWidth", "ScrWidth=dword:1024"},
        {"ScrWidth=dword:4294967295", "ScrWidth", "ScrWidth=dword:1024"}, // -1
        {"ScrHeight=dword:0", "ScrHeight", "ScrHeight=dword:768"},
        {"BitDepth=dword:7", "BitDepth", "BitDepth=dword:32"},
        {"MusicVolumn=dword:101", "MusicVolumn", "MusicVolumn=dword:70"},
        {"GameSpeed=dword:2143289344", "GameSpeed", "GameSpeed=dword:1065353216"}, // NaN
        {"GameSpeed=dword:2139095040", "GameSpeed", "GameSpeed=dword:1065353216"}, // infinity
        {"Language=string:", "Language", "Language=string:eng.lang"},
        {"Language=string:/etc/passwd", "Language", "Language=string:eng.lang"},
        {"Language=string:../eng.lang", "Language", "Language=string:eng.lang"},
        {"Language=string:Font", "Language", "Language=string:eng.lang"},
        {"Language=string:ger\x01.lang", "Language", "Language=string:eng.lang"},
        {longLanguage.c_str(), "Language", "Language=string:eng.lang"},
        {"ExchangeHost=string:evil.example/upload?x", "ExchangeHost", "ExchangeHost=string:localhost"},
        {"ExchangeHost=string:", "ExchangeHost", "ExchangeHost=string:localhost"},
        {"ExchangePort=dword:0", "ExchangePort", "ExchangePort=dword:8080"},
        {"ExchangePort=dword:65536", "ExchangePort", "ExchangePort=dword:8080"},
    };
    // Each pass rebuilds a complete valid file with SoundVolumn at 42, the marker that an
    // untouched value is kept, then swaps in the one bad line.
    for (const Case& c : cases) {
        // A full, valid file with this one value replaced (or, for Language, added after removal).
        {
            SystemOptions first;
            first.SetStorePath(Path());
            std::remove(Path().c_str());
            first.Load();
            first.m_nSoundVolume = 42;
            first.Save();
        }
        std::string text = testsupport::ReadFile(Path());
        const std::string prefix = std::string(c.name) + "=";
        // The leading newline makes the name match only at the start of a line.
        size_t at = text.find("\n" + prefix);
        ASSERT_NE(at, std::string::npos) << c.name;
        size_t end = text.find('\n', at + 1);
        // Overwrites the old line's text between its newline and the next, leaving both newlines
        // in place.
        text.replace(at + 1, end - at - 1, c.line);
        testsupport::WriteFile(Path(), text);

        SystemOptions options;
        options.SetStorePath(Path());
        options.Load();
        const std::string healed = testsupport::ReadFile(Path());
        // The healed value must stand on a whole line, and the 25 "=" signs, one for each line of
        // the full file, show that no value was lost or duplicated.
        EXPECT_NE(healed.find(std::string("\n") + c.healed + "\n"), std::string::npos) << c.line << "\n" << healed;
        EXPECT_NE(healed.find("\nSoundVolumn=dword:42\n"), std::string::npos) << c.line;
        EXPECT_EQ(std::count(healed.begin(), healed.end(), '='), 25) << c.line;
    }
    // Without the Language line at all.
    testsupport::WriteFile(Path(), "[SOFTWARE\\Tidewick]\nScrWidth=dword:800\n");
    SystemOptions options;
    options.SetStorePath(Path());
    options.Load();
    EXPECT_STREQ(options.m_szLanguage, "eng.lang");
    EXPECT_EQ(options.m_nScrWidth, 800);
    EXPECT_NE(testsupport::ReadFile(Path()).find("\nLanguage=string:eng.lang\n"), std::string::npos);
}

// A pipe or a folder where the settings file should be never stalls the start: it is damaged.
TEST_F(SettingsTest, PipeOrFolderInPlaceOfTheFileGivesDefaults)
{
    // remove_all clears the pipe or folder left by the previous pass before the other kind is made
    // at the same path. Load must treat either as a damaged file.
    for (bool pipe : {true, false}) {
        std::filesystem::create_directories(m_Folder.Path() / "tidewick");
        std::filesystem::remove_all(Path());
        if (pipe)
            ASSERT_EQ(mkfifo(Path().c_str(), 0644), 0);
        else
            std::filesystem::create_directories(Path());
        SystemOptions options;
        options.SetStorePath(Path());
        options.Load();
        EXPECT_EQ(options.m_nScrWidth, 1024);
        EXPECT_STREQ(options.m_szLanguage, "eng.lang");
        // A pipe is replaced by the written file; a folder stays as it is.
        EXPECT_EQ(std::filesystem::is_regular_file(Path()), pipe);
    }
}

// No folder can be created under /proc, so nothing is written, yet Load still leaves the first-run
// values in memory.
TEST_F(SettingsTest, UnwritableFolderKeepsDefaultsInMemory)
{
    SystemOptions options;
    options.SetStorePath("/proc/tidewick-cannot-write/settings.ini");
    options.Load();
    EXPECT_EQ(options.m_nScrWidth, 1024);
    EXPECT_STREQ(options.m_szLanguage, "eng.lang");
}

} // namespace
