// The software device: creation and its refusals, loss and reset, coverage rules, the pixel
// pipeline's arithmetic, clipping, and agreement of the span kernels with the reference path.
#include "platform/gfx/DeviceImageUtil.h"
#include "platform/gfx/PixelConvert.h"
#include "platform/gfx/SoftDevice.h"
#include "platform/gfx/SoftRaster.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

using namespace plat;

namespace {

// The layout follows kFvf: a pre-transformed position with reciprocal w, diffuse and specular
// packed as ARGB, and one texture coordinate pair. Its size is passed as the stride.
struct Vertex {
    float x, y, z, rhw;
    uint32_t diffuse, specular;
    float u, v;
};
constexpr uint32_t kFvf = kFvfXyzRhw | kFvfDiffuse | kFvfSpecular | kFvfTex1;

class DeviceFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Hooks() are process-wide switches, so they are reset before creating anything. That
        // keeps refusals or forced paths from an earlier test from leaking in; TearDown resets
        // them again.
        SoftGraphics::Hooks() = SoftGraphics::TestHooks{};
        m_pGraphics = SoftGraphics::Create(kGraphicsSdkVersion);
        ASSERT_NE(m_pGraphics, nullptr);
        PresentParams pp;
        pp.backBufferWidth = 64;
        pp.backBufferHeight = 48;
        pp.backBufferFormat = PixelFormat::X8R8G8B8;
        // Pixel and CountPixels hard-code this 64x48 back buffer.
        ASSERT_EQ(m_pGraphics->CreateDevice(0, kDeviceTypeHal, nullptr, kCreateSoftwareVertexProcessing, &pp, &m_pDevice),
                  kDevOk);
        m_pDevice->SetFVF(kFvf);
        // With culling and lighting off, any winding draws with its vertex colours.
        m_pDevice->SetRenderState(RenderState::CullMode, kCullNone);
        m_pDevice->SetRenderState(RenderState::Lighting, 0);
        // Colour and alpha are both texture times diffuse. The pipeline and span tests base their
        // expected values on this setup.
        m_pDevice->SetTextureStageState(0, StageState::ColorOp, kTexOpModulate);
        m_pDevice->SetTextureStageState(0, StageState::ColorArg1, kTexArgTexture);
        m_pDevice->SetTextureStageState(0, StageState::ColorArg2, kTexArgDiffuse);
        m_pDevice->SetTextureStageState(0, StageState::AlphaOp, kTexOpModulate);
        m_pDevice->SetTextureStageState(0, StageState::AlphaArg1, kTexArgTexture);
        m_pDevice->SetTextureStageState(0, StageState::AlphaArg2, kTexArgDiffuse);
        // The scene is begun once here, and every draw in the fixture tests happens inside it.
        m_pDevice->BeginScene();
    }
    void TearDown() override
    {
        // Textures are released first, then the device, then the graphics object that created it.
        for (SoftTexture* t : m_Textures)
            t->Release();
        if (m_pDevice)
            m_pDevice->Release();
        if (m_pGraphics)
            m_pGraphics->Release();
        SoftGraphics::Hooks() = SoftGraphics::TestHooks{};
    }

    // Creates a one-level managed texture and fills it row by row. WriteRowArgb converts each ARGB
    // row into the format, and rows are stepped by lr.pitch because the locked pitch need not
    // equal the packed row width.
    SoftTexture* MakeTexture(int w, int h, const std::vector<uint32_t>& argb, PixelFormat format = PixelFormat::A8R8G8B8)
    {
        SoftTexture* t = nullptr;
        EXPECT_EQ(m_pDevice->CreateTexture(w, h, 1, 0, format, Pool::Managed, &t), kDevOk);
        LockedRect lr;
        t->LockRect(0, &lr, nullptr, 0);
        for (int y = 0; y < h; ++y)
            WriteRowArgb(format, argb.data() + y * w, static_cast<uint8_t*>(lr.bits) + y * lr.pitch, w, nullptr);
        t->UnlockRect(0);
        // Kept so TearDown can release it.
        m_Textures.push_back(t);
        return t;
    }

    // Two triangles covering (l, t)-(r, b) with texture coordinates (u0, v0)-(u1, v1).
    void Quad(float l, float t, float r, float b, uint32_t diffuse, uint32_t specular = 0, float u0 = 0, float v0 = 0,
              float u1 = 1, float v1 = 1)
    {
        // The two triangles (l,t),(r,t),(l,b) and (r,t),(r,b),(l,b) share the diagonal, with z 0
        // and rhw 1.
        Vertex q[6] = {{l, t, 0, 1, diffuse, specular, u0, v0}, {r, t, 0, 1, diffuse, specular, u1, v0},
                       {l, b, 0, 1, diffuse, specular, u0, v1}, {r, t, 0, 1, diffuse, specular, u1, v0},
                       {r, b, 0, 1, diffuse, specular, u1, v1}, {l, b, 0, 1, diffuse, specular, u0, v1}};
        ASSERT_EQ(m_pDevice->DrawPrimitiveUP(PrimitiveType::TriangleList, 2, q, sizeof(Vertex)), kDevOk);
    }

    // The back buffer is row-major with 64 pixels per row.
    uint32_t Pixel(int x, int y) const { return m_pDevice->BackBufferPixels()[y * 64 + x]; }
    int CountPixels(uint32_t value) const
    {
        int n = 0;
        for (int i = 0; i < 64 * 48; ++i)
            n += m_pDevice->BackBufferPixels()[i] == value;
        return n;
    }

    SoftGraphics* m_pGraphics = nullptr;
    SoftDevice* m_pDevice = nullptr;
    std::vector<SoftTexture*> m_Textures;
};

