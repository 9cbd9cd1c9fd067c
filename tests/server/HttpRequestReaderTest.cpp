// The front reader's request parsing: framings, limits enforced while the bytes arrive (never
// after the whole of an oversized request was kept), and requests sent back to back.
#include "HttpRequestReader.h"

#include <gtest/gtest.h>

#include <string>

using namespace exchange_server;
using Result = CHttpRequestReader::Result;

namespace {

// Limits small enough for short texts to pass: a body of 100 bytes, 400 header bytes and 8 header
// lines.
HTTP_LIMITS SmallLimits()
{
    HTTP_LIMITS limits;
    limits.nMaxBodyBytes = 100;
    limits.nMaxHeaderBytes = 400;
    limits.nMaxHeaderLines = 8;
    return limits;
}

// Feeds the text in pieces of the given size, stopping at the first answer that is not NeedMore.
Result FeedInPieces(CHttpRequestReader& reader, const std::string& text, size_t piece)
{
    // Starting at NeedMore means an empty text feeds nothing. The last piece is cut short: ten
    // bytes in pieces of 4 go as 4, 4 and 2. Nothing more is fed once the reader has decided.
    Result result = Result::NeedMore;
    for (size_t at = 0; at < text.size() && result == Result::NeedMore; at += piece)
        result = reader.Feed(text.data() + at, std::min(piece, text.size() - at));
    return result;
}

std::string Repeat(const std::string& text, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i)
        out += text;
    return out;
}

struct READ_CASE {
    const char* label;
    std::string bytes;
    Result want;
    int wantStatus;        // for Failed
    std::string wantBody;  // for Complete
};

TEST(HttpRequestReaderTest, FramingsAndRefusals)
{
    // A request line and one header, left open so each case adds its own headers and blank line.
    const std::string post = "POST /tidewick/x.php HTTP/1.1\r\nHost: h\r\n";
    // Against the limits above: 100 body bytes pass, and 101 fail with 413 from the header alone.
    // 17 digits still read as a number and fail on size (413), while 22 digits are past any 64-bit
    // number and fail as malformed (400). Two chunks of 0x40 make 128 bytes, which is over 100 by
    // the time the second size line arrives. A chunk extension (;ext=1) and a trailer after the 0
    // chunk are accepted.
    const READ_CASE cases[] = {
        {"no body", "GET / HTTP/1.1\r\nHost: h\r\n\r\n", Result::Complete, 0, ""},
        {"content length", post + "Content-Length: 5\r\n\r\nhello", Result::Complete, 0, "hello"},
        {"chunked", post + "Transfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n3;ext=1\r\n, w\r\n0\r\nTrailer: x\r\n\r\n",
         Result::Complete, 0, "hello, w"},
        {"chunked upper-case hex", post + "Transfer-Encoding: chunked\r\n\r\nA\r\n0123456789\r\n0\r\n\r\n",
         Result::Complete, 0, "0123456789"},
        {"body at the limit", post + "Content-Length: 100\r\n\r\n" + std::string(100, 'a'), Result::Complete, 0,
         std::string(100, 'a')},
        {"length over the limit", post + "Content-Length: 101\r\n\r\n", Result::Failed, 413, ""},
        {"huge length", post + "Content-Length: 99999999999999999\r\n\r\n", Result::Failed, 413, ""},
        {"length past any number", post + "Content-Length: 9999999999999999999999\r\n\r\n", Result::Failed, 400, ""},
        {"negative length", post + "Content-Length: -1\r\n\r\n", Result::Failed, 400, ""},
        {"chunks adding up over the limit",
         post + "Transfer-Encoding: chunked\r\n\r\n40\r\n" + std::string(64, 'a') + "\r\n40\r\n", Result::Failed, 413, ""},
        {"one huge chunk", post + "Transfer-Encoding: chunked\r\n\r\nfffffffffffffff\r\n", Result::Failed, 413, ""},
        {"chunk size not hex", post + "Transfer-Encoding: chunked\r\n\r\nzz\r\n", Result::Failed, 400, ""},
        {"chunk longer than said", post + "Transfer-Encoding: chunked\r\n\r\n2\r\nabc\r\n", Result::Failed, 400, ""},
        {"both framings", post + "Content-Length: 3\r\nTransfer-Encoding: chunked\r\n\r\n", Result::Failed, 400, ""},
        {"two different lengths", post + "Content-Length: 3\r\nContent-Length: 4\r\n\r\n", Result::Failed, 400, ""},
        {"other encoding", post + "Transfer-Encoding: gzip\r\n\r\n", Result::Failed, 501, ""},
        {"too many header lines", post + Repeat("A: b\r\n", 9) + "\r\n", Result::Failed, 431, ""},
        {"header too long", post + "A: " + std::string(500, 'b') + "\r\n\r\n", Result::Failed, 431, ""},
        {"no header end in sight", post + std::string(500, 'b'), Result::Failed, 431, ""},
        {"bad request line", "POST /x\r\n\r\n", Result::Failed, 400, ""},
        {"target not a path", "GET http://evil/ HTTP/1.1\r\n\r\n", Result::Failed, 400, ""},
        {"unknown version", "GET / HTTP/2.0\r\n\r\n", Result::Failed, 505, ""},
        {"folded header line", post + " folded\r\n\r\n", Result::Failed, 400, ""},
        {"control character in a value", post + "A: b\x01\r\n\r\n", Result::Failed, 400, ""},
    };
    for (const READ_CASE& c : cases) {
        // Whole, and a byte at a time: the answer must not depend on how the bytes arrive.
        for (size_t piece : {c.bytes.size(), size_t(1)}) {
            CHttpRequestReader reader(SmallLimits());
            Result result = FeedInPieces(reader, c.bytes, piece);
            EXPECT_EQ(result, c.want) << c.label << " in pieces of " << piece;
            // Status and body are checked only when the result matched, so a mismatch is reported
            // once above rather than again from a reader in the wrong state.
            if (result == Result::Failed && c.want == Result::Failed) {
                EXPECT_EQ(reader.Status(), c.wantStatus) << c.label << ": " << reader.Error();
            }
            if (result == Result::Complete && c.want == Result::Complete) {
                EXPECT_EQ(reader.Request().strBody, c.wantBody) << c.label;
            }
        }
    }
}

