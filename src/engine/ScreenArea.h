// Where the logical 1024 x 768 screen lies in a back buffer of any size: the largest 4:3 area
// that fits, centred, so the picture is never stretched out of shape.
#pragma once

#include "platform/gfx/DeviceTypes.h"

constexpr int kLogicalScreenWidth = 1024;
constexpr int kLogicalScreenHeight = 768;

// The area in back-buffer pixels (right and bottom exclusive); the whole buffer when its shape
// is already the logical screen's, or when a size is not positive.
plat::Rect FitScreenArea(int backWidth, int backHeight, int logicalWidth = kLogicalScreenWidth,
                         int logicalHeight = kLogicalScreenHeight);
