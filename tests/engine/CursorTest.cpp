// Cursors: the ".cif" record list and its short or missing files, selection, hiding, and
// drawing at the hot spot in back-buffer pixels whatever the logical scaling.
#include "support/RenderFixture.h"

#include "core/common.h"
#include "engine/CSprite.h"
#include "engine/CSpriteManager.h"
#include "engine/CursorEntry.h"
#include "platform/desktop/WindowMessages.h"

#include <cstring>

using namespace enginetest;

namespace {

// Builds one 280-byte cursor record. The name fills the first 260 bytes, cut at 260 and
// zero-padded, followed by four 32-bit little-endian fields at offsets 260, 264, 268 and 272; for
// example, hotX 5 puts the bytes 05 00 00 00 at 260..263.
std::string Record(const std::string& file, int hotX, int hotY, bool animated)
{
    // Starting from zeros keeps a shorter name terminated and leaves bytes 276..279 zero.
    std::string bytes(280, '\0');
    std::memcpy(bytes.data(), file.data(), std::min<size_t>(file.size(), 260));
    // Writing the value byte by byte gives little-endian order whatever the host's byte order.
    auto put = [&](int offset, int32_t value) {
        for (int b = 0; b < 4; ++b)
            bytes[offset + b] = static_cast<char>((static_cast<uint32_t>(value) >> (8 * b)) & 0xFF);
    };
    put(260, hotX);
    put(264, hotY);
    // A fixed value that the loading test reads back through nReserved1, showing that the third
    // field is kept as written.
    put(268, 77);
    // With this flag set the loader builds a sprite instead of an image, as
    // AnimatedCursorsPlayTheirSprite checks through pSprite and nImage.
    put(272, animated ? 1 : 0);
    return bytes;
}

// Before each test runs, Cursor/arrow.pic (8 x 8 red) and Cursor/hand.pic (6 x 6 blue) are written
// into the program folder.
class CursorTest : public RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        // An 8 x 8 arrow: opaque red with a transparent bottom-right pixel.
        Picture arrow = MakePicture(8, 8, 0xFFFF0000u);
        // The transparent corner lets the scaled test see exactly where the arrow's last column
        // and row end.
        arrow.At(7, 7) = 0;
        WritePicture(Program() / "Cursor" / "arrow.pic", arrow);
        Picture hand = MakePicture(6, 6, 0xFF0000FFu);
        WritePicture(Program() / "Cursor" / "hand.pic", hand);
    }
    // Posts a mouse move and takes it off the queue, so the renderer has the new position before
    // DrawCursor. The ASSERT leaves only this helper, but gtest still marks the test failed.
    void MoveMouse(int x, int y)
    {
        m_Window.PostMessage(WM_MOUSEMOVE, 0, MakeMouseLParam(x, y));
        plat::WindowMessage message;
        ASSERT_TRUE(m_Window.PeekMessage(message));
    }
    // Draws a frame with only the cursor in it.
    void DrawCursorFrame()
    {
        // The frame stays open so that more can be drawn into it, and every caller ends it with
        // EndFrame.
        BeginFrame();
        R()->DrawCursor();
    }
};

TEST_F(CursorTest, RecordsUpToTheEndOfTheFileAShortOneEndingTheList)
{
    // Two whole records are followed by 100 bytes, too short for a third. The loader stops there,
    // so two cursors are expected, with cursor 0 selected.
    Put("Cursors.cif", Record("Cursor\\arrow.pic", 5, 5, false) + Record("Cursor\\hand.pic", 0, 0, false) +
                           std::string(100, 'x'));
    R()->LoadCursors("Cursors.cif");
    ASSERT_EQ(R()->m_Cursors.size(), 2u);
    EXPECT_EQ(R()->m_nCursor, 0);
    EXPECT_STREQ(R()->m_Cursors[1]->Record.szFileName, "Cursor\\hand.pic");
    EXPECT_EQ(R()->m_Cursors[0]->Record.nHotX, 5);
    EXPECT_EQ(R()->m_Cursors[0]->Record.nReserved1, 77);
    // A still cursor gets an image id and no sprite.
    EXPECT_GE(R()->m_Cursors[0]->nImage, 0);
    EXPECT_EQ(R()->m_Cursors[0]->pSprite, nullptr);
}

