// The parts of the back buffer beside the logical screen's 4:3 area (left and right on a wide
// screen, above and below on a tall one), filled with a calm extension of the picture.
#pragma once

#include "platform/gfx/DeviceTypes.h"

namespace plat {
class SoftDevice;
}

// Fills everything outside area with the colours along the area's facing edge, blurred along
// that edge and dimmed, so the sides carry the scene's tones without drawing the eye. Nothing
// happens when the area is the whole back buffer. The device's viewport is left as it was.
void FillScreenSides(plat::SoftDevice& device, const plat::Rect& area);
