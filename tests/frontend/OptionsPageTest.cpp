// The options dialog on the recording widget backend: when the restart message shows, what
// Accept stores and applies, and what Back puts back.
#include "audio/CommonSounds.h"
#include "audio/MusicPlayer.h"
#include "audio/SoundManager.h"
#include "core/SystemOptions.h"
#include "frontend/LanguageList.h"
#include "frontend/OptionsPage.h"
#include "platform/SettingsStore.h"
#include "support/TestSupport.h"
#include "ui/UICheckBox.h"
#include "ui/UILabel.h"
#include "ui/UIScrollBar.h"
#include "ui/UITestSupport.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>

namespace {

class OptionsPageTest : public UITest {
protected:
    void SetUp() override
    {
        UITest::SetUp();
        m_Options.SetStorePath((m_Folder.Path() / "settings.ini").string());
        m_Options.Load();
        m_Page.Build();
        m_Page.LoadValues();
    }
    // A click on a check box or radio button, as the widget manager delivers it.
    static void Press(CUICheckBox* box) { box->OnMouseDown(0, 0, 0); }
    bool MessageShown() const { return m_Page.m_pMessage->IsVisible(); }

    testsupport::TempFolder m_Folder;
    SystemOptions m_Options;
    SoundManager m_Sounds{nullptr};
    MusicPlayer m_Music;
    COptionsPage m_Page;
};

} // namespace

TEST_F(OptionsPageTest, TheRestartMessageShowsOnlyWhileSizeOrDepthDiffersFromTheStoredOnes)
{
    struct Case {
        const char* what;
        std::function<void(COptionsPage&)> act;
        bool shown;
    } cases[] = {
        {"nothing", [](COptionsPage&) {}, false},
        {"only the volumes", [](COptionsPage& p) { p.m_pSound->Scroll(-30); p.m_pMusic->Scroll(20); }, false},
        {"smooth, tutorials, full screen", [](COptionsPage& p) { Press(p.m_pSmooth); Press(p.m_pVerbose); Press(p.m_pFullScreen); }, false},
        {"one arrow", [](COptionsPage& p) { p.SwitchScreenSize(); }, true},
        {"an arrow twice", [](COptionsPage& p) { p.SwitchScreenSize(); p.SwitchScreenSize(); }, false},
        {"16 bits", [](COptionsPage& p) { Press(p.m_pDepth16); }, true},
        {"16 bits and back to 32", [](COptionsPage& p) { Press(p.m_pDepth16); Press(p.m_pDepth32); }, false},
        {"size and depth, size back", [](COptionsPage& p) { p.SwitchScreenSize(); Press(p.m_pDepth16); p.SwitchScreenSize(); }, true},
    };
    for (const Case& c : cases) {
        m_Page.LoadValues();
        ASSERT_FALSE(MessageShown());
        c.act(m_Page);
        EXPECT_EQ(MessageShown(), c.shown) << c.what;
    }
}

TEST_F(OptionsPageTest, TheLanguageArrowsGoRoundTheFolderAndTheChoiceWaitsForTheNextStart)
{
    testsupport::TempFolder folder;
    const auto put = [&](const char* name, const std::string& text) {
        testsupport::WriteFile((folder.Path() / name).string(), text);
    };
    put("eng.lang", "1 \"|\"\n138 \"English\"\n");
    put("deu.lang", "138 \"Deutsch\"\n");
    put("fra.lang", "138 \"Fran\xE7" "ais\"\n");
    put("broken.lang", "12 no quotes");          // listed by its file name
    put("notes.lang.txt", "138 \"Not a table\"\n"); // not a table's name
    std::filesystem::create_directory(folder.Path() / "dir.lang");
    const std::vector<LanguageChoice> listed = ListLanguages(folder.Path().string());
    std::vector<std::string> names;
    for (const LanguageChoice& choice : listed)
        names.push_back(choice.file + "=" + choice.name);
    EXPECT_EQ(names, (std::vector<std::string>{"broken.lang=broken.lang", "deu.lang=Deutsch", "eng.lang=English",
                                               "fra.lang=Fran\xE7" "ais"}));

    m_Page.m_strLanguageFolder = folder.Path().string();
    m_Page.LoadValues();
    EXPECT_EQ(m_Page.m_pLanguage->GetText(), std::string("English"));
    EXPECT_FALSE(MessageShown());
    m_Page.SwitchLanguage(1);
    EXPECT_EQ(m_Page.m_pLanguage->GetText(), std::string("Fran\xE7" "ais"));
    EXPECT_TRUE(MessageShown()) << "the dialog says the language waits for the next start";
    m_Page.SwitchLanguage(1); // round to the first
    m_Page.SwitchLanguage(1);
    EXPECT_EQ(m_Page.m_pLanguage->GetText(), std::string("Deutsch"));
    m_Page.SwitchLanguage(-1);
    m_Page.SwitchLanguage(-1);
    EXPECT_EQ(m_Page.m_pLanguage->GetText(), std::string("Fran\xE7" "ais"));
    m_Page.SwitchLanguage(-1);
    m_Page.Accept();
    EXPECT_STREQ(m_Options.m_szLanguage, "eng.lang") << "back on the language in force: nothing to change";
    m_Page.LoadValues();
    m_Page.SwitchLanguage(-1);
    m_Page.Accept();
    EXPECT_STREQ(m_Options.m_szLanguage, "deu.lang");
    plat::SettingsStore stored(m_Options.StorePath(), "SOFTWARE\\Tidewick");
    ASSERT_TRUE(stored.Load());
    EXPECT_EQ(stored.GetString("Language").value_or(""), "deu.lang");
    m_Page.LoadValues();
    EXPECT_EQ(m_Page.m_pLanguage->GetText(), std::string("Deutsch"));
    EXPECT_FALSE(MessageShown());
}

