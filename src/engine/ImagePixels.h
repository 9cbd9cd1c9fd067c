// The 16-bit pixel conversions the image table uses when it replaces a palettized image's alpha:
// unpack to 8-bit channels and pack again, channels scaled with truncating integer division.
#pragma once

#include "platform/gfx/DeviceTypes.h"

#include <cstdint>

// ARGB of a 16-bit pixel; 0 for formats without a conversion.
uint32_t UnpackPixel(plat::PixelFormat format, uint16_t pixel);
// The 16-bit pixel of an ARGB colour; 0 for formats without a conversion.
uint16_t PackPixel(plat::PixelFormat format, uint32_t argb);