TEST_F(CursorTest, SelectionAndHiding)
{
    Put("Cursors.cif", Record("Cursor\\arrow.pic", 0, 0, false) + Record("Cursor\\hand.pic", 0, 0, false));
    R()->LoadCursors("Cursors.cif");
    struct Step {
        int number;
        int selected;
    };
    // Each step pairs a number with the selection it should leave. Numbers past the last cursor
    // (2, 99) fall back to 0, -1 is kept as no cursor, and every call returns the cursor count, 2.
    const Step steps[] = {{1, 1}, {2, 0}, {1, 1}, {99, 0}, {-1, -1}, {0, 0}};
    for (const Step& s : steps) {
        EXPECT_EQ(R()->SelectCursor(s.number), 2);
        EXPECT_EQ(R()->m_nCursor, s.selected) << s.number;
    }
    // With hot spot 0 the 6 x 6 hand covers (50, 50) to (55, 55), so (52, 52) lies inside it.
    MoveMouse(50, 50);
    R()->SelectCursor(1);
    R()->ShowGameCursor(false);
    DrawCursorFrame();
    EXPECT_EQ(Pixel(52, 52), kBackground);
    EXPECT_EQ(R()->m_nCursor, 1); // hiding keeps the choice
    R()->ShowGameCursor(true);
    // A second draw in the same open frame, with the cursor now shown, paints the blue hand over
    // the background.
    R()->DrawCursor();
    EXPECT_EQ(Pixel(52, 52), 0xFF0000FFu);
    EndFrame();
    // With -1 selected nothing is drawn, even though the cursor is shown.
    R()->SelectCursor(-1);
    R()->ShowGameCursor(true);
    DrawCursorFrame();
    EXPECT_EQ(Pixel(52, 52), kBackground);
    EndFrame();
}

TEST_F(CursorTest, EmptyOrMissingFiles)
{
    // An empty file loads no records, so SelectCursor returns 0 and the draw leaves the
    // background.
    Put("Empty.cif", "");
    R()->LoadCursors("Empty.cif");
    EXPECT_TRUE(R()->m_Cursors.empty());
    EXPECT_EQ(R()->SelectCursor(0), 0);
    MoveMouse(10, 10);
    DrawCursorFrame();
    EXPECT_EQ(Pixel(10, 10), kBackground);
    EndFrame();

    // The exception is a heap object; the catch checks its description, source class and
    // parameters, then deletes it.
    try {
        R()->LoadCursors("Missing.cif");
        ADD_FAILURE() << "no error";
    } catch (Exception* e) {
        EXPECT_EQ(e->Description(), "Curor info CIF file does not exist.");
        EXPECT_EQ(e->SourceClass(), "CRenderer");
        EXPECT_STREQ(e->Parameters(), "CIF Filename: \"Missing.cif\"");
        delete e;
    }
}

TEST_F(CursorTest, PicturesOutsideTheGameFoldersAreNotRead)
{
    // The first name climbs out of the game's folders. Its record still keeps slot 0 so the
    // numbering holds, but no image is read (nImage -1) and drawing cursor 0 shows nothing.
    Put("Cursors.cif", Record("..\\program\\Cursor\\arrow.pic", 0, 0, false) + Record("Cursor\\hand.pic", 0, 0, false));
    R()->LoadCursors("Cursors.cif");
    ASSERT_EQ(R()->m_Cursors.size(), 2u); // the numbering is kept
    EXPECT_EQ(R()->m_Cursors[0]->nImage, -1);
    MoveMouse(30, 30);
    DrawCursorFrame();
    EXPECT_EQ(Pixel(31, 31), kBackground);
    R()->SelectCursor(1);
    R()->DrawCursor();
    // The hand at (30, 30) with hot spot 0 covers (31, 31).
    EXPECT_EQ(Pixel(31, 31), 0xFF0000FFu);
    EndFrame();
}

