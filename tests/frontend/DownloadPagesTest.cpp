// The download browser and its detail dialog on the recording widget backend, against a small
// exchange server on loopback: refreshing the panels (and keeping them when a refresh fails),
// the panels' texts, the detail dialog's texts and height, and downloading a puzzle to play.
#include "frontend/BrowserText.h"
#include "frontend/DownloadPage.h"
#include "frontend/PuzzleInfoPage.h"

#include "core/Files.h"
#include "core/StringTable.h"
#include "core/SystemOptions.h"
#include "net/ExchangeRequests.h"
#include "net/HttpConnection.h"
#include "pages/ExchangePages.h"
#include "app/MainMenu.h"
#include "pages/TransitionPage.h"
#include "platform/Clock.h"
#include "support/TestSupport.h"
#include "ui/FakeUIBackend.h"
#include "ui/UIButton.h"
#include "ui/UICheckBox.h"
#include "ui/UILabel.h"
#include "ui/UIManager.h"
#include "ui/UIPicture.h"
#include "ui/UIWindow.h"

#include "net/FakeExchange.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

// One list entry as the server writes it.
std::string EntryTokens(int id, const std::string& author, const std::string& description, int sum, int count)
{
    // Fields in order: id, quoted author, description and fourth text, rating sum and count, 12,
    // and the author again as the eighth text.
    return std::to_string(id) + " \"" + author + "\" \"" + description + "\" \"Solvable in 7 crossings\" " +
           std::to_string(sum) + " " + std::to_string(count) + " 12 \"" + author + "\"\n";
}

std::string ListReply(int first, int count)
{
    // The entries sit between a [TOKEN] and a [/TOKEN] line after a first line.
    std::string reply = "Puzzles.\n[TOKEN]\n";
    for (int id = first; id < first + count; ++id)
        reply += EntryTokens(id, "Ann " + std::to_string(id), "A fox", 3 * id, 2);
    return reply + "[/TOKEN]\n";
}

class DownloadPagesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Folder settings are global, so the old ones are kept for TearDown to restore.
        m_strOldProgram = ProgramFolder();
        m_strOldData = DataFolder();
        m_bOldWritable = IsProgramFolderWritable();
        // Program and data folder are both the temporary folder; downloaded puzzles go to
        // Puzzle/Download in it.
        SetFolders(m_Temp.Str(), m_Temp.Str(), true);
        fs::create_directories(m_Temp.Path() / "Puzzle" / "Download");
        plat::Clock::Instance().UseVirtualTime(true);
        StringTable::Instance().Clear();
        // Only the strings these pages show here, e.g. 904 "Failed" and 908 "Not opened".
        StringTable::Instance().Parse("17 \"Cancel\" 69 \"Refresh\" 70 \"Downloads: %d\" 71 \"Newest\" "
                                      "72 \"Best rated\" 73 \"Most played\" 74 \"Puzzle #%d\" 75 \"Play it\" "
                                      "76 \"Rating %d/5 (%d)\" 78 \"By %s\" 83 \"What the author says:\" "
                                      "84 \"No description.\" 127 \"Show:\" 128 \"Back\" 904 \"Failed\" "
                                      "908 \"Not opened\"");
        // The panel picture is as large as the game's.
        m_Backend.m_PathSizes["Resource\\DlPuzzBk.pic"] = {200, 80};
        m_Backend.m_PathSizes["Resource\\button.pic"] = {164, 42};
        // The manager exists before the menu creates its pages, and the exchange options are set
        // before any request.
        m_pManager = std::make_unique<UIManager>(&m_Backend);
        PointAt(m_Server.Port());
        m_pMenu = std::make_unique<MainMenu>();
        m_pMenu->CreatePages();
        // Each page is found through the menu and checked for its type; a missing page stops the
        // test.
        m_pBrowser = dynamic_cast<CDownloadPage*>(m_pMenu->Page(MainMenu::kDownloadPage));
        m_pDetail = dynamic_cast<CPuzzleInfoPage*>(m_pMenu->Page(MainMenu::kPuzzleInfoPage));
        m_pRequest = dynamic_cast<CRequestPage*>(m_pMenu->Page(MainMenu::kRequestPage));
        ASSERT_TRUE(m_pBrowser && m_pDetail && m_pRequest);
    }
    void TearDown() override
    {
        // A running request is cancelled before the pages go, the connection is closed before the
        // manager, and strings and folders are put back.
        if (m_pRequest)
            m_pRequest->OnCancel();
        m_pMenu.reset();
        CloseExchangeConnection();
        m_pManager.reset();
        StringTable::Instance().Clear();
        SetFolders(m_strOldProgram, m_strOldData, m_bOldWritable);
    }
    void PointAt(int port)
    {
        // The open connection is closed before the options name a new port.
        CloseExchangeConnection();
        m_Options.m_strExchangeHost = "127.0.0.1";
        m_Options.m_nExchangePort = port;
    }
    // Steps the progress dialog once per "frame" until its request is gone or its failure shows.
    void RunProgress()
    {
        // 20 seconds of wall-clock time bound the loop even if the server never replies; the 5 ms
        // sleep gives the server thread time to answer.
        const auto start = std::chrono::steady_clock::now();
        while (m_pRequest->HasRequest() && m_pRequest->ShownString() != 0 &&
               std::chrono::steady_clock::now() - start < std::chrono::seconds(20)) {
            m_pRequest->Update();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    // The shown panels' ids, in panel order; a hidden panel shows no entry.
    std::vector<int> ShownIds() const
    {
        std::vector<int> ids;
        for (int k = 0; k < CDownloadPage::kPanels; ++k) {
            const CPuzzlePanel* panel = m_pBrowser->Panel(k);
            // A panel is visible exactly when it holds an entry.
            EXPECT_EQ(panel->IsVisible(), panel->Entry().has_value()) << k;
            if (panel->IsVisible())
                ids.push_back(panel->Entry()->m_nId);
        }
        return ids;
    }
    CTransitionPage* Transition() const { return m_pMenu->Transition(); }
    // A downloaded puzzle is kept as f_<id>.puz.
    fs::path Downloaded(int id) const { return m_Temp.Path() / "Puzzle" / "Download" / ("f_" + std::to_string(id) + ".puz"); }

    testsupport::TempFolder m_Temp;
    std::string m_strOldProgram, m_strOldData;
    bool m_bOldWritable = true;
    FakeUIBackend m_Backend;
    std::unique_ptr<UIManager> m_pManager;
    SystemOptions m_Options;
    // Declared before m_pMenu, so it is destroyed after the menu.
    nettest::FakeExchange m_Server;
    std::unique_ptr<MainMenu> m_pMenu;
    CDownloadPage* m_pBrowser = nullptr;
    CPuzzleInfoPage* m_pDetail = nullptr;
    CRequestPage* m_pRequest = nullptr;
};

TEST_F(DownloadPagesTest, ARefreshShowsTheListOfTheCheckedKindAndAFailedOneKeepsTheOldPanels)
{
    m_Server.SetReply(200, ListReply(1, 3));
    // The third kind sends type "2"; the two other parts are 0 and 20, the 20 matching the panel
    // count.
    m_pBrowser->m_pKinds[2]->SetChecked(true);
    m_pBrowser->OnRefresh();
    ASSERT_TRUE(m_pRequest->HasRequest());
    EXPECT_EQ(m_pRequest->m_nCode, CRequestPage::kListReceived);
    RunProgress();
    EXPECT_FALSE(m_pRequest->HasRequest());
    EXPECT_EQ(ShownIds(), (std::vector<int>{1, 2, 3}));
    const std::vector<nettest::RECEIVED> received = m_Server.Received();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].m_strPath, "/tidewick/download_puzzle.php");
    ASSERT_EQ(received[0].m_Parts.size(), 3u);
    EXPECT_EQ(received[0].m_Parts[0].m_strName, "type");
    EXPECT_EQ(received[0].m_Parts[0].m_Content, "2");
    EXPECT_EQ(received[0].m_Parts[1].m_Content, "0");
    EXPECT_EQ(received[0].m_Parts[2].m_Content, "20");

    struct Case {
        const char* what;
        bool refused; // nobody listens, else the server answers 500
    };
    // A refused connection and a 500 reply both end on the failure string; after cancelling, the
    // three old panels and entries remain.
    for (const Case& c : {Case{"server down", true}, Case{"server error", false}}) {
        SCOPED_TRACE(c.what);
        if (c.refused)
            PointAt(nettest::RefusingPort());
        else
            m_Server.SetReply(500, ListReply(50, 5));
        m_pBrowser->OnRefresh();
        RunProgress();
        EXPECT_EQ(m_pRequest->ShownString(), 0) << "the failure is shown";
        m_pRequest->OnCancel();
        EXPECT_EQ(ShownIds(), (std::vector<int>{1, 2, 3}));
        EXPECT_EQ(m_pBrowser->Entries().size(), 3u);
        // Back to the live server for the next case.
        PointAt(m_Server.Port());
    }

    // A longer list fills at most the 20 panels; a shorter one hides the rest again.
    for (auto [count, shown] : {std::pair{25, 20}, std::pair{2, 2}, std::pair{0, 0}}) {
        m_Server.SetReply(200, ListReply(100, count));
        m_pBrowser->OnRefresh();
        RunProgress();
        const std::vector<int> ids = ShownIds();
        ASSERT_EQ(static_cast<int>(ids.size()), shown) << count;
        for (int k = 0; k < shown; ++k)
            EXPECT_EQ(ids[k], 100 + k);
    }
}

