// The six exchange requests as the pages start them, the readers of their replies, and where a
// download ends up (or does not).
#include "core/gfx_meta.h"
#include "net/ExchangeRequests.h"
#include "net/RatedPuzzles.h"

#include "FakeExchange.h"
#include "NetTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

using nettest::FakeExchange;
using nettest::WaitForEnd;
namespace fs = std::filesystem;

namespace {

// Before each test the fixture has a FakeExchange on loopback, a connection opened to it, and the
// cached puzzle bytes written to Puzzle/cache.tmp under the test folder.
class ExchangeRequestsTest : public nettest::NetFolderTest {
protected:
    void SetUp() override
    {
        NetFolderTest::SetUp();
        // A failed open ends SetUp before the cache file is written, and gtest then skips the test
        // body.
        ASSERT_TRUE(m_Connection.Open("127.0.0.1", m_Server.Port()));
        testsupport::WriteFile(m_Folder.Path() / "Puzzle" / "cache.tmp", m_strCached);
    }

    // Runs the request to its end and returns what the server received.
    nettest::RECEIVED Sent(std::unique_ptr<CHttpRequest> request)
    {
        EXPECT_TRUE(request);
        // An empty RECEIVED lets the case fail on its comparisons instead of dereferencing a null
        // request.
        if (!request)
            return {};
        WaitForEnd(*request, 20);
        EXPECT_EQ(request->GetStatus(), kHttpDone) << request->FailureText();
        std::vector<nettest::RECEIVED> received = m_Server.Received();
        EXPECT_FALSE(received.empty());
        // The server keeps every request made during the fixture's life, and the cases run one
        // after another, so the newest one belongs to the current case.
        return received.empty() ? nettest::RECEIVED{} : received.back();
    }