TEST(SoftGraphicsTest, CreatesDevicesOnlyInTheBackBufferFormatsItAccepts)
{
    SoftGraphics::Hooks() = SoftGraphics::TestHooks{};
    SoftGraphics* graphics = SoftGraphics::Create(kGraphicsSdkVersion);
    ASSERT_NE(graphics, nullptr);
    struct Case {
        PixelFormat format;
        bool accepted;
    } cases[] = {{PixelFormat::A8R8G8B8, true}, {PixelFormat::X8R8G8B8, true},  {PixelFormat::A4R4G4B4, true},
                 {PixelFormat::A1R5G5B5, true}, {PixelFormat::R5G6B5, true},    {PixelFormat::X1R5G5B5, true},
                 {PixelFormat::P8, false},      {PixelFormat::R8G8B8, false},   {PixelFormat::A8R3G3B2, false}};
    // The six 16- and 32-bit RGB formats must be accepted and the other three refused. Any
    // non-negative result counts as success.
    for (const Case& c : cases) {
        PresentParams pp;
        pp.backBufferWidth = 32;
        pp.backBufferHeight = 32;
        pp.backBufferFormat = c.format;
        SoftDevice* device = nullptr;
        EXPECT_EQ(graphics->CreateDevice(0, kDeviceTypeHal, nullptr, 0, &pp, &device) >= 0, c.accepted)
            << static_cast<int>(c.format);
        if (device)
            device->Release();
    }
    // A refused format fails even though the device could hold it; a zero size always fails.
    SoftGraphics::Hooks().refusedBackBuffers = {PixelFormat::X8R8G8B8};
    PresentParams pp;
    pp.backBufferWidth = 32;
    pp.backBufferHeight = 32;
    pp.backBufferFormat = PixelFormat::X8R8G8B8;
    SoftDevice* device = nullptr;
    EXPECT_LT(graphics->CreateDevice(0, kDeviceTypeHal, nullptr, 0, &pp, &device), 0);
    // A failed creation leaves the out pointer null.
    EXPECT_EQ(device, nullptr);
    pp.backBufferFormat = PixelFormat::A8R8G8B8;
    pp.backBufferWidth = 0;
    EXPECT_LT(graphics->CreateDevice(0, kDeviceTypeHal, nullptr, 0, &pp, &device), 0);
    graphics->Release();
    // failCreate makes Create itself return null.
    SoftGraphics::Hooks().failCreate = true;
    EXPECT_EQ(SoftGraphics::Create(kGraphicsSdkVersion), nullptr);
    SoftGraphics::Hooks() = SoftGraphics::TestHooks{};
    // Create with version 30 returns null.
    EXPECT_EQ(SoftGraphics::Create(30), nullptr);
}

TEST_F(DeviceFixture, LossAndResetFollowTheCooperativeLevel)
{
    EXPECT_EQ(m_pDevice->TestCooperativeLevel(), kDevOk);
    // While Lost, Reset and Present fail. Only after the state moves to NotReset does Reset
    // succeed and bring the level back to kDevOk.
    m_pDevice->SimulateLoss(DeviceLossState::Lost);
    EXPECT_EQ(m_pDevice->TestCooperativeLevel(), kDevDeviceLost);
    PresentParams pp = m_pDevice->Parameters();
    EXPECT_LT(m_pDevice->Reset(&pp), 0);
    EXPECT_LT(m_pDevice->Present(nullptr, nullptr, nullptr, nullptr), 0);
    // Drawing while lost succeeds and changes nothing.
    m_pDevice->SetRenderState(RenderState::AlphaBlendEnable, 0);
    Quad(0, 0, 64, 48, 0xFFFFFFFF);
    // The back buffer still holds its initial zeros, so the white quad drew nothing.
    EXPECT_EQ(CountPixels(0), 64 * 48);
    m_pDevice->SimulateLoss(DeviceLossState::NotReset);
    EXPECT_EQ(m_pDevice->TestCooperativeLevel(), kDevDeviceNotReset);
    EXPECT_EQ(m_pDevice->Reset(&pp), kDevOk);
    EXPECT_EQ(m_pDevice->TestCooperativeLevel(), kDevOk);
}

TEST_F(DeviceFixture, RectanglesCoverPixelCentresWithTheTopLeftRule)
{
    struct Case {
        float l, t, r, b;
        // Pixel centres sit at x + 0.5. In the third case the left edge 10.4 holds centre 10.5,
        // and the right edge 20.6 holds centre 20.5, so x runs 10..20 and x1 is 21. Top 10.6
        // misses centre 10.5, so y starts at 11; bottom 15.4 takes 14.5 but not 15.5, so y1 is 15.
        int x0, y0, x1, y1; // covered pixels [x0, x1) x [y0, y1)
    } cases[] = {
        {10, 10, 20, 15, 10, 10, 20, 15},
        {10.5f, 10.5f, 20.5f, 15.5f, 10, 10, 20, 15}, // centres on the left/top edge are in, right/bottom out
        {10.4f, 10.6f, 20.6f, 15.4f, 10, 11, 21, 15},
        {-5, -5, 3, 2, 0, 0, 3, 2},                   // clipped by the buffer
        {60, 40, 80, 60, 60, 40, 64, 48},
    };
    m_pDevice->SetTexture(0, nullptr);
    for (const Case& c : cases) {
        // Clearing to 0 before each case lets the count see only the current quad.
        m_pDevice->Clear(0, nullptr, kClearTarget, 0, 1.0f, 0);
        Quad(c.l, c.t, c.r, c.b, 0xFFFFFFFF);
        int expected = (c.x1 - c.x0) * (c.y1 - c.y0);
        EXPECT_EQ(CountPixels(0xFFFFFFFF), expected) << c.l << "," << c.t;
        // Checking both corners catches a rectangle shifted by one pixel that still has the right
        // count.
        EXPECT_EQ(Pixel(c.x0, c.y0), 0xFFFFFFFFu);
        EXPECT_EQ(Pixel(c.x1 - 1, c.y1 - 1), 0xFFFFFFFFu);
    }
}

