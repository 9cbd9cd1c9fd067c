// The 4:3 area of the logical screen inside a back buffer.
#include "engine/ScreenArea.h"

#include <cstdint>

plat::Rect FitScreenArea(int backWidth, int backHeight, int logicalWidth, int logicalHeight)
{
    if (backWidth <= 0 || backHeight <= 0 || logicalWidth <= 0 || logicalHeight <= 0)
        return {0, 0, backWidth, backHeight};
    int width = backWidth, height = backHeight;
    // Wider than the logical screen: full height, bars left and right; taller: bars above and below.
    if (int64_t(backWidth) * logicalHeight > int64_t(backHeight) * logicalWidth)
        width = static_cast<int>(int64_t(backHeight) * logicalWidth / logicalHeight);
    else
        height = static_cast<int>(int64_t(backWidth) * logicalHeight / logicalWidth);
    const int left = (backWidth - width) / 2, top = (backHeight - height) / 2;
    return {left, top, left + width, top + height};
}
