// The renderer's image table and canvas: tiling, coordinates, rejection, masks, pixel packing,
// errors, and a golden image of the canvas's drawing operations.
#include "RendererTestSupport.h"

#include "core/common.h"
#include "engine/HitTestBuffer.h"
#include "engine/ImagePixels.h"

#include <cstdlib>
#include <fstream>

namespace {

// Runs f and turns an engine exception, thrown as a pointer, into its description plus " | " and
// its parameters when present. The catcher owns the object, so it is deleted here. Returns empty
// when nothing is thrown.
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

// Fully opaque colour that encodes position: red x·7, green y·5, blue x+y, each cut to 8 bits. A
// drawn pixel thus names its source pixel, e.g. (600, 128) gives 0xFF6880D8.
uint32_t Opaque(int x, int y) { return 0xFF000000u | ((x * 7) & 255) << 16 | ((y * 5) & 255) << 8 | ((x + y) & 255); }

TEST_F(RendererFixture, TiledImagePacksItsTilesOnShelves)
{
    MakeImage("Resource/sheet.pic", 1024, 256, Opaque);
    CRenderer& r = Start();
    // The path uses a backslash where the file was written with a slash, and tiling is asked for
    // at 200 by 128.
    const int id = r.LoadImage("Resource\\sheet.pic", true, plat::Point{200, 128});
    IMAGE_ENTRY* e = r.GetImage(id);
    ASSERT_TRUE(e->bSplit);
    // 1024/200 rounds up to 6 columns and 256/128 gives 2 rows, 12 tiles in row order. The last
    // column keeps the 24 pixels left after 5 × 200, as index 5 shows.
    ASSERT_EQ(e->SplitInfos.size(), 12u);
    EXPECT_EQ(e->Pages.size(), 2u);
    int onFirst = 0;
    for (SPLIT_INFO* info : e->SplitInfos)
        onFirst += info->nPage == 0;
    // Pages read as 400 by 512: two 200-wide tiles per shelf and four 128-high shelves hold 8
    // tiles. So tile 7 ends the fourth shelf at 512 and tile 8 starts the second page at (0, 0).
    EXPECT_EQ(onFirst, 8);
    EXPECT_EQ(e->SplitInfos[5]->CopyRect.right - e->SplitInfos[5]->CopyRect.left, 24);
    EXPECT_EQ(e->SplitInfos[7]->SourceRect.bottom, 512);
    EXPECT_EQ(e->SplitInfos[8]->SourceRect.left, 0);
    EXPECT_EQ(e->SplitInfos[8]->SourceRect.top, 0);
    EXPECT_EQ(e->SplitInfos[0]->Tile.nWidth, 400);
    EXPECT_EQ(e->SplitInfos[0]->Tile.nHeight, 512);
    // A tile drawn 1:1 shows its part of the image.
    BeginFrame();
    // Tile 9 is row 1, column 3, so it copies 600,128 to 800,256, whose corners land at (10, 20)
    // and (209, 147).
    const plat::Rect tile = e->SplitInfos[9]->CopyRect; // second page
    r.DrawImageRect(id, plat::Rect{10, 20, 10 + 200, 20 + 128}, tile, 255);
    EXPECT_EQ(BackPixel(10, 20), Opaque(tile.left, tile.top));
    EXPECT_EQ(BackPixel(209, 147), Opaque(tile.right - 1, tile.bottom - 1));
    // Small images asked for tiles load whole.
    MakeImage("small.pic", 300, 300, Opaque);
    const int small = r.LoadImage("small.pic", true, plat::Point{100, 100});
    EXPECT_FALSE(r.GetImage(small)->bSplit);
    EXPECT_NE(r.GetImage(small)->lpTexture, nullptr);
    EndFrame();
}

TEST_F(RendererFixture, ImagesAreFoundByTheirExactPath)
{
    MakeImage("a.pic", 4, 4, Opaque);
    CRenderer& r = Start();
    const int a = r.LoadImage("a.pic", false);
    EXPECT_EQ(r.LoadImage("a.pic", true), a);
    EXPECT_NE(r.LoadImage("A.pic", false), a); // found on disk ignoring case, but a new id
    EXPECT_EQ(r.FindEntry(a)->lpTexture, nullptr); // deferred
    // GetImage creates the texture that LoadImage left out, where FindEntry only looks the entry
    // up.
    EXPECT_NE(r.GetImage(a)->lpTexture, nullptr);
    r.ReleaseImage(a);
    EXPECT_EQ(r.FindEntry(a)->lpTexture, nullptr);
    EXPECT_NE(r.GetImage(a)->lpTexture, nullptr); // comes back on demand
    EXPECT_EQ(Caught([&] { r.LoadImage("missing.pic"); }),
              "Cannot load image from file. Access denied or file does not exist. | Filename: \"missing.pic\"");
    testsupport::WriteFile(m_Folder.Path() / "broken.pic", "not an image at all");
    // A file that exists but does not decode reports the same message as a missing one.
    EXPECT_EQ(Caught([&] { r.LoadImage("broken.pic"); }),
              "Cannot load image from file. Access denied or file does not exist. | Filename: \"broken.pic\"");
    EXPECT_EQ(Caught([&] { r.MirrorImage(99, true, false); }), "Cannot mirror an image. Image ID does not exist | Image ID: 99");
    // Unknown ids make GetImage and GetHitTestBuffer return null, where MirrorImage throws.
    EXPECT_EQ(r.GetImage(99), nullptr);
    EXPECT_EQ(r.GetHitTestBuffer(-1), nullptr);
}

TEST_F(RendererFixture, LogicalCoordinatesScaleToTheBackBuffer)
{
    CRenderer& r = Start(800, 600);
    // At 800 wide against a logical 1024 the factor is 0.78125 and results truncate: 10 → 7.81 →
    // 7, 110 → 85.94 → 85. The y values fit the same factor, 60 → 46.88 → 46.
    const plat::Rect d = r.LogicalToDevice(plat::Rect{10, 10, 110, 60});
    EXPECT_EQ(d.left, 7);
    EXPECT_EQ(d.top, 7);
    EXPECT_EQ(d.right, 85);
    EXPECT_EQ(d.bottom, 46);
    EXPECT_EQ(r.GetScreenSize().x, 1024);
    r.SetCoordMode(kCoordDevice);
    EXPECT_EQ(r.GetScreenSize().x, 800);
    r.SetCoordMode(kCoordLogical);
    // The reverse divides and rounds: 85 / 0.78125 = 108.8 → 109 and 46 / 0.78125 = 58.88 → 59. So
    // a round trip need not return the start point.
    const plat::Point back = r.DeviceToLogicalRounded(plat::PointF{85.0f, 46.0f});
    EXPECT_EQ(back.x, 109);
    EXPECT_EQ(back.y, 59);
    // Point filtering cannot be kept when the back buffer is scaled.
    EXPECT_FALSE(r.SetPointFilter(true));
}

TEST_F(RendererFixture, QuadsOffTheScreenAreRejectedAtTheirCorners)
{
    MakeImage("dot.pic", 10, 10, [](int, int) { return 0xFFFFFFFFu; });
    CRenderer& r = Start();
    const int id = r.LoadImage("dot.pic");
    // A quad whose top-left corner lies right of the others reaches back onto the screen.
    const plat::PointF corners[4] = {{0, 0}, {-50, 0}, {0, 1}, {-50, 1}};
    // Only the rectangle's left edge moves one pixel between passes. At 1025 the quad still covers
    // x = 1000; at 1026 it is rejected although the other corners lie to its left.
    for (int x : {1025, 1026}) {
        BeginFrame();
        r.SetQuad(corners);
        r.DrawImageRect(id, plat::Rect{x, 100, x + 10, 110}, plat::Rect{0, 0, 10, 10}, 255);
        r.SetQuad(nullptr);
        EXPECT_EQ(BackPixel(1000, 105) == 0xFFFFFFFFu, x == 1025) << x;
        EndFrame();
    }
}

TEST_F(RendererFixture, ViewOffsetMovesWorldDrawing)
{
    MakeImage("dot.pic", 10, 10, [](int, int) { return 0xFFFFFFFFu; });
    CRenderer& r = Start();
    const int id = r.LoadImage("dot.pic");
    BeginFrame();
    // The centre is 100 right of 512, half the 1024-wide screen, so the image at x 100 lands at x
    // 0. y stays at 50, consistent with a centre row of 384.
    r.m_ViewCentre = {612.0f, 384.0f};
    r.m_bUseViewOffset = 1;
    r.DrawImageAt(id, plat::PointF{100.0f, 50.0f}, 255);
    r.m_bUseViewOffset = 0;
    EXPECT_EQ(BackPixel(0, 50), 0xFFFFFFFFu);
    EXPECT_NE(BackPixel(100, 50), 0xFFFFFFFFu);
    // A rectangle given right to left draws the same pixels.
    r.DrawImageRect(id, plat::Rect{320, 300, 300, 310}, plat::Rect{0, 0, 10, 10}, 255);
    // The 20-pixel span covers columns 300 to 319 and leaves out 320, the right bound.
    EXPECT_EQ(BackPixel(300, 300), 0xFFFFFFFFu);
    EXPECT_EQ(BackPixel(319, 309), 0xFFFFFFFFu);
    EXPECT_NE(BackPixel(320, 300), 0xFFFFFFFFu);
    // Ids never handed out draw nothing.
    r.DrawImageRect(12345, plat::Rect{0, 0, 100, 100}, plat::Rect{0, 0, 10, 10}, 255);
    EXPECT_NE(BackPixel(50, 50), 0xFFFFFFFFu);
    EndFrame();
}

TEST_F(RendererFixture, HitTestMasksKeepAlphaAboveNineteen)
{
    // Row 0 holds alphas 19, 20, 21, 22 with no colour; row 1 alternates alpha 0 and 255.
    MakeImage("mask.pic", 4, 2, [](int x, int y) { return static_cast<uint32_t>(y == 0 ? 19 + x : 255 * (x & 1)) << 24; });
    CRenderer& r = Start();
    const int id = r.LoadImage("mask.pic");
    HitTestBuffer* mask = r.GetHitTestBuffer(id);
    ASSERT_NE(mask, nullptr);
    // Alpha 19 and below reads as 0, and higher values are kept as they are.
    EXPECT_EQ(mask->At(0, 0), 0);
    EXPECT_EQ(mask->At(1, 0), 20);
    EXPECT_EQ(mask->At(3, 0), 22);
    EXPECT_EQ(r.GetHitTestBuffer(id), mask);
    // Points: strictly inside the drawn rectangle, then decided by the mask.
    const plat::Rect all{0, 0, 4, 2};
    EXPECT_FALSE(mask->TestPoint(100, 100, 100, 101, all)); // left edge
    EXPECT_TRUE(mask->TestPoint(100, 100, 101, 101, all));  // mask (1, 1): opaque
    EXPECT_FALSE(mask->TestPoint(100, 100, 102, 101, all)); // mask (2, 1): transparent
    EXPECT_FALSE(mask->TestPoint(100, 100, 104, 101, all)); // right edge
    // Overlap needs both masks set at one screen pixel; touching rectangles do not overlap.
    EXPECT_TRUE(mask->TestOverlap(0, 0, all, mask, 0, 0, all));
    EXPECT_FALSE(mask->TestOverlap(0, 0, all, mask, 4, 0, all));
    EXPECT_FALSE(mask->TestOverlap(0, 0, all, mask, 1, 1, plat::Rect{0, 1, 1, 2})); // (1,1) vs (0,1): 255 vs 0
    // Source pixel (1, 1), value 255, lands on screen (1, 1), where the first mask is also 255.
    EXPECT_TRUE(mask->TestOverlap(0, 0, all, mask, 1, 1, plat::Rect{1, 1, 2, 2}));
}

TEST(ImagePixelsTest, SixteenBitTablesScaleWithTruncation)
{
    using plat::PixelFormat;
    // Unpacking widens each channel as value × 255 / max, truncated. So 5-bit 1 gives 8, 5-bit 31
    // gives 255, 4-bit 8 gives 0x88 and 3-bit 1 gives 0x24. X bits read like alpha (0 → 0, 0xF →
    // 0xFF), and R5G6B5 yields 0.
    struct Case {
        PixelFormat format;
        uint16_t packed;
        uint32_t unpacked;
    } unpack[] = {{PixelFormat::A1R5G5B5, 0xFFFF, 0xFFFFFFFF}, {PixelFormat::X1R5G5B5, 0x7C00, 0x00FF0000},
                  {PixelFormat::A1R5G5B5, 0x0421, 0x00080808}, {PixelFormat::A4R4G4B4, 0x8421, 0x88442211},
                  {PixelFormat::X4R4G4B4, 0xF000, 0xFF000000}, {PixelFormat::A8R3G3B2, 0x7FE5, 0x7FFF2455},
                  {PixelFormat::R5G6B5, 0xFFFF, 0}};
    for (const Case& c : unpack)
        EXPECT_EQ(UnpackPixel(c.format, c.packed), c.unpacked) << std::hex << c.packed;
    // Packing narrows with value × max / 255, truncated. So alpha 0xFE clears the 1-bit alpha, and
    // 8 in a 5-bit channel becomes 0 (8 × 31 / 255 = 0.97). R5G6B5 packs to 0.
    struct Pack {
        PixelFormat format;
        uint32_t argb;
        uint16_t packed;
    } pack[] = {{PixelFormat::A1R5G5B5, 0xFEFFFFFF, 0x7FFF}, {PixelFormat::A1R5G5B5, 0xFF080808, 0x8000},
                {PixelFormat::A4R4G4B4, 0x88442211, 0x8421}, {PixelFormat::A8R3G3B2, 0x12FFFFFF, 0x12FF},
                {PixelFormat::R5G6B5, 0xFFFFFFFF, 0}};
    for (const Pack& c : pack)
        EXPECT_EQ(PackPixel(c.format, c.argb), c.packed) << std::hex << c.argb;
}

// The canvas's operations drawn into one frame and compared pixel for pixel with the reference
// image kept with the tests. Set TIDEWICK_UPDATE_GOLDEN=1 to write a new reference.
TEST_F(RendererFixture, CanvasOperationsMatchTheGoldenImage)
{
    MakeImage("opaque.pic", 64, 48, Opaque);
    // Radial alpha: 255 at the centre (16, 16), falling by 255/256 per unit of squared distance
    // and clamped to 0 from distance 16 on. The colour is fixed at FF8020.
    MakeImage("alpha.pic", 32, 32, [](int x, int y) {
        const int dx = x - 16, dy = y - 16;
        const uint32_t a = static_cast<uint32_t>(std::max(0, 255 - (dx * dx + dy * dy) * 255 / 256));
        return (a << 24) | 0x00FF8020u;
    });
    MakeImage("Resource/sheet.pic", 1024, 256, Opaque);
    CRenderer& r = Start(512, 384);
    r.SetCoordMode(kCoordDevice);
    const int opaque = r.LoadImage("opaque.pic"), alpha = r.LoadImage("alpha.pic");
    const int mirrored = r.MirrorImage(opaque, true, false);
    const int sheet = r.LoadImage("Resource\\sheet.pic", true, plat::Point{200, 128});
    r.GetDevice()->m_BackgroundColor = 0xFF646464;
    BeginFrame();
    r.DrawImageAt(opaque, plat::PointF{4, 4}, 255);                                            // opaque 1:1
    r.DrawImageAt(alpha, plat::PointF{72, 4}, 255);                                            // alpha
    r.DrawImageAt(alpha, plat::PointF{108, 4}, 128);                                           // half alpha
    r.DrawImageColoured(alpha, plat::PointF{144, 4}, plat::Rect{0, 0, 32, 32}, 0xFF40FF40);     // tint
    r.DrawImageAt(opaque, plat::PointF{180, 4}, 255, 0x00404040);                              // additive colour
    r.DrawImageAt(mirrored, plat::PointF{248, 4}, 255);                                        // mirrored copy
    // Tile 3 is row 0, column 3 (600,0 to 800,128), drawn 1:1 into a 200 by 128 rectangle.
    r.DrawImageRect(sheet, plat::Rect{4, 60, 204, 188}, r.GetImage(sheet)->SplitInfos[3]->CopyRect, 255); // tile
    plat::Rect clip{220, 60, 259, 99};
    r.SetClipRect(&clip);                                                                      // clipped window
    r.DrawImageStretched(opaque, plat::Rect{200, 50, 300, 130}, 255);
    r.SetClipRect(nullptr);
    r.SetPointFilter(true);
    r.DrawImageStretched(alpha, plat::Rect{310, 60, 406, 156}, 255);                          // stretched, linear
    r.SetPointFilter(false);
    // The field is cleared directly as well as through the setter before the next stretched draw.
    r.m_bPointFilter = 0;
    r.DrawImageStretched(opaque, plat::Rect{410, 60, 506, 132}, 255);                         // stretched, linear
    r.SetCoordMode(kCoordLogical);
    // In logical mode at 512 wide the x coordinates halve, so 20..148 draws at 10..74.
    r.DrawImageStretched(opaque, plat::Rect{20, 400, 148, 496}, 255);                         // logical to 512x384
    r.SetCoordMode(kCoordDevice);
    const plat::PointF skew[4] = {{0.2f, 0}, {1, 0.1f}, {0, 1}, {0.8f, 0.9f}};
    r.SetQuad(skew);                                                                           // custom quad
    r.DrawImageStretched(opaque, plat::Rect{220, 200, 300, 260}, 255);
    r.SetQuad(nullptr);
    // A rotation of 0.3 radians about the z axis holds for the next draw until ResetWorldMatrix.
    r.SetWorldMatrix(plat::MatrixRotationZ(0.3f));                                             // world matrix
    r.DrawImageAt(alpha, plat::PointF{340, 220}, 255);
    r.ResetWorldMatrix();
    EndFrame();

    const std::string golden = std::string(TIDEWICK_TEST_DATA) + "/golden/canvas.png";
    // With the variable set, the frame is first written as the new reference, so the comparison
    // that follows reads it back and passes.
    if (std::getenv("TIDEWICK_UPDATE_GOLDEN")) {
        ASSERT_TRUE(plat::WritePng(golden, Frame(), 512, 384, 512 * 4));
    }
    plat::DecodedImage expected;
    ASSERT_TRUE(plat::DecodeImageFile(golden, expected)) << "missing reference " << golden;
    ASSERT_EQ(expected.width, 512u);
    int differing = 0;
    for (size_t i = 0; i < expected.argb.size(); ++i)
        differing += expected.argb[i] != Frame()[i];
    // On any difference the actual frame is saved one folder above the test folder as
    // canvas-actual.png, for inspection beside the reference.
    if (differing) {
        plat::WritePng(m_Folder.Str() + "/../canvas-actual.png", Frame(), 512, 384, 512 * 4);
    }
    EXPECT_EQ(differing, 0) << "pixels differ from " << golden;
}

} // namespace
