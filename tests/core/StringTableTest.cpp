// The string table grammar and lookup.
#include "core/StringTable.h"
#include "core/common.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(StringTableTest, ParsesEntriesAndLooksUpTheFirstOfARepeatedNumber)
{
    StringTable table;
    table.Parse("  12 \"Play\"\r\n7   \"Two\nlines\"\t\n0 \"\"\n12 \"Second twelve\"\n105 \"Score: %d\"  ");
    EXPECT_STREQ(table.Get(12), "Play");
    EXPECT_STREQ(table.Get(7), "Two\nlines");
    EXPECT_STREQ(table.Get(0), "");
    EXPECT_STREQ(table.Get(105), "Score: %d");
    EXPECT_STREQ(table.Get(99), "<string not loaded>");
    // An empty entry is there; a missing one is told apart from a text that reads like the
    // placeholder.
    EXPECT_TRUE(table.Has(0));
    EXPECT_TRUE(table.Has(12));
    EXPECT_FALSE(table.Has(99));
    table.Parse("99 \"<string not loaded>\"");
    EXPECT_TRUE(table.Has(99));
}

struct BadTable {
    const char* text;
    int index;
    char required;
};

class StringTableSyntaxTest : public ::testing::TestWithParam<BadTable> {};

TEST_P(StringTableSyntaxTest, ThrowsWithPositionAndRequiredCharacter)
{
    StringTable table;
    try {
        table.Parse(GetParam().text);
        FAIL() << "no exception";
    } catch (Exception* e) {
        std::unique_ptr<Exception> owned(e);
        EXPECT_EQ(e->Description(), "String table syntax structure is inconsistent. Cannot continue reading string "
                                    "table entries. Plz check the file.");
        EXPECT_EQ(e->Line(), 305);
        EXPECT_EQ(e->File(), "common");
        EXPECT_EQ(e->SourceClass(), "StringTable");
        char expected[80];
        std::snprintf(expected, sizeof expected, "Invalid index: %d<br>Required character: %c", GetParam().index,
                      GetParam().required);
        EXPECT_STREQ(e->Parameters(), expected);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, StringTableSyntaxTest,
                         ::testing::Values(BadTable{"1 \"a\"\n12\t\"tab after number\"", 6, ' '},
                                           BadTable{"3 text without quotes", 2, '"'},
                                           BadTable{"4 \"never closed", 15, '"'},
                                           BadTable{"5", 0, ' '}));

// Data-file texts that name a string by "#N" read from the table; everything else stands.
TEST(StringTableTest, TextOfLooksUpOnlyAWholeNumberTheTableHolds)
{
    StringTable table;
    table.Parse("1201 \"Ein schlauer Fuchs.\"\n7 \"\"\n");
    const struct {
        const char* text;
        const char* shown;
    } cases[] = {
        {"#1201", "Ein schlauer Fuchs."},
        {"#7", ""},                            // an empty entry is still the entry
        {"#1202", "#1202"},                    // a number the table lacks
        {"#1201 and more", "#1201 and more"},  // not a number alone
        {"# 1201", "# 1201"},
        {"#", "#"},
        {"#-1", "#-1"},
        {"#00000001201", "#00000001201"},      // too many digits to be a string number
        {"A sly fox. #1201", "A sly fox. #1201"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(table.TextOf(c.text), c.shown) << c.text;
    EXPECT_STREQ(table.TextOf(nullptr), "");
}

TEST(StringTableTest, MissingFileLeavesTheTableEmpty)
{
    StringTable table;
    table.Load("no-such-language-file.lang");
    EXPECT_STREQ(table.Get(1), "<string not loaded>");
}

} // namespace
