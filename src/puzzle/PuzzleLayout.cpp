// The layout table. Docks 2k and 2k+1 face each other across river k; docks 2k+1 and 2k+2 are
// the two ends of island k.
#include "puzzle/PuzzleLayout.h"

namespace {

constexpr DOCK_INFO kNoDock = {0, 0, 0, 0, 0};

constexpr DOCK_INFO kDock(int32_t x, int32_t stopX, int32_t side) { return {x, 440, stopX, 440, side}; }

constexpr PUZZLE_LAYOUT Layout2(int32_t seats)
{
    return {2, seats, 8, 1024,
            {kDock(283, 333, 2), kDock(737, 687, 0), kNoDock, kNoDock, kNoDock, kNoDock}};
}

constexpr PUZZLE_LAYOUT Layout4(int32_t seats)
{
    return {4, seats, 10, 2020,
            {kDock(350, 420, 2), kDock(825, 775, 0), kDock(1175, 1225, 2), kDock(1650, 1600, 0), kNoDock,
             kNoDock}};
}

constexpr PUZZLE_LAYOUT Layout6(int32_t seats)
{
    return {6, seats, 10, 2810,
            {kDock(350, 420, 2), kDock(825, 775, 0), kDock(1175, 1225, 2), kDock(1650, 1600, 0),
             kDock(2000, 2050, 2), kDock(2455, 2405, 0)}};
}

constexpr PUZZLE_LAYOUT kLayouts[kLayoutCount] = {
    Layout4(2), Layout2(2), Layout6(2), Layout4(1), Layout2(1), Layout6(1), Layout4(3), Layout2(3), Layout6(3),
};

} // namespace

const PUZZLE_LAYOUT& GetLayout(int index)
{
    if (index < 0 || index >= kLayoutCount)
        index = 0;
    return kLayouts[index];
}
