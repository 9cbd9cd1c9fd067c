// What the download browser makes of the exchange's texts and numbers: plain texts, texts that fit
// their room, rating pictures that exist whatever the sums, and the detail dialog's rows.
#include "frontend/BrowserText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>

namespace {

// Ten pixels a character, as a plain fixed-width font would measure.
int TenEach(const std::string& text) { return 10 * static_cast<int>(text.size()); }

TEST(BrowserTextTest, TheRatingPictureIsTheAverageKeptWithinZeroToFive)
{
    struct Case {
        int sum, count, picture;
    };
    // The picture is sum / count in whole numbers, held to 0 to 5: 14 / 3 gives 4 and -40 / 2
    // clamps to 0. A count of 0 or below gives 0, so INT_MIN / -1 is never divided; INT_MAX /
    // INT_MAX is 1.
    const Case cases[] = {
        {0, 0, 0},         {12, 4, 3},        {14, 3, 4},  {5, 1, 5},        {99, 1, 5},
        {-40, 2, 0},       {9, 0, 0},         {9, -3, 0},  {INT_MAX, 1, 5},  {INT_MIN, 1, 0},
        {INT_MIN, -1, 0},  {INT_MAX, INT_MAX, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.sum) + " / " + std::to_string(c.count));
        EXPECT_EQ(browser::RatingPicture(c.sum, c.count), c.picture);
        // The path is built from the same clamped number, so it always names rate0 to rate5.
        EXPECT_EQ(browser::RatingPicturePath(c.sum, c.count), "Resource\\rate" + std::to_string(c.picture) + ".pic");
        // The count beside the picture never shows below zero ("(-1)").
        EXPECT_EQ(browser::ShownRatingCount(c.count), std::max(c.count, 0));
    }
}

TEST(BrowserTextTest, TextsFromTheServerLoseTheFontsEscapesAndControlCharacters)
{
    struct Case {
        std::string text, plain;
    };
    // A backslash is removed and the letter after it kept; a doubled backslash goes entirely, as
    // does a trailing one. Line breaks, tabs, CR, 0x07 and 0x7F become blanks, while bytes above
    // 0x7F stay.
    const Case cases[] = {
        {"Fox and hen", "Fox and hen"},
        {"\\c255x0x0xRed\\c", "c255x0x0xRedc"},
        {"big \\s3xtext and \\v-400x down", "big s3xtext and v-400x down"},
        {"two\\nlines\nand\ttabs\r", "twonlines and tabs "},
        {"\\\\double", "double"},
        {"ends in \\", "ends in "},
        {std::string("bell\x07 and del\x7F"), "bell  and del "},
        {"caf\xE9 stays", "caf\xE9 stays"},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(browser::PlainText(c.text), c.plain) << c.text;
        // Plain text passes through unchanged, so cleaning twice changes nothing.
        EXPECT_EQ(browser::PlainText(c.plain), c.plain) << "plain text stays as it is";
    }
}

TEST(BrowserTextTest, AOneLineTextIsCutWithDotsToItsWidth)
{
    struct Case {
        std::string text;
        int width;
        std::string fitted;
    };
    // At 10 pixels a character, 100 holds ten characters; eleven become seven plus "..." (100).
    // "Ann Beatrice" in 70 would be "Ann ..." but drops the blank; 30 holds only the dots, and 29
    // holds nothing.
    const Case cases[] = {
        {"Ann", 100, "Ann"},
        {"0123456789", 100, "0123456789"},
        {"01234567890", 100, "0123456..."},
        {"Bartholomew Quincey", 120, "Bartholom..."},
        {"Ann Beatrice", 70, "Ann..."}, // a cut after a blank drops the blank
        {"Anything", 30, "..."},
        {"Anything", 29, ""},
        {"", 0, ""},
    };
    for (const Case& c : cases) {
        const std::string fitted = browser::FitWidth(c.text, c.width, TenEach);
        EXPECT_EQ(fitted, c.fitted) << c.text << " in " << c.width;
        // Whatever the cut, the result never measures wider than its room.
        EXPECT_LE(TenEach(fitted), c.width);
    }
}

