// The picture of a puzzle's start on the exchange's web pages: the banks, rivers and docks of its
// layout, the boat at the first dock and every unit as a coloured shape, one colour and shape a
// unit type (listed beside the picture by UnitKinds).
#pragma once

#include "PngImage.h"
#include "puzzle/LevelFile.h"

#include <cstdint>
#include <string>
#include <vector>

namespace exchange_server {

enum class MarkShape { Circle, Square, Triangle, Diamond };

struct UNIT_KIND {
    std::string strName; // the type file's name without folder and ending ("Fox")
    int nCount = 0;      // units of the type on the docks
    uint32_t nColour = 0; // 0xRRGGBB
    MarkShape shape = MarkShape::Circle;
};

// The unit types of the level's units on docks, in the order they first appear.
std::vector<UNIT_KIND> UnitKinds(const LEVEL_FILE& level);
// The picture of the level's start on the dock layout of that number (0 to 8).
RGB_IMAGE DrawStartPicture(const LEVEL_FILE& level, int layout);
const char* ShapeName(MarkShape shape);

} // namespace exchange_server
