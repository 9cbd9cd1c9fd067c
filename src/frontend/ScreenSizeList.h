// The screen sizes the options dialog offers: the display's own size ("match the screen"), the
// display's largest 4:3 area, the two classic sizes that fit, and always the stored size.
#pragma once

#include <vector>

struct ScreenSizeChoice {
    bool match = false; // the back buffer takes the display's size; width and height unused
    int width = 0;
    int height = 0;
    bool operator==(const ScreenSizeChoice& other) const
    {
        return match == other.match && (match || (width == other.width && height == other.height));
    }
};

// "Match the screen" first, then the sizes from the largest down, each once. A display of
// unknown size (0 x 0) is taken to hold every classic size. A stored size is listed even when it
// does not fit the display, so the dialog can open on it and store it again unchanged.
std::vector<ScreenSizeChoice> ListScreenSizes(int displayWidth, int displayHeight, int storedWidth, int storedHeight);

// The place of choice in the list, or -1.
int FindScreenSize(const std::vector<ScreenSizeChoice>& list, const ScreenSizeChoice& choice);
