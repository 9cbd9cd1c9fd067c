// The options dialog on the recording widget backend: when the restart message shows, what
// Accept stores and applies, and what Back puts back.
#include "audio/CommonSounds.h"
#include "audio/MusicPlayer.h"
#include "audio/SoundManager.h"
#include "core/NumberFormat.h"
#include "core/StringTable.h"
#include "core/SystemOptions.h"
#include "frontend/LanguageList.h"
#include "frontend/OptionsPage.h"
#include "frontend/ScreenSizeList.h"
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

// Each test gets options stored in a settings.ini inside its own temporary folder. m_Page is
// declared last, so it is constructed after the options and audio objects and destroyed before
// them.
class OptionsPageTest : public UITest {
protected:
    void SetUp() override
    {
        UITest::SetUp();
        // The store path is set before Load, so the options are read from the temporary file.
        m_Options.SetStorePath((m_Folder.Path() / "settings.ini").string());
        m_Options.Load();
        m_Page.Build();
        // LoadValues fills the widgets from the loaded options. After it, nothing differs from
        // what is stored, so the message starts hidden.
        m_Page.LoadValues();
    }
    // A click on a check box or radio button, as the widget manager delivers it.
    static void Press(CUICheckBox* box) { box->OnMouseDown(0, 0, 0); }
    // m_pMessage is the one label used both for the restart notice and for the next-start language
    // notice.
    bool MessageShown() const { return m_Page.m_pMessage->IsVisible(); }

    testsupport::TempFolder m_Folder;
    SystemOptions m_Options;
    SoundManager m_Sounds{nullptr};
    MusicPlayer m_Music;
    COptionsPage m_Page;
};

} // namespace

// Only the screen size and the bit depth count here; volumes and check boxes never show the
// message. The message reflects whether the current choice differs from the stored one, so
// stepping back, or going round the whole list, hides it again.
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
        {"one arrow", [](COptionsPage& p) { p.SwitchScreenSize(1); }, true},
        {"one arrow and the other", [](COptionsPage& p) { p.SwitchScreenSize(1); p.SwitchScreenSize(-1); }, false},
        {"round the whole list", [](COptionsPage& p) { for (size_t i = 0; i < p.m_ScreenSizes.size(); ++i) p.SwitchScreenSize(1); }, false},
        {"16 bits", [](COptionsPage& p) { Press(p.m_pDepth16); }, true},
        {"16 bits and back to 32", [](COptionsPage& p) { Press(p.m_pDepth16); Press(p.m_pDepth32); }, false},
        {"size and depth, size back", [](COptionsPage& p) { p.SwitchScreenSize(1); Press(p.m_pDepth16); p.SwitchScreenSize(-1); }, true},
    };
    for (const Case& c : cases) {
        // LoadValues resets the page to the stored values between cases, so each case starts from
        // no difference.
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
    // Files are listed by their names in sorted order. A file without a readable entry 138 keeps
    // its file name as its label. Names ending in .lang.txt and directories named *.lang are left
    // out.
    put("broken.lang", "12 no quotes");          // listed by its file name
    put("notes.lang.txt", "138 \"Not a table\"\n"); // not a table's name
    std::filesystem::create_directory(folder.Path() / "dir.lang");
    const std::vector<LanguageChoice> listed = ListLanguages(folder.Path().string());
    std::vector<std::string> names;
    for (const LanguageChoice& choice : listed)
        names.push_back(choice.file + "=" + choice.name);
    EXPECT_EQ(names, (std::vector<std::string>{"broken.lang=broken.lang", "deu.lang=Deutsch", "eng.lang=English",
                                               "fra.lang=Fran\xE7" "ais"}));

    // The list order is broken, deu, eng, fra, and the page starts on English. +1 gives fra; two
    // more go round through broken to deu. Two -1 steps give broken, then fra, and a third -1
    // returns to eng.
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
    // Accepting the language already in force leaves m_szLanguage on eng.lang.
    m_Page.Accept();
    EXPECT_STREQ(m_Options.m_szLanguage, "eng.lang") << "back on the language in force: nothing to change";
    m_Page.LoadValues();
    m_Page.SwitchLanguage(-1);
    m_Page.Accept();
    EXPECT_STREQ(m_Options.m_szLanguage, "deu.lang");
    // The stored value is read back from the settings file itself, under the key path Accept
    // writes to.
    plat::SettingsStore stored(m_Options.StorePath(), "SOFTWARE\\Tidewick");
    ASSERT_TRUE(stored.Load());
    EXPECT_EQ(stored.GetString("Language").value_or(""), "deu.lang");
    m_Page.LoadValues();
    EXPECT_EQ(m_Page.m_pLanguage->GetText(), std::string("Deutsch"));
    EXPECT_FALSE(MessageShown());
}

TEST_F(OptionsPageTest, AcceptStoresEverySettingAndAppliesTheVolumes)
{
    // A first start matches the screen, and the label for that choice is string 149. Stepping -1
    // from this first entry wraps round to the last, smallest size, 800 x 600.
    EXPECT_TRUE(m_Page.ChosenScreenSize().match) << "a first start matches the screen";
    EXPECT_EQ(m_Page.m_pResolution->GetText(), std::string(GetString(149)));
    m_Page.SwitchScreenSize(-1); // round to the smallest size
    Press(m_Page.m_pDepth16);
    Press(m_Page.m_pSmooth);
    Press(m_Page.m_pVerbose);
    // The sliders start at 100 (sound) and 70 (music), so these scrolls leave 60 and 0.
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
                  {"Verbose", 0},    {"SoundVolumn", 60}, {"MusicVolumn", 0}, {"MatchScreen", 0}};
    for (const Value& v : values)
        EXPECT_EQ(stored.GetDword(v.name), v.value) << v.name;

    // Opened again, the dialog shows what was stored, and nothing differs from it.
    m_Page.LoadValues();
    // Reopening the dialog shows the stored 800 x 600 as a fixed size rather than the match-screen
    // entry.
    EXPECT_EQ(m_Page.ChosenScreenSize(), (ScreenSizeChoice{false, 800, 600}));
    EXPECT_TRUE(m_Page.m_pDepth16->IsChecked());
    EXPECT_EQ(m_Page.m_pSound->GetPosition(), 60);
    EXPECT_FALSE(MessageShown());
}

