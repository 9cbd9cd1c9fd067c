// Screenshots: the presented frame written as PNG, and the reasons when none can be written.
#include "support/RenderFixture.h"

#include "engine/CDevice.h"
#include "engine/Screenshot.h"
#include "platform/desktop/ImageDecoder.h"

using namespace enginetest;

namespace {

// A small 320 x 240 back buffer keeps the saved picture and the pixel indexing below short.
class ScreenshotTest : public RenderTest {
protected:
    int BackWidth() const override { return 320; }
    int BackHeight() const override { return 240; }
};

TEST_F(ScreenshotTest, WritesThePresentedFrame)
{
    std::string error;
    Picture red = MakePicture(16, 16, 0xFFFF0000u);
    WritePicture(Program() / "red.pic", red);
    const int image = R()->LoadImage("red.pic");
    BeginFrame();
    // Device coordinates, so the 16 x 16 picture covers pixels 10 to 25 across and 20 to 35 down.
    R()->SetCoordMode(kCoordDevice);
    R()->DrawImageAt(image, plat::PointF{10.0f, 20.0f}, 255);
    EndFrame();
    // Drawing after the present does not show in the screenshot.
    BeginFrame();
    R()->DrawImageAt(image, plat::PointF{100.0f, 100.0f}, 255);

    const std::string path = (Program() / "shot.png").string();
    // The frame presented by the EndFrame above is saved; the second draw is only in the back
    // buffer.
    ASSERT_TRUE(SaveScreenshot(path, error)) << error;
    plat::DecodedImage shot;
    ASSERT_TRUE(plat::DecodeImageFile(path, shot));
    ASSERT_EQ(shot.width, 320u);
    ASSERT_EQ(shot.height, 240u);
    // Alpha is forced to opaque before comparing, so the file's alpha does not matter.
    auto at = [&](int x, int y) { return shot.argb[static_cast<size_t>(y) * 320 + x] | 0xFF000000u; };
    EXPECT_EQ(at(10, 20), 0xFFFF0000u);
    EXPECT_EQ(at(25, 35), 0xFFFF0000u);
    EXPECT_EQ(at(26, 20), kBackground);
    EXPECT_EQ(at(100, 100), kBackground);
    EndFrame();

    // A folder that does not exist makes the write fail, and the error says why.
    EXPECT_FALSE(SaveScreenshot((Program() / "no" / "such" / "folder.png").string(), error));
    EXPECT_NE(error.find("cannot write"), std::string::npos);
}

TEST(Screenshot, NeedsADevice)
{
    std::string error;
    // No fixture, so no renderer and no device exists.
    EXPECT_FALSE(SaveScreenshot("shot.png", error));
    EXPECT_EQ(error, "no graphics device");
}

} // namespace