TEST_F(CursorTest, AnimatedCursorsPlayTheirSprite)
{
    CSpriteManager manager;
    // The 8 x 4 sheet is green on its left half and yellow on its right, so the pixel under the
    // mouse tells which half is shown.
    Picture sheet = MakePicture(8, 4, 0xFF00FF00u);
    for (int y = 0; y < 4; ++y)
        for (int x = 4; x < 8; ++x)
            sheet.At(x, y) = 0xFFFFFF00u;
    WritePicture(Program() / "Cursor" / "busy.pic", sheet);
    Put("Cursor/busy.spt", "default 2 100\n");
    // Hot spot (1, 1) with the mouse at (41, 41) puts the sprite's top-left at (40, 40).
    Put("Cursors.cif", Record("Cursor\\busy.spt", 1, 1, true));
    R()->LoadCursors("Cursors.cif");
    ASSERT_NE(R()->m_Cursors[0]->pSprite, nullptr);
    EXPECT_EQ(R()->m_Cursors[0]->nImage, -1);
    // The cursor's sprite is counted by the CSpriteManager built in this test, and AdvanceAll on
    // that manager is what changes the cursor's picture.
    EXPECT_EQ(manager.Count(), 1u);
    MoveMouse(41, 41);
    DrawCursorFrame();
    EXPECT_EQ(Pixel(41, 41), 0xFF00FF00u);
    // After AdvanceAll(100) the sprite shows the yellow right half.
    manager.AdvanceAll(100);
    R()->DrawCursor();
    EXPECT_EQ(Pixel(41, 41), 0xFFFFFF00u);
    EndFrame();
}

// The cursor is placed and sized in back-buffer pixels, also on a back buffer smaller than the
// logical screen.
class ScaledCursorTest : public CursorTest {
protected:
    // 800 x 600 replaces the fixture's back-buffer size.
    int BackWidth() const override { return 800; }
    int BackHeight() const override { return 600; }
};

// The mouse at (100, 100) less hot spot (5, 5) puts the top-left at (95, 95). Drawn unscaled, the
// 8 columns run from 95 to 102, (102, 102) is the transparent corner, and (103, 100) lies past the
// right edge.
TEST_F(ScaledCursorTest, HotSpotMarksTheMouseInBackBufferPixels)
{
    Put("Cursors.cif", Record("Cursor\\arrow.pic", 5, 5, false));
    R()->LoadCursors("Cursors.cif");
    MoveMouse(100, 100);
    DrawCursorFrame();
    EXPECT_EQ(Pixel(94, 95), kBackground);
    EXPECT_EQ(Pixel(95, 94), kBackground);
    EXPECT_EQ(Pixel(95, 95), 0xFFFF0000u);   // the top-left at the mouse less the hot spot
    EXPECT_EQ(Pixel(101, 102), 0xFFFF0000u); // unscaled: 8 pixels wide
    EXPECT_EQ(Pixel(102, 102), kBackground); // the transparent corner
    EXPECT_EQ(Pixel(103, 100), kBackground);
    EXPECT_EQ(R()->m_nCoordMode, kCoordLogical); // restored after the draw
    // The 24 x 24 region from (88, 88) holds the whole cursor with a margin around it.
    ExpectGolden("cursor_hotspot", 88, 88, 24, 24);
    EndFrame();
}

TEST_F(CursorTest, HotSpotOnAFullSizeBackBuffer)
{
    // Hot spot (3, 6) with the mouse at (12, 12) puts the top-left at (9, 6), so column 8 is still
    // background.
    Put("Cursors.cif", Record("Cursor\\arrow.pic", 3, 6, false));
    R()->LoadCursors("Cursors.cif");
    MoveMouse(12, 12);
    DrawCursorFrame();
    EXPECT_EQ(Pixel(9, 6), 0xFFFF0000u);
    EXPECT_EQ(Pixel(8, 6), kBackground);
    EndFrame();
}

} // namespace
