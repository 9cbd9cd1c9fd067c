// Image helpers of the graphics device: reading image files into textures and surfaces,
// copying between surfaces with scaling filters, and format requirements of textures.
// Image files are decoded by the image decoder (PNG, JPEG, BMP, found by content).
#pragma once

#include "platform/gfx/SoftDevice.h"

#include <array>
#include <cstdint>
#include <string>

namespace plat {

// Copy filters.
constexpr uint32_t kImgFilterNone = 1;     // no scaling: the part that fits is copied
constexpr uint32_t kImgFilterPoint = 2;    // nearest pixel
constexpr uint32_t kImgFilterLinear = 3;   // bilinear
constexpr uint32_t kImgFilterTriangle = 4; // area average when shrinking, bilinear when growing
constexpr uint32_t kImgFilterBox = 5;      // same as triangle here
constexpr uint32_t kImgFilterDefault = 0xFFFFFFFFu; // triangle
// Size and level-count argument meaning "take it from the file".
constexpr uint32_t kFromFile = 0xFFFFFFFFu;
constexpr uint32_t kDefaultSize = 0;

struct ImageInfo {
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t depth = 1;
    uint32_t mipLevels = 1;
    // A8R8G8B8 with an alpha channel, X8R8G8B8 without, P8 for palettized files.
    PixelFormat format = PixelFormat::Unknown;
};

DeviceResult GetImageInfoFromFile(const std::string& path, ImageInfo* info);

// Creates a texture from an image file. width/height kDefaultSize or kFromFile take the
// file's size; levels 0 or kFromFile make one level. The image is scaled into level 0 with
// filter; the format is adjusted as CheckTextureRequirements does. colorKey 0 means none.
DeviceResult CreateTextureFromFileEx(SoftDevice* device, const std::string& path, uint32_t width,
                                     uint32_t height, uint32_t levels, uint32_t usage, PixelFormat format,
                                     Pool pool, uint32_t filter, uint32_t mipFilter, uint32_t colorKey,
                                     ImageInfo* sourceInfo, std::array<uint32_t, 256>* palette,
                                     SoftTexture** texture);

// Loads an image file (or srcRect of it; null for all) into destRect of a surface (null for all).
DeviceResult LoadSurfaceFromFile(SoftSurface* dest, const std::array<uint32_t, 256>* destPalette,
                                 const Rect* destRect, const std::string& path, const Rect* srcRect,
                                 uint32_t filter, uint32_t colorKey, ImageInfo* sourceInfo);

// Copies srcRect of one surface into destRect of another, converting formats and scaling with
// filter. Null rectangles mean the whole surface. colorKey 0 means none.
DeviceResult LoadSurfaceFromSurface(SoftSurface* dest, const std::array<uint32_t, 256>* destPalette,
                                    const Rect* destRect, SoftSurface* src,
                                    const std::array<uint32_t, 256>* srcPalette, const Rect* srcRect,
                                    uint32_t filter, uint32_t colorKey);

// Rebuilds the levels below srcLevel from it by box filtering (nothing to do for one level).
DeviceResult FilterTexture(SoftTexture* texture, const std::array<uint32_t, 256>* palette, uint32_t srcLevel,
                           uint32_t filter);

// Adjusts a texture request to what the device can make: sizes clamped to the maximum,
// unsupported formats replaced (R8G8B8 -> X8R8G8B8, others -> A8R8G8B8).
DeviceResult CheckTextureRequirements(SoftDevice* device, uint32_t* width, uint32_t* height, uint32_t* levels,
                                      uint32_t usage, PixelFormat* format, Pool pool);

} // namespace plat
