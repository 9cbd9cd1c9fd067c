// Requests against loopback servers: what goes over the wire, how replies are read, and how
// every kind of failure ends (refused, silent, error status, oversized reply) and is cancelled.
#include "core/gfx_meta.h"
#include "net/ExchangeProblem.h"
#include "net/HttpForm.h"
#include "net/HttpRequest.h"

#include "FakeExchange.h"
#include "NetTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>

using nettest::FakeExchange;
using nettest::WaitForEnd;

namespace {

// A NetFolderTest with one connection. Connect's ASSERT only leaves the helper on failure, as
// gtest does in a void function, so the test goes on with an unopened connection.
class HttpRequestTest : public nettest::NetFolderTest {
protected:
    void Connect(int port) { ASSERT_TRUE(m_Connection.Open("127.0.0.1", port)); }

    CHttpConnection m_Connection;
};

// The token is the text after the first "[TOKEN]" up to the next "[/TOKEN]" found after it, or up
// to the end if there is none. Without an opening marker the token is empty. Markers match
// case-sensitively, and a closing marker before the opening one is skipped. In
// "[TOKEN][TOKEN]x[/TOKEN]" the second opening marker is kept as text.
TEST(ReplyTokenTest, TokenSectionIsCutFromTheReply)
{
    struct Case {
        std::string reply;
        std::string token;
    };
    const Case cases[] = {
        {"<html>head[TOKEN]a b[/TOKEN]tail", "a b"},
        {"<html>head[TOKEN]a b and the rest", "a b and the rest"},
        {"no markers at all", ""},
        {"", ""},
        {"[TOKEN]", ""},
        {"[/TOKEN] x [TOKEN]y[/TOKEN]z[/TOKEN]", "y"},
        {"[token]lower case[/token]", ""},
        {"[TOKEN][TOKEN]x[/TOKEN]", "[TOKEN]x"},
        {std::string("zero\0byte [TOKEN]b[/TOKEN]", 26), "b"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExtractReplyToken(c.reply.data(), c.reply.size()), c.token) << c.reply;
}

TEST_F(HttpRequestTest, PostCarriesTheFormAndTheReplyIsRead)
{
    nettest::RawExchange server("<p>rated</p>[TOKEN]\"Ann\" 120 Bob 90[/TOKEN]<p>bye</p>");
    Connect(server.Port());
    CHttpForm form;
    form.SetIntField("fileid", 12);
    form.SetIntField("rate", 3);
    // A second form with the same fields and no boundary clash builds the same bytes. This is what
    // the server should receive.
    const std::string sent = form.BuildBody().m_Bytes;

    std::unique_ptr<CHttpRequest> request = m_Connection.StartRequest("tidewick/rate_puzzle.php", 3, &form);
    ASSERT_TRUE(request);
    EXPECT_STREQ(request->Verb(), "POST");
    std::vector<int> seen;
    // seen receives each status when it differs from the one before, so the check below demands
    // strictly rising statuses.
    WaitForEnd(*request, 20, &seen);
    ASSERT_EQ(request->GetStatus(), kHttpDone) << request->FailureText();
    for (size_t i = 1; i < seen.size(); ++i)
        EXPECT_LT(seen[i - 1], seen[i]) << "statuses only move forward";

    const std::string reply = "<p>rated</p>[TOKEN]\"Ann\" 120 Bob 90[/TOKEN]<p>bye</p>";
    EXPECT_EQ(request->ReplyLength(), static_cast<int64_t>(reply.size()));
    EXPECT_EQ(std::string(request->Reply()), reply);
    EXPECT_EQ(request->BytesRead(), static_cast<int64_t>(reply.size()));
    EXPECT_EQ(request->HttpStatus(), 200);
    EXPECT_EQ(request->GetReplyToken(), "\"Ann\" 120 Bob 90");
    // The token section is split into tokens: a quoted string comes back without its quotes, and
    // the numbers are read as integers.
    std::unique_ptr<CTokenReader> tokens = request->GetReplyTokens();
    EXPECT_EQ(tokens->NextStdString(), "Ann");
    EXPECT_EQ(tokens->NextInteger(), 120);
    EXPECT_EQ(tokens->NextStdString(), "Bob");
    EXPECT_EQ(tokens->NextInteger(), 90);
    EXPECT_EQ(tokens->TokensLeft(), 0);

    std::vector<nettest::RECEIVED> received = server.Received();
    ASSERT_EQ(received.size(), 1u);
    const nettest::RECEIVED& got = received[0];
    EXPECT_EQ(got.m_strMethod, "POST");
    EXPECT_EQ(got.m_strPath, "/tidewick/rate_puzzle.php");
    EXPECT_EQ(got.m_strAgent, "Tidewick v1.0");
    EXPECT_EQ(got.m_strAccept, "*/*");
    // An empty Expect header means the body was sent with the headers, with no wait for a
    // 100-continue answer.
    EXPECT_EQ(got.m_strExpect, "");
    EXPECT_EQ(got.m_strContentType, "multipart/form-data; boundary=---------------------------16079141025132");
    // The body includes the zero byte that BuildBody puts after the closing delimiter.
    EXPECT_EQ(got.m_Body, sent) << "the body arrives byte for byte, its closing zero included";
    ASSERT_EQ(got.m_Parts.size(), 2u);
    EXPECT_EQ(got.m_Parts[0].m_strName, "fileid");
    EXPECT_EQ(got.m_Parts[0].m_Content, "12");
    EXPECT_EQ(got.m_Parts[1].m_strName, "rate");
    EXPECT_EQ(got.m_Parts[1].m_Content, "3");

    // The backslash path is relative to the game folder. The "Saved" folder was never created by
    // the test, yet the reply is found in it.
    ASSERT_TRUE(request->SaveReply("Saved\\reply.txt"));
    EXPECT_EQ(testsupport::ReadFile(m_Folder.Path() / "Saved" / "reply.txt"), reply);
}

TEST_F(HttpRequestTest, TheServerSeesExactlyTheFieldsSentWhateverTheyHold)
{
    // The same delimiter line as kLine in the form tests, so both the text field and the file
    // contain the default boundary.
    const std::string line = std::string(29, '-') + "16079141025132";
    const std::string forged = "nice puzzle\r\n" + line + "\r\nContent-Disposition: form-data; name=\"owner\"\r\n\r\nMallory";
    // A larger file with zero bytes and the boundary inside goes whole, without an extra round trip.
    std::string file(3u << 20, '\0');
    file.replace(1000, line.size(), line);
    file.replace(2000, 9, "\r\n--\r\n\"x\"");
    testsupport::WriteFile(m_Folder.Path() / "Puzzle" / "cache.tmp", file);

    FakeExchange server;
    Connect(server.Port());
    CHttpForm form;
    form.SetField("owner", "Ann");
    form.SetField("owner_desc", forged.c_str());
    ASSERT_TRUE(form.AddFileField("file", "Puzzle\\cache.tmp"));
    std::unique_ptr<CHttpRequest> request = m_Connection.StartRequest("tidewick/upload_puzzle.php", 3, &form);
    WaitForEnd(*request, 20);
    ASSERT_EQ(request->GetStatus(), kHttpDone) << request->FailureText();

    std::vector<nettest::RECEIVED> received = server.Received();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].m_strExpect, "");
    // The default boundary's digits are gone from the header because the fields contain that
    // boundary.
    EXPECT_EQ(received[0].m_strContentType.find("16079141025132"), std::string::npos);
    const std::vector<nettest::RECEIVED::PART>& parts = received[0].m_Parts;
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(parts[0].m_strName, "owner");
    // The first 200 bytes are printed on a mismatch instead of the whole part.
    EXPECT_TRUE(parts[0].m_Content == "Ann") << parts[0].m_Content.substr(0, 200);
    EXPECT_EQ(parts[1].m_strName, "owner_desc");
    EXPECT_TRUE(parts[1].m_Content == forged) << parts[1].m_Content.substr(0, 200);
    EXPECT_EQ(parts[2].m_strName, "file");
    EXPECT_EQ(parts[2].m_strFileName, "Puzzle\\cache.tmp");
    EXPECT_TRUE(parts[2].m_Content == file) << "the file arrives whole: " << parts[2].m_Content.size() << " bytes";
}