TEST_F(DeviceFixture, TrianglesSharingAnEdgeTouchEveryPixelOnce)
{
    // Additive blending shows a pixel drawn twice as 2.
    m_pDevice->SetRenderState(RenderState::AlphaBlendEnable, 1);
    // With One/One and a colour of 1 in every channel, a pixel drawn once reads 0x01010101 and one
    // drawn twice reads 0x02020202.
    m_pDevice->SetRenderState(RenderState::SrcBlend, kBlendOne);
    m_pDevice->SetRenderState(RenderState::DestBlend, kBlendOne);
    // The triangles (A,B,C), (B,D,C) and (C,D,E) share the edges B–C and C–D. Non-integer vertices
    // make those edges pass near pixel centres.
    Vertex fan[9] = {{5.3f, 4.1f, 0, 1, 0x01010101, 0, 0, 0},  {40.7f, 9.2f, 0, 1, 0x01010101, 0, 0, 0},
                     {20.5f, 30.5f, 0, 1, 0x01010101, 0, 0, 0}, {40.7f, 9.2f, 0, 1, 0x01010101, 0, 0, 0},
                     {50.0f, 40.0f, 0, 1, 0x01010101, 0, 0, 0}, {20.5f, 30.5f, 0, 1, 0x01010101, 0, 0, 0},
                     {20.5f, 30.5f, 0, 1, 0x01010101, 0, 0, 0}, {50.0f, 40.0f, 0, 1, 0x01010101, 0, 0, 0},
                     {8.0f, 44.0f, 0, 1, 0x01010101, 0, 0, 0}};
    ASSERT_EQ(m_pDevice->DrawPrimitiveUP(PrimitiveType::TriangleList, 3, fan, sizeof(Vertex)), kDevOk);
    EXPECT_EQ(CountPixels(0x02020202), 0);
    // The lower bound confirms the triangles were really drawn and not skipped altogether.
    EXPECT_GT(CountPixels(0x01010101), 600);
}

TEST_F(DeviceFixture, CullingDropsTrianglesByWinding)
{
    // With y pointing down, (0,0), (20,0), (0,20) winds clockwise on screen.
    Vertex cw[3] = {{0, 0, 0, 1, 0xFFFFFFFF, 0, 0, 0}, {20, 0, 0, 1, 0xFFFFFFFF, 0, 0, 0}, {0, 20, 0, 1, 0xFFFFFFFF, 0, 0, 0}};
    // Swapping two vertices reverses the winding.
    Vertex ccw[3] = {cw[0], cw[2], cw[1]};
    for (uint32_t cull : {kCullNone, kCullCCW, kCullCW}) {
        m_pDevice->SetRenderState(RenderState::CullMode, cull);
        for (int winding = 0; winding < 2; ++winding) {
            m_pDevice->Clear(0, nullptr, kClearTarget, 0, 1.0f, 0);
            m_pDevice->DrawPrimitiveUP(PrimitiveType::TriangleList, 1, winding ? ccw : cw, sizeof(Vertex));
            bool drawn = CountPixels(0xFFFFFFFF) > 0;
            // A cull mode removes the winding it names. kCullCCW keeps the clockwise triangle, and
            // kCullCW keeps the counter-clockwise one.
            bool expected = cull == kCullNone || (cull == kCullCCW && winding == 0) || (cull == kCullCW && winding == 1);
            EXPECT_EQ(drawn, expected) << "cull " << cull << " winding " << winding;
        }
    }
}

