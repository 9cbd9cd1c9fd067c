// Decoding image files: truecolour PNGs with alpha, palettized PNGs, and files that cannot be decoded.
#include "platform/gfx/DeviceImageUtil.h"
#include "platform/desktop/ImageDecoder.h"
#include "support/PalettePng.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <sys/stat.h>
#include <vector>

namespace {

using plat::PixelFormat;

// Wraps the platform's largest image side for use in the case table.
constexpr uint32_t kMaxSide() { return plat::kMaxImageSide; }

TEST(ImageDecoderTest, TruecolourPngKeepsSizeAlphaAndExactPixels)
{
    testsupport::TempFolder folder;
    const uint32_t w = 5, h = 3;
    std::vector<uint32_t> pixels(w * h);
    for (uint32_t i = 0; i < pixels.size(); ++i)
        pixels[i] = (i * 17u) << 24 | (i * 13u + 1) << 16 | (200u - i * 9) << 8 | (i * 31u & 255);
    const std::string path = (folder.Path() / "colour.pic").string();
    // The stride is the row size in bytes: 5 pixels of 4 bytes, 20.
    ASSERT_TRUE(plat::WritePng(path, pixels.data(), w, h, static_cast<int>(w * 4)));

    plat::DecodedImage image;
    std::string error;
    ASSERT_TRUE(plat::DecodeImageFile(path, image, &error)) << error;
    EXPECT_EQ(image.width, w);
    EXPECT_EQ(image.height, h);
    EXPECT_EQ(image.format, PixelFormat::A8R8G8B8);
    // The decoded pixels must equal the written ones word for word, and a truecolour image keeps
    // no indices.
    EXPECT_EQ(image.argb, pixels);
    EXPECT_TRUE(image.indices.empty());

    // The header alone tells the same size and format.
    plat::ImageInfo info;
    // A non-negative result means the header was read.
    ASSERT_GE(plat::GetImageInfoFromFile(path, &info), 0);
    EXPECT_EQ(info.width, w);
    EXPECT_EQ(info.height, h);
    EXPECT_EQ(info.format, PixelFormat::A8R8G8B8);
}

TEST(ImageDecoderTest, PalettizedPngReportsP8WithItsPalette)
{
    testsupport::TempFolder folder;
    struct Case {
        const char* name;
        std::vector<testsupport::PaletteColour> palette;
        bool indexed; // the decoder keeps the indices (SDL_image expands translucent palettes)
    };
    // An opaque palette or one with a fully transparent entry is kept as indices; with translucent
    // entries only the expanded pixels are checked, yet the header still reports P8.
    const Case cases[] = {
        {"opaque palette", {{255, 0, 0, 255}, {0, 128, 0, 255}, {10, 20, 30, 255}}, true},
        {"one transparent entry", {{255, 0, 0, 255}, {0, 128, 0, 0}, {10, 20, 30, 255}}, true},
        {"translucent entries", {{255, 0, 0, 128}, {0, 128, 0, 0}, {10, 20, 30, 40}}, false},
    };
    // Eight indices fill the 4 by 2 image row by row.
    const std::vector<uint8_t> indices = {0, 1, 2, 2, 1, 0, 0, 2};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = (folder.Path() / "pal.pic").string();
        testsupport::WriteFile(path, testsupport::PalettePng(4, 2, c.palette, indices));

        plat::DecodedImage image;
        std::string error;
        ASSERT_TRUE(plat::DecodeImageFile(path, image, &error)) << error;
        EXPECT_EQ(image.width, 4u);
        EXPECT_EQ(image.height, 2u);
        auto argb = [&](uint8_t index) {
            const auto& e = c.palette[index];
            // Packs an entry as ARGB with alpha in the top byte, the layout of the decoded pixels.
            return uint32_t(e.a) << 24 | uint32_t(e.r) << 16 | uint32_t(e.g) << 8 | e.b;
        };
        if (c.indexed) {
            EXPECT_EQ(image.format, PixelFormat::P8);
            EXPECT_EQ(image.indices, indices);
            for (size_t i = 0; i < c.palette.size(); ++i)
                EXPECT_EQ(image.palette[i], argb(static_cast<uint8_t>(i))) << i;
        }
        // Every pixel carries its palette entry's colour and transparency.
        ASSERT_EQ(image.argb.size(), indices.size());
        for (size_t i = 0; i < indices.size(); ++i)
            EXPECT_EQ(image.argb[i], argb(indices[i])) << i;

        plat::ImageInfo info;
        ASSERT_GE(plat::GetImageInfoFromFile(path, &info), 0);
        EXPECT_EQ(info.format, PixelFormat::P8);
        EXPECT_EQ(info.width, 4u);
    }
}