TEST(BrowserTextTest, WordsWiderThanTheLineAreSplitIntoPiecesThatFit)
{
    const std::string across(95, 'a');
    const std::string text = "short " + across + " end";
    // 95 characters measure 950 pixels against 200, so the word splits into pieces of 20, the last
    // of 15.
    const std::string broken = browser::BreakLongWords(text, 200, TenEach);
    // Pieces of at most 20 characters; taking the added blanks out gives the text back.
    std::string joined;
    size_t start = 0;
    // Walks the blank-separated pieces, including the last, checking each one's width.
    while (start <= broken.size()) {
        const size_t end = std::min(broken.find(' ', start), broken.size());
        EXPECT_LE(TenEach(broken.substr(start, end - start)), 200) << broken;
        start = end + 1;
    }
    EXPECT_EQ(broken, "short " + std::string(20, 'a') + " " + std::string(20, 'a') + " " + std::string(20, 'a') + " " +
                          std::string(20, 'a') + " " + std::string(15, 'a') + " end");
    EXPECT_EQ(browser::BreakLongWords("no long words here", 200, TenEach), "no long words here");
    // Even a width below one character moves on, a character at a time.
    EXPECT_EQ(browser::BreakLongWords("abc", 5, TenEach), "a b c");
}

TEST(BrowserTextTest, FirstLinesKeepsWholeLinesAndMarksWhatWasLeftOut)
{
    // Lines past the count are dropped and "..." is added to the last line kept; a count of at
    // least the line total leaves the text whole, and 0 gives nothing.
    EXPECT_EQ(browser::FirstLines("one\ntwo\nthree", 2), "one\ntwo...");
    EXPECT_EQ(browser::FirstLines("one\ntwo\nthree", 1), "one...");
    EXPECT_EQ(browser::FirstLines("one\ntwo\nthree", 3), "one\ntwo\nthree");
    EXPECT_EQ(browser::FirstLines("one\ntwo\nthree", 9), "one\ntwo\nthree");
    EXPECT_EQ(browser::FirstLines("one", 0), "");
}

TEST(BrowserTextTest, TheDetailRowsFollowEachOtherAndAHighDialogIsMeasuredAgainstTheScreen)
{
    browser::DETAIL_LAYOUT layout;
    layout.nId = 20;
    layout.nAuthor = 21;
    layout.nDownloads = 22;
    layout.nNote = 23;
    layout.nHeading = 24;
    layout.nDescription = 60;
    layout.nButton = 42;
    // Rows start at 25, and each y is the y above plus a height from the layout and a gap of 5 to
    // 30: the buttons at 175 + 60 + 30 = 265, the whole height 265 + 42 + 30 = 337.
    browser::LayOutDetail(layout);
    EXPECT_EQ(layout.yId, 25);
    EXPECT_EQ(layout.yAuthor, 20 + 30);
    EXPECT_EQ(layout.yRating, 50 + 21 + 5);
    EXPECT_EQ(layout.yNote, 76 + 22 + 10);
    EXPECT_EQ(layout.yHeading, 108 + 23 + 15);
    EXPECT_EQ(layout.yDescription, 146 + 24 + 5);
    EXPECT_EQ(layout.yButtons, 175 + 60 + 30);
    EXPECT_EQ(layout.nHeight, 265 + 42 + 30);
    // The excess is the height beyond the screen's, 0 when the dialog fits: 337 fits in 768, while
    // 977 exceeds it by 209.
    EXPECT_EQ(browser::DetailExcess(layout, 768), 0);

    layout.nDescription = 700;
    browser::LayOutDetail(layout);
    EXPECT_EQ(layout.nHeight, 337 - 60 + 700);
    EXPECT_EQ(browser::DetailExcess(layout, 768), 977 - 768);
}

} // namespace