TEST_F(DownloadPagesTest, APanelDrawsItsNumberAndAuthorAsPlainTextInsideItsPictureAndOpensTheDetail)
{
    // An author text carrying font escapes, a control sequence and a long name.
    exchange::EXCHANGE_ENTRY hostile;
    hostile.m_nId = 42;
    hostile.m_strEighthText = "\\c255x0x0xMallory\\n of the very long name";
    exchange::EXCHANGE_ENTRY plain;
    plain.m_nId = 43;
    plain.m_strEighthText = "Ann";
    m_pBrowser->SetEntries({hostile, plain});
    const CPuzzlePanel* panel = m_pBrowser->Panel(0);
    EXPECT_EQ(panel->IdText(), "Puzzle #42");
    // 200 - 45 - 10 pixels of room: 18 characters of the fake font.
    EXPECT_EQ(panel->AuthorText(), "c255x0x0xMallor...");
    EXPECT_EQ(m_pBrowser->Panel(1)->AuthorText(), "Ann");

    m_pBrowser->Show(true);
    m_Backend.m_Draws.clear();
    // Draws layer 0 while the backend records each draw call.
    m_pManager->DrawLayer(0);
    std::vector<DrawCall> texts;
    for (const auto& draw : m_Backend.m_Draws)
        if (draw.kind == "text" && (draw.text.rfind("Puzzle #", 0) == 0 || draw.text == panel->AuthorText()))
            texts.push_back(draw);
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0].text, "Puzzle #42");
    // Panel 0 sits at x 85, y 150; its id is drawn 45 across and 15 down, its author 35 down, and
    // the next panel is 210 to the right.
    EXPECT_FLOAT_EQ(texts[0].at.x, 85 + 45);
    EXPECT_FLOAT_EQ(texts[0].at.y, 150 + 15);
    EXPECT_EQ(texts[1].text, "c255x0x0xMallor...");
    EXPECT_FLOAT_EQ(texts[1].at.y, 150 + 35);
    EXPECT_EQ(texts[1].colour, 0xFF000000u);
    EXPECT_EQ(texts[2].text, "Puzzle #43");
    EXPECT_FLOAT_EQ(texts[2].at.x, 85 + 210 + 45);

    // A click on the second panel opens the detail of its entry.
    m_pManager->HandleMessage(nullptr, WM_MOUSEMOVE, 0, MakeMouseLParam(85 + 210 + 100, 190));
    m_pManager->HandleMessage(nullptr, WM_LBUTTONDOWN, 0, MakeMouseLParam(85 + 210 + 100, 190));
    m_pManager->HandleMessage(nullptr, WM_LBUTTONUP, 0, MakeMouseLParam(85 + 210 + 100, 190));
    EXPECT_EQ(m_pDetail->Entry().m_nId, 43);
    EXPECT_GE(m_Backend.m_nPumps, 1) << "the detail ran modally";
}

