// The engine's device: format fall-backs, the registry's errors, frame steps, format names, camera.
#include "core/common.h"
#include "engine/CDevice.h"
#include "engine/CSingleton.h"
#include "engine/Camera.h"
#include "engine/FormatName.h"
#include "platform/gfx/SoftDevice.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

namespace {

// Runs f and returns the thrown Exception's description, followed by " | " and the parameters when
// Parameters() is non-null. The exception is deleted here, and an empty string means nothing was
// thrown.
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

// Resets the software device's test hooks on entry and exit, so refusals set in one test do not
// carry into another, even when an assertion ends the test early.
struct HooksGuard {
    HooksGuard() { plat::SoftGraphics::Hooks() = plat::SoftGraphics::TestHooks{}; }
    ~HooksGuard() { plat::SoftGraphics::Hooks() = plat::SoftGraphics::TestHooks{}; }
};

using plat::PixelFormat;

TEST(CDeviceTest, BackBufferFormatsFallBackInTheirOrder)
{
    HooksGuard guard;
    // Each case names the back-buffer formats to refuse, the requested width and depth, and the
    // format, width and depth the device should end with.
    struct Case {
        std::set<PixelFormat> refused;
        PixelFormat display;
        int width, depth;
        PixelFormat format;
        int expectWidth, expectDepth;
    } cases[] = {
        {{}, PixelFormat::X8R8G8B8, 1024, 32, PixelFormat::A8R8G8B8, 1024, 32},
        {{PixelFormat::A8R8G8B8}, PixelFormat::X8R8G8B8, 1024, 32, PixelFormat::X8R8G8B8, 1024, 32},
        {{PixelFormat::A8R8G8B8, PixelFormat::X8R8G8B8}, PixelFormat::X8R8G8B8, 1024, 32, PixelFormat::A4R4G4B4, 1024, 16},
        {{PixelFormat::A4R4G4B4, PixelFormat::A1R5G5B5}, PixelFormat::X8R8G8B8, 1024, 16, PixelFormat::R5G6B5, 1024, 16},
    };
    // Read down the cases, the 32-bit order is A8R8G8B8, then X8R8G8B8, then A4R4G4B4 at depth 16.
    // A 16-bit request with A4R4G4B4 and A1R5G5B5 refused lands on R5G6B5 without taking A8R8G8B8,
    // which is not refused.
    for (const Case& c : cases) {
        plat::SoftGraphics::Hooks().refusedBackBuffers = c.refused;
        CDevice device;
        // The height keeps the 4:3 ratio, so a width of 1024 gives 768.
        device.Init(c.width, 768 * c.width / 1024, c.depth);
        EXPECT_EQ(device.m_PresentParams.backBufferFormat, c.format);
        EXPECT_EQ(static_cast<int>(device.m_PresentParams.backBufferWidth), c.expectWidth);
        EXPECT_EQ(device.GetCaps()->m_nColorDepth, c.expectDepth);
        // After Init the device is the one held in the singleton slot, and GetD3D hands out the
        // same object the CDevice holds.
        EXPECT_EQ(CSingleton::GetDevice(), &device);
        EXPECT_EQ(CSingleton::GetD3D(), device.GetD3DDevice());
        device.Release();
    }
}

TEST(CDeviceTest, NoFormatAt1024RetriesAt800AndThenTheDisplayFormat)
{
    HooksGuard guard;
    // This set holds every back-buffer format the tests use, so no back-buffer format is accepted
    // at 1024 or at 800.
    const std::set<PixelFormat> all = {PixelFormat::A8R8G8B8, PixelFormat::X8R8G8B8, PixelFormat::A4R4G4B4,
                                       PixelFormat::A1R5G5B5, PixelFormat::R5G6B5,   PixelFormat::X1R5G5B5};
    plat::SoftGraphics::Hooks().refusedBackBuffers = all;
    plat::SoftGraphics::Hooks().displayFormat = PixelFormat::X8R8G8B8;
    {
        // This device's life ends with the block. Init throws, so Release is not called for it.
        CDevice device;
        // The error names the display format with its prefix, the same text FormatName gives.
        EXPECT_EQ(Caught([&] { device.Init(1024, 768, 32); }),
                  "Cannot initialize D3D9. Invalid display format. | Current Format: D3DFMT_X8R8G8B8");
    }
    // The desktop's own format is the last resort after the 800 x 600 retry.
    plat::SoftGraphics::Hooks().displayFormatAlwaysWorks = true;
    plat::SoftGraphics::Hooks().displayFormat = PixelFormat::R8G8B8;
    {
        CDevice device;
        device.Init(1024, 768, 32);
        EXPECT_EQ(device.m_PresentParams.backBufferFormat, PixelFormat::R8G8B8);
        EXPECT_EQ(device.m_PresentParams.backBufferWidth, 800u);
        EXPECT_EQ(device.m_PresentParams.backBufferHeight, 600u);
        device.Release();
    }
    // A device that refuses everything at 1024 wide ends as a device of 800 x 600.
    plat::SoftGraphics::Hooks() = plat::SoftGraphics::TestHooks{};
    plat::SoftGraphics::Hooks().refuseAllAtWidth = 1024;
    {
        CDevice device;
        device.Init(1024, 768, 32);
        // At 800 wide the first format in the order, A8R8G8B8, is taken and the depth stays 32.
        EXPECT_EQ(device.m_PresentParams.backBufferFormat, PixelFormat::A8R8G8B8);
        EXPECT_EQ(device.m_PresentParams.backBufferWidth, 800u);
        EXPECT_EQ(device.GetCaps()->m_nColorDepth, 32);
        device.Release();
    }
    // Set on top of the width refusal, this makes creating the Direct3D object itself fail. That
    // error carries no parameters, so no " | " appears.
    plat::SoftGraphics::Hooks().failCreate = true;
    {
        CDevice device;
        EXPECT_EQ(Caught([&] { device.Init(1024, 768, 32); }), "Cannot initialize a Direct3D object");
    }
}

// Getters of empty slots throw, slot 7 lies past the array, and a filled slot refuses a second
// pointer until it is set back to nullptr.
TEST(CSingletonTest, SlotsReportTheirErrors)
{
    EXPECT_EQ(Caught([] { CSingleton::GetRenderer(); }), "Renderer singleton does not exist");
    EXPECT_EQ(Caught([] { CSingleton::GetCamera(); }), "Camera singleton does not exist");
    EXPECT_EQ(Caught([] { CSingleton::Set(7, nullptr); }), "There is no such Singleton object. Array out of bound | Slot: 7");
    // The addresses of two locals fill slot 5, since any non-null pointer occupies it.
    int a = 0, b = 0;
    CSingleton::Set(5, &a);
    EXPECT_EQ(Caught([&] { CSingleton::Set(5, &b); }),
              "Singleton lcass already existed. Singleton class cannot be createed twice | Slot: 5");
    CSingleton::Set(5, nullptr);
    EXPECT_FALSE(CSingleton::Has(5));
    CSingleton::Set(5, &b);
    // Clearing at the end leaves slot 5 empty for other tests, because a and b die with this one.
    CSingleton::Set(5, nullptr);
}

TEST(FrameStepTest, ScalesByTheFrameAndCapsAtTwice)
{
    // Each case gives frames per second, the per-frame amount at 60 fps and the expected step; the
    // factor passed is 60 / fps.
    struct Case {
        float fps, amount, expected;
    } cases[] = {{60, 1.5f, 1.5f}, {30, 1.5f, 3.0f}, {20, 1.5f, 3.0f}, {30, -3.0f, -6.0f}, {120, 4.0f, 2.0f}, {10, -1.0f, -2.0f}};
    // At 30 fps, 1.5 doubles to 3. At 20 fps it would triple, but the cap holds it at 3. At 120
    // fps the factor 0.5 gives 2. At 10 fps, -1 would become -6 but stops at -2, so the cap bounds
    // the size in both directions.
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(FrameStep(c.amount, 60.0f / c.fps), c.expected) << c.fps << " " << c.amount;
}

TEST(FormatNameTest, NamesKnownFormatsWithOrWithoutPrefix)
{
    // With true the name carries the "D3DFMT_" prefix; with false it is the bare name.
    EXPECT_STREQ(FormatName(22, true), "D3DFMT_X8R8G8B8");
    EXPECT_STREQ(FormatName(22, false), "X8R8G8B8");
    EXPECT_STREQ(FormatName(41, true), "D3DFMT_P8");
    EXPECT_STREQ(FormatName(0x31545844, false), "DXT1");
    EXPECT_STREQ(FormatName(0x32595559, true), "D3DFMT_YUY2");
    EXPECT_STREQ(FormatName(117, true), "D3DFMT_CxV8U8");
    // Codes lying between known ones, and the largest 32-bit value, name nothing, and the prefix
    // is not added to "Unknown format".
    for (uint32_t unknown : {1u, 19u, 37u, 42u, 72u, 118u, 0xFFFFFFFFu})
        EXPECT_STREQ(FormatName(unknown, true), "Unknown format") << unknown;
}

TEST(CameraTest, DefaultsLookDownAndProjectWithTheViewportAspect)
{
    CCamera camera;
    // The default look direction (0, -1.3, -1.5) is not of unit length.
    const plat::Vector3 look = camera.LookDirection();
    EXPECT_FLOAT_EQ(look.x, 0.0f);
    EXPECT_FLOAT_EQ(look.y, -1.3f);
    EXPECT_FLOAT_EQ(look.z, -1.5f);
    const plat::Matrix4 a = camera.GetProjectionMatrix(plat::Viewport{0, 0, 800, 600, 0, 1});
    const plat::Matrix4 b = camera.GetProjectionMatrix(plat::Viewport{0, 0, 1024, 768, 0, 1});
    // The ratio of the y scale to the x scale equals the viewport's 4:3 aspect.
    EXPECT_FLOAT_EQ(a.m[1][1] / a.m[0][0], 4.0f / 3.0f);
    // 800 x 600 and 1024 x 768 share the same aspect, so the two matrices are equal.
    EXPECT_TRUE(a == b);
    // The eye looks at its look-at point: that point lies straight ahead on the view's -z axis.
    const plat::Vector3 at = plat::Vec3TransformCoord(camera.m_vAt, camera.GetViewMatrix());
    EXPECT_NEAR(at.x, 0.0f, 1e-5f);
    EXPECT_NEAR(at.y, 0.0f, 1e-5f);
    EXPECT_LT(at.z, 0.0f);
}

} // namespace
