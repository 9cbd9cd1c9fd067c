// Image file headers (PNG, JPEG, BMP): the kind of a file by its first bytes, the size and pixel
// format its header states, and the largest image the game uses.
#pragma once

#include "platform/gfx/DeviceTypes.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace plat {

// The largest image the game uses: a side the renderer can tile onto texture pages, and a total of
// pixels (16 M, 64 MB as ARGB) far above any picture or sprite sheet the game ships. The file
// itself is refused beyond kMaxImageFileBytes.
constexpr uint32_t kMaxImageSide = 16384;
constexpr uint64_t kMaxImagePixels = uint64_t{16} << 20;
constexpr size_t kMaxImageFileBytes = size_t{128} << 20;
// The bytes read for a header: enough for the chunks or markers before the pixel data of any file
// the game ships; a header that does not end within them is not read.
constexpr size_t kImageHeaderBytes = 256 * 1024;

enum class ImageKind { Unknown, Png, Jpeg, Bmp };

ImageKind ImageKindOf(std::string_view bytes);
// The size and format the header at the start of bytes states; false when the bytes are not the
// start of a PNG, JPEG or BMP file or state no size. The size is not checked here.
bool ReadImageHeaderBytes(std::string_view bytes, uint32_t& width, uint32_t& height, PixelFormat& format);
bool ImageSizeIsUsable(uint32_t width, uint32_t height);

} // namespace plat
