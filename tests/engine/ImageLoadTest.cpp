// Loading images into the renderer: palettized images and their companion alpha files, the masks
// built from them, and image files that cannot be decoded.
#include "RendererTestSupport.h"

#include "core/common.h"
#include "engine/HitTestBuffer.h"
#include "support/PalettePng.h"

namespace {

using testsupport::PaletteColour;

// Runs f and returns the thrown Exception's description, with " | " and the parameters appended
// when Parameters() is non-null. It returns an empty string when nothing is thrown and deletes the
// exception it caught.
std::string Caught(const std::function<void()>& f)
{
    try {
        f();
    } catch (Exception* e) {
        std::string text = e->Description() + (e->Parameters() ? std::string(" | ") + e->Parameters() : "");
        delete e;
        return text;
    }
    return "";
}

// Index 1 is the palette's transparent entry.
const std::vector<PaletteColour> kPalette = {{200, 40, 10, 255}, {0, 0, 255, 0}, {30, 160, 90, 255}};
// A row-major 4 x 2 image: row 0 is 0 1 2 0 and row 1 is 2 0 1 2.
const std::vector<uint8_t> kIndices = {0, 1, 2, 0, 2, 0, 1, 2};
constexpr int kW = 4, kH = 2;

// Returns the entry's colour as 0x00RRGGBB with no alpha, so the tests can OR in the alpha they
// expect; index 2 gives 0x001EA05A.
uint32_t Colour(uint8_t index)
{
    const PaletteColour& c = kPalette[index];
    return uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b;
}

// Companion pixels with unequal channels, so the grey level is their truncated mean.
uint32_t Companion(int x, int y)
{
    // For example, pixel (1, 0) has r 50, g 20 and b 38.
    const uint32_t r = 40u * x + 10, g = 60u * y + 20, b = 7u * x + 31;
    return 0xFF000000u | r << 16 | g << 8 | b;
}
uint32_t Grey(int x, int y)
{
    const uint32_t p = Companion(x, y);
    // Truncated mean of the three channels, the alpha the loader is expected to take from the
    // companion: (50 + 20 + 38) / 3 = 36 for pixel (1, 0).
    return (((p >> 16) & 255) + ((p >> 8) & 255) + (p & 255)) / 3;
}

// Each test writes its files into m_Folder first and only then calls Start().
class ImageLoadFixture : public RendererFixture {
protected:
    void WritePalettized(const std::string& name)
    {
        // Stores the palettized PNG bytes under the given name, here a ".pic" name.
        testsupport::WriteFile(m_Folder.Path() / name, testsupport::PalettePng(kW, kH, kPalette, kIndices));
    }
    // Locks mip level 0 read-only and copies the kW x kH pixels row by row. The row stride is
    // pitch / 4 in 32-bit pixels, because pitch counts bytes and may exceed the row's width.
    std::vector<uint32_t> TexturePixels(IMAGE_ENTRY* e)
    {
        std::vector<uint32_t> out;
        plat::LockedRect locked;
        EXPECT_GE(e->lpTexture->LockRect(0, &locked, nullptr, plat::kLockReadOnly), 0);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                out.push_back(static_cast<const uint32_t*>(locked.bits)[static_cast<size_t>(y) * locked.pitch / 4 + x]);
        e->lpTexture->UnlockRect(0);
        return out;
    }
};

TEST_F(ImageLoadFixture, CompanionFileGivesAPalettizedImageItsAlpha)
{
    WritePalettized("boat.pic");
    // boat.pica sits beside boat.pic and supplies its alpha.
    MakeImage("boat.pica", kW, kH, Companion);
    WritePalettized("plain.pic"); // no companion
    CRenderer& r = Start();
    // The expectations below need an 8-bit alpha channel in the texture.
    ASSERT_EQ(r.ImageFormat(), plat::PixelFormat::A8R8G8B8);

    const int id = r.LoadImage("boat.pic", false);
    // The same checks run twice: once after loading, and once after ReleaseImage, when GetImage
    // has to build the texture again and must read the companion again.
    for (const bool released : {false, true}) {
        SCOPED_TRACE(released ? "reloaded after release" : "first load");
        if (released)
            r.ReleaseImage(id);
        IMAGE_ENTRY* e = r.GetImage(id);
        ASSERT_NE(e, nullptr);
        EXPECT_TRUE(e->bAlphaFile);
        EXPECT_EQ(e->Format, plat::PixelFormat::A8R8G8B8);
        EXPECT_EQ(e->nWidth, kW);
        EXPECT_EQ(e->nHeight, kH);
        const std::vector<uint32_t> pixels = TexturePixels(e);
        // Each texel is the companion's grey as alpha over the palette colour. Pixel (1, 0)
        // expects alpha 36 over index 1's blue, although the palette makes that index transparent.
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                EXPECT_EQ(pixels[y * kW + x], Grey(x, y) << 24 | Colour(kIndices[y * kW + x])) << x << "," << y;
    }

    // Without a companion the palette's own transparency stays.
    IMAGE_ENTRY* plain = r.GetImage(r.LoadImage("plain.pic", true));
    // Loaded at once this time; bAlphaFile is set here as well, and index 1 keeps its palette
    // alpha of 0.
    EXPECT_TRUE(plain->bAlphaFile);
    const std::vector<uint32_t> pixels = TexturePixels(plain);
    for (size_t i = 0; i < kIndices.size(); ++i)
        EXPECT_EQ(pixels[i], uint32_t(kPalette[kIndices[i]].a) << 24 | Colour(kIndices[i])) << i;
}

TEST_F(ImageLoadFixture, MaskOfAPalettizedImageFollowsItsCompanionOrItsPalette)
{
    WritePalettized("boat.pic");
    // Companion: left half white (opaque), right half nearly black (grey 19, transparent).
    MakeImage("boat.pica", kW, kH, [](int x, int) { return x < 2 ? 0xFFFFFFFFu : 0xFF131313u; });
    WritePalettized("plain.pic");
    CRenderer& r = Start();
    const plat::Rect all{0, 0, kW, kH};

    // Pixel (1, 0) is index 1 under a white companion pixel, and pixel (2, 0) is index 2 under a
    // dark one, so the companion decides against the palette in both directions.
    HitTestBuffer* boat = r.GetHitTestBuffer(r.LoadImage("boat.pic"));
    ASSERT_NE(boat, nullptr);
    EXPECT_EQ(boat->At(1, 0), 255); // palette index 1 is transparent, but the companion decides
    EXPECT_EQ(boat->At(2, 0), 0);
    // TestPoint places the image at (10, 10). Point (11, 11) hits pixel (1, 1), white in the
    // companion, and (13, 11) hits pixel (3, 1), under grey 19.
    EXPECT_TRUE(boat->TestPoint(10, 10, 11, 11, all));  // pixel (1, 1)
    EXPECT_FALSE(boat->TestPoint(10, 10, 13, 11, all)); // pixel (3, 1)

    HitTestBuffer* plain = r.GetHitTestBuffer(r.LoadImage("plain.pic"));
    ASSERT_NE(plain, nullptr);
    // Without a companion each mask value is the palette alpha of that pixel's index, either 255
    // or 0.
    for (size_t i = 0; i < kIndices.size(); ++i)
        EXPECT_EQ(plain->At(static_cast<int>(i % kW), static_cast<int>(i / kW)), kPalette[kIndices[i]].a) << i;
    // Pixel (1, 1) is kIndices[5] = 0, and pixel (2, 1) is kIndices[6] = 1.
    EXPECT_TRUE(plain->TestPoint(10, 10, 11, 11, all));  // pixel (1, 1): index 0
    EXPECT_FALSE(plain->TestPoint(10, 10, 12, 11, all)); // pixel (2, 1): index 1
}

TEST_F(ImageLoadFixture, UndecodableImagesRaiseTheLoadError)
{
    const std::string png = testsupport::PalettePng(kW, kH, kPalette, kIndices);
    // Cutting two bytes past the "IDAT" tag keeps the chunks before it whole and leaves the image
    // data broken.
    testsupport::WriteFile(m_Folder.Path() / "cut.pic", png.substr(0, png.find("IDAT") + 6));
    // Sixty-four 0x89 bytes give no readable header.
    testsupport::WriteFile(m_Folder.Path() / "junk.pic", std::string(64, '\x89'));
    CRenderer& r = Start();
    struct Case {
        const char* path;
        bool loadNow;
    };
    // All four cases fail with the same message naming the path: a missing file, an unreadable
    // header even with loading put off, broken data when loaded at once, and a path that leaves
    // the folder.
    for (const Case& c : {Case{"missing.pic", true}, Case{"junk.pic", false}, Case{"cut.pic", true}, Case{"../cut.pic", true}}) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(Caught([&] { r.LoadImage(c.path, c.loadNow); }),
                  std::string("Cannot load image from file. Access denied or file does not exist. | Filename: \"") + c.path + "\"");
    }
    // A file whose header reads well but whose data is damaged fails when its texture is made.
    int id = -1;
    // With loading put off, the cut file's readable header is enough for LoadImage to return an
    // id.
    EXPECT_EQ(Caught([&] { id = r.LoadImage("cut.pic", false); }), "");
    ASSERT_GE(id, 0);
    // The error is raised only when GetImage builds the texture.
    EXPECT_EQ(Caught([&] { r.GetImage(id); }),
              "Cannot load image from file. Access denied or file does not exist. | Filename: \"cut.pic\"");
}

} // namespace
