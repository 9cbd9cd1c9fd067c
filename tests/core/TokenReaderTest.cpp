// Token reader: splitting rules, comments and quotes, long tokens and number conversions.
#include "core/gfx_meta.h"

#include "core/Files.h"
#include "support/TestSupport.h"

#include <climits>
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

using testsupport::TempFolder;
using testsupport::WriteFile;

namespace {

// Drains a fresh reader into a vector, so each case compares the whole token sequence at once.
// NextStdString is called only while TokensLeft is positive, so reads past the end never enter the
// result.
std::vector<std::string> TokensOf(const std::string& text)
{
    CTokenReader reader;
    reader.Tokenize(text.c_str());
    std::vector<std::string> tokens;
    while (reader.TokensLeft() > 0)
        tokens.push_back(reader.NextStdString());
    return tokens;
}

// Commas and whitespace separate tokens. Text between two slashes is a remark and is dropped, and
// an unclosed remark swallows the rest of the text, quotes and numbers included ("x/y" keeps only
// "x"). A quote opens a quoted token only at the start of a token ("ab\"cd\"" stays one token with
// its quotes). That token ends at its closing quote even when text follows ("\"a\"b" gives "a" and
// "b"), or at the end of the text if the quote is never closed. Bytes above 0x7F count as token
// characters.
TEST(TokenReader, SplitsTextIntoTokens)
{
    struct Case {
        const char* text;
        std::vector<std::string> tokens;
    };
    const Case cases[] = {
        {"5,\"Big Fox\" /a remark/ 0.5", {"5", "Big Fox", "0.5"}},
        {"a,,b", {"a", "b"}},
        {"", {}},
        {" \t\r\n,, /one/ /two/\n", {}},
        {"x/y", {"x"}},
        {"x/y/z", {"x", "z"}},
        {"//a", {"a"}},
        {"/a//b/c", {"c"}},
        {"/never closed \"q\" 1 2", {}},
        {"\"\"", {""}},
        {"\"\" \"\"", {"", ""}},
        {"\"a, b /not a comment/\"", {"a, b /not a comment/"}},
        {"\"no closing quote, 1 2", {"no closing quote, 1 2"}},
        {"ab\"cd\"", {"ab\"cd\""}},
        {"a\"b c\"", {"a\"b", "c\""}},
        {"\"a\"b", {"a", "b"}},
        {"PUZZF\r\n3\r\nFox 1.5,-2\r\n", {"PUZZF", "3", "Fox", "1.5", "-2"}},
        {"caf\xe9 \x80uro", {"caf\xe9", "\x80uro"}},
    };
    // The text is streamed into the failure message, so a failing case names itself.
    for (const Case& c : cases)
        EXPECT_EQ(TokensOf(c.text), c.tokens) << "text: " << c.text;
}

// A token longer than kMaxTokenLength, bare or quoted, is cut to that length and its remainder is
// dropped rather than starting a new token. Here the overflow is dropped, since exactly four
// tokens come back.
TEST(TokenReader, LongTokensAreCut)
{
    const std::string longWord(5000, 'w');
    std::vector<std::string> tokens = TokensOf(longWord + " next \"" + std::string(3500, 'q') + "\" last");
    ASSERT_EQ(tokens.size(), 4u);
    EXPECT_EQ(tokens[0], std::string(CTokenReader::kMaxTokenLength, 'w'));
    EXPECT_EQ(tokens[1], "next");
    EXPECT_EQ(tokens[2], std::string(CTokenReader::kMaxTokenLength, 'q'));
    EXPECT_EQ(tokens[3], "last");
    // A 2999-character token comes back whole, and a 3500-character one is cut to kMaxTokenLength,
    // so the limit lies between 2999 and 3500.
    EXPECT_EQ(TokensOf(std::string(2999, 'e'))[0].size(), 2999u);
}

// Conversion skips leading whitespace, takes one sign, and stops at the first non-digit ("3.9"
// gives 3, "0x1F" gives 0). Values beyond the int32 range clamp to INT32_MAX or INT32_MIN instead
// of wrapping.
TEST(TokenReader, IntegersConvertLikeAtol)
{
    struct Case {
        const char* token;
        int32_t value;
    };
    const Case cases[] = {
        {"42", 42},
        {"-17", -17},
        {"+8", 8},
        {" \t12", 12},
        {"12abc", 12},
        {"3.9", 3},
        {"abc", 0},
        {"", 0},
        {"-", 0},
        {"- 5", 0},
        {"0x1F", 0},
        {"2147483647", INT32_MAX},
        {"2147483648", INT32_MAX},
        {"-2147483648", INT32_MIN},
        {"-2147483649", INT32_MIN},
        {"99999999999999999999999", INT32_MAX},
    };
    for (const Case& c : cases) {
        CTokenReader reader;
        // Each token is wrapped in quotes, so leading whitespace, a lone sign and the empty token
        // reach the conversion as one token.
        reader.Tokenize((std::string("\"") + c.token + "\"").c_str());
        EXPECT_EQ(reader.NextInteger(), c.value) << "token: \"" << c.token << "\"";
    }
}

// Trailing text is ignored (".5x" gives 0.5) and text with no number gives 0. A value too small
// for float gives 0 and one too large gives an infinity: -1e300 fits a double but exceeds float's
// largest value of about 3.4e38.
TEST(TokenReader, FloatsConvertLikeAtof)
{
    struct Case {
        const char* token;
        float value;
    };
    const Case cases[] = {
        {"0.5", 0.5f},    {"-1.25e2", -125.0f}, {".5x", 0.5f}, {" 7", 7.0f},
        {"abc", 0.0f},    {"", 0.0f},           {"1e-50", 0.0f},
        {"1e400", INFINITY}, {"-1e300", -INFINITY},
    };
    for (const Case& c : cases) {
        CTokenReader reader;
        reader.Tokenize((std::string("\"") + c.token + "\"").c_str());
        // Exact float comparison holds because each expected value is exactly representable.
        EXPECT_EQ(reader.NextFloat(), c.value) << "token: \"" << c.token << "\"";
    }
}

// Once the tokens run out, reads still succeed and give empty values, and TokensLeft stays at 0
// rather than going negative.
TEST(TokenReader, ReadsPastTheEndGiveEmptyValues)
{
    CTokenReader reader;
    reader.Tokenize("1");
    EXPECT_EQ(reader.TokensLeft(), 1);
    EXPECT_EQ(reader.NextInteger(), 1);
    EXPECT_EQ(reader.TokensLeft(), 0);
    // NextString hands back a new[] array that the caller frees with delete[], even when the
    // string is empty.
    char* text = reader.NextString();
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, "");
    delete[] text;
    EXPECT_EQ(reader.NextInteger(), 0);
    EXPECT_EQ(reader.NextFloat(), 0.0f);
    EXPECT_EQ(reader.TokensLeft(), 0);
}