TEST_F(DeviceFixture, PipelineModulatesAddsSpecularTestsAlphaAndBlends)
{
    // The texel has a=128, r=255, g=128, b=64.
    SoftTexture* tex = MakeTexture(1, 1, {0x80FF8040});
    m_pDevice->SetTexture(0, tex);
    m_pDevice->SetRenderState(RenderState::AlphaBlendEnable, 1);
    m_pDevice->SetRenderState(RenderState::SrcBlend, kBlendSrcAlpha);
    m_pDevice->SetRenderState(RenderState::DestBlend, kBlendInvSrcAlpha);
    m_pDevice->SetRenderState(RenderState::AlphaTestEnable, 1);
    m_pDevice->SetRenderState(RenderState::AlphaFunc, kCmpGreaterEqual);
    m_pDevice->SetRenderState(RenderState::AlphaRef, 8);
    m_pDevice->SetRenderState(RenderState::SpecularEnable, 1);
    // The destination has a=255, r=0, g=0, b=255, which the blend lambda's constants 0xFF and 0
    // mirror.
    const uint32_t dst = 0xFF0000FF;
    struct Case {
        uint32_t diffuse, specular, expected;
    } cases[] = {
        // texel a=128: src part round(c*128/255), destination part round(c*127/255)
        {0xFFFFFFFF, 0, 0xC0800020u | 0x0000007Fu},
        // diffuse halves the colour and alpha: a = round(128*128/255) = 64
        {0x80808080, 0, 0},  // filled in below from the formula
        // specular saturates red, adds to blue only on the source side
        {0xFFFFFFFF, 0x00400010, 0},
        // alpha 7 after modulation fails the alpha test: the destination stays
        {0x0EFFFFFF, 0, dst},
    };
    auto d255 = [](uint32_t t) { return raster::Div255(t); };
    // The lambda models SrcAlpha/InvSrcAlpha. Each channel is Div255(src*a) + Div255(dst*(255-a)),
    // with the source alpha blending the alpha channel as well.
    auto blend = [&](uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
        uint32_t ia = 255 - a;
        return ((d255(a * a) + d255(0xFF * ia)) << 24) | ((d255(r * a) + d255(0 * ia)) << 16) |
               ((d255(g * a) + d255(0 * ia)) << 8) | (d255(b * a) + d255(0xFF * ia));
    };
    cases[0].expected = blend(128, 255, 128, 64);
    // Diffuse 0x80 scales every texel channel by 128/255: a=64, r=128, g=64, b=32.
    cases[1].expected = blend(d255(128 * 128), d255(255 * 128), d255(128 * 128), d255(64 * 128));
    // Specular 0x00400010 adds 0x40 to red, which saturates at 255, and 0x10 to blue, giving
    // 64+16=80. Green is unchanged.
    cases[2].expected = blend(128, 255, 128, std::min(255u, 64u + 0x10u));
    // Every case runs through the span path and again through the reference pipeline, and both
    // must give the identical pixel.
    for (bool reference : {false, true}) {
        SoftGraphics::Hooks().forceReferencePipeline = reference;
        for (const Case& c : cases) {
            m_pDevice->Clear(0, nullptr, kClearTarget, dst, 1.0f, 0);
            // Pixel (1,1) lies well inside the 4x4 quad.
            Quad(0, 0, 4, 4, c.diffuse, c.specular);
            EXPECT_EQ(Pixel(1, 1), c.expected) << std::hex << c.diffuse << " " << c.specular << " ref " << reference;
        }
    }
    EXPECT_EQ(cases[2].expected >> 16 & 0xFF, cases[0].expected >> 16 & 0xFF); // red was 255 already
}

TEST_F(DeviceFixture, BlendFactorsFollowTheirNumbers)
{
    const uint32_t src = 0x80402010, dst = 0x40C08020;
    // Extracts the 8-bit channel at bit shift s.
    auto ch = [](uint32_t c, int s) { return (c >> s) & 255u; };
    struct Case {
        uint32_t srcBlend, destBlend;
    } cases[] = {{kBlendOne, kBlendZero},          {kBlendOne, kBlendOne},         {kBlendSrcAlpha, kBlendOne},
                 {kBlendZero, kBlendSrcColor},     {kBlendDestColor, kBlendZero},  {kBlendInvDestAlpha, kBlendDestAlpha},
                 {kBlendSrcAlphaSat, kBlendInvSrcColor}, {kBlendInvDestColor, kBlendSrcAlpha}};
    for (const Case& c : cases) {
        uint32_t expected = 0;
        for (int s = 0; s < 32; s += 8) {
            // The factor models each blend constant per channel. SrcAlphaSat is min(src alpha, 255
            // - dst alpha) for colour channels and 255 for alpha; with these colours that is
            // min(128, 191) = 128.
            auto factor = [&](uint32_t f) -> uint32_t {
                switch (f) {
                case kBlendZero: return 0;
                case kBlendOne: return 255;
                case kBlendSrcColor: return ch(src, s);
                case kBlendInvSrcColor: return 255 - ch(src, s);
                case kBlendSrcAlpha: return src >> 24;
                case kBlendDestAlpha: return dst >> 24;
                case kBlendInvDestAlpha: return 255 - (dst >> 24);
                case kBlendDestColor: return ch(dst, s);
                case kBlendInvDestColor: return 255 - ch(dst, s);
                case kBlendSrcAlphaSat: return s == 24 ? 255 : std::min(src >> 24, 255 - (dst >> 24));
                }
                return 0;
            };
            uint32_t v = raster::Div255(ch(src, s) * factor(c.srcBlend)) + raster::Div255(ch(dst, s) * factor(c.destBlend));
            // Each channel saturates at 255. With One/One, red becomes 0x40+0xC0 = 0x100, which
            // clamps to 255.
            expected |= std::min(255u, v) << s;
        }
        // Without a texture the source colour is the vertex diffuse alone, as the expected value
        // assumes.
        m_pDevice->SetTexture(0, nullptr);
        m_pDevice->SetRenderState(RenderState::AlphaBlendEnable, 1);
        m_pDevice->SetRenderState(RenderState::SrcBlend, c.srcBlend);
        m_pDevice->SetRenderState(RenderState::DestBlend, c.destBlend);
        m_pDevice->Clear(0, nullptr, kClearTarget, dst, 1.0f, 0);
        Quad(0, 0, 4, 4, src);
        EXPECT_EQ(Pixel(2, 2), expected) << c.srcBlend << "/" << c.destBlend;
    }
}

