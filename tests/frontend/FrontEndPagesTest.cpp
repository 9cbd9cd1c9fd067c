// The front-end pages on the recording widget backend: names in texts, the new-profile dialog,
// the splash's pictures and skips, the play menu's tips and the win screen's lines.
#include "frontend/FlockWidget.h"
#include "frontend/FrontEnd.h"
#include "frontend/MainPage.h"
#include "frontend/NewProfilePage.h"
#include "frontend/PlayPage.h"
#include "frontend/PlayerProfiles.h"
#include "frontend/ProfilePage.h"
#include "frontend/SplashPage.h"
#include "frontend/WinPage.h"

#include "core/Files.h"
#include "core/StringTable.h"
#include "app/MainMenu.h"
#include "platform/Clock.h"
#include "play/CalloutBubble.h"
#include "support/TestSupport.h"
#include "ui/FakeUIBackend.h"
#include "ui/UIButton.h"
#include "ui/UIEditBox.h"
#include "ui/UILabel.h"
#include "ui/UIListBox.h"
#include "ui/UIManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

using testsupport::TempFolder;
namespace fs = std::filesystem;

namespace {

// Each format gets the name as its only argument, so conversions typed into a name come out
// literally, a second %s or a %d stays as written and %% still collapses to one percent. For
// example, "Score %d for %s" with "Di" gives "Score %d for Di", with the %d left untouched. A
// format without %s comes back unchanged, and an empty name leaves nothing between the comma and
// the "!".
TEST(FrontEndTextTest, ANameIsOnlyEverAnArgument)
{
    struct Case {
        const char* format;
        const char* name;
        const char* want;
    };
    const Case cases[] = {
        {"Welcome, %s!", "Ann", "Welcome, Ann!"},
        {"Welcome, %s!", "%s%n%d", "Welcome, %s%n%d!"},
        {"%s and %s", "Bo", "Bo and %s"},
        {"100%% of %s", "Cy", "100% of Cy"},
        {"Score %d for %s", "Di", "Score %d for Di"},
        {"no place for the name", "Ed", "no place for the name"},
        {"Welcome, %s!", "", "Welcome, !"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(frontend::FormatWithName(c.format, c.name), c.want) << c.format << " / " << c.name;
}

class FrontEndPagesTest : public ::testing::Test {
protected:
    // Keeps the folder settings so that TearDown can restore them, then points both folders at a
    // writable temporary folder, where profile.dat is written and SavedCount reads it back.
    void SetUp() override
    {
        m_strOldProgram = ProgramFolder();
        m_strOldData = DataFolder();
        m_bOldWritable = IsProgramFolderWritable();
        SetFolders(m_Temp.Str(), m_Temp.Str(), true);
        fs::create_directories(m_Temp.Path() / "Resource");
        // Writes the picture that string 800 names, so the splash's first picture is a file that
        // exists.
        testsupport::WriteFile(m_Temp.Path() / "Resource" / "splash1.pic", "picture");
        // With virtual time the clock moves only through AdvanceFrame in Frame, so a count of
        // frames stands for a fixed stretch of game time.
        plat::Clock::Instance().UseVirtualTime(true);
        StringTable::Instance().Clear();
        StringTable::Instance().Parse("2 \"OK\" 3 \"Cancel\" 95 \"Welcome, %s!\" 99 \"Player\" "
                                      "164 \"Every classic mission done!\" 165 \"Every survival mission done!\" "
                                      "167 \"Congratulations, %s!\" 800 \"Resource\\splash1.pic\" "
                                      "810 \"Tip zero\" 811 \"Tip one\" 812 \"Tip two\" 813 \"Tip three\"");
        // The profile list is as large as the game's picture of it.
        m_Backend.m_PathSizes["Resource\\ListBox.pic"] = {280, 200};
        // The manager is built on the backend before the profiles and the menu, and CreatePages
        // fills the slots that PageAt reads; TearDown destroys them in the reverse order.
        m_pManager = std::make_unique<UIManager>(&m_Backend);
        m_pProfiles = std::make_unique<PlayerProfiles>();
        m_pMenu = std::make_unique<MainMenu>();
        m_pMenu->CreatePages();
    }
    void TearDown() override
    {
        m_pMenu.reset();
        m_pProfiles.reset();
        m_pManager.reset();
        StringTable::Instance().Clear();
        SetFolders(m_strOldProgram, m_strOldData, m_bOldWritable);
    }
    template <class T>
    T* PageAt(int slot) const
    {
        // dynamic_cast gives null when the slot holds another kind of page; EXPECT_NE records the
        // failure but still returns that null, so callers ASSERT on it before use.
        auto* page = dynamic_cast<T*>(m_pMenu->Page(slot));
        EXPECT_NE(page, nullptr) << slot;
        return page;
    }
    // Steps the page and the game clock by one frame.
    void Frame(CMenuPage* page)
    {
        page->Update();
        plat::Clock::Instance().AdvanceFrame();
    }
    // The profile file as a fresh reader finds it; ends the live profiles (one reader at a time).
    int SavedCount(int& current, std::string& name)
    {
        // Destroying the live profiles leaves m_pProfiles null, so a test calls this only as its
        // last use of the profiles.
        m_pProfiles.reset();
        PlayerProfiles reread;
        reread.Read((m_Temp.Path() / "profile.dat").c_str());
        current = reread.CurrentIndex();
        // With no profiles the name is empty and Current() is never called.
        name = reread.Count() ? reread.Current().m_szName : "";
        return reread.Count();
    }

    TempFolder m_Temp;
    std::string m_strOldProgram, m_strOldData;
    bool m_bOldWritable = true;
    // Declared before m_pManager, so the backend, whose address the manager holds, is destroyed
    // after it.
    FakeUIBackend m_Backend;
    std::unique_ptr<UIManager> m_pManager;
    std::unique_ptr<PlayerProfiles> m_pProfiles;
    std::unique_ptr<MainMenu> m_pMenu;
};

TEST_F(FrontEndPagesTest, TheNewProfileDialogTakesANameOfAtMost14Characters)
{
    auto* dialog = PageAt<CNewProfilePage>(MainMenu::kNewProfilePage);
    auto* main = PageAt<CMainPage>(MainMenu::kMainPage);
    ASSERT_TRUE(dialog && main);
    bool okAtFirst = true, okAfterTyping = false, okAfterErasing = true;
    // Show(true) runs the dialog modally and calls this pump from inside, so these steps run while
    // the dialog is up and the checks below run once Show has returned.
    m_Backend.m_Pump = [&] {
        okAtFirst = dialog->OkButton()->IsEnabled();
        dialog->NameBox()->OnChar('A');
        okAfterTyping = dialog->OkButton()->IsEnabled();
        // Character 8 erases the 'A', and the empty box disables OK again.
        dialog->NameBox()->OnChar(8);
        okAfterErasing = dialog->OkButton()->IsEnabled();
        // The 17 characters of "Annabel Lee Smith" are cut to the first 14, "Annabel Lee Sm".
        for (char c : std::string("Annabel Lee Smith"))
            dialog->NameBox()->OnChar(c);
        dialog->Accept();
        return true;
    };
    dialog->Show(true);
    EXPECT_FALSE(okAtFirst);
    EXPECT_TRUE(okAfterTyping);
    EXPECT_FALSE(okAfterErasing);
    EXPECT_FALSE(dialog->IsShown());
    EXPECT_EQ(m_pManager->m_pModal, nullptr);
    ASSERT_EQ(m_pProfiles->Count(), 1);
    EXPECT_STREQ(m_pProfiles->Current().m_szName, "Annabel Lee Sm");
    // The welcome line names the new player, centred on the sign (8 pixels a character here).
    EXPECT_STREQ(main->Welcome()->GetText(), "Welcome, Annabel Lee Sm!");
    // "Welcome, Annabel Lee Sm!" has 24 characters, which makes 192 pixels; (245 - 192) / 2 = 26,
    // so the label starts at 35 + 26 = 61.
    EXPECT_EQ(main->Welcome()->m_Rect.left, 35 + (245 - 24 * 8) / 2);
    EXPECT_EQ(main->Welcome()->m_Rect.top, 65);
    int current = -1;
    std::string name;
    // The accepted name was also written to the profile file.
    EXPECT_EQ(SavedCount(current, name), 1);
    EXPECT_EQ(name, "Annabel Lee Sm");
}

TEST_F(FrontEndPagesTest, CancellingLeavesAtLeastOneProfile)
{
    auto* dialog = PageAt<CNewProfilePage>(MainMenu::kNewProfilePage);
    ASSERT_TRUE(dialog);
    // The typed 'Z' is dropped. With no profile to fall back on, cancelling makes one named by
    // string 99.
    m_Backend.m_Pump = [&] {
        dialog->NameBox()->OnChar('Z');
        dialog->Cancel();
        return true;
    };
    dialog->Show(true);
    ASSERT_EQ(m_pProfiles->Count(), 1);
    EXPECT_STREQ(m_pProfiles->Current().m_szName, "Player");
    // With a profile there, cancelling adds nothing.
    dialog->Show(true);
    EXPECT_EQ(m_pProfiles->Count(), 1);
    int current = -1;
    std::string name;
    EXPECT_EQ(SavedCount(current, name), 1);
    EXPECT_EQ(name, "Player");
}

TEST_F(FrontEndPagesTest, TheSplashEndsAtTheFirstMissingPictureAndOnlyItsHoldCanBeSkipped)
{
    struct Case {
        const char* what;
        const char* table; // string 801, added to the table
    };
    // In every case no second picture can be shown, so the splash must stop after picture 1.
    const Case cases[] = {
        {"no string 801", ""},
        {"an empty string 801", "801 \"\""},
        {"string 801 names no file", "801 \"Resource\\splash9.pic\""},
        {"string 801 reads like the placeholder", "801 \"<string not loaded>\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Parse adds to the table that SetUp or the previous case left behind.
        StringTable::Instance().Parse(c.table);
        auto* splash = PageAt<CSplashPage>(MainMenu::kSplashPage);
        ASSERT_TRUE(splash);
        int dialogs = 0;
        // The new-profile dialog that follows is cancelled at once.
        m_Backend.m_Pump = [&] {
            ++dialogs;
            PageAt<CNewProfilePage>(MainMenu::kNewProfilePage)->Cancel();
            return true;
        };
        splash->Show(true);
        EXPECT_EQ(splash->Phase(), CSplashPage::kFadeIn);
        // A click during the fade changes nothing.
        splash->Skip();
        int frames = 0;
        // The bound of 100 frames stops the loop if the phase never changes.
        while (splash->Phase() == CSplashPage::kFadeIn && frames < 100) {
            Frame(splash);
            ++frames;
        }
        // After 12 frames the level is 240, short of 255; the 13th frame would take it to 260, so
        // the hold begins.
        EXPECT_EQ(frames, 13); // 20 a frame up to 255
        ASSERT_EQ(splash->Phase(), CSplashPage::kHold);
        // The hold lasts five seconds unless skipped.
        for (int i = 0; i < 60; ++i)
            Frame(splash);
        EXPECT_EQ(splash->Phase(), CSplashPage::kHold);
        splash->Skip();
        EXPECT_EQ(splash->Phase(), CSplashPage::kFadeOut);
        // Fades out until the page hides itself, with a bound in case it never does.
        for (int i = 0; i < 100 && splash->IsShown(); ++i)
            Frame(splash);
        EXPECT_FALSE(splash->IsShown());
        EXPECT_EQ(splash->PictureNumber(), 1);
        // Without profiles the new-profile dialog came next, and left one profile.
        EXPECT_EQ(dialogs, 1);
        EXPECT_EQ(m_pProfiles->Count(), 1);
        // Removing the profile and rebuilding the table without 801 gives the next case the same
        // starting point, with no profiles.
        m_pProfiles->Remove(0);
        StringTable::Instance().Clear();
        StringTable::Instance().Parse("2 \"OK\" 3 \"Cancel\" 99 \"Player\" 800 \"Resource\\splash1.pic\"");
    }
}

TEST_F(FrontEndPagesTest, APlayerSeesAtMostOneTipPerRunAndFourInAll)
{
    auto* play = PageAt<CPlayPage>(MainMenu::kPlayPage);
    ASSERT_TRUE(play);
    // Add returns the new profile's index, so Ann becomes the current player.
    m_pProfiles->SetCurrent(m_pProfiles->Add("Ann"));
    auto runFrames = [&](int n) {
        for (int i = 0; i < n; ++i)
            Frame(play);
    };
    play->Show(true);
    // 50 frames fall short of the 900 ms delay and 60 frames pass it.
    runFrames(50); // 900 ms is 54 frames
    EXPECT_FALSE(play->Callout()->IsVisible());
    runFrames(10);
    ASSERT_TRUE(play->Callout()->IsVisible());
    EXPECT_STREQ(play->Callout()->GetText(), "Tip zero");
    EXPECT_EQ(play->Callout()->m_Rect.left, 570);
    EXPECT_EQ(play->Callout()->m_Rect.top, 465);
    // Showing a tip raises the profile's count, which picks the next tip in a later run.
    EXPECT_EQ(m_pProfiles->Current().m_nTipsSeen, 1);
    // Shown again in the same run: no tip.
    play->Show(false);
    play->Show(true);
    runFrames(120);
    EXPECT_FALSE(play->Callout()->IsVisible());
    EXPECT_EQ(m_pProfiles->Current().m_nTipsSeen, 1);
    play->Show(false);

    struct Case {
        int seen;
        bool shown;
        int x, y;
        const char* text;
    };
    // The count that has been seen picks the tip and its place; with all four seen, none is shown.
    const Case cases[] = {{1, true, 180, 560, "Tip one"}, {3, true, 870, 560, "Tip three"}, {4, false, 0, 0, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seen);
        // A new run: a new play menu.
        m_pMenu.reset();
        m_pMenu = std::make_unique<MainMenu>();
        m_pMenu->CreatePages();
        play = PageAt<CPlayPage>(MainMenu::kPlayPage);
        m_pProfiles->Current().m_nTipsSeen = c.seen;
        play->Show(true);
        runFrames(70);
        EXPECT_EQ(play->Callout()->IsVisible(), c.shown);
        // The count goes up by one only when a tip is shown.
        EXPECT_EQ(m_pProfiles->Current().m_nTipsSeen, c.shown ? c.seen + 1 : c.seen);
        if (c.shown) {
            EXPECT_EQ(play->Callout()->m_Rect.left, c.x);
            EXPECT_EQ(play->Callout()->m_Rect.top, c.y);
            EXPECT_STREQ(play->Callout()->GetText(), c.text);
        }
        play->Show(false);
    }
}

TEST_F(FrontEndPagesTest, TheProfileListChoosesByDoubleClickAndDeletesOnTheSecondPress)
{
    auto* list = PageAt<CProfilePage>(MainMenu::kProfilePage);
    ASSERT_TRUE(list);
    for (const char* name : {"Ann", "Bo", "Cy"})
        m_pProfiles->Add(name);
    m_pProfiles->SetCurrent(2);
    m_Backend.m_Pump = [&] {
        // Show opens the list on the current player, index 2.
        EXPECT_EQ(list->List()->GetSelected(), 2);
        EXPECT_TRUE(list->DeleteButton()->IsEnabled());
        // A point on the second row, on the screen.
        CUIListBox* box = list->List();
        const plat::Rect screen = box->ScreenRect();
        const plat::Rect inner = box->InnerRect();
        // screen.left - m_Rect.left turns the box's own coordinates into screen ones. x sits 4
        // pixels inside the inner area, and y is one row plus half a row below the inner top, the
        // middle of row 1; with a row height of 20 that is inner.top + 30.
        const int x = screen.left - box->m_Rect.left + inner.left + 4;
        const int y = screen.top - box->m_Rect.top + inner.top + box->RowHeight() + box->RowHeight() / 2;
        // A click only marks the player; the double click chooses.
        box->OnMouseDown(0, x, y);
        box->OnMouseUp(0, x, y);
        // A single click leaves the list up as the modal window and the current player as before.
        EXPECT_EQ(m_pManager->m_pModal, list->Window());
        EXPECT_EQ(m_pProfiles->CurrentIndex(), 2);
        box->OnDoubleClick(0, x, y);
        return true;
    };
    list->Show(true);
    // The double click on row 1 made Bo current.
    EXPECT_EQ(m_pProfiles->CurrentIndex(), 1);
    EXPECT_STREQ(m_pProfiles->Current().m_szName, "Bo");

    m_Backend.m_Pump = [&] {
        list->List()->Select(0);
        // The first press only warns; the second deletes.
        list->Delete();
        EXPECT_TRUE(list->Warning()->IsVisible());
        EXPECT_EQ(m_pProfiles->Count(), 3);
        list->Delete();
        // Ann is gone; Bo stays the current player, and the list shows what is left.
        EXPECT_FALSE(list->Warning()->IsVisible());
        EXPECT_EQ(m_pProfiles->Count(), 2);
        EXPECT_EQ(list->List()->GetCount(), 2);
        EXPECT_EQ(list->List()->GetSelected(), 0);
        EXPECT_STREQ(m_pProfiles->Current().m_szName, "Bo");
        // These two presses delete the selected row, Bo, and leave only Cy.
        list->Delete();
        list->Delete();
        // The last player cannot be deleted.
        EXPECT_EQ(m_pProfiles->Count(), 1);
        EXPECT_FALSE(list->DeleteButton()->IsEnabled());
        // Close ends the modal run, so Show returns.
        list->Close();
        return true;
    };
    list->Show(true);
    EXPECT_FALSE(list->IsShown());
    EXPECT_STREQ(m_pProfiles->Current().m_szName, "Cy");
    int current = -1;
    std::string name;
    // The file holds only the remaining player.
    EXPECT_EQ(SavedCount(current, name), 1);
    EXPECT_EQ(name, "Cy");
}

TEST_F(FrontEndPagesTest, TheDeleteWarningNamesTheMarkedPlayerAndAnotherMarkWithdrawsIt)
{
    // Adds the warning format to the table that SetUp made.
    StringTable::Instance().Parse("907 \"Press Delete again to remove %s.\"");
    auto* list = PageAt<CProfilePage>(MainMenu::kProfilePage);
    ASSERT_TRUE(list);
    for (const char* name : {"Ann", "Bo", "Cy"})
        m_pProfiles->Add(name);
    m_pProfiles->SetCurrent(2);
    m_Backend.m_Pump = [&] {
        list->List()->Select(0);
        list->Delete();
        EXPECT_STREQ(list->Warning()->GetText(), "Press Delete again to remove Ann.");
        // Selecting another row hides the warning, and the next Delete counts as a first press
        // again.
        list->List()->Select(1);
        EXPECT_FALSE(list->Warning()->IsVisible()) << "another mark withdraws the warning";
        list->Delete();
        EXPECT_EQ(m_pProfiles->Count(), 3) << "the first press for Bo only warns";
        EXPECT_STREQ(list->Warning()->GetText(), "Press Delete again to remove Bo.");
        list->Delete();
        EXPECT_EQ(m_pProfiles->Count(), 2);
        EXPECT_STREQ(m_pProfiles->Get(0).m_szName, "Ann");
        // Cy stays the current player, and marked as such.
        EXPECT_STREQ(m_pProfiles->Current().m_szName, "Cy");
        // With Bo gone Cy moves to index 1, and the selection follows the current index.
        EXPECT_EQ(list->List()->GetSelected(), m_pProfiles->CurrentIndex());
        list->Close();
        return true;
    };
    list->Show(true);
}

TEST_F(FrontEndPagesTest, APuzzlePathTooLongToKeepIsRefusedWithAMessageNotCut)
{
    auto* play = PageAt<CPlayPage>(MainMenu::kPlayPage);
    ASSERT_TRUE(play);
    // The chooser is static and outlives the page, so it is cleared just after the call, before
    // the next test.
    CPlayPage::SetPuzzleChooser([](const std::string&, std::string& chosen) {
        // One slash, 300 letters and ".puz" make 305 characters.
        chosen = "/" + std::string(300, 'p') + ".puz";
        return true;
    });
    int told = 0;
    m_Backend.m_Pump = [&] {
        // Counts each pump call made under a modal window, then ends that modal with 0 so
        // OpenPuzzle can return.
        told += m_pManager->m_pModal != nullptr;
        m_pManager->EndModal(0);
        return true;
    };
    play->OpenPuzzle();
    CPlayPage::SetPuzzleChooser(nullptr);
    EXPECT_GE(told, 1) << "the message box was not shown";
}

TEST_F(FrontEndPagesTest, PlayerNamesAreDrawnAsPlainText)
{
    auto* list = PageAt<CProfilePage>(MainMenu::kProfilePage);
    ASSERT_TRUE(list);
    // The backslash forms and the newline are written into the names themselves.
    m_pProfiles->Add("Jo\\s9xe");
    m_pProfiles->Add("\\s3e38x\nEve");
    m_pProfiles->SetCurrent(1);
    // The backslash is dropped and the newline becomes a space, the same as in the rows below.
    EXPECT_EQ(frontend::CurrentPlayerName(), "s3e38x Eve");
    std::vector<std::string> rows;
    m_Backend.m_Pump = [&] {
        for (int i = 0; i < list->List()->GetCount(); ++i)
            rows.emplace_back(list->List()->GetItemText(i));
        list->Close();
        return true;
    };
    list->Show(true);
    EXPECT_EQ(rows, (std::vector<std::string>{"Jos9xe", "s3e38x Eve"}));
    // The names themselves are kept as they are.
    EXPECT_STREQ(m_pProfiles->Get(0).m_szName, "Jo\\s9xe");
}

TEST_F(FrontEndPagesTest, TheWinScreenCentresItsLinesAndNamesTheSeries)
{
    auto* win = PageAt<CWinPage>(MainMenu::kWinPage);
    ASSERT_TRUE(win);
    // Add returns the index, which SetCurrent then makes the current player.
    m_pProfiles->SetCurrent(m_pProfiles->Add("Maximiliana of the River"));
    struct Case {
        int series;
        const char* second;
    };
    for (const Case& c : {Case{0, "Every classic mission done!"}, Case{1, "Every survival mission done!"}}) {
        // Series 0 takes string 164 and series 1 string 165 for the second line.
        frontend::SetUpWinScreen(c.series);
        EXPECT_STREQ(win->Line(0)->GetText(), "Congratulations, Maximiliana of the River!");
        EXPECT_STREQ(win->Line(1)->GetText(), c.second);
        for (int i = 0; i < 2; ++i) {
            // The backend draws 8 pixels a character: the first line's 42 characters make 336
            // pixels, so it starts at (1024 - 336) / 2 = 344.
            const int width = static_cast<int>(std::string(win->Line(i)->GetText()).size()) * 8;
            EXPECT_EQ(win->Line(i)->m_Rect.left, (1024 - width) / 2) << i;
        }
        EXPECT_EQ(win->Line(0)->m_Rect.top, 165);
        EXPECT_EQ(win->Line(1)->m_Rect.top, 230);
    }
}

} // namespace

namespace {

TEST(FlockTest, BirdsKeepApartBehindTheLeaderAndTheFlockDriftsTwoAcrossForOneDown)
{
    for (int count : {1, 6, 11, 40}) {
        SCOPED_TRACE(count);
        CFlockWidget flock("sg");
        // Spawn may make fewer birds than asked for, but never none.
        flock.Spawn(count);
        const auto& offsets = flock.Offsets();
        ASSERT_GE(flock.BirdCount(), 1);
        EXPECT_LE(flock.BirdCount(), count);
        EXPECT_EQ(flock.BirdCount(), static_cast<int>(offsets.size()));
        EXPECT_FLOAT_EQ(offsets[0].x, 0.0f);
        EXPECT_FLOAT_EQ(offsets[0].y, 0.0f);
        for (size_t i = 1; i < offsets.size(); ++i) {
            // Behind and above the leader, on a grid of 20 by 25 pixels.
            EXPECT_TRUE(offsets[i].x >= 20.0f && offsets[i].x <= 100.0f && static_cast<int>(offsets[i].x) % 20 == 0);
            EXPECT_TRUE(offsets[i].y <= -25.0f && offsets[i].y >= -125.0f && static_cast<int>(-offsets[i].y) % 25 == 0);
            for (size_t j = 0; j < i; ++j)
                EXPECT_FALSE(std::fabs(offsets[i].x - offsets[j].x) < 10.0f && std::fabs(offsets[i].y - offsets[j].y) < 10.0f);
        }
    }
    CFlockWidget flock("sg");
    // Ten frames from (80, -80) move the flock 20 across and 10 down, to (100, -70).
    flock.SetPosition(80, -80);
    for (int i = 0; i < 10; ++i)
        flock.Update();
    // Without a device a frame step is the nominal one: 2 across and 1 down a frame.
    EXPECT_EQ(flock.m_Rect.left, 100);
    EXPECT_EQ(flock.m_Rect.top, -70);
}

} // namespace

// The welcome line never runs off its sign (245 pixels): a wide name takes the small font, and
// one too wide even for that is cut short.
TEST_F(FrontEndPagesTest, TheWelcomeLineStaysOnItsSign)
{
    auto* main = PageAt<CMainPage>(MainMenu::kMainPage);
    ASSERT_TRUE(main);
    struct Case {
        // Big and small fonts are ids 2 and 0, and the backend measures with these widths.
        int bigWidth, smallWidth; // pixels a character in fonts 2 and 0
        const char* name;
        const char* text;
        int font;
    } cases[] = {
        {8, 8, "Ann", "Welcome, Ann!", 2},
        {14, 8, "WWWWWWWWWWWWWW", "Welcome, WWWWWWWWWWWWWW!", 0},
        {14, 12, "WWWWWWWWWWWWWW", "Welcome, WWWWWWW...!", 0},
    };
    // In the third case 24 characters at 12 pixels make 288 pixels, too wide; "Welcome,
    // WWWWWWW...!" is 20 characters, or 240 pixels, while one more W would make 252. That puts it
    // at 35 + (245 - 240) / 2 = 37.
    for (const Case& c : cases) {
        m_Backend.m_FontCharWidths = {{2, c.bigWidth}, {0, c.smallWidth}};
        // Each case adds a profile and makes it current; the same name can be added twice.
        m_pProfiles->SetCurrent(m_pProfiles->Add(c.name));
        main->RefreshWelcome();
        CUILabel* welcome = main->Welcome();
        EXPECT_STREQ(welcome->GetText(), c.text) << c.name;
        EXPECT_EQ(welcome->Font(), c.font) << c.text;
        const int width = m_Backend.MeasureText(c.font, c.text).x;
        EXPECT_LE(width, 245) << c.text;
        EXPECT_EQ(welcome->m_Rect.left, 35 + (245 - width) / 2) << c.text;
    }
}
