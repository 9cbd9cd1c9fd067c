// The options dialog's list of screen sizes.
#include "frontend/ScreenSizeList.h"

#include "core/SystemOptions.h"
#include "engine/ScreenArea.h"

#include <algorithm>
#include <cstdint>

namespace {

// A size is usable only when it meets the minimum width and height and neither side exceeds the
// largest allowed side.
bool Usable(int width, int height)
{
    return width >= SystemOptions::kMinScreenWidth && height >= SystemOptions::kMinScreenHeight &&
           width <= SystemOptions::kMaxScreenSide && height <= SystemOptions::kMaxScreenSide;
}

} // namespace

std::vector<ScreenSizeChoice> ListScreenSizes(int displayWidth, int displayHeight, int storedWidth, int storedHeight)
{
    const bool known = displayWidth > 0 && displayHeight > 0;
    std::vector<ScreenSizeChoice> sizes;
    // Adds a size only when it is usable and not already listed; the choice has match false, so
    // equality compares width and height.
    auto add = [&](int width, int height) {
        const ScreenSizeChoice choice{false, width, height};
        if (Usable(width, height) && std::find(sizes.begin(), sizes.end(), choice) == sizes.end())
            sizes.push_back(choice);
    };
    if (known) {
        const plat::Rect area = FitScreenArea(displayWidth, displayHeight);
        // The area FitScreenArea gives for the display is added before anything else, but only
        // when the display's size is known.
        add(area.right - area.left, area.bottom - area.top);
    }
    // A classic size is offered only when it fits inside the display, or when the display's size
    // is unknown.
    for (const ScreenSizeChoice classic : {ScreenSizeChoice{false, 1024, 768}, ScreenSizeChoice{false, 800, 600}})
        if (!known || (classic.width <= displayWidth && classic.height <= displayHeight))
            add(classic.width, classic.height);
    // The stored size is added even when it exceeds the display, though it must still be usable
    // and a duplicate is dropped.
    add(storedWidth, storedHeight);
    // Largest area first, multiplied in 64 bits so large sides cannot overflow; e.g. 1024x768
    // (786432) sorts before 800x600 (480000), and the stable sort keeps equal areas in the order
    // they were added.
    std::stable_sort(sizes.begin(), sizes.end(), [](const ScreenSizeChoice& a, const ScreenSizeChoice& b) {
        return int64_t(a.width) * a.height > int64_t(b.width) * b.height;
    });
    // The match entry is inserted after sorting, so it stays at index 0.
    sizes.insert(sizes.begin(), ScreenSizeChoice{true, 0, 0});
    return sizes;
}

int FindScreenSize(const std::vector<ScreenSizeChoice>& list, const ScreenSizeChoice& choice)
{
    const auto found = std::find(list.begin(), list.end(), choice);
    // Any match choice equals the first entry whatever its width and height, so in a list from
    // ListScreenSizes it is found at 0.
    return found == list.end() ? -1 : static_cast<int>(found - list.begin());
}
