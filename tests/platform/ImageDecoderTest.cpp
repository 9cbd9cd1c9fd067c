// Decoding image files: truecolour PNGs with alpha, palettized PNGs, and files that cannot be decoded.
#include "platform/gfx/DeviceImageUtil.h"
#include "platform/ImageDecoder.h"
#include "support/PalettePng.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using plat::PixelFormat;

TEST(ImageDecoderTest, TruecolourPngKeepsSizeAlphaAndExactPixels)
{
    testsupport::TempFolder folder;
    const uint32_t w = 5, h = 3;
    std::vector<uint32_t> pixels(w * h);
    for (uint32_t i = 0; i < pixels.size(); ++i)
        pixels[i] = (i * 17u) << 24 | (i * 13u + 1) << 16 | (200u - i * 9) << 8 | (i * 31u & 255);
    const std::string path = (folder.Path() / "colour.pic").string();
    ASSERT_TRUE(plat::WritePng(path, pixels.data(), w, h, static_cast<int>(w * 4)));

    plat::DecodedImage image;
    std::string error;
    ASSERT_TRUE(plat::DecodeImageFile(path, image, &error)) << error;
    EXPECT_EQ(image.width, w);
    EXPECT_EQ(image.height, h);
    EXPECT_EQ(image.format, PixelFormat::A8R8G8B8);
    EXPECT_EQ(image.argb, pixels);
    EXPECT_TRUE(image.indices.empty());

    // The header alone tells the same size and format.
    plat::ImageInfo info;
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
    const Case cases[] = {
        {"opaque palette", {{255, 0, 0, 255}, {0, 128, 0, 255}, {10, 20, 30, 255}}, true},
        {"one transparent entry", {{255, 0, 0, 255}, {0, 128, 0, 0}, {10, 20, 30, 255}}, true},
        {"translucent entries", {{255, 0, 0, 128}, {0, 128, 0, 0}, {10, 20, 30, 40}}, false},
    };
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
    std::string good = testsupport::PalettePng(4, 2, {{1, 2, 3, 255}}, std::vector<uint8_t>(8, 0));
    struct Case {
        const char* name;
        const char* bytes; // null: no file at all
        size_t size;
    };
    const std::string junk = "this is not an image, just some text bytes";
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
        image.width = 99;
        std::string error;
        EXPECT_FALSE(plat::DecodeImageFile(path, image, &error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(image.width, 0u); // nothing half-decoded is left behind
        EXPECT_TRUE(image.argb.empty());
        if (std::string(c.name) != "truncated") {
            plat::ImageInfo info;
            EXPECT_LT(plat::GetImageInfoFromFile(path, &info), 0);
        }
    }
}

} // namespace