// How each failing server ends the request. None of these may hang or crash.
TEST_F(HttpRequestTest, FailuresEndInStatusSevenAndReadableRepliesInFive)
{
    // A reply body may be at most kMaxReplyBytes long. "[TOKEN]x[/TOKEN]" is 16 bytes, so kCap -
    // 16 spaces make a reply of exactly the cap, and kCap - 15 spaces make one byte too many.
    constexpr size_t kCap = CHttpConnection::kMaxReplyBytes;
    struct Case {
        const char* what;
        int httpStatus; // 0: nobody listens
        std::string body;
        int status;
        std::string token;
        exchange::ExchangeProblem problem; // what the player is told
    };
    using P = exchange::ExchangeProblem;
    // On failure the token is empty even when the body carries one. A known quoted word in the
    // token decides the problem, as 422 with "unwinnable" shows. An unknown word is ignored and
    // the status decides, which gives Damaged for 422. A 200 reply without markers still ends done
    // with an empty token.
    const Case cases[] = {
        {"server down", 0, "", kHttpFailed, "", P::NoServer},
        {"error status with a body", 500, "<h1>Internal error</h1>[TOKEN]1 2[/TOKEN]", kHttpFailed, "", P::Refused},
        {"not found", 404, "[TOKEN]1[/TOKEN]", kHttpFailed, "", P::NotFound},
        {"refused as too long", 413, "The \"owner\" field is longer.\n[TOKEN] \"too_long\"[/TOKEN]\n", kHttpFailed, "",
         P::TooLong},
        {"refused as unwinnable", 422, "Refused.\n[TOKEN] \"unwinnable\"[/TOKEN]\n", kHttpFailed, "", P::Unwinnable},
        {"a limit reached", 429, "[TOKEN] \"limit\"[/TOKEN]", kHttpFailed, "", P::Limit},
        {"a proxy's busy page without a word", 503, "<html>Service Unavailable</html>", kHttpFailed, "", P::Busy},
        {"an unknown word is judged by the status", 422, "[TOKEN] \"<b>odd</b>\"[/TOKEN]", kHttpFailed, "",
         P::Damaged},
        {"reply without token markers", 200, "<html>maintenance</html>", kHttpDone, "", P::None},
        {"reply of exactly the cap", 200, "[TOKEN]x[/TOKEN]" + std::string(kCap - 16, ' '), kHttpDone, "x", P::None},
        {"reply one byte over the cap", 200, "[TOKEN]x[/TOKEN]" + std::string(kCap - 15, ' '), kHttpFailed, "",
         P::Broken},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeExchange server;
        server.SetReply(c.httpStatus, c.body);
        CHttpConnection connection;
        // A status of 0 means the request goes to a port where nobody listens, and HttpStatus then
        // reports 0.
        ASSERT_TRUE(connection.Open("localhost", c.httpStatus ? server.Port() : nettest::RefusingPort()));
        CHttpForm form;
        form.SetField("type", "0");
        std::unique_ptr<CHttpRequest> request = connection.StartRequest("tidewick/download_puzzle.php", 3, &form);
        WaitForEnd(*request, 30);
        EXPECT_EQ(request->GetStatus(), c.status) << request->FailureText();
        EXPECT_EQ(request->GetReplyToken(), c.token);
        // A reply, an empty failure text and a successful SaveReply all come only with kHttpDone.
        // An oversized 200 reply is therefore dropped whole.
        EXPECT_EQ(request->HasReply(), c.status == kHttpDone);
        EXPECT_EQ(request->FailureText().empty(), c.status == kHttpDone);
        EXPECT_EQ(request->HttpStatus(), c.httpStatus);
        EXPECT_EQ(request->SaveReply("reply.bin"), c.status == kHttpDone);
        EXPECT_EQ(exchange::RequestProblem(*request), c.problem);
    }
}

