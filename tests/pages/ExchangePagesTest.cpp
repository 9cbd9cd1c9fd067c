// The exchange dialogs of the game against a server on loopback: the form checks, what the
// progress dialog shows for each way a request ends, and the rating that is sent and recorded.
#include "pages/ExchangePages.h"

#include "core/Files.h"
#include "core/common.h"
#include "core/StringTable.h"
#include "core/SystemOptions.h"
#include "net/ExchangeRequests.h"
#include "net/HttpConnection.h"
#include "net/HttpRequest.h"
#include "net/RatedPuzzles.h"
#include "app/GameMenu.h"
#include "pages/PagesFixture.h"
#include "ui/UICheckBox.h"
#include "ui/UIEditBox.h"
#include "ui/UILabel.h"
#include "ui/UITextArea.h"

#include "net/FakeExchange.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

namespace fs = std::filesystem;

namespace {

// Builds the game menu and its exchange pages over a temporary game folder. A few table strings
// the pages show are loaded, and the options point the exchange at the loopback FakeExchange.
class ExchangePagesTest : public PagesTest {
protected:
    void SetUp() override
    {
        // The base fixture is set up first and torn down last. Everything here lies between those
        // two calls.
        PagesTest::SetUp();
        m_strProgram = ProgramFolder();
        m_strData = DataFolder();
        m_bWritable = IsProgramFolderWritable();
        SetFolders(m_Folder.Str(), m_Folder.Str(), true);
        // The table is cleared before the test strings are parsed, so StatusText and ErrorText can
        // only come from strings the tests load.
        StringTable::Instance().Clear();
        StringTable::Instance().Parse("44 \"Sending...\"\n43 \"Connecting...\"\n45 \"Receiving...\"\n"
                                      "901 \"No sender\"\n902 \"No address\"\n904 \"Failed\"\n905 \"No name\"\n"
                                      "909 \"No file\"\n");
        // The exchange is pointed at the server before the pages are created.
        PointAt(m_Server.Port());
        m_pMenu = std::make_unique<GameMenu>();
        m_pMenu->CreatePages();
        m_pUpload = dynamic_cast<CUploadPage*>(m_pMenu->Page(GameMenu::kUploadPage));
        m_pEmail = dynamic_cast<CEmailPage*>(m_pMenu->Page(GameMenu::kEmailPage));
        m_pRate = dynamic_cast<CRatePage*>(m_pMenu->Page(GameMenu::kRatePage));
        m_pRequest = dynamic_cast<CRequestPage*>(m_pMenu->Page(GameMenu::kRequestPage));
        // dynamic_cast gives null for a page of another type, so this checks each page's type.
        ASSERT_TRUE(m_pUpload && m_pEmail && m_pRate && m_pRequest);
    }
    void TearDown() override
    {
        // The pending request is cancelled before the menu and its pages are destroyed. The
        // exchange connection is closed after them.
        if (m_pRequest)
            m_pRequest->OnCancel();
        m_pMenu.reset();
        CloseExchangeConnection();
        StringTable::Instance().Clear();
        SetFolders(m_strProgram, m_strData, m_bWritable);
        PagesTest::TearDown();
    }
    // The game's connection goes to this loopback port from the next request on.
    void PointAt(int port)
    {
        // The open connection is closed first. The new host and port apply when the next request
        // opens a connection.
        CloseExchangeConnection();
        m_Options.m_strExchangeHost = "127.0.0.1";
        m_Options.m_nExchangePort = port;
    }
    void WriteCache() { testsupport::WriteFile(m_Folder.Path() / "Puzzle" / "cache.tmp", "puzzle bytes"); }
    // Steps the progress dialog once per "frame" until its request is gone or its failure shows.
    void RunProgress()
    {
        const auto start = std::chrono::steady_clock::now();
        // ShownString 0 means a failure is on screen (see the failure test), so the loop stops
        // there as well as when the request is gone. The 20 s limit only bounds the test.
        while (m_pRequest->HasRequest() && m_pRequest->ShownString() != 0 &&
               std::chrono::steady_clock::now() - start < std::chrono::seconds(20)) {
            m_pRequest->Update();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    // Waits for the server to have received n requests.
    std::vector<nettest::RECEIVED> ReceivedAtLeast(size_t n)
    {
        const auto start = std::chrono::steady_clock::now();
        while (m_Server.Received().size() < n && std::chrono::steady_clock::now() - start < std::chrono::seconds(20))
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return m_Server.Received();
    }

    testsupport::TempFolder m_Folder;
    std::string m_strProgram, m_strData;
    bool m_bWritable = true;
    SystemOptions m_Options;
    nettest::FakeExchange m_Server;
    std::unique_ptr<GameMenu> m_pMenu;
    CUploadPage* m_pUpload = nullptr;
    CEmailPage* m_pEmail = nullptr;
    CRatePage* m_pRate = nullptr;
    CRequestPage* m_pRequest = nullptr;
};

// The checks run in order: the name or sender, then the e-mail address, then the puzzle file in
// cache.tmp. An e-mail with neither sender nor address reports the sender. A failed check starts
// no request and leaves the progress dialog hidden.
TEST_F(ExchangePagesTest, IncompleteFormsAndAMissingPuzzleFileKeepTheDialogOpenWithTheirMessageAndSendNothing)
{
    struct Case {
        const char* what;
        bool email;
        const char* name; // owner or sender
        const char* address;
        bool cached;
        const char* error;
    };
    const Case cases[] = {
        {"upload without a name", false, "", "", true, "No name"},
        {"upload without the puzzle file", false, "Ann", "", false, "No file"},
        {"e-mail without sender or address", true, "", "", true, "No sender"},
        {"e-mail without address", true, "Ann", "", true, "No address"},
        {"e-mail without the puzzle file", true, "Ann", "bob@example.org", false, "No file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cache file is removed before every case and written again only when the case needs
        // it.
        fs::remove(m_Folder.Path() / "Puzzle" / "cache.tmp");
        if (c.cached)
            WriteCache();
        if (c.email) {
            m_pEmail->m_pSender->SetText(c.name);
            m_pEmail->m_pAddress->SetText(c.address);
            m_pEmail->OnSend();
            EXPECT_STREQ(m_pEmail->ErrorText(), c.error);
        } else {
            m_pUpload->m_pName->SetText(c.name);
            m_pUpload->OnSend();
            EXPECT_STREQ(m_pUpload->ErrorText(), c.error);
        }
        EXPECT_FALSE(m_pRequest->HasRequest());
        EXPECT_FALSE(m_pRequest->IsShown());
    }
    // The 50 ms pause gives any request that was started after all the time to reach the server.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(m_Server.Received().empty());
}

TEST_F(ExchangePagesTest, UploadAndEmailAreHandedToTheProgressDialogWhichEndsWithTheirThanks)
{
    WriteCache();
    m_pUpload->m_pName->SetText("Ann");
    m_pUpload->m_pDescription->SetText("Three goats");
    m_pUpload->OnSend();
    ASSERT_TRUE(m_pRequest->HasRequest());
    EXPECT_TRUE(m_pRequest->IsShown());
    // m_nCode records which kind of request the dialog is following.
    EXPECT_EQ(m_pRequest->m_nCode, CRequestPage::kUploaded);
    RunProgress();
    EXPECT_FALSE(m_pRequest->HasRequest());
    // The finished upload leaves string 53 shown and releases the request.
    EXPECT_EQ(m_pRequest->ShownString(), 53);

    m_pEmail->m_pSender->SetText("Ann");
    m_pEmail->m_pAddress->SetText("bob@example.org");
    m_pEmail->m_pSubject->SetText("Try it");
    m_pEmail->OnSend();
    ASSERT_TRUE(m_pRequest->HasRequest());
    EXPECT_EQ(m_pRequest->m_nCode, CRequestPage::kEmailSent);
    RunProgress();
    EXPECT_FALSE(m_pRequest->HasRequest());
    EXPECT_EQ(m_pRequest->ShownString(), 52);

    const std::vector<nettest::RECEIVED> received = m_Server.Received();
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].m_strPath, "/tidewick/upload_puzzle.php");
    // The upload sends three parts: the description is the second and the cache file's bytes are
    // the third.
    ASSERT_EQ(received[0].m_Parts.size(), 3u);
    EXPECT_EQ(received[0].m_Parts[1].m_Content, "Three goats");
    EXPECT_EQ(received[0].m_Parts[2].m_Content, "puzzle bytes");
    EXPECT_EQ(received[1].m_strPath, "/tidewick/email_puzzle.php");
    ASSERT_FALSE(received[1].m_Parts.empty());
    // The e-mail's first part is the address entered.
    EXPECT_EQ(received[1].m_Parts[0].m_Content, "bob@example.org");
}

TEST_F(ExchangePagesTest, TheProgressDialogFollowsTheRequestsStatusInOrder)
{
    // A server slow to answer, so that the request is seen on its way.
    m_Server.SetAnswer([](const nettest::RECEIVED&, httplib::Response& response) {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        response.set_content("[TOKEN][/TOKEN]", "text/plain");
    });
    WriteCache();
    m_pUpload->m_pName->SetText("Ann");
    m_pUpload->OnSend();
    ASSERT_TRUE(m_pRequest->HasRequest());
    // -1 means nothing has been shown yet.
    EXPECT_EQ(m_pRequest->ShownString(), -1);
    std::vector<int> shown;
    std::vector<std::string> texts;
    const auto start = std::chrono::steady_clock::now();
    while (m_pRequest->HasRequest() && std::chrono::steady_clock::now() - start < std::chrono::seconds(20)) {
        m_pRequest->Update();
        // Each new string number is recorded while the request lasts, along with its text.
        if (m_pRequest->HasRequest() && m_pRequest->ShownString() > 0 &&
            (shown.empty() || shown.back() != m_pRequest->ShownString())) {
            shown.push_back(m_pRequest->ShownString());
            texts.emplace_back(m_pRequest->StatusText());
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(m_pRequest->ShownString(), 53);
    // Some of connecting, sending and receiving, in that order, each with its own text.
    ASSERT_FALSE(shown.empty());
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
    const char* const names[] = {"Connecting...", "Sending...", "Receiving..."};
    for (size_t i = 0; i < shown.size(); ++i) {
        ASSERT_TRUE(shown[i] >= 43 && shown[i] <= 45) << shown[i];
        // 43, 44 and 45 map to the table's texts through names. For example, 44 gives names[1],
        // "Sending...".
        EXPECT_EQ(texts[i], names[shown[i] - 43]);
    }
}

TEST_F(ExchangePagesTest, AFailedRequestShowsItsFailureAndWaitsForCancel)
{
    struct Case {
        const char* what;
        bool refused; // nobody listens, else the server answers 500 with no reason word
        const char* shown;
    };
    const Case cases[] = {
        {"server down", true, "Cannot be reached"},
        {"server error", false, "Not taken"},
    };
    // These two strings are added to the table for the failure messages.
    StringTable::Instance().Parse("920 \"Cannot be reached\"\n930 \"Not taken\"\n");
    WriteCache();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.refused)
            PointAt(nettest::RefusingPort());
        else
            m_Server.SetReply(500, "oops");
        m_pUpload->m_pName->SetText("Ann");
        m_pUpload->OnSend();
        ASSERT_TRUE(m_pRequest->HasRequest()) << m_pUpload->ErrorText();
        RunProgress();
        // The failure stays on screen in the game's own words; the request stays until cancel.
        EXPECT_EQ(m_pRequest->ShownString(), 0);
        EXPECT_STREQ(m_pRequest->StatusText(), c.shown);
        EXPECT_TRUE(m_pRequest->HasRequest());
        EXPECT_TRUE(m_pRequest->IsShown());
        m_pRequest->OnCancel();
        EXPECT_FALSE(m_pRequest->HasRequest());
        EXPECT_FALSE(m_pRequest->IsShown());
        // The game is pointed back at the live server for the next case.
        PointAt(m_Server.Port());
    }
}

// A list (or download) hands its finished reply to the page that started it, and only a reply the
// server gave with status 200; the page's answer is the message shown once the dialog has closed,
// and a page that fails on the reply is told as string 908.
TEST_F(ExchangePagesTest, AFinishedListGoesToItsCompletionOnlyWhenTheServerTookTheRequest)
{
    struct Case {
        const char* what;
        int status;
        int answer;
        bool fails;
        int calls;
        int shown;
    };
    const Case cases[] = {
        {"list taken", 200, 0, false, 1, -1},
        {"the page has a message", 200, 904, false, 1, 904},
        {"the page cannot use the reply", 200, 0, true, 1, 908},
        {"server error", 500, 0, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_Server.SetReply(c.status, "Listed.\n[TOKEN]1 \"Ann\"[/TOKEN]\n");
        int calls = 0;
        std::string token;
        // Wait hands the dialog the code, the list request just started on the game's connection,
        // and the callback for its reply.
        m_pRequest->Wait(CRequestPage::kListReceived, exchange::StartPuzzleList(GetExchangeConnection(), 0),
                         [&](CHttpRequest& reply) {
                             ++calls;
                             token = reply.GetReplyToken();
                             if (c.fails)
                                 throw new Exception("damaged", "Test", nullptr, __LINE__, __FILE__);
                             return c.answer;
                         });
        RunProgress();
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(m_pRequest->ShownString(), c.shown);
        if (calls) {
            EXPECT_EQ(token, "1 \"Ann\"");
            EXPECT_FALSE(m_pRequest->HasRequest()) << "the request goes in every case";
        } else {
            EXPECT_TRUE(m_pRequest->HasRequest()) << "a failure waits for cancel";
        }
        // Cancelling between cases clears whatever request is left, whether it ended or is still
        // waiting for cancel.
        m_pRequest->OnCancel();
    }
}

// The rate dialog answers over a won level, whose widgets take no input, and leaves the input
// as it found it.
TEST_F(ExchangePagesTest, TheRateDialogTakesInputWhileItIsOpenAndGivesTheOldSettingBack)
{
    for (bool before : {false, true}) {
        // Both starting values are tried, so the restore is checked for both false and true.
        m_pManager->m_bInputEnabled = before;
        bool inputWhileOpen = false;
        // Show(true) runs the backend's pump while the dialog is open. The pump records the input
        // flag at that moment, and the test goes on only once Show has returned.
        m_Backend.m_Pump = [&] {
            inputWhileOpen = m_pManager->m_bInputEnabled;
            return false;
        };
        m_pRate->Show(true);
        EXPECT_TRUE(inputWhileOpen) << before;
        EXPECT_EQ(m_pManager->m_bInputEnabled, before);
    }
    // The pump captures a local by reference, so it must not stay installed after the test.
    m_Backend.m_Pump = nullptr;
}

// Star index i sends i + 1 and no star sends 0, after the puzzle number as the first part. The
// path is recorded as rated even when nobody listens and nothing arrives.
TEST_F(ExchangePagesTest, RatingSendsTheFirstCheckedStarOrZeroAndMarksThePuzzleRatedEvenWhenTheServerIsDown)
{
    m_Game.m_Info.m_nNumber = 4711;
    struct Case {
        const char* what;
        int star; // -1 for none
        bool serverUp;
        const char* path;
        const char* sent;
    };
    const Case cases[] = {
        {"no star", -1, true, "Puzzle\\Download\\f_4711.puz", "0"},
        {"third star", 2, true, "Puzzle\\Download\\f_4712.puz", "3"},
        {"server down", 4, false, "Puzzle\\Download\\f_4713.puz", nullptr},
    };
    size_t expected = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PointAt(c.serverUp ? m_Server.Port() : nettest::RefusingPort());
        // Each case uses its own path, so Contains proves that this case's rating was recorded.
        m_Game.m_Info.SetPath(c.path);
        // Checking a radio button unchecks the others; nothing unchecks the last one but a new dialog.
        for (CUIRadioButton* star : m_pRate->m_pStars)
            star->m_bChecked = false;
        // Star index 2 should send "3".
        if (c.star >= 0)
            m_pRate->m_pStars[c.star]->SetChecked(true);
        m_pRate->OnRate();
        // A fresh list reads the file, so OnRate must already have saved it.
        EXPECT_TRUE(CRatedPuzzles().Contains(c.path));
        if (!c.sent)
            continue;
        // The dialog does not wait for the rating request, so the test waits until the server has
        // seen one more request.
        const std::vector<nettest::RECEIVED> received = ReceivedAtLeast(++expected);
        ASSERT_EQ(received.size(), expected);
        EXPECT_EQ(received.back().m_strPath, "/tidewick/rate_puzzle.php");
        ASSERT_EQ(received.back().m_Parts.size(), 2u);
        // The puzzle number was set once at the start, so every case sends the same first part.
        EXPECT_EQ(received.back().m_Parts[0].m_Content, "4711");
        EXPECT_EQ(received.back().m_Parts[1].m_Content, c.sent);
    }
}

} // namespace