TEST_F(OptionsPageTest, AcceptStoresEverySettingAndAppliesTheVolumes)
{
    m_Page.SwitchScreenSize();
    Press(m_Page.m_pDepth16);
    Press(m_Page.m_pSmooth);
    Press(m_Page.m_pVerbose);
    m_Page.m_pSound->Scroll(-40);
    m_Page.m_pMusic->Scroll(-70);
    m_Page.Accept();

    EXPECT_EQ(m_Sounds.GroupVolume(CommonSounds::kGroup), 60);
    EXPECT_EQ(m_Music.MusicVolume(), 0);
    plat::SettingsStore stored(m_Options.StorePath(), "SOFTWARE\\Tidewick");
    ASSERT_TRUE(stored.Load());
    struct Value {
        const char* name;
        uint32_t value;
    } values[] = {{"ScrWidth", 800}, {"ScrHeight", 600}, {"BitDepth", 16},  {"SmoothImage", 0},
                  {"Verbose", 0},    {"SoundVolumn", 60}, {"MusicVolumn", 0}};
    for (const Value& v : values)
        EXPECT_EQ(stored.GetDword(v.name), v.value) << v.name;

    // Opened again, the dialog shows what was stored, and nothing differs from it.
    m_Page.LoadValues();
    EXPECT_EQ(m_Page.m_nChosenWidth, 800);
    EXPECT_TRUE(m_Page.m_pDepth16->IsChecked());
    EXPECT_EQ(m_Page.m_pSound->GetPosition(), 60);
    EXPECT_FALSE(MessageShown());
}

TEST_F(OptionsPageTest, VolumesAreHeardWhileMovingAndBackPutsThemBackWithoutStoring)
{
    const std::string before = testsupport::ReadFile(m_Options.StorePath());
    m_Page.m_pSound->Scroll(-25);
    m_Page.m_pMusic->Scroll(10);
    m_Page.Update();
    EXPECT_EQ(m_Sounds.GroupVolume(CommonSounds::kGroup), 75) << "heard at once";
    EXPECT_EQ(m_Music.MusicVolume(), 80);
    m_Page.SwitchScreenSize();
    m_Page.Back();
    EXPECT_EQ(m_Sounds.GroupVolume(CommonSounds::kGroup), 100);
    EXPECT_EQ(m_Music.MusicVolume(), 70);
    EXPECT_EQ(testsupport::ReadFile(m_Options.StorePath()), before) << "Back stores nothing";
    EXPECT_EQ(m_Options.m_nScrWidth, 1024);
    m_Page.LoadValues();
    EXPECT_EQ(m_Page.m_pSound->GetPosition(), 100) << "the sliders start again from the stored values";
}

// A settings file that cannot be written (here a folder stands in its place) is noticed, and the
// choices stay in force for the run.
TEST_F(OptionsPageTest, ASettingsFileThatCannotBeWrittenIsNoticedAndTheChoicesStayInForce)
{
    std::filesystem::remove(m_Options.StorePath());
    std::filesystem::create_directories(m_Options.StorePath());
    m_Page.SwitchScreenSize();
    m_Page.m_pSound->Scroll(-50);
    m_Page.Accept();
    EXPECT_TRUE(m_Page.m_bSaveFailed);
    EXPECT_EQ(m_Options.m_nScrWidth, 800);
    EXPECT_EQ(m_Sounds.GroupVolume(CommonSounds::kGroup), 50);
}
