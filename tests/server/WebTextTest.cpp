// The web pages' text: escaping of anything a player typed, and the rating line.
#include "HtmlText.h"
#include "WebPages.h"

#include <gtest/gtest.h>

using namespace exchange_server;

// The cases fix the escaping rules. The five markup characters become entities, and an existing
// entity is escaped again. Tabs, newlines and well-formed UTF-8 pass through. Each byte of an
// ill-formed sequence, and each control byte, becomes U+FFFD, written EF BF BD: the cut "\xE2\x86"
// gives two of them, and the surrogate gives three.
TEST(HtmlEscape, MarkupAndBrokenBytesBecomeText)
{
    // The NUL case builds its input with an explicit length of 9 so the zero byte stays in the
    // string. Its expected text is split into two literals so the "\xBD" escape does not run on
    // into the hex digits "be" of "bell".
    const struct {
        std::string input;
        std::string expected;
    } cases[] = {
        {"plain words", "plain words"},
        {"<script>alert('x')</script>", "&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt;"},
        {"a & b \"c\"", "a &amp; b &quot;c&quot;"},
        {"&amp; stays visible", "&amp;amp; stays visible"},
        {"line\nbreak\ttab", "line\nbreak\ttab"},
        {"caf\xC3\xA9 \xE2\x86\x92 \xF0\x9F\x90\x9F", "caf\xC3\xA9 \xE2\x86\x92 \xF0\x9F\x90\x9F"},
        // Not UTF-8: a lone continuation byte, a cut sequence, an overlong "<", a surrogate.
        {"a\x80z", "a\xEF\xBF\xBDz"},
        {"cut \xE2\x86", "cut \xEF\xBF\xBD\xEF\xBF\xBD"},
        {"\xC0\xBCscript", "\xEF\xBF\xBD\xEF\xBF\xBDscript"},
        {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        {std::string("nul\0bell\x07", 9), "nul\xEF\xBF\xBD" "bell\xEF\xBF\xBD"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HtmlEscape(c.input), c.expected) << c.input;
}

// A count of zero or less, or a negative sum, shows no average. Otherwise the average is rounded
// to one decimal: 13/3 = 4.33 gives "4.3" and 14/3 = 4.67 gives "4.7". "rating" is singular only
// for a count of one.
TEST(WebPages, RatingLineHasNoAverageWithoutRatings)
{
    const struct {
        int64_t sum, count;
        std::string expected;
    } cases[] = {
        {0, 0, "not rated yet"},
        {5, -1, "not rated yet"}, // a damaged row never shows a count of -1
        {-3, 2, "not rated yet"},
        {4, 1, "4.0 of 5 (1 rating)"},
        {13, 3, "4.3 of 5 (3 ratings)"},
        {14, 3, "4.7 of 5 (3 ratings)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RatingText(c.sum, c.count), c.expected) << c.sum << "/" << c.count;
}

// Markup placed in the owner, the description, a unit kind name and a scores entry must reach each
// page only in escaped form.
TEST(WebPages, HostileStoredTextsStayText)
{
    PUZZLE_DETAIL puzzle;
    puzzle.Entry.nId = 7;
    puzzle.Entry.strOwner = "<img src=x onerror=alert(1)>";
    puzzle.Entry.strDescription = "</p><script>x()</script>";
    UNIT_KIND kind;
    kind.strName = "<b>Fox</b>";
    kind.nCount = 1;
    const std::string page = PuzzlePage(puzzle, {kind});
    EXPECT_EQ(page.find("<img src=x"), std::string::npos);
    EXPECT_EQ(page.find("<script>"), std::string::npos);
    EXPECT_EQ(page.find("<b>"), std::string::npos);
    EXPECT_NE(page.find("&lt;img src=x onerror=alert(1)&gt;"), std::string::npos);
    const std::string list = ListPage(ListOrder::Newest, 1, 1, {puzzle.Entry});
    EXPECT_EQ(list.find("<script>"), std::string::npos);
    const std::string scores = ScoresPage({{"<i>Eve</i>", 3}}, {});
    EXPECT_NE(scores.find("&lt;i&gt;Eve&lt;/i&gt;"), std::string::npos);
}
