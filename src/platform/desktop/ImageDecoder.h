// Decoding image files (PNG, JPEG, BMP, recognised by content) into 32-bit ARGB or palette
// indices, and writing ARGB pixels as PNG. Built on SDL2_image.
#pragma once

#include "platform/desktop/ImageHeader.h"
#include "platform/gfx/DeviceTypes.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

struct DecodedImage {
    uint32_t width = 0;
    uint32_t height = 0;
    // A8R8G8B8 (the file has alpha), X8R8G8B8 (opaque) or P8 (palettized).
    PixelFormat format = PixelFormat::Unknown;
    // ARGB pixels row after row, for every format (P8 images are expanded through the palette,
    // X8R8G8B8 ones carry alpha 255).
    std::vector<uint32_t> argb;
    // P8 only: the palette index of every pixel, and the palette as ARGB.
    std::vector<uint8_t> indices;
    std::array<uint32_t, 256> palette{};
};


// Reads the whole file (a regular file only, opened without blocking); false (with a reason in
// error when given) when it cannot be read, is not a PNG, JPEG or BMP file, is damaged, or its
// header states a size beyond the limits above (checked before anything is decoded).
bool DecodeImageFile(const std::string& path, DecodedImage& image, std::string* error = nullptr);
// Size and format only, from the header; false for files DecodeImageFile would refuse by their
// header.
bool ReadImageHeader(const std::string& path, uint32_t& width, uint32_t& height, PixelFormat& format);
// Writes ARGB pixels as a PNG with alpha; false when the file cannot be written.
bool WritePng(const std::string& path, const uint32_t* argb, uint32_t width, uint32_t height, int pitchBytes);

} // namespace plat
