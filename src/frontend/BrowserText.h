// What the download browser and its detail dialog do with the exchange's texts and numbers
// before showing them: texts as plain text that fits its room, the rating picture of an
// average, and the detail dialog's layout kept on the screen.
#pragma once

#include <functional>
#include <string>

namespace browser {

// The width of a text in a font's pixels (the page hands in the toolkit's measure).
using MeasureWidth = std::function<int(const std::string& text)>;

// The text as the player typed it, never as drawing commands: the font's escape character (the
// backslash, which starts colour, scale, pen-move and line-break codes) is taken out, and every
// control character (line breaks among them) becomes a blank.
std::string PlainText(const std::string& text);

// The rating picture's number: the average (sum / count in integers, 0 without ratings) kept
// within 0..5, so that whatever sums a server sends there is a picture for it.
int RatingPicture(int ratingSum, int ratingCount);
// "Resource\rate<n>.pic" for that number.
std::string RatingPicturePath(int ratingSum, int ratingCount);
// The number of ratings as the detail page shows it: a count below zero (a damaged or hostile
// reply) shows as no ratings.
int ShownRatingCount(int ratingCount);

// The text cut at the end, with "..." after it, until it is at most width pixels wide; the text
// itself when it fits (and "" when not even "..." fits).
std::string FitWidth(const std::string& text, int width, const MeasureWidth& measure);

// Words wider than width are split into pieces that fit, with a blank between them, so that a
// wrapping label can break them into lines instead of running past its edge.
std::string BreakLongWords(const std::string& text, int width, const MeasureWidth& measure);

// The first `lines` lines of a laid-out text (lines separated by '\n'), the last of them ending
// in "..." when lines were left out; the text as it is when it has no more lines than that.
std::string FirstLines(const std::string& laidOut, int lines);

// The detail dialog's rows from the top: the heights of its labels and of the download button
// in, the y of each row and the window's height out.
struct DETAIL_LAYOUT {
    // Heights.
    int nId = 0;          // "info" A
    int nAuthor = 0;      // B
    int nDownloads = 0;   // D (C shares its row)
    int nNote = 0;        // E
    int nHeading = 0;     // F
    int nDescription = 0; // G
    int nButton = 0;      // the download button
    // Places.
    int yId = 0, yAuthor = 0, yRating = 0, yNote = 0, yHeading = 0, yDescription = 0, yButtons = 0;
    int nHeight = 0;
};
// Fills the places and the height from the heights.
void LayOutDetail(DETAIL_LAYOUT& layout);
// How many pixels the description (and, when that is not enough, the note) must lose so that
// the window is at most screenHeight high: 0 when it fits.
int DetailExcess(const DETAIL_LAYOUT& layout, int screenHeight);

} // namespace browser
