// The logical screen on back buffers of other shapes: its 4:3 area, the mapping of points both
// ways, drawing kept inside the area, the sides filled from the picture's edges, solid fills.
#include "RendererTestSupport.h"

#include "engine/ScreenArea.h"

TEST(ScreenAreaTest, TheLargestCentredFourToThreeAreaFits)
{
    struct Case {
        int width, height;
        plat::Rect area;
    } cases[] = {
        {1024, 768, {0, 0, 1024, 768}},      {800, 600, {0, 0, 800, 600}},
        {1920, 1080, {240, 0, 1680, 1080}},  {2560, 1440, {320, 0, 2240, 1440}},
        {3840, 2160, {480, 0, 3360, 2160}},  {1280, 1024, {0, 32, 1280, 992}},
        {1025, 768, {0, 0, 1024, 768}},      {0, 0, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const plat::Rect a = FitScreenArea(c.width, c.height);
        EXPECT_EQ(a.left, c.area.left) << c.width << "x" << c.height;
        EXPECT_EQ(a.top, c.area.top) << c.width << "x" << c.height;
        EXPECT_EQ(a.right, c.area.right) << c.width << "x" << c.height;
        EXPECT_EQ(a.bottom, c.area.bottom) << c.width << "x" << c.height;
    }
}

TEST_F(RendererFixture, AWideBackBufferMapsTheLogicalScreenUnstretchedAndCentred)
{
    CRenderer& r = Start(1920, 1080);
    const plat::Rect area = r.ScreenArea();
    EXPECT_EQ(area.left, 240);
    EXPECT_EQ(area.right, 1680);
    // The same scale both ways (1.40625), offset by the bar.
    const plat::Rect d = r.LogicalToDevice(plat::Rect{0, 0, 1024, 768});
    EXPECT_EQ(d.left, 240);
    EXPECT_EQ(d.top, 0);
    EXPECT_EQ(d.right, 1680);
    EXPECT_EQ(d.bottom, 1080);
    const plat::PointF p = r.LogicalToDevice(plat::PointF{512.0f, 384.0f});
    EXPECT_FLOAT_EQ(p.x, 960.0f);
    EXPECT_FLOAT_EQ(p.y, 540.0f);
    const plat::Point back = r.DeviceToLogicalRounded(plat::PointF{960.0f, 540.0f});
    EXPECT_EQ(back.x, 512);
    EXPECT_EQ(back.y, 384);
    // A point on a side lies off the logical screen.
    EXPECT_LT(r.DeviceToLogical(plat::PointF{100.0f, 10.0f}).x, 0.0f);
    // The view offset is a distance: scaled, not moved by the bar.
    r.m_ViewCentre = {612.0f, 384.0f};
    EXPECT_FLOAT_EQ(r.ViewOffsetInDevicePixels().x, 140.625f);
}

TEST_F(RendererFixture, LogicalDrawingStaysInsideTheAreaAndTheSidesTakeTheEdgeColours)
{
    MakeImage("wall.pic", 64, 64, [](int, int) { return 0xFF808040u; });
    CRenderer& r = Start(1920, 1080);
    const int id = r.LoadImage("wall.pic");
    BeginFrame();
    const uint32_t sideBefore = BackPixel(239, 500);
    // Wider than the logical screen: clipped at the area's edges.
    r.DrawImageStretched(id, plat::Rect{-100, -10, 1124, 778}, 255);
    EXPECT_EQ(BackPixel(239, 500), sideBefore);
    EXPECT_EQ(BackPixel(1680, 500), sideBefore);
    EXPECT_EQ(BackPixel(240, 500), 0xFF808040u);
    EXPECT_EQ(BackPixel(1679, 500), 0xFF808040u);
    // The sides: the edge's colour, dimmed (5/8 of it and 8 more), on every pixel of both.
    r.FillScreenSides();
    const uint32_t calm = 0xFF000000u | (0x80 * 5 / 8 + 8) << 16 | (0x80 * 5 / 8 + 8) << 8 | (0x40 * 5 / 8 + 8);
    for (int y : {0, 500, 1079})
        for (int x : {0, 120, 239, 1680, 1919})
            EXPECT_EQ(BackPixel(x, y), calm) << x << "," << y;
    EXPECT_EQ(BackPixel(240, 500), 0xFF808040u) << "the picture itself is left alone";
    EndFrame();
}

TEST_F(RendererFixture, SolidFillsFollowTheClipping)
{
    CRenderer& r = Start();
    BeginFrame();
    const uint32_t outside = BackPixel(30, 30);
    const plat::Rect clip{0, 0, 14, 14};
    r.SetClipRect(&clip);
    r.FillRect(plat::Rect{10, 10, 20, 20}, 0xFF112233u);
    r.SetClipRect(nullptr);
    EXPECT_EQ(BackPixel(10, 10), 0xFF112233u);
    EXPECT_EQ(BackPixel(14, 14), 0xFF112233u) << "the clip rectangle includes its right and bottom edges";
    EXPECT_EQ(BackPixel(15, 15), outside);
    r.FillRect(plat::Rect{20, 20, 10, 10}, 0xFF445566u); // given backwards
    EXPECT_EQ(BackPixel(19, 19), 0xFF445566u);
    EXPECT_EQ(BackPixel(20, 20), outside);
    EndFrame();
}