TEST_F(OptionsPageTest, VolumesAreHeardWhileMovingAndBackPutsThemBackWithoutStoring)
{
    const std::string before = testsupport::ReadFile(m_Options.StorePath());
    m_Page.m_pSound->Scroll(-25);
    m_Page.m_pMusic->Scroll(10);
    // Update applies the slider positions at once: 100 - 25 = 75 for sound and 70 + 10 = 80 for
    // music.
    m_Page.Update();
    EXPECT_EQ(m_Sounds.GroupVolume(CommonSounds::kGroup), 75) << "heard at once";
    EXPECT_EQ(m_Music.MusicVolume(), 80);
    m_Page.SwitchScreenSize(1);
    // Back restores both volumes and the screen width, and writes nothing to the file.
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
    // A directory now sits at the file's path, so writing the settings fails.
    std::filesystem::create_directories(m_Options.StorePath());
    m_Page.SwitchScreenSize(-1);
    m_Page.m_pSound->Scroll(-50);
    m_Page.Accept();
    // The failed write is flagged, yet the chosen width and volume are still applied for the run.
    EXPECT_TRUE(m_Page.m_bSaveFailed);
    EXPECT_EQ(m_Options.m_nScrWidth, 800);
    EXPECT_EQ(m_Sounds.GroupVolume(CommonSounds::kGroup), 50);
}

// A stored size the classic list lacks opens the dialog on itself, and OK after changing only a
// volume stores it again; choosing to match the screen keeps it for later.
TEST_F(OptionsPageTest, AStoredSizeOfItsOwnIsOfferedAndKept)
{
    m_Options.m_bMatchScreen = false;
    // 1280 x 1024 is not one of the classic sizes. The page shows it as its own entry, labelled by
    // string 150 with the width and height filled in.
    m_Options.m_nScrWidth = 1280;
    m_Options.m_nScrHeight = 1024;
    m_Page.LoadValues();
    EXPECT_EQ(m_Page.ChosenScreenSize(), (ScreenSizeChoice{false, 1280, 1024}));
    EXPECT_EQ(m_Page.m_pResolution->GetText(), FormatNumbers(GetString(150), {1280, 1024}));
    EXPECT_FALSE(MessageShown());
    m_Page.m_pSound->Scroll(-10);
    m_Page.Accept();
    plat::SettingsStore stored(m_Options.StorePath(), "SOFTWARE\\Tidewick");
    ASSERT_TRUE(stored.Load());
    EXPECT_EQ(stored.GetDword("ScrWidth"), 1280u);
    EXPECT_EQ(stored.GetDword("ScrHeight"), 1024u);
    EXPECT_EQ(stored.GetDword("MatchScreen"), 0u);

    m_Page.LoadValues();
    // One step back from the stored size reaches the match-screen entry, which differs from the
    // stored choice and so shows the message.
    m_Page.SwitchScreenSize(-1);
    EXPECT_TRUE(m_Page.ChosenScreenSize().match);
    EXPECT_TRUE(MessageShown());
    m_Page.Accept();
    EXPECT_TRUE(m_Options.m_bMatchScreen);
    // Choosing to match the screen keeps the stored 1280 width for later.
    EXPECT_EQ(m_Options.m_nScrWidth, 1280);
}

// Match-screen always comes first. A 4:3 size as tall as the display follows (1440 x 1080 for a
// 1920 x 1080 display), then the stored size, then 1024 x 768 and 800 x 600. A listed size is not
// repeated. With no display size, only the stored and classic sizes are listed. A stored 100 x 100
// is not listed.
TEST(ScreenSizeListTest, TheDisplaysAreaTheClassicSizesThatFitAndTheStoredSize)
{
    using L = std::vector<ScreenSizeChoice>;
    const ScreenSizeChoice match{true, 0, 0};
    struct Case {
        int displayWidth, displayHeight, storedWidth, storedHeight;
        L expected;
    } cases[] = {
        {1920, 1080, 1024, 768, L{match, {false, 1440, 1080}, {false, 1024, 768}, {false, 800, 600}}},
        {3840, 2160, 1280, 1024, L{match, {false, 2880, 2160}, {false, 1280, 1024}, {false, 1024, 768}, {false, 800, 600}}},
        {1024, 768, 1024, 768, L{match, {false, 1024, 768}, {false, 800, 600}}},
        {800, 600, 1024, 768, L{match, {false, 1024, 768}, {false, 800, 600}}},
        {0, 0, 1280, 1024, L{match, {false, 1280, 1024}, {false, 1024, 768}, {false, 800, 600}}},
        {1280, 1024, 100, 100, L{match, {false, 1280, 960}, {false, 1024, 768}, {false, 800, 600}}},
    };
    for (const Case& c : cases) {
        const L got = ListScreenSizes(c.displayWidth, c.displayHeight, c.storedWidth, c.storedHeight);
        EXPECT_EQ(got, c.expected) << c.displayWidth << "x" << c.displayHeight;
        // Looking up the match-screen entry finds index 0 in every list.
        EXPECT_EQ(FindScreenSize(got, match), 0);
    }
}
