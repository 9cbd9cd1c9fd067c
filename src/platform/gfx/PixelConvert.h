// Conversion between the device's pixel formats and 32-bit ARGB, used when surfaces are
// sampled and when images are copied between formats. Channels widen as c * 255 / max
// (truncating) and narrow with rounding, so a narrow value survives a round trip.
#pragma once

#include "platform/gfx/DeviceTypes.h"

#include <array>
#include <cstdint>

namespace plat {

// ARGB of one pixel stored at p in format (palette for P8; X formats read alpha 255).
uint32_t ReadPixelArgb(PixelFormat format, const uint8_t* p, const std::array<uint32_t, 256>* palette);
// Stores argb at p in format (P8 takes the nearest palette entry, or index 0 without a palette).
void WritePixelArgb(PixelFormat format, uint8_t* p, uint32_t argb, const std::array<uint32_t, 256>* palette);
// A row of count pixels.
void ReadRowArgb(PixelFormat format, const uint8_t* src, uint32_t* dst, uint32_t count,
                 const std::array<uint32_t, 256>* palette);
void WriteRowArgb(PixelFormat format, const uint32_t* src, uint8_t* dst, uint32_t count,
                  const std::array<uint32_t, 256>* palette);

} // namespace plat