TEST(ImageDecoderTest, MissingEmptyJunkAndTruncatedFilesFailCleanly)
{
    testsupport::TempFolder folder;
    // A valid 4 by 2 palettized file, the source of the truncated case.
    std::string good = testsupport::PalettePng(4, 2, {{1, 2, 3, 255}}, std::vector<uint8_t>(8, 0));
    struct Case {
        const char* name;
        const char* bytes; // null: no file at all
        size_t size;
    };
    const std::string junk = "this is not an image, just some text bytes";
    // The cut keeps the four tag bytes of IDAT and two more, so the header chunk is whole but the
    // pixel data is not.
    const std::string truncated = good.substr(0, good.find("IDAT") + 6); // header intact, data cut
    const Case cases[] = {
        {"missing", nullptr, 0},
        {"empty", "", 0},
        {"junk", junk.data(), junk.size()},
        {"truncated", truncated.data(), truncated.size()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = (folder.Path() / (std::string(c.name) + ".pic")).string();
        if (c.bytes)
            testsupport::WriteFile(path, std::string(c.bytes, c.size));
        plat::DecodedImage image;
        // The width is preset so the check below shows that a failed decode resets the image.
        image.width = 99;
        std::string error;
        EXPECT_FALSE(plat::DecodeImageFile(path, image, &error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(image.width, 0u); // nothing half-decoded is left behind
        EXPECT_TRUE(image.argb.empty());
        // The truncated file is left out of the header check because its header is intact.
        if (std::string(c.name) != "truncated") {
            plat::ImageInfo info;
            EXPECT_LT(plat::GetImageInfoFromFile(path, &info), 0);
        }
    }
}

// The size an image claims is checked from its header before any pixel is decoded: a file that
// claims more than the game can use is refused at once, whatever its pixel data.
TEST(ImageDecoderTest, SizeIsCheckedFromTheHeaderBeforeDecoding)
{
    testsupport::TempFolder folder;
    const std::string small = testsupport::PalettePng(4, 2, {{1, 2, 3, 255}}, std::vector<uint8_t>(8, 0));
    // Overwrites the PNG header's big-endian width at bytes 16 to 19 and height at 20 to 23; 4096,
    // for example, becomes the bytes 00 00 10 00.
    auto claiming = [&](uint32_t w, uint32_t h) {
        std::string bytes = small;
        for (int i = 0; i < 4; ++i) {
            bytes[16 + i] = static_cast<char>(w >> (24 - 8 * i));
            bytes[20 + i] = static_cast<char>(h >> (24 - 8 * i));
        }
        return bytes;
    };
    // A 2 x 2 BMP of 24 bits whose header may claim another size.
    auto bmp = [](int32_t w, int32_t h) {
        std::string b = "BM";
        auto put32 = [&b](uint32_t v) {
            for (int i = 0; i < 4; ++i)
                b += static_cast<char>(v >> (8 * i));
        };
        auto put16 = [&b](uint16_t v) {
            b += static_cast<char>(v & 0xFF);
            b += static_cast<char>(v >> 8);
        };
        // Little-endian fields: file size 70, the 54 byte header plus 16 bytes of pixels, then the
        // 40 byte info header followed by the width and height.
        put32(70), put32(0), put32(54), put32(40), put32(static_cast<uint32_t>(w)), put32(static_cast<uint32_t>(h));
        // One plane, 24 bits, no compression and a pixel data size of 16: each row of 2 pixels
        // takes 6 bytes padded to 8, and two rows make 16.
        put16(1), put16(24), put32(0), put32(16), put32(2835), put32(2835), put32(0), put32(0);
        b += std::string(16, '\x40');
        return b;
    };
    struct Case {
        const char* name;
        std::string bytes;
        bool usable;
        uint32_t width, height;
    };
    // Claims of 60000 and 16384 squared, kMaxSide plus one and a zero width are refused, while
    // 4096 by 4096 passes; a negative BMP height means rows stored top-down and is reported
    // positive, but INT32_MIN has no positive counterpart and is refused.
    const Case cases[] = {
        {"png as made", small, true, 4, 2},
        {"png claiming 60000 x 60000", claiming(60000, 60000), false, 0, 0},
        {"png claiming 16384 x 16384", claiming(16384, 16384), false, 0, 0},
        {"png claiming a side beyond the tiles", claiming(kMaxSide() + 1, 1), false, 0, 0},
        {"png claiming 4096 x 4096", claiming(4096, 4096), true, 4096, 4096},
        {"png claiming 0 x 5", claiming(0, 5), false, 0, 0},
        {"bmp as made", bmp(2, 2), true, 2, 2},
        {"bmp top-down", bmp(2, -2), true, 2, 2},
        {"bmp claiming 100000 x 100000", bmp(100000, 100000), false, 0, 0},
        {"bmp claiming INT_MIN rows", bmp(2, INT32_MIN), false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = (folder.Path() / "claim.pic").string();
        testsupport::WriteFile(path, c.bytes);
        // Width and height are expected left at 0 when the header is refused.
        uint32_t w = 0, h = 0;
        PixelFormat format = PixelFormat::Unknown;
        EXPECT_EQ(plat::ReadImageHeader(path, w, h, format), c.usable);
        EXPECT_EQ(w, c.width);
        EXPECT_EQ(h, c.height);
        plat::DecodedImage image;
        std::string error;
        const bool decoded = plat::DecodeImageFile(path, image, &error);
        if (!c.usable) {
            EXPECT_FALSE(decoded);
            EXPECT_TRUE(image.argb.empty());
        } else if (c.width < 100) {
            EXPECT_TRUE(decoded) << error;
            EXPECT_EQ(image.width, c.width);
        }
    }
}

// A pipe or a folder named like an image is not read, and never waited on.
TEST(ImageDecoderTest, PipesAndFoldersAreRefusedAtOnce)
{
    testsupport::TempFolder folder;
    const std::string pipe = (folder.Path() / "pipe.pic").string();
    // A named pipe: opening it for reading would normally block until a writer appears, so
    // refusing it at once is what keeps the test from hanging.
    ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
    std::filesystem::create_directories(folder.Path() / "folder.pic");
    for (const std::string& path : {pipe, (folder.Path() / "folder.pic").string()}) {
        plat::DecodedImage image;
        EXPECT_FALSE(plat::DecodeImageFile(path, image)) << path;
        // Left unset, since only the return value is checked.
        uint32_t w, h;
        PixelFormat format;
        EXPECT_FALSE(plat::ReadImageHeader(path, w, h, format)) << path;
    }
}

} // namespace