// Depth clears, whole and partial, reach the depth test of later draws in the order they came.
TEST_F(DeviceFixture, DepthClearsReachTheDepthTest)
{
    PresentParams pp;
    pp.backBufferWidth = 64;
    pp.backBufferHeight = 48;
    pp.backBufferFormat = PixelFormat::X8R8G8B8;
    // The fixture's device is created without enableAutoDepthStencil, so a second device with a
    // depth buffer is made here.
    pp.enableAutoDepthStencil = true;
    SoftDevice* device = nullptr;
    ASSERT_EQ(m_pGraphics->CreateDevice(0, kDeviceTypeHal, nullptr, kCreateSoftwareVertexProcessing, &pp, &device), kDevOk);
    device->SetFVF(kFvf);
    device->SetRenderState(RenderState::CullMode, kCullNone);
    device->SetRenderState(RenderState::ZEnable, 1);
    device->SetRenderState(RenderState::ZWriteEnable, 1);
    device->SetRenderState(RenderState::ZFunc, kCmpLess);
    device->BeginScene();
    auto fill = [&](float z, uint32_t colour) {
        Vertex q[6] = {{0, 0, z, 1, colour, 0, 0, 0},  {64, 0, z, 1, colour, 0, 0, 0}, {0, 48, z, 1, colour, 0, 0, 0},
                       {64, 0, z, 1, colour, 0, 0, 0}, {64, 48, z, 1, colour, 0, 0, 0}, {0, 48, z, 1, colour, 0, 0, 0}};
        ASSERT_EQ(device->DrawPrimitiveUP(PrimitiveType::TriangleList, 2, q, sizeof(Vertex)), kDevOk);
    };
    auto at = [&](int x, int y) { return device->BackBufferPixels()[y * 64 + x]; };
    const Rect corner{0, 0, 8, 8};
    device->Clear(0, nullptr, kClearTarget | kClearZBuffer, 0xFF000000, 0.5f, 0);
    // Depth is now 0.5 everywhere except an 8x8 corner at 0.2.
    device->Clear(1, &corner, kClearZBuffer, 0, 0.2f, 0);
    // Under kCmpLess, 0.3 fails against 0.2 in the corner but passes against 0.5 elsewhere and
    // writes 0.3 there.
    fill(0.3f, 0xFFFF0000); // behind the corner, in front of the rest
    EXPECT_EQ(at(3, 3), 0xFF000000u);
    EXPECT_EQ(at(30, 30), 0xFFFF0000u);
    // 0.4 fails everywhere: against 0.2 in the corner and against the 0.3 just written elsewhere.
    fill(0.4f, 0xFF00FF00); // behind everything written so far
    EXPECT_EQ(at(3, 3), 0xFF000000u);
    EXPECT_EQ(at(30, 30), 0xFFFF0000u);
    // After a whole clear, draws that do not write depth test against the cleared value.
    device->Clear(0, nullptr, kClearZBuffer, 0, 1.0f, 0);
    device->SetRenderState(RenderState::ZWriteEnable, 0);
    // 1.5 is not less than the cleared 1.0, so nothing changes.
    fill(1.5f, 0xFFFFFF00); // behind the cleared depth
    EXPECT_EQ(at(30, 30), 0xFFFF0000u);
    fill(0.9f, 0xFF0000FF);
    EXPECT_EQ(at(3, 3), 0xFF0000FFu);
    // Because depth writes are off, the depth is still 1.0 and 0.95 passes everywhere.
    fill(0.95f, 0xFF00FFFF); // 0.9 was not written: still in front
    EXPECT_EQ(at(63, 47), 0xFF00FFFFu);
    device->SetRenderState(RenderState::ZWriteEnable, 1);
    fill(0.9f, 0xFF0000FF);
    // With writes back on, 0.9 is stored first, so 0.95 then fails everywhere.
    fill(0.95f, 0xFF00FF00); // behind what was just written
    EXPECT_EQ(at(3, 3), 0xFF0000FFu);
    EXPECT_EQ(at(63, 47), 0xFF0000FFu);
    // This device is not known to the fixture, so it is released here.
    device->Release();
}

// Discarded frames change no pixel: draws and clears do nothing and the frame shown stays.
TEST_F(DeviceFixture, DiscardedFramesLeaveTheShownFrame)
{
    m_pDevice->SetTexture(0, nullptr);
    // The clear colour's alpha 0x40 lets the check on shown[63] prove the presented frame is made
    // opaque.
    m_pDevice->Clear(0, nullptr, kClearTarget, 0x40112233, 1.0f, 0);
    Quad(0, 0, 8, 8, 0xFFFF0000);
    ASSERT_EQ(m_pDevice->Present(nullptr, nullptr, nullptr, nullptr), kDevOk);
    // A copy is taken so later presents can be compared against it.
    const std::vector<uint32_t> shown = m_pDevice->PresentedFrame();
    ASSERT_EQ(shown[0], 0xFFFF0000u);
    EXPECT_EQ(shown[63], 0xFF112233u) << "the frame shown is opaque";
    m_pDevice->SetDiscardFrames(true);
    // While discarding, the clear, the draw and the present must leave both the back buffer and
    // the presented frame as they were.
    m_pDevice->Clear(0, nullptr, kClearTarget, 0xFF445566, 1.0f, 0);
    Quad(0, 0, 64, 48, 0xFF00FF00);
    EXPECT_EQ(m_pDevice->Present(nullptr, nullptr, nullptr, nullptr), kDevOk);
    EXPECT_EQ(m_pDevice->PresentedFrame(), shown);
    EXPECT_EQ(CountPixels(0xFF00FF00), 0);
    EXPECT_EQ(CountPixels(0xFF445566), 0);
    m_pDevice->SetDiscardFrames(false);
    // Once discarding stops, draws land again without a new Clear.
    Quad(0, 0, 64, 48, 0xFF00FF00);
    EXPECT_EQ(CountPixels(0xFF00FF00), 64 * 48);
}