TEST_F(DownloadPagesTest, TheDetailShowsTheEntryAndStaysOnTheScreenWhateverItsLength)
{
    exchange::EXCHANGE_ENTRY entry;
    entry.m_nId = 7;
    entry.m_strFirstText = "Ann";
    entry.m_strDescription = "Carry \\c0x0x255xall\\c three.";
    entry.m_strFourthText = "Solvable in 7 crossings";
    entry.m_nRatingSum = 9;
    entry.m_nRatingCount = 2;
    entry.m_nThirdNumber = 12;
    m_pDetail->SetEntry(entry);
    // Rating 9 / 2 shows as 4 in whole numbers; the description's escapes are removed.
    const char* const expected[CPuzzleInfoPage::kLabels] = {
        "Puzzle #7", "By Ann", "Rating 4/5 (2)", "Downloads: 12", "Solvable in 7 crossings", "What the author says:",
        "Carry c0x0x255xallc three."};
    for (int i = 0; i < CPuzzleInfoPage::kLabels; ++i)
        EXPECT_STREQ(m_pDetail->m_pLabels[i]->GetText(), expected[i]) << i;
    EXPECT_EQ(m_pDetail->RatingPicturePath(), "Resource\\rate4.pic");
    const browser::DETAIL_LAYOUT& layout = m_pDetail->Layout();
    EXPECT_EQ(m_pDetail->m_pLabels[0]->m_Rect.top, 25);
    EXPECT_EQ(m_pDetail->m_pLabels[6]->m_Rect.top, layout.yDescription);
    EXPECT_EQ(m_pDetail->m_pDownload->m_Rect.top, layout.yButtons);
    EXPECT_EQ(m_pDetail->Window()->Height(), layout.nHeight);
    // The window is centred vertically on a 768-pixel screen.
    EXPECT_EQ(m_pDetail->Window()->m_Rect.top, (768 - layout.nHeight) / 2);

    // An empty description says so; a server's impossible sums name a picture that exists.
    entry.m_strDescription.clear();
    // 999 / 1 clamps to 5.
    entry.m_nRatingSum = 999;
    entry.m_nRatingCount = 1;
    m_pDetail->SetEntry(entry);
    EXPECT_STREQ(m_pDetail->m_pLabels[6]->GetText(), "No description.");
    EXPECT_STREQ(m_pDetail->m_pLabels[2]->GetText(), "Rating 5/5 (1)");
    EXPECT_EQ(m_pDetail->RatingPicturePath(), "Resource\\rate5.pic");

    // Two thousand characters, one word of them far wider than the dialog: the description is cut
    // to whole lines, every line fits, and the buttons stay on the screen.
    entry.m_strDescription = std::string(300, 'x');
    for (int i = 0; i < 340; ++i)
        entry.m_strDescription += " word";
    m_pDetail->SetEntry(entry);
    const CUIWindow* window = m_pDetail->Window();
    EXPECT_LE(window->Height(), 768);
    EXPECT_GE(window->m_Rect.top, 0);
    EXPECT_LE(window->m_Rect.bottom, 768);
    // The buttons keep their 30-pixel margin inside the window.
    EXPECT_LE(m_pDetail->m_pDownload->m_Rect.bottom + 30, window->Height());
    const std::string shown = m_pDetail->m_pLabels[6]->LaidOutText();
    EXPECT_EQ(shown.substr(shown.size() - 3), "...");
    size_t start = 0;
    while (start < shown.size()) {
        const size_t end = std::min(shown.find('\n', start), shown.size());
        // Each laid-out line, at the fake font's width, fits in 350 pixels.
        EXPECT_LE(static_cast<int>(end - start) * FakeUIBackend::kCharWidth, 350) << shown.substr(start, end - start);
        start = end + 1;
    }
}

