// The nine built-in dock layouts: dock count, boat seats, places per dock, level width and six
// docks of (x, y, boat-stop x, boat-stop y, side).
#pragma once

#include <cstdint>

// Where the water is, seen from a dock.
constexpr int32_t kSideRiverLeft = 0;  // left end of its land
constexpr int32_t kSideRiverRight = 2; // right end of its land

constexpr int kMaxDocks = 6;
constexpr int kMaxPlaces = 10;
constexpr int kMaxSeats = 5;
constexpr int kLayoutCount = 9;
constexpr float kPlaceSpacing = 39.0f;

struct DOCK_INFO {
    int32_t nX;
    int32_t nY;
    int32_t nStopX;
    int32_t nStopY;
    int32_t nSide;
};

// 34 32-bit values, as the layout table holds them.
struct PUZZLE_LAYOUT {
    int32_t nDocks;
    int32_t nSeats;
    int32_t nPlaces;
    int32_t nWidth;
    DOCK_INFO Docks[kMaxDocks];
};
static_assert(sizeof(PUZZLE_LAYOUT) == 34 * 4);

// Row index of the table; an index outside 0 to 8 gives row 0.
const PUZZLE_LAYOUT& GetLayout(int index);