TEST_F(DeviceFixture, ViewportClipsDrawingAndClearing)
{
    // The viewport fields are x 8, y 4, width 16, height 10. It covers pixels x 8..23 and y 4..13,
    // so (7,4) and (24,14) lie just outside it.
    Viewport vp{8, 4, 16, 10, 0.0f, 1.0f};
    ASSERT_EQ(m_pDevice->SetViewport(&vp), kDevOk);
    m_pDevice->Clear(0, nullptr, kClearTarget, 0xFF00FF00, 1.0f, 0);
    // Clear honours the viewport, so only its 160 pixels turn green.
    EXPECT_EQ(CountPixels(0xFF00FF00), 16 * 10);
    m_pDevice->SetTexture(0, nullptr);
    Quad(-100, -100, 200, 200, 0xFFFFFFFF);
    EXPECT_EQ(CountPixels(0xFFFFFFFF), 16 * 10);
    EXPECT_EQ(Pixel(8, 4), 0xFFFFFFFFu);
    EXPECT_EQ(Pixel(7, 4), 0u);
    EXPECT_EQ(Pixel(24, 14), 0u);
    // x 60 plus width 10 runs past the 64-pixel width, so this viewport is refused.
    Viewport outside{60, 0, 10, 10, 0.0f, 1.0f};
    EXPECT_LT(m_pDevice->SetViewport(&outside), 0);
}

TEST_F(DeviceFixture, FilteringSamplesTexelCentres)
{
    // 2 x 1 texture black | white stretched over 8 pixels.
    SoftTexture* tex = MakeTexture(2, 1, {0xFF000000, 0xFFFFFFFF});
    m_pDevice->SetTexture(0, tex);
    m_pDevice->SetSamplerState(0, SamplerState::MagFilter, kTexFilterPoint);
    Quad(0, 0, 8, 1, 0xFFFFFFFF);
    for (int x = 0; x < 8; ++x)
        EXPECT_EQ(Pixel(x, 0), x < 4 ? 0xFF000000u : 0xFFFFFFFFu);
    m_pDevice->SetSamplerState(0, SamplerState::MagFilter, kTexFilterLinear);
    m_pDevice->SetSamplerState(0, SamplerState::MinFilter, kTexFilterLinear);
    Quad(0, 0, 8, 1, 0xFFFFFFFF);
    // Pixel centres at texel positions 0.125, 0.375, ...: clamped below 0.5, then a ramp.
    const uint32_t expectedGrey[8] = {0, 0, 32, 96, 159, 223, 255, 255};
    for (int x = 0; x < 8; ++x)
        EXPECT_EQ(Pixel(x, 0) & 0xFF, expectedGrey[x]) << x;
    // 1:1 with linear filtering reproduces the texels exactly.
    Quad(0, 2, 2, 3, 0xFFFFFFFF);
    EXPECT_EQ(Pixel(0, 2), 0xFF000000u);
    EXPECT_EQ(Pixel(1, 2), 0xFFFFFFFFu);
}