TEST_F(DownloadPagesTest, PlayItStartsAKeptCopyAtOnceAndDownloadsOnlyWhatIsAPlayableLevel)
{
    exchange::EXCHANGE_ENTRY entry;
    entry.m_nId = 5;
    m_pDetail->SetEntry(entry);
    // Downloaded before: started from the file, the server never asked.
    testsupport::WriteFile(Downloaded(5), "kept level bytes");
    m_pDetail->OnDownload();
    EXPECT_EQ(Transition()->m_nAction, CTransitionPage::kStartGame);
    const PuzzleStartInfo& started = Transition()->m_Info;
    // Mode 4, the kept file's path with backslashes, the entry's id and the downloaded flag.
    EXPECT_EQ(started.m_nMode, 4);
    EXPECT_STREQ(started.m_szPath, "Puzzle\\Download\\f_5.puz");
    EXPECT_EQ(started.m_nNumber, 5);
    EXPECT_EQ(started.m_bDownloaded, 1);
    EXPECT_FALSE(m_pRequest->HasRequest());
    // Waits so that any request sent would have reached the server before it is checked.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(m_Server.Received().empty());

    // Not kept: the download request; a reply that is no level, or an error, leaves no file and
    // starts nothing.
    struct Case {
        const char* what;
        int status;
        int shown; // the string the progress dialog ends with
    };
    // A 200 reply that is no level ends on 908 "Not opened"; the 404 ends on the failure string 0.
    const Case cases[] = {
        {"not a level", 200, 908},
        {"no such puzzle", 404, 0},
    };
    entry.m_nId = 6;
    m_pDetail->SetEntry(entry);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Reset before each case, so any start of a game would show as a changed action.
        Transition()->m_nAction = CTransitionPage::kShowPage;
        m_Server.SetReply(c.status, "this is not a puzzle file");
        m_pDetail->OnDownload();
        ASSERT_TRUE(m_pRequest->HasRequest());
        EXPECT_EQ(m_pRequest->m_nCode, CRequestPage::kDownloaded);
        EXPECT_EQ(m_pRequest->StartInfo().m_nNumber, 6);
        RunProgress();
        EXPECT_EQ(m_pRequest->ShownString(), c.shown);
        m_pRequest->OnCancel();
        EXPECT_EQ(Transition()->m_nAction, CTransitionPage::kShowPage) << "nothing started";
        // Only the kept f_5.puz is left; no file is written for id 6.
        for (const auto& file : fs::directory_iterator(m_Temp.Path() / "Puzzle" / "Download"))
            EXPECT_EQ(file.path().filename(), "f_5.puz");
    }
    const std::vector<nettest::RECEIVED> received = m_Server.Received();
    // One request for each case and none for the kept copy: the file request names the id in its
    // single "file" part.
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].m_strPath, "/tidewick/getpuzzlefile.php");
    ASSERT_EQ(received[0].m_Parts.size(), 1u);
    EXPECT_EQ(received[0].m_Parts[0].m_strName, "file");
    EXPECT_EQ(received[0].m_Parts[0].m_Content, "6");
}

} // namespace
