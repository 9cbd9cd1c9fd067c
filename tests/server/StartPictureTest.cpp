// The start picture of the web pages: unit kinds in order, and units drawn where their docks are.
#include "StartPicture.h"

#include "puzzle/PuzzleLayout.h"

#include <gtest/gtest.h>

#include <zlib.h>

using namespace exchange_server;

namespace {

uint32_t PixelAt(const RGB_IMAGE& image, int x, int y)
{
    const uint8_t* p = &image.Pixels[(static_cast<size_t>(y) * image.nWidth + x) * 3];
    return static_cast<uint32_t>(p[0]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[2];
}

LEVEL_FILE Level()
{
    LEVEL_FILE level;
    level.strBackdrop = "Background\\doc3_bot2_meadow.bkf";
    level.Records = {{"Template\\Fox.puzz", 0, 0}, {"Template\\Hen.puzz", 0, 1}, {"Template\\fox.puzz", 0, 2},
                     {"Template\\Cabbage.puzz", 1, 3}, {"Template\\Hen.puzz", -1, -1}};
    return level;
}

} // namespace

TEST(StartPicture, KindsInOrderOfFirstUnitOnADock)
{
    const std::vector<UNIT_KIND> kinds = UnitKinds(Level());
    ASSERT_EQ(kinds.size(), 3u);
    EXPECT_EQ(kinds[0].strName, "Fox");
    EXPECT_EQ(kinds[0].nCount, 2); // type names compare without case, as the game's files do
    EXPECT_EQ(kinds[1].strName, "Hen");
    EXPECT_EQ(kinds[1].nCount, 1); // the unit saved in the boat is not on the picture
    EXPECT_EQ(kinds[2].strName, "Cabbage");
    EXPECT_NE(kinds[0].nColour, kinds[1].nColour);
    EXPECT_NE(kinds[1].nColour, kinds[2].nColour);
}

TEST(StartPicture, UnitsStandAtTheirDockPlaces)
{
    const LEVEL_FILE level = Level();
    const std::vector<UNIT_KIND> kinds = UnitKinds(level);
    const int layout = 0; // four docks
    const RGB_IMAGE image = DrawStartPicture(level, layout);
    const PUZZLE_LAYOUT& docks = GetLayout(layout);
    EXPECT_EQ(image.nWidth, docks.nWidth / 2);
    // Dock 0 has its water on the right: places run leftwards from its x. Dock 1 runs rightwards.
    const struct {
        int dock, place, kind;
    } units[] = {{0, 0, 0}, {0, 1, 1}, {0, 2, 0}, {1, 3, 2}};
    for (const auto& u : units) {
        const DOCK_INFO& dock = docks.Docks[u.dock];
        const float offset = kPlaceSpacing * static_cast<float>(u.place);
        const float x = static_cast<float>(dock.nX) + (dock.nSide == kSideRiverLeft ? offset : -offset);
        EXPECT_EQ(PixelAt(image, static_cast<int>(x / 2.0f + 0.5f), 80), kinds[static_cast<size_t>(u.kind)].nColour)
            << "dock " << u.dock << " place " << u.place;
    }
    // An empty place shows no unit.
    const float empty = static_cast<float>(docks.Docks[0].nX) - kPlaceSpacing * 5.0f;
    for (const UNIT_KIND& kind : kinds)
        EXPECT_NE(PixelAt(image, static_cast<int>(empty / 2.0f), 80), kind.nColour);
}

TEST(StartPicture, PngHoldsThePixels)
{
    RGB_IMAGE image(3, 2, 0x102030);
    image.Set(2, 1, 0xFF8000);
    image.Set(7, 7, 0x000000); // outside: passed over
    const std::string png = EncodePng(image);
    ASSERT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    EXPECT_EQ(png.substr(12, 4), "IHDR");
    const size_t idat = png.find("IDAT");
    ASSERT_NE(idat, std::string::npos);
    const auto length = static_cast<uLong>(static_cast<unsigned char>(png[idat - 2]) << 8 |
                                           static_cast<unsigned char>(png[idat - 1]));
    std::string raw(2 * (1 + 9), '\0');
    uLongf rawSize = raw.size();
    ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(raw.data()), &rawSize,
                         reinterpret_cast<const Bytef*>(png.data() + idat + 4), length),
              Z_OK);
    EXPECT_EQ(raw, std::string("\0\x10\x20\x30\x10\x20\x30\x10\x20\x30"
                               "\0\x10\x20\x30\x10\x20\x30\xFF\x80\x00",
                               20));
}