// The host takes the connection but sends nothing back. The 30 s wait only bounds the test; the
// limit under test is the 16 s check.
TEST_F(HttpRequestTest, ASilentHostFailsWithinItsTimeLimit)
{
    nettest::SilentHost host;
    Connect(host.Port());
    CHttpForm form;
    form.SetField("type", "0");
    std::unique_ptr<CHttpRequest> request = m_Connection.StartRequest("tidewick/download_puzzle.php", 3, &form);
    const double seconds = WaitForEnd(*request, 30);
    EXPECT_EQ(request->GetStatus(), kHttpFailed);
    EXPECT_LT(seconds, 16.0) << "a stalled transfer is given up within about 15 s";
}

// This is checked for two cases: a host that never answers, and a server that answers after 3 s.
// In both, Cancel must return within 7 s and set kHttpCancelled with no reply and no token.
TEST_F(HttpRequestTest, CancelReturnsQuicklyFromAHungTransferAndSetsSix)
{
    nettest::SilentHost host;
    FakeExchange slow;
    slow.SetAnswer([](const nettest::RECEIVED&, httplib::Response& response) {
        std::this_thread::sleep_for(std::chrono::seconds(3));
        response.set_content("[TOKEN]late[/TOKEN]", "text/plain");
    });
    for (int port : {host.Port(), slow.Port()}) {
        CHttpConnection connection;
        ASSERT_TRUE(connection.Open("127.0.0.1", port));
        CHttpForm form;
        form.SetField("file", "7");
        std::unique_ptr<CHttpRequest> request = connection.StartRequest("tidewick/getpuzzlefile.php", 1, &form);
        // The 200 ms wait lets the worker get into its transfer before it is cancelled.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        const auto start = std::chrono::steady_clock::now();
        request->Cancel();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_LT(seconds, 7.0);
        EXPECT_EQ(request->GetStatus(), kHttpCancelled);
        EXPECT_FALSE(request->HasReply());
        EXPECT_EQ(request->GetReplyToken(), "");
        // Cancel does not wait for the worker; it ends on its own and is joined once it has.
        for (int i = 0; i < 300 && connection.LiveWorkers() > 0; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            connection.ReapWorkers();
        }
        EXPECT_EQ(connection.LiveWorkers(), 0u) << "the worker ended and was joined";
        // The status stays 6 even after the worker's own end.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        // The slow server's late reply must not move the status back to done.
        EXPECT_EQ(request->GetStatus(), kHttpCancelled);
    }
}