TEST_F(DeviceFixture, TransformedTrianglesAndLinesGoThroughTheMatrices)
{
    struct V3 {
        float x, y, z;
        uint32_t diffuse;
        float u, v;
    };
    // Untransformed XYZ vertices go through the world, view and projection matrices, and then the
    // viewport.
    m_pDevice->SetFVF(kFvfXyz | kFvfDiffuse | kFvfTex1);
    m_pDevice->SetTexture(0, nullptr);
    // Identity matrices: clip space is the viewport; (-1,1) is the top-left corner.
    V3 tri[3] = {{-1, 1, 0.5f, 0xFFFF0000, 0, 0}, {1, 1, 0.5f, 0xFFFF0000, 0, 0}, {-1, -1, 0.5f, 0xFFFF0000, 0, 0}};
    SoftVertexBuffer* vb = nullptr;
    // The buffer holds exactly one triangle, which is why the two-triangle draw further down is
    // refused.
    ASSERT_EQ(m_pDevice->CreateVertexBuffer(sizeof(tri), kUsageDynamic | kUsageWriteOnly, kFvfXyz | kFvfDiffuse | kFvfTex1,
                                            Pool::Default, &vb),
              kDevOk);
    void* p = nullptr;
    ASSERT_EQ(vb->Lock(0, 0, &p, kLockDiscard), kDevOk);
    std::memcpy(p, tri, sizeof(tri));
    vb->Unlock();
    m_pDevice->SetStreamSource(0, vb, 0, sizeof(V3));
    ASSERT_EQ(m_pDevice->DrawPrimitive(PrimitiveType::TriangleList, 0, 1), kDevOk);
    EXPECT_EQ(Pixel(0, 0), 0xFFFF0000u);
    // The triangle covers only the upper-left half, so the far corner stays clear.
    EXPECT_EQ(Pixel(63, 47), 0u);
    // A scaling world matrix halves it.
    m_pDevice->Clear(0, nullptr, kClearTarget, 0, 1.0f, 0);
    Matrix4 half = MatrixScaling(0.5f, 0.5f, 1.0f);
    m_pDevice->SetTransform(TransformType::World, &half);
    m_pDevice->DrawPrimitive(PrimitiveType::TriangleList, 0, 1);
    // The scaled top-left vertex (-0.5, 0.5) maps to pixel ((−0.5+1)/2*64, (1−0.5)/2*48) = (16,
    // 12).
    EXPECT_EQ(Pixel(16, 12), 0xFFFF0000u);
    EXPECT_EQ(Pixel(15, 11), 0u);
    // Asking for more vertices than the buffer holds is refused.
    EXPECT_LT(m_pDevice->DrawPrimitive(PrimitiveType::TriangleList, 0, 2), 0);
    // Lines: a horizontal line across the middle.
    Matrix4 identity = Matrix4::Identity();
    m_pDevice->SetTransform(TransformType::World, &identity);
    m_pDevice->Clear(0, nullptr, kClearTarget, 0, 1.0f, 0);
    V3 line[2] = {{-1, 0, 0.5f, 0xFF00FF00, 0, 0}, {1, 0, 0.5f, 0xFF00FF00, 0, 0}};
    ASSERT_EQ(m_pDevice->DrawPrimitiveUP(PrimitiveType::LineList, 1, line, sizeof(V3)), kDevOk);
    // y=0 maps to a single row, so the line spanning the full width lights exactly one pixel per
    // column.
    EXPECT_EQ(CountPixels(0xFF00FF00), 64);
    // Geometry behind the eye (negative z) is clipped away rather than drawn wrapped.
    m_pDevice->Clear(0, nullptr, kClearTarget, 0, 1.0f, 0);
    V3 behind[3] = {{-1, 1, -0.5f, 0xFFFF0000, 0, 0}, {1, 1, -0.5f, 0xFFFF0000, 0, 0}, {-1, -1, -0.5f, 0xFFFF0000, 0, 0}};
    m_pDevice->DrawPrimitiveUP(PrimitiveType::TriangleList, 1, behind, sizeof(V3));
    EXPECT_EQ(CountPixels(0), 64 * 48);
    // The buffer is unbound from the stream before it is released.
    m_pDevice->SetStreamSource(0, nullptr, 0, 0);
    vb->Release();
}

// Random scenes drawn with the span kernels and with the reference per-pixel path must agree
// pixel for pixel, and the SSE2 and AVX2 kernels must agree with each other.
TEST_F(DeviceFixture, SpanKernelsMatchTheReferencePipeline)
{
    // Fixed seeds make any failure reproducible.
    std::mt19937 rng(1234);
    // 37x23 gives a texture whose sides are not powers of two, filled with random ARGB texels.
    std::vector<uint32_t> texels(37 * 23);
    for (uint32_t& t : texels)
        t = rng();
    SoftTexture* tex = MakeTexture(37, 23, texels);
    m_pDevice->SetTexture(0, tex);
    m_pDevice->SetRenderState(RenderState::AlphaBlendEnable, 1);
    m_pDevice->SetRenderState(RenderState::AlphaTestEnable, 1);
    m_pDevice->SetRenderState(RenderState::AlphaFunc, kCmpGreaterEqual);
    m_pDevice->SetRenderState(RenderState::AlphaRef, 8);
    m_pDevice->SetRenderState(RenderState::SpecularEnable, 1);
    const uint32_t blends[4][2] = {{kBlendSrcAlpha, kBlendInvSrcAlpha}, {kBlendSrcAlpha, kBlendOne},
                                   {kBlendOne, kBlendOne}, {kBlendOne, kBlendZero}};
    // Replaying the same seed draws the same 24 quads, so the three runs below differ only in the
    // hooks that are set.
    auto scene = [&](uint32_t seed) {
        std::mt19937 r(seed);
        m_pDevice->Clear(0, nullptr, kClearTarget, 0xFF336699, 1.0f, 0);
        for (int i = 0; i < 24; ++i) {
            const uint32_t* b = blends[r() % 4];
            m_pDevice->SetRenderState(RenderState::SrcBlend, b[0]);
            m_pDevice->SetRenderState(RenderState::DestBlend, b[1]);
            const uint32_t filter = (r() % 2) ? kTexFilterLinear : kTexFilterPoint;
            m_pDevice->SetSamplerState(0, SamplerState::MagFilter, filter);
            m_pDevice->SetSamplerState(0, SamplerState::MinFilter, filter);
            // l runs from -10 to 49 and t from -10 to 33, so some quads cross the buffer edges and
            // exercise clipping.
            const float l = float(r() % 60) - 10, t = float(r() % 44) - 10;
            const float w = float(r() % 50 + 1), h = float(r() % 40 + 1);
            // Two draws in three get a random diffuse. Half get a random specular with zero alpha.
            const uint32_t diffuse = (r() % 3) ? r() : 0xFFFFFFFF, specular = (r() % 2) ? (r() & 0x00FFFFFF) : 0;
            if (r() % 3 == 0) {
                // A rotated quad goes through the triangle path.
                Vertex q[6] = {{l, t + h / 3, 0, 1, diffuse, specular, 0, 0},   {l + w, t, 0, 1, diffuse, specular, 1, 0},
                               {l + w / 4, t + h, 0, 1, diffuse, specular, 0, 1}, {l + w, t, 0, 1, diffuse, specular, 1, 0},
                               {l + w, t + h, 0, 1, diffuse, specular, 1, 1},   {l + w / 4, t + h, 0, 1, diffuse, specular, 0, 1}};
                m_pDevice->DrawPrimitiveUP(PrimitiveType::TriangleList, 2, q, sizeof(Vertex));
            } else {
                // u starting at 0.1 and ending at 0.9 or 1.0 gives texel steps that are not whole
                // numbers.
                Quad(l, t, l + w, t + h, diffuse, specular, 0.1f, 0.0f, (r() % 2) ? 1.0f : 0.9f, 1.0f);
            }
        }
        return std::vector<uint32_t>(m_pDevice->BackBufferPixels(), m_pDevice->BackBufferPixels() + 64 * 48);
    };
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        // The first run uses the default kernels, the second forces the baseline span kernels, and
        // the third forces the per-pixel reference path. The hooks left set here are cleared by
        // TearDown.
        SoftGraphics::Hooks().forceReferencePipeline = false;
        SoftGraphics::Hooks().forceBaselineSpans = false;
        const auto fast = scene(seed);
        SoftGraphics::Hooks().forceBaselineSpans = true;
        const auto baseline = scene(seed);
        SoftGraphics::Hooks().forceReferencePipeline = true;
        const auto reference = scene(seed);
        ASSERT_EQ(fast, reference) << "seed " << seed;
        ASSERT_EQ(baseline, reference) << "seed " << seed;
    }
}

