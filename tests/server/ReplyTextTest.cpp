// Stored texts read back through the game's own token reader exactly as they were stored,
// whatever the player typed: quotes, comment slashes, token markers, line breaks, zero bytes
// and the code page's high characters.
#include "ReplyText.h"
#include "core/gfx_meta.h"

#include <gtest/gtest.h>

#include <string>

using namespace exchange_server;

namespace {

// The token section as the game cuts it out of a reply.
std::string Section(const std::string& reply)
{
    size_t start = reply.find("[TOKEN]");
    if (start == std::string::npos)
        return {};
    start += 7;
    size_t end = reply.find("[/TOKEN]", start);
    return reply.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

struct TEXT_CASE {
    const char* label;
    std::string typed;  // bytes the game sent (its code page)
    std::string stored; // UTF-8 as kept in the database
};

TEST(ReplyTextTest, StoredTextsReadBackExactlyThroughTheGamesTokenReader)
{
    const TEXT_CASE cases[] = {
        {"plain", "Ann", "Ann"},
        {"blanks and commas", "Fox, hen and grain", "Fox, hen and grain"},
        {"quotes", "the \"best\" one", "the best one"},
        {"comment slashes", "/ not a comment / a//b", "/ not a comment / a//b"},
        {"closing marker", "x[/TOKEN] 5 \"y", "x 5 y"},
        {"markers joined by removal", "[/TO[/TOKEN]KEN][TO\"KEN]", ""},
        {"line breaks", "one\r\ntwo\rthree\nfour", "one\ntwothree\nfour"},
        {"zero and controls", std::string("a\0b\x01\x1f\x7f" "c\td", 9), "ab" "c\td"},
        {"code page", "Zo\xe9 \x80 \x9f", "Zo\xc3\xa9 \xe2\x82\xac \xc5\xb8"},
        {"undefined code page bytes", "a\x81\x8d\x8f\x90\x9d" "b", "ab"},
        {"empty", "", ""},
    };
    for (const TEXT_CASE& c : cases) {
        const std::string stored = CleanText(Cp1252ToUtf8(c.typed));
        EXPECT_EQ(stored, c.stored) << c.label;
        std::string tokens;
        AppendInteger(tokens, 12);
        AppendText(tokens, stored);
        AppendInteger(tokens, -3);
        const std::string reply = MakeReply("Listed.", tokens);
        CTokenReader reader;
        reader.Tokenize(Section(reply).c_str());
        ASSERT_EQ(reader.TokensLeft(), 3) << c.label;
        EXPECT_EQ(reader.NextInteger(), 12) << c.label;
        EXPECT_EQ(reader.NextStdString(), Utf8ToCp1252(stored)) << c.label;
        EXPECT_EQ(reader.NextInteger(), -3) << c.label;
    }
}

TEST(ReplyTextTest, CodePageConversionRoundTripsEveryShownByte)
{
    for (int byte = 0x20; byte < 0x100; ++byte) {
        if (byte == 0x7F || byte == 0x81 || byte == 0x8D || byte == 0x8F || byte == 0x90 || byte == 0x9D)
            continue;
        const std::string one(1, static_cast<char>(byte));
        EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(one)), one) << byte;
    }
}

TEST(ReplyTextTest, TextsWrittenByOtherSoftwareCannotBreakTheReply)
{
    // A row that did not come through the server: broken UTF-8, characters beyond the code page,
    // a quote and a marker. It is cleaned on the way out as well.
    const std::string row = "\xff\xc3(\xe4\xb8\x80\"[/TOKEN]ok";
    std::string tokens;
    AppendText(tokens, row);
    AppendInteger(tokens, 1);
    CTokenReader reader;
    reader.Tokenize(Section(MakeReply("", tokens)).c_str());
    ASSERT_EQ(reader.TokensLeft(), 2);
    EXPECT_EQ(reader.NextStdString(), "(?ok");
    EXPECT_EQ(reader.NextInteger(), 1);
}

} // namespace
