// Settings: first run, round trip, damaged files and the stored text format.
#include "core/SystemOptions.h"
#include "platform/SettingsStore.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

class SettingsTest : public ::testing::Test {
protected:
    std::string Path() const { return (m_Folder.Path() / "tidewick" / "settings.ini").string(); }
    testsupport::TempFolder m_Folder;
};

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

    std::string text = testsupport::ReadFile(Path());
    EXPECT_EQ(text, "[SOFTWARE\\Tidewick]\n"
                    "ScrWidth=dword:1024\nScrHeight=dword:768\nBitDepth=dword:32\nMusicVolumn=dword:70\n"
                    "SoundVolumn=dword:100\nMusicOn=dword:1\nSoundOn=dword:1\nFirstRun=dword:1\nAutosaved=dword:1\n"
                    "GameSpeed=dword:1065353216\nSmoothImage=dword:1\nVerbose=dword:1\nTextureDetail=dword:0\n"
                    "WorldDetail=dword:0\nShadowDetail=dword:0\nMeshDetail=dword:0\nLanguage=string:eng.lang\n"
                    "Video=dword:1\nEditorHelp=dword:1\nExchangeHost=string:localhost\nExchangePort=dword:8080\n"
                    "FullScreen=dword:1\n"
                    "SiteBase=string:https://vellumcraft.example\n"
                    "SupportAddress=string:support@vellumcraft.example\n");
}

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
}

// The options dialog saves what the player chose even when the file went away or was damaged
// while the game ran: the choice is written, not the first-run values.
TEST_F(SettingsTest, SavingAfterTheFileVanishedOrWasDamagedKeepsTheChosenValues)
{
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

TEST_F(SettingsTest, MissingValuesKeepTheirMembersAndAnyNonZeroIsTrue)
{
    testsupport::WriteFile(Path(), "[SOFTWARE\\Tidewick]\nScrWidth=dword:640\nMusicOn=dword:7\nSoundOn=dword:0\n"
                                   "Language=string:eng.lang\n");
    SystemOptions options;
    options.SetStorePath(Path());
    options.Load();
    EXPECT_EQ(options.m_nScrWidth, 640);
    EXPECT_EQ(options.m_nScrHeight, 600) << "missing: the constructed value stays";
    EXPECT_TRUE(options.m_bMusicOn);
    EXPECT_FALSE(options.m_bSoundOn);
}

TEST_F(SettingsTest, TypeMismatchReadsAsMissingAndLanguageIsCutAt255)
{
    std::string longName(400, 'a');
    testsupport::WriteFile(Path(), "[SOFTWARE\\Tidewick]\nScrWidth=string:wide\nLanguage=string:" + longName + "\n");
    SystemOptions options;
    options.SetStorePath(Path());
    options.Load();
    EXPECT_EQ(options.m_nScrWidth, 800);
    EXPECT_EQ(std::string(options.m_szLanguage).size(), 255u);
}

TEST_F(SettingsTest, UnwritableFolderKeepsDefaultsInMemory)
{
    SystemOptions options;
    options.SetStorePath("/proc/tidewick-cannot-write/settings.ini");
    options.Load();
    EXPECT_EQ(options.m_nScrWidth, 1024);
    EXPECT_STREQ(options.m_szLanguage, "eng.lang");
}

} // namespace