TEST(HttpRequestReaderTest, OversizedRequestsAreRefusedBeforeTheyAreKept)
{
    // A flood of header lines or a chunked body far over the limit ends as soon as the limit is
    // passed: the rest is never fed.
    const std::string floods[] = {
        "POST / HTTP/1.1\r\n" + std::string(),
        "POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n",
    };
    const std::string lines = "X: y\r\n";
    const std::string chunk = "10\r\n" + std::string(16, 'z') + "\r\n";
    // The first flood adds 6-byte header lines to a bare request line. The second adds 22-byte
    // units, each a chunk of 16 bytes, after the chunked headers; with 100 body bytes allowed, the
    // seventh chunk brings the sum to 112.
    for (int k = 0; k < 2; ++k) {
        CHttpRequestReader reader(SmallLimits());
        Result result = reader.Feed(floods[k].data(), floods[k].size());
        size_t fed = floods[k].size();
        const std::string& unit = k == 0 ? lines : chunk;
        // The million-byte cap stops the loop only if a reader never refuses; the 600 checked
        // below is far under it.
        while (result == Result::NeedMore && fed < 1000000) {
            result = reader.Feed(unit.data(), unit.size());
            fed += unit.size();
        }
        EXPECT_EQ(result, Result::Failed);
        EXPECT_EQ(reader.Status(), k == 0 ? 431 : 413);
        EXPECT_LT(fed, 600u) << "the refusal came only after " << fed << " bytes";
    }
}

TEST(HttpRequestReaderTest, RequestsSentBackToBackAreReadOneAfterTheOther)
{
    // The first request's body is exactly its 2 bytes, "hi", so the GET starts in the same buffer.
    // Feed answers only for the first request and keeps the rest for Next().
    const std::string two = "POST /a HTTP/1.1\r\nContent-Length: 2\r\n\r\nhiGET /b?x=1 HTTP/1.0\r\n\r\n";
    CHttpRequestReader reader(SmallLimits());
    ASSERT_EQ(reader.Feed(two.data(), two.size()), Result::Complete);
    EXPECT_EQ(reader.Request().strPath, "/a");
    EXPECT_EQ(reader.Request().strBody, "hi");
    // HTTP/1.1 keeps the connection open by default.
    EXPECT_TRUE(reader.Request().bKeepAlive);
    ASSERT_EQ(reader.Next(), Result::Complete);
    EXPECT_EQ(reader.Request().strPath, "/b");
    EXPECT_EQ(reader.Request().strQuery, "x=1");
    EXPECT_FALSE(reader.Request().bKeepAlive); // HTTP/1.0 without keep-alive
    // Both requests are used up: Next() finds no bytes left and no request begun.
    EXPECT_EQ(reader.Next(), Result::NeedMore);
    EXPECT_FALSE(reader.Started());
}

TEST(HttpRequestReaderTest, EveryHeaderLineIsKeptInOrder)
{
    // Two spellings of the same header, one with blanks around its value. Expect: 100-continue
    // asks for an interim reply before the one body byte is sent.
    const std::string text =
        "POST / HTTP/1.1\r\nX-Forwarded-For: 6.6.6.6\r\nx-forwarded-for:  192.0.2.1 \r\nExpect: 100-continue\r\n"
        "Content-Length: 1\r\n\r\n";
    CHttpRequestReader reader(SmallLimits());
    // The headers are complete but the body byte is not, so the reader waits, having already
    // marked the continue.
    ASSERT_EQ(reader.Feed(text.data(), text.size()), Result::NeedMore);
    EXPECT_TRUE(reader.TakeContinue());
    EXPECT_FALSE(reader.TakeContinue()); // once
    ASSERT_EQ(reader.Feed("x", 1), Result::Complete);
    const std::vector<std::string> lines = reader.Request().HeaderLines("X-Forwarded-For");
    // Both lines come back under a case-blind name, in order, with the blanks trimmed.
    EXPECT_EQ(lines, (std::vector<std::string>{"6.6.6.6", "192.0.2.1"}));
}

} // namespace
