// Plain, fitting texts and the detail dialog's layout for the download browser.
#include "frontend/BrowserText.h"

#include "engine/PlainText.h"

#include <algorithm>
#include <cstdio>

namespace browser {

namespace {

constexpr const char* kEllipsis = "...";

bool IsBlank(char c) { return c == ' '; }

} // namespace

// The browser's name for the engine's PlainText, for std::string texts.
std::string PlainText(const std::string& text) { return ::PlainText(text); }

int RatingPicture(int ratingSum, int ratingCount)
{
    if (ratingCount <= 0)
        return 0;
    // Integer division truncates toward zero: a sum of 9 over 2 ratings shows picture 4, and a
    // negative average shows 0.
    return std::clamp(ratingSum / ratingCount, 0, 5);
}

int ShownRatingCount(int ratingCount) { return std::max(ratingCount, 0); }

std::string RatingPicturePath(int ratingSum, int ratingCount)
{
    char path[32];
    // The number is 0 to 5, so the longest path is "Resource\rate5.pic", which fits the 32-byte
    // buffer.
    std::snprintf(path, sizeof path, "Resource\\rate%d.pic", RatingPicture(ratingSum, ratingCount));
    return path;
}

std::string FitWidth(const std::string& text, int width, const MeasureWidth& measure)
{
    // A text that fits comes back unchanged, and no search is made.
    if (measure(text) <= width)
        return text;
    // The longest start of the text that leaves room for the dots, found by halving.
    size_t low = 0, high = text.size();
    while (low < high) {
        // Rounding up keeps the loop moving: with low 3 and high 4, middle is 4, so either low
        // becomes 4 or high becomes 3, and the loop ends.
        const size_t middle = (low + high + 1) / 2;
        if (measure(text.substr(0, middle) + kEllipsis) <= width)
            low = middle;
        else
            high = middle - 1;
    }
    // Blanks before the dots are dropped, so "two words" cut after "two " gives "two..." and not
    // "two ...".
    std::string start = text.substr(0, low);
    while (!start.empty() && IsBlank(start.back()))
        start.pop_back();
    const std::string cut = start + kEllipsis;
    // low may be 0, which gives "..." alone; that too is dropped when it is wider than width.
    return measure(cut) <= width ? cut : std::string();
}

std::string BreakLongWords(const std::string& text, int width, const MeasureWidth& measure)
{
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        if (IsBlank(text[i])) {
            // Blanks are copied as they are; only runs of non-blanks are measured.
            out += text[i++];
            continue;
        }
        size_t end = i;
        while (end < text.size() && !IsBlank(text[end]))
            ++end;
        std::string word = text.substr(i, end - i);
        i = end;
        // Pieces as long as fit, one character at least, so that the loop always moves on.
        while (measure(word) > width && word.size() > 1) {
            size_t piece = 1;
            // The piece grows one character at a time while it still fits, but always leaves at
            // least one character, so the rest is measured again on the next pass.
            while (piece + 1 < word.size() && measure(word.substr(0, piece + 1)) <= width)
                ++piece;
            out += word.substr(0, piece);
            out += ' ';
            word.erase(0, piece);
        }
        out += word;
    }
    return out;
}

std::string FirstLines(const std::string& laidOut, int lines)
{
    if (lines <= 0)
        return std::string();
    // The line break that ends the last line kept.
    size_t end = std::string::npos;
    for (int line = 0; line < lines; ++line) {
        end = laidOut.find('\n', end == std::string::npos ? 0 : end + 1);
        if (end == std::string::npos)
            return laidOut;
    }
    return laidOut.substr(0, end) + kEllipsis;
}

void LayOutDetail(DETAIL_LAYOUT& l)
{
    // Each row starts where the row above ends, plus a fixed gap. With every height 20: author 50,
    // rating 75, note 105, heading 140, description 165, buttons 215, height 265.
    int y = 25;
    l.yId = y;
    y = l.nId + 30;
    l.yAuthor = y;
    y += l.nAuthor + 5;
    l.yRating = y;
    // The rating row takes the height of nDownloads, since C shares that row.
    y += l.nDownloads + 10;
    l.yNote = y;
    y += l.nNote + 15;
    l.yHeading = y;
    y += l.nHeading + 5;
    l.yDescription = y;
    y += l.nDescription + 30;
    l.yButtons = y;
    l.nHeight = y + l.nButton + 30;
}

// A window of 900 on a 768 screen gives 132; a window that fits gives 0, never a negative value.
int DetailExcess(const DETAIL_LAYOUT& layout, int screenHeight) { return std::max(0, layout.nHeight - screenHeight); }

} // namespace browser