// Cancelling after kHttpDone still reports kHttpCancelled, but the reply already read stays
// available.
TEST_F(HttpRequestTest, CancellingAFinishedRequestKeepsItsReply)
{
    FakeExchange server;
    server.SetReply(200, "[TOKEN]kept[/TOKEN]");
    Connect(server.Port());
    std::unique_ptr<CHttpRequest> request = m_Connection.StartRequest("tidewick/x.php", 3, nullptr);
    EXPECT_STREQ(request->Verb(), "GET");
    WaitForEnd(*request, 20);
    ASSERT_EQ(request->GetStatus(), kHttpDone);
    request->Cancel();
    EXPECT_EQ(request->GetStatus(), kHttpCancelled);
    EXPECT_EQ(request->GetReplyToken(), "kept");
    EXPECT_EQ(server.Received().at(0).m_strMethod, "GET");
}

// Close must stop every running worker and join it within 7 s. This includes a worker whose
// request object was destroyed at once. A request that is still held reads kHttpFailed afterwards,
// not kHttpCancelled.
TEST_F(HttpRequestTest, ClosingStopsAndJoinsRunningWorkersEvenOfDroppedRequests)
{
    nettest::SilentHost host;
    Connect(host.Port());
    CHttpForm form;
    form.SetField("fileid", "1");
    std::unique_ptr<CHttpRequest> kept = m_Connection.StartRequest("tidewick/a.php", 3, &form);
    // A request nobody waits for (as the rating): its worker goes on alone.
    m_Connection.StartRequest("tidewick/rate_puzzle.php", 2, &form);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    // After 200 ms both workers are still blocked on the silent host.
    EXPECT_EQ(m_Connection.LiveWorkers(), 2u);

    const auto start = std::chrono::steady_clock::now();
    m_Connection.Close();
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 7.0);
    EXPECT_EQ(m_Connection.LiveWorkers(), 0u);
    EXPECT_FALSE(m_Connection.IsOpen());
    EXPECT_EQ(kept->GetStatus(), kHttpFailed) << "the request outlives the connection safely";
}