    // Built with an explicit length of 15, so the embedded zero bytes stay in the string; the
    // constructor from a plain literal would stop at the first zero. The 'file' part of an upload
    // or e-mail must carry exactly these bytes.
    const std::string m_strCached = std::string("\xE8\x03\0\0level bytes", 15);
    FakeExchange m_Server;
    CHttpConnection m_Connection;
};

using Parts = std::vector<std::pair<std::string, std::string>>;

// Keeps name and content only; file names are compared separately in the loop below.
Parts NamesAndContents(const nettest::RECEIVED& received)
{
    Parts parts;
    for (const auto& part : received.m_Parts)
        parts.emplace_back(part.m_strName, part.m_Content);
    return parts;
}

TEST_F(ExchangeRequestsTest, EachRequestGoesToItsPathWithItsFieldsInOrder)
{
    using namespace exchange;
    struct Case {
        const char* what;
        std::function<std::unique_ptr<CHttpRequest>()> start;
        const char* path;
        Parts fields;
    };
    // The fields are listed in the order they must appear in the body. A list of kind 1 always
    // asks for offset 0 and count 20, and a negative combo score is sent as the text "-3".
    const Case cases[] = {
        {"upload", [&] { return StartPuzzleUpload(m_Connection, "Ann", ""); }, "/tidewick/upload_puzzle.php",
         {{"owner", "Ann"}, {"owner_desc", ""}, {"file", m_strCached}}},
        {"e-mail",
         [&] { return StartPuzzleEmail(m_Connection, "bob@example.org", "Ann", "", "Try it", "Line 1\r\nLine 2"); },
         "/tidewick/email_puzzle.php",
         {{"email", "bob@example.org"}, {"sendby", "Ann"}, {"cc", ""}, {"subject", "Try it"},
          {"msg", "Line 1\r\nLine 2"}, {"file", m_strCached}}},
        {"list best rated", [&] { return StartPuzzleList(m_Connection, 1); }, "/tidewick/download_puzzle.php",
         {{"type", "1"}, {"offset", "0"}, {"count", "20"}}},
        {"download", [&] { return StartPuzzleDownload(m_Connection, 4711); }, "/tidewick/getpuzzlefile.php",
         {{"file", "4711"}}},
        {"classic score", [&] { return StartHighScoreUpload(m_Connection, "Ann", 1200, false); },
         "/tidewick/upload_highscores.php", {{"name", "Ann"}, {"scores", "1200"}, {"type", "classic"}}},
        {"combo score", [&] { return StartHighScoreUpload(m_Connection, "Ann", -3, true); },
         "/tidewick/upload_highscores.php", {{"name", "Ann"}, {"scores", "-3"}, {"type", "combo"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const nettest::RECEIVED got = Sent(c.start());
        EXPECT_EQ(got.m_strMethod, "POST");
        EXPECT_EQ(got.m_strPath, c.path);
        EXPECT_EQ(NamesAndContents(got), c.fields);
        // Only a 'file' part of a request with more than one field carries the file name
        // Puzzle\cache.tmp. The download's single 'file' field, holding the id 4711, has none, and
        // every other part has an empty file name.
        for (const auto& part : got.m_Parts)
            EXPECT_EQ(part.m_strFileName, part.m_strName == "file" && c.fields.size() > 1 ? "Puzzle\\cache.tmp" : "");
    }
}

TEST_F(ExchangeRequestsTest, RatingIsRecordedOnceWhetherOrNotItGetsThrough)
{
    const char* path = "Puzzle\\Download\\f_12.puz";
    // Rates puzzle 12 twice, with 4 and then with 0. Neither request is kept, so nothing waits on
    // them here.
    exchange::StartPuzzleRating(m_Connection, 12, 4, path);
    exchange::StartPuzzleRating(m_Connection, 12, 0, path);
    // The same with nobody listening: still recorded.
    CHttpConnection dead;
    // Nothing listens on this port, so the rating of 13 is refused on connecting.
    ASSERT_TRUE(dead.Open("127.0.0.1", nettest::RefusingPort()));
    exchange::StartPuzzleRating(dead, 13, 2, "Puzzle\\Download\\f_13.puz");

    CRatedPuzzles rated;
    // A fresh CRatedPuzzles lists each rated path once, in the order first rated. The second
    // rating of 12 adds nothing, and 13 is listed even though its server refused.
    EXPECT_EQ(rated.Entries(), (std::vector<std::string>{path, "Puzzle\\Download\\f_13.puz"}));

    // Nobody keeps the rating requests; the connection joins their workers once they end.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Waits until both ratings have reached the server and no worker is left, or until 20 s have
    // passed. Each pass reaps, so LiveWorkers counts only the workers still running.
    while ((m_Server.Received().size() < 2 || m_Connection.LiveWorkers() > 0) &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        m_Connection.ReapWorkers();
    }
    EXPECT_EQ(m_Connection.LiveWorkers(), 0u);
    std::vector<Parts> sent;
    for (const nettest::RECEIVED& got : m_Server.Received()) {
        EXPECT_EQ(got.m_strPath, "/tidewick/rate_puzzle.php");
        sent.push_back(NamesAndContents(got));
    }
    // The two workers may reach the server in either order.
    std::sort(sent.begin(), sent.end());
    // The rating of 13 never reaches m_Server, so exactly two requests remain. Pairs compare by
    // their contents, so rate "0" sorts before "4".
    const std::vector<Parts> expected = {{{"fileid", "12"}, {"rate", "0"}}, {{"fileid", "12"}, {"rate", "4"}}};
    EXPECT_EQ(sent, expected);
}

TEST_F(ExchangeRequestsTest, EmptyRequiredFieldsSendNothing)
{
    using namespace exchange;
    EXPECT_EQ(UploadFormProblem(""), 905);
    EXPECT_EQ(UploadFormProblem(nullptr), 905);
    EXPECT_EQ(UploadFormProblem("Ann"), 0);
    // The sender is checked before the recipient, so when both are empty the answer is 901, not
    // 902.
    EXPECT_EQ(EmailFormProblem("", ""), 901) << "no sender is told first";
    EXPECT_EQ(EmailFormProblem("", "bob@example.org"), 901);
    EXPECT_EQ(EmailFormProblem("Ann", ""), 902);
    EXPECT_EQ(EmailFormProblem("Ann", "bob@example.org"), 0);

    // With the form's problem found, no request is created and the start returns null.
    EXPECT_FALSE(StartPuzzleUpload(m_Connection, "", "text"));
    EXPECT_FALSE(StartPuzzleEmail(m_Connection, "", "Ann", "", "", ""));
    EXPECT_FALSE(StartPuzzleEmail(m_Connection, "bob@example.org", "", "", "", ""));
    // Without the cached puzzle there is nothing to send either.
    fs::remove(m_Folder.Path() / "Puzzle" / "cache.tmp");
    // The fields are valid here, so only the missing cache file stops the upload and the e-mail.
    EXPECT_FALSE(StartPuzzleUpload(m_Connection, "Ann", "text"));
    EXPECT_FALSE(StartPuzzleEmail(m_Connection, "bob@example.org", "Ann", "", "", ""));
    // Gives any request sent by mistake 100 ms to arrive before the server is checked for having
    // received none.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_TRUE(m_Server.Received().empty());
}

std::string ListEntry(int id, const std::string& title)
{
    // One list entry as tokens: id, quoted title, quoted description, quoted owner, three numbers
    // and a quoted text. The test reads 9 and 2 back as rating sum and count, which average to 4,
    // and 31 as the third number.
    return std::to_string(id) + " \"" + title + "\" \"a description\" \"Ann\" 9 2 31 \"Solvable in 7 crossings\"\n";
}

TEST_F(ExchangeRequestsTest, ListRepliesGiveAtMostTwentyEntries)
{
    struct Case {
        const char* what;
        std::string reply;
        size_t entries;
    };
    std::string many;
    // Two hundred entries, ten times the twenty a reply may give.
    for (int id = 1; id <= 200; ++id)
        many += ListEntry(id, "Puzzle " + std::to_string(id));
    // Text outside the [TOKEN] markers is ignored. A lone 77 after a full entry still starts a
    // second entry, and a reply without markers or with an empty section gives no entries.
    const Case cases[] = {
        {"two entries", "<html>[TOKEN]" + ListEntry(5, "Five") + ListEntry(6, "Six") + "[/TOKEN]</html>", 2},
        {"nine tokens", "[TOKEN]" + ListEntry(5, "Five") + "77[/TOKEN]", 2},
        {"two hundred entries", "[TOKEN]" + many + "[/TOKEN]", 20},
        {"no token markers", "<html>Service unavailable</html>", 0},
        {"empty token section", "[TOKEN][/TOKEN]", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_Server.SetReply(200, c.reply);
        std::unique_ptr<CHttpRequest> request = exchange::StartPuzzleList(m_Connection, 0);
        WaitForEnd(*request, 20);
        ASSERT_EQ(request->GetStatus(), kHttpDone);
        std::vector<exchange::EXCHANGE_ENTRY> entries = exchange::ReadPuzzleList(*request->GetReplyTokens());
        ASSERT_EQ(entries.size(), c.entries);
        // With no entries there is no first entry to check.
        if (c.entries == 0)
            continue;
        const exchange::EXCHANGE_ENTRY& first = entries[0];
        EXPECT_EQ(first.m_strDescription, "a description");
        EXPECT_EQ(first.m_strFourthText, "Ann");
        EXPECT_EQ(first.m_nRatingSum, 9);
        EXPECT_EQ(first.m_nRatingCount, 2);
        EXPECT_EQ(first.AverageRating(), 4);
        EXPECT_EQ(first.m_nThirdNumber, 31);
        EXPECT_EQ(first.m_strEighthText, "Solvable in 7 crossings");
        // In the two-hundred case the last entry kept must have id 20, so the first twenty are
        // kept in reply order. For the other cases this compares the last id with itself and
        // checks nothing.
        EXPECT_EQ(entries.back().m_nId, c.entries == 20 ? 20 : entries.back().m_nId);
    }
}

TEST(ExchangeReadersTest, AShortLastEntryAndScoreRowsReadAsTheTokensGo)
{
    CTokenReader list;
    // One full entry of eight values, then 77 with nothing after it.
    list.Tokenize("5 \"Five\" \"\" \"Ann\" 0 0 3 \"x\" 77");
    std::vector<exchange::EXCHANGE_ENTRY> entries = exchange::ReadPuzzleList(list);
    ASSERT_EQ(entries.size(), 2u);
    // With 0 ratings the average is 0, not a division by zero.
    EXPECT_EQ(entries[0].AverageRating(), 0) << "no ratings: no average";
    EXPECT_EQ(entries[1].m_nId, 77);
    // The fields the short entry lacks read as empty text and zero.
    EXPECT_EQ(entries[1].m_strFirstText, "");
    EXPECT_EQ(entries[1].m_nRatingCount, 0);

    exchange::EXCHANGE_ENTRY negative;
    negative.m_nRatingSum = 5;
    negative.m_nRatingCount = -1;
    // A negative count also gives an average of 0.
    EXPECT_EQ(negative.AverageRating(), 0);

    CTokenReader scores;
    // Score rows are read as name and score pairs. The quoted name keeps its space, and the last
    // name, which has no score, reads as 0.
    scores.Tokenize("Ann 120 \"Bob Smith\" 90 Carl");
    std::vector<exchange::SCORE_ROW> rows = exchange::ReadScoreTable(scores);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].m_strName, "Ann");
    EXPECT_EQ(rows[0].m_nScore, 120);
    EXPECT_EQ(rows[1].m_strName, "Bob Smith");
    EXPECT_EQ(rows[1].m_nScore, 90);
    EXPECT_EQ(rows[2].m_strName, "Carl");
    EXPECT_EQ(rows[2].m_nScore, 0);
}

// Accepts bytes that start like a level file (version 1000); the real check lives in the puzzle
// layer and is handed in the same way.
int FakeLevelCheck(const char* path, std::string* seen)
{
    *seen = testsupport::ReadFile(path);
    // Compares the first four bytes read with the four-byte prefix and returns 0 on a match, 2
    // otherwise. An empty file compares unequal and gives 2. The bytes read are kept in seen so
    // the test can see what the check was shown.
    return seen->compare(0, 4, std::string("\xE8\x03\0\0", 4)) == 0 ? 0 : 2;
}

TEST_F(ExchangeRequestsTest, ADownloadIsKeptOnlyWhenWholeAndPlayable)
{
    // 604 bytes: the four-byte prefix FakeLevelCheck accepts, then 600 filler bytes.
    const std::string level = std::string("\xE8\x03\0\0", 4) + std::string(600, 'L');
    struct Case {
        const char* what;
        int httpStatus;
        std::string body;
        bool blockTarget; // a folder where the puzzle file should go
        exchange::DownloadOutcome outcome;
    };
    const Case cases[] = {
        {"a level", 200, level, false, exchange::kDownloadSaved},
        {"garbage", 200, "<html>no such puzzle</html>", false, exchange::kDownloadNotLevel},
        {"an empty reply", 200, "", false, exchange::kDownloadNotLevel},
        {"not found", 404, level, false, exchange::kDownloadNoReply},
        {"accepted, not sent", 202, level, false, exchange::kDownloadRefused},
        {"the disk refuses the file", 200, level, true, exchange::kDownloadNotWritten},
    };
    // Incremented before use, so the cases use ids 101 to 106 and no case sees a file left by an
    // earlier one.
    int id = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ++id;
        const fs::path target = m_Folder.Path() / "Puzzle" / "Download" / ("f_" + std::to_string(id) + ".puz");
        if (c.blockTarget)
            fs::create_directories(target / "inside");
        m_Server.SetReply(c.httpStatus, c.body);
        // Each id starts out not downloaded, so a later true can only come from this download.
        EXPECT_FALSE(exchange::IsPuzzleDownloaded(id));
        std::unique_ptr<CHttpRequest> request = exchange::StartPuzzleDownload(m_Connection, id);
        WaitForEnd(*request, 20);
        std::string seen;
        const exchange::DOWNLOAD_RESULT result = exchange::FinishPuzzleDownload(
            *request, id, [&seen](const char* path) { return FakeLevelCheck(path, &seen); });
        EXPECT_EQ(result.m_nOutcome, c.outcome);
        EXPECT_EQ(result.m_strPath, "Puzzle\\Download\\f_" + std::to_string(id) + ".puz");
        // Only kDownloadNotLevel carries the check's answer of 2. Every other outcome reports 0,
        // including those where the check never ran.
        EXPECT_EQ(result.m_nLevelProblem, c.outcome == exchange::kDownloadNotLevel ? 2 : 0);
        if (c.outcome == exchange::kDownloadSaved || c.outcome == exchange::kDownloadNotLevel) {
            EXPECT_TRUE(seen == c.body) << "the check read the reply's bytes";
        }
        if (c.outcome == exchange::kDownloadSaved) {
            EXPECT_TRUE(testsupport::ReadFile(target) == level);
            EXPECT_TRUE(exchange::IsPuzzleDownloaded(id));
        } else if (!c.blockTarget) {
            // In the blocked case the target path is the test's own folder, so it is not checked
            // there.
            EXPECT_FALSE(fs::exists(target)) << "nothing is left that would block a later download";
        }
        // No temporary file stays behind.
        if (fs::exists(m_Folder.Path() / "Puzzle" / "Download")) {
            for (const auto& entry : fs::directory_iterator(m_Folder.Path() / "Puzzle" / "Download"))
                EXPECT_EQ(entry.path().extension(), ".puz") << entry.path();
        }
    }
    // Without a check nothing is trusted.
    m_Server.SetReply(200, level);
    std::unique_ptr<CHttpRequest> request = exchange::StartPuzzleDownload(m_Connection, 999);
    WaitForEnd(*request, 20);
    // Without a check function even a valid level is rejected as not a level, and the id stays
    // undownloaded.
    EXPECT_EQ(exchange::FinishPuzzleDownload(*request, 999, nullptr).m_nOutcome, exchange::kDownloadNotLevel);
    EXPECT_FALSE(exchange::IsPuzzleDownloaded(999));
}

} // namespace