TEST(SpanKernelTest, BilinearKernelsAgreeWithEachOtherOnLongSpans)
{
    if (!raster::CpuHasAvx2())
        GTEST_SKIP() << "no AVX2 on this processor";
    std::mt19937 rng(99);
    std::vector<uint32_t> texels(61 * 17);
    for (uint32_t& t : texels)
        t = rng();
    // The texture is the texel array with width 61 and height 17.
    raster::SpanTexture tex{texels.data(), 61, 17};
    for (int trial = 0; trial < 200; ++trial) {
        // The four values are scaled by 1<<16. They range over -10..70, -5..25, -1..2 and
        // -0.5..0.5, so spans reach past the 61x17 texture, into negative values and backwards.
        raster::SpanCoords c{static_cast<int32_t>(rng() % (80 << 16)) - (10 << 16),
                             static_cast<int32_t>(rng() % (30 << 16)) - (5 << 16),
                             static_cast<int32_t>(rng() % (3 << 16)) - (1 << 16),
                             static_cast<int32_t>(rng() % (1 << 16)) - (1 << 15)};
        // Span lengths run from 1 to 70.
        const int n = static_cast<int>(rng() % 70) + 1;
        std::vector<uint32_t> a(n), b(n);
        // The same inputs go to both kernel sets, for both bilinear and point fetches, and their
        // outputs must match exactly.
        raster::KernelsSse2().fetchBilinear(tex, c, a.data(), n);
        raster::KernelsAvx2().fetchBilinear(tex, c, b.data(), n);
        ASSERT_EQ(a, b) << "trial " << trial;
        raster::KernelsSse2().fetchPoint(tex, c, a.data(), n);
        raster::KernelsAvx2().fetchPoint(tex, c, b.data(), n);
        ASSERT_EQ(a, b) << "trial " << trial;
    }
}

TEST(PixelConvertTest, NarrowFormatsSurviveARoundTripThroughArgb)
{
    struct Case {
        PixelFormat format;
        // Formats with unused bits (X1, X4) only have to keep the bits that carry information.
        uint32_t mask; // bits that carry information
    } cases[] = {{PixelFormat::R5G6B5, 0xFFFF},   {PixelFormat::A1R5G5B5, 0xFFFF}, {PixelFormat::X1R5G5B5, 0x7FFF},
                 {PixelFormat::A4R4G4B4, 0xFFFF}, {PixelFormat::X4R4G4B4, 0x0FFF}, {PixelFormat::A8R3G3B2, 0xFFFF}};
    for (const Case& c : cases)
        for (uint32_t v = 0; v < 0x10000; v += 7) {
            // The 16-bit pixel is stored little-endian, low byte first.
            uint8_t in[2] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)}, out[2];
            WritePixelArgb(c.format, out, ReadPixelArgb(c.format, in, nullptr), nullptr);
            ASSERT_EQ((out[0] | (out[1] << 8)) & c.mask, v & c.mask) << static_cast<int>(c.format) << " " << v;
        }
    uint8_t red[2] = {0x00, 0xF8};
    // 0xF800 is full red in R5G6B5, and it must widen to 0xFF rather than 0xF8.
    EXPECT_EQ(ReadPixelArgb(PixelFormat::R5G6B5, red, nullptr), 0xFFFF0000u);
    uint8_t x1[2] = {0x1F, 0x00};
    EXPECT_EQ(ReadPixelArgb(PixelFormat::X1R5G5B5, x1, nullptr), 0xFF0000FFu);
    // The same bytes 0x001F read as opaque blue in X1R5G5B5, but as A1R5G5B5 the clear top bit
    // gives alpha 0.
    EXPECT_EQ(ReadPixelArgb(PixelFormat::A1R5G5B5, x1, nullptr), 0x000000FFu);
}

} // namespace