// Eight requests run at once, and the server echoes each one's first part into its token. The
// values 0, 11, ... 77 are all distinct, so a reply given to the wrong request shows up.
TEST_F(HttpRequestTest, ManyRequestsAtOnceEachGetTheirOwnReply)
{
    FakeExchange server;
    server.SetAnswer([](const nettest::RECEIVED& request, httplib::Response& response) {
        const std::string n = request.m_Parts.at(0).m_Content;
        response.set_content("[TOKEN]" + n + "[/TOKEN]", "text/plain");
    });
    Connect(server.Port());
    std::vector<std::unique_ptr<CHttpRequest>> requests;
    for (int n = 0; n < 8; ++n) {
        // Each form is destroyed at the end of its iteration while its request may still be
        // running, so the test relies on the request not referring back to it.
        CHttpForm form;
        form.SetIntField("n", n * 11);
        requests.push_back(m_Connection.StartRequest("tidewick/upload_highscores.php", 3, &form));
    }
    for (size_t n = 0; n < requests.size(); ++n) {
        WaitForEnd(*requests[n], 20);
        ASSERT_EQ(requests[n]->GetStatus(), kHttpDone);
        EXPECT_EQ(requests[n]->GetReplyToken(), std::to_string(n * 11));
    }
    // All requests have ended by now, so one ReapWorkers call joins every worker.
    requests.clear();
    m_Connection.ReapWorkers();
    EXPECT_EQ(m_Connection.LiveWorkers(), 0u);
}

TEST_F(HttpRequestTest, RequestsThatCannotStartAreRefusedOrFailAtOnce)
{
    CHttpConnection closed;
    // Hosts that are empty or contain a path, query, '@' or a space are refused by Open. The
    // connection stays closed.
    for (const char* host : {"", "exchange.example.org/evil?", "user@host", "a host"})
        EXPECT_FALSE(closed.Open(host, 8080)) << host;
    // A closed connection still returns a request object, already failed, and starts no worker.
    std::unique_ptr<CHttpRequest> request = closed.StartRequest("tidewick/x.php", 3, nullptr);
    ASSERT_TRUE(request);
    EXPECT_EQ(request->GetStatus(), kHttpFailed);
    EXPECT_EQ(closed.LiveWorkers(), 0u);

    FakeExchange server;
    Connect(server.Port());
    // BaseUrl is the scheme, host, port and a trailing slash.
    EXPECT_EQ(m_Connection.BaseUrl(), "http://127.0.0.1:" + std::to_string(server.Port()) + "/");
    // The second argument 0 or 5 gives nullptr, as does a path of 512 characters. A path of 511 is
    // accepted.
    EXPECT_FALSE(m_Connection.StartRequest("tidewick/x.php", 0, nullptr));
    EXPECT_FALSE(m_Connection.StartRequest("tidewick/x.php", 5, nullptr));
    EXPECT_FALSE(m_Connection.StartRequest(std::string(512, 'a').c_str(), 3, nullptr));
    EXPECT_TRUE(m_Connection.StartRequest(std::string(511, 'a').c_str(), 3, nullptr));

    CHttpConnection ipv6;
    // An IPv6 address is put in brackets in the URL. Port 0 becomes 8080.
    ASSERT_TRUE(ipv6.Open("::1", 0));
    EXPECT_EQ(ipv6.BaseUrl(), "http://[::1]:8080/");
}

} // namespace