// A second Tokenize appends its tokens and moves reading back to the first token. Clear empties
// the list, so the next Tokenize starts fresh.
TEST(TokenReader, TokenizeAppendsAndRestartsClearEmpties)
{
    CTokenReader reader;
    reader.Tokenize("a b");
    EXPECT_EQ(reader.NextStdString(), "a");
    reader.Tokenize("c");
    // The count is 3 rather than 2 because the earlier read of "a" was undone by the second
    // Tokenize.
    EXPECT_EQ(reader.TokensLeft(), 3);
    char* first = reader.NextString();
    EXPECT_STREQ(first, "a");
    delete[] first;
    EXPECT_EQ(reader.NextStdString(), "b");
    EXPECT_EQ(reader.NextStdString(), "c");
    reader.Clear();
    EXPECT_EQ(reader.TokensLeft(), 0);
    reader.Tokenize("d");
    EXPECT_EQ(reader.NextStdString(), "d");
}

// The folders are global, so they are saved here and put back at the end. Only EXPECT checks sit
// between the two calls, so the restore is always reached.
TEST(TokenReader, LoadReadsTheFileAndTreatsAMissingOneAsEmpty)
{
    TempFolder temp;
    std::string oldProgram = ProgramFolder(), oldData = DataFolder();
    bool oldWritable = IsProgramFolderWritable();
    SetFolders(temp.Str() + "/program", temp.Str() + "/data", false);
    // The explicit length of 35 keeps the embedded NUL and the text after it, which a plain C
    // string would cut off.
    WriteFile(temp.Path() / "data/Template/Fox.puzz", std::string("PUZZF /kind/ \"Fox\" 2\0 after the end", 35));

    CTokenReader reader;
    // The file is found although the name is lowercase and uses backslashes. The reader stops at
    // the NUL, skips the remark, and leaves exactly three tokens.
    EXPECT_TRUE(reader.Load("template\\fox.puzz", "PUZZF"));
    EXPECT_EQ(reader.NextStdString(), "PUZZF");
    EXPECT_EQ(reader.NextStdString(), "Fox");
    EXPECT_EQ(reader.NextInteger(), 2);
    EXPECT_EQ(reader.TokensLeft(), 0);

    reader.Clear();
    // A missing file makes Load return false and leaves no tokens.
    EXPECT_FALSE(reader.Load("Template\\Missing.puzz", "PUZZF"));
    EXPECT_EQ(reader.TokensLeft(), 0);
    SetFolders(oldProgram, oldData, oldWritable);
}

} // namespace
