// The software device's fast paths against its reference pipeline on random scenes: draws at
// one texel per pixel centre take point sampling whatever the filter, filtered rectangles are
// blended row by row, and the SSE2, AVX2 and AVX-512 span routines give the reference's pixels
// exactly.
#include "platform/gfx/PixelConvert.h"
#include "platform/gfx/SoftDevice.h"
#include "platform/gfx/SoftRaster.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <random>
#include <vector>

using namespace plat;

namespace {

struct Vertex {
    float x, y, z, rhw;
    uint32_t diffuse, specular;
    float u, v;
};
constexpr uint32_t kFvf = kFvfXyzRhw | kFvfDiffuse | kFvfSpecular | kFvfTex1;
constexpr int kWidth = 200, kHeight = 120;

// How a scene is drawn: which span routines (this processor's widest, at most AVX2, SSE2), or
// the reference pipeline.
enum class Path { Active, Avx2, Baseline, Reference };

class RasterPathsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SoftGraphics::Hooks() = SoftGraphics::TestHooks{};
        m_pGraphics = SoftGraphics::Create(kGraphicsSdkVersion);
        ASSERT_NE(m_pGraphics, nullptr);
        PresentParams pp;
        pp.backBufferWidth = kWidth;
        pp.backBufferHeight = kHeight;
        pp.backBufferFormat = PixelFormat::X8R8G8B8;
        ASSERT_EQ(m_pGraphics->CreateDevice(0, kDeviceTypeHal, nullptr, kCreateSoftwareVertexProcessing, &pp, &m_pDevice),
                  kDevOk);
        m_pDevice->SetFVF(kFvf);
        m_pDevice->SetRenderState(RenderState::CullMode, kCullNone);
        m_pDevice->SetRenderState(RenderState::Lighting, 0);
        m_pDevice->SetRenderState(RenderState::SpecularEnable, 1);
        m_pDevice->SetTextureStageState(0, StageState::ColorOp, kTexOpModulate);
        m_pDevice->SetTextureStageState(0, StageState::ColorArg1, kTexArgTexture);
        m_pDevice->SetTextureStageState(0, StageState::ColorArg2, kTexArgDiffuse);
        m_pDevice->SetTextureStageState(0, StageState::AlphaOp, kTexOpModulate);
        m_pDevice->SetTextureStageState(0, StageState::AlphaArg1, kTexArgTexture);
        m_pDevice->SetTextureStageState(0, StageState::AlphaArg2, kTexArgDiffuse);
        m_pDevice->BeginScene();
    }
    void TearDown() override
    {
        m_pDevice->SetTexture(0, nullptr);
        for (SoftTexture* t : m_Textures)
            t->Release();
        m_pDevice->Release();
        m_pGraphics->Release();
        SoftGraphics::Hooks() = SoftGraphics::TestHooks{};
    }

    // Random texels; an X8R8G8B8 texture reads opaque.
    SoftTexture* MakeTexture(int w, int h, PixelFormat format, uint32_t seed)
    {
        std::mt19937 rng(seed);
        std::vector<uint32_t> argb(static_cast<size_t>(w) * h);
        for (uint32_t& t : argb)
            t = static_cast<uint32_t>(rng());
        SoftTexture* t = nullptr;
        EXPECT_EQ(m_pDevice->CreateTexture(w, h, 1, 0, format, Pool::Managed, &t), kDevOk);
        LockedRect lr;
        t->LockRect(0, &lr, nullptr, 0);
        for (int y = 0; y < h; ++y)
            WriteRowArgb(format, argb.data() + y * w, static_cast<uint8_t*>(lr.bits) + y * lr.pitch, w, nullptr);
        t->UnlockRect(0);
        m_Textures.push_back(t);
        return t;
    }

    void Filter(uint32_t filter)
    {
        m_pDevice->SetSamplerState(0, SamplerState::MagFilter, filter);
        m_pDevice->SetSamplerState(0, SamplerState::MinFilter, filter);
    }

    // A random blend, alpha test and colours for the next draw.
    void RandomPipeline(std::mt19937& r, uint32_t& diffuse, uint32_t& specular)
    {
        const uint32_t blends[5][3] = {{1, kBlendSrcAlpha, kBlendInvSrcAlpha},
                                       {1, kBlendSrcAlpha, kBlendOne},
                                       {1, kBlendOne, kBlendOne},
                                       {1, kBlendOne, kBlendZero},
                                       {0, kBlendOne, kBlendZero}};
        const uint32_t* b = blends[r() % 5];
        m_pDevice->SetRenderState(RenderState::AlphaBlendEnable, b[0]);
        m_pDevice->SetRenderState(RenderState::SrcBlend, b[1]);
        m_pDevice->SetRenderState(RenderState::DestBlend, b[2]);
        // No test, a test the game uses, and one that nothing passes (alpha greater than 255).
        const uint32_t tests[3][3] = {{0, kCmpAlways, 0}, {1, kCmpGreaterEqual, 8}, {1, kCmpGreater, 255}};
        const uint32_t* t = tests[r() % 3];
        m_pDevice->SetRenderState(RenderState::AlphaTestEnable, t[0]);
        m_pDevice->SetRenderState(RenderState::AlphaFunc, t[1]);
        m_pDevice->SetRenderState(RenderState::AlphaRef, t[2]);
        const uint32_t kinds = r() % 4;
        diffuse = kinds == 0 ? 0xFFFFFFFFu : kinds == 1 ? (0xFF000000u | r()) : r();
        specular = (r() % 2) ? (r() & 0x00FFFFFFu) : 0;
    }

    void Quad(float l, float t, float r, float b, uint32_t diffuse, uint32_t specular, float u0, float v0, float u1,
              float v1)
    {
        Vertex q[6] = {{l, t, 0, 1, diffuse, specular, u0, v0}, {r, t, 0, 1, diffuse, specular, u1, v0},
                       {l, b, 0, 1, diffuse, specular, u0, v1}, {r, t, 0, 1, diffuse, specular, u1, v0},
                       {r, b, 0, 1, diffuse, specular, u1, v1}, {l, b, 0, 1, diffuse, specular, u0, v1}};
        ASSERT_EQ(m_pDevice->DrawPrimitiveUP(PrimitiveType::TriangleList, 2, q, sizeof(Vertex)), kDevOk);
    }

    // Draws the scene of the seed on the chosen path and returns the back buffer.
    std::vector<uint32_t> Draw(Path path, uint32_t seed, const std::function<void(std::mt19937&)>& scene)
    {
        SoftGraphics::Hooks().forceBaselineSpans = path == Path::Baseline;
        SoftGraphics::Hooks().forceAvx2Spans = path == Path::Avx2;
        SoftGraphics::Hooks().forceReferencePipeline = path == Path::Reference;
        std::mt19937 r(seed);
        m_pDevice->Clear(0, nullptr, kClearTarget, 0xFF336699, 1.0f, 0);
        scene(r);
        SoftGraphics::Hooks() = SoftGraphics::TestHooks{};
        return std::vector<uint32_t>(m_pDevice->BackBufferPixels(), m_pDevice->BackBufferPixels() + kWidth * kHeight);
    }

    // The first pixel where two images differ, for the failure message.
    static std::string FirstDifference(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b)
    {
        for (size_t i = 0; i < a.size(); ++i)
            if (a[i] != b[i]) {
                char text[96];
                std::snprintf(text, sizeof text, "at (%zu, %zu): %08X != %08X", i % kWidth, i / kWidth, a[i], b[i]);
                return text;
            }
        return "none";
    }

    SoftGraphics* m_pGraphics = nullptr;
    SoftDevice* m_pDevice = nullptr;
    std::vector<SoftTexture*> m_Textures;
};

// Draws whose texels land one per pixel, on pixel centres (integer corners, whole texel offsets,
// some reaching past the texture's edges), look the same with bilinear and with point sampling,
// and both match the reference pipeline, which filters every pixel.
TEST_F(RasterPathsTest, OneTexelPerPixelCentreLooksTheSameFilteredOrNot)
{
    // Power-of-two sizes keep texel offsets exact as texture coordinates.
    SoftTexture* textures[] = {MakeTexture(32, 16, PixelFormat::A8R8G8B8, 1), MakeTexture(64, 8, PixelFormat::X8R8G8B8, 2),
                               MakeTexture(1, 16, PixelFormat::A8R8G8B8, 3)};
    auto scene = [&](std::mt19937& r) {
        for (int i = 0; i < 16; ++i) {
            SoftTexture* tex = textures[r() % 3];
            m_pDevice->SetTexture(0, tex);
            SurfaceDesc desc;
            tex->GetLevelDesc(0, &desc);
            const float tw = static_cast<float>(desc.width), th = static_cast<float>(desc.height);
            uint32_t diffuse = 0, specular = 0;
            RandomPipeline(r, diffuse, specular);
            const float l = float(int(r() % 220) - 20), t = float(int(r() % 140) - 20);
            const float w = float(r() % 120 + 1), h = float(r() % 60 + 1);
            const float tx = float(int(r() % (desc.width + 8)) - 4), ty = float(int(r() % (desc.height + 8)) - 4);
            if (r() % 4 == 0) {
                // One triangle alone goes through the triangle path.
                Vertex tri[3] = {{l, t, 0, 1, diffuse, specular, tx / tw, ty / th},
                                 {l + w, t, 0, 1, diffuse, specular, (tx + w) / tw, ty / th},
                                 {l, t + h, 0, 1, diffuse, specular, tx / tw, (ty + h) / th}};
                m_pDevice->DrawPrimitiveUP(PrimitiveType::TriangleList, 1, tri, sizeof(Vertex));
            } else {
                Quad(l, t, l + w, t + h, diffuse, specular, tx / tw, ty / th, (tx + w) / tw, (ty + h) / th);
            }
        }
    };
    for (uint32_t seed = 1; seed <= 30; ++seed) {
        auto draw = [&](uint32_t filter, Path path) {
            Filter(filter);
            return Draw(path, seed, scene);
        };
        const auto filtered = draw(kTexFilterLinear, Path::Active);
        const auto point = draw(kTexFilterPoint, Path::Active);
        const auto reference = draw(kTexFilterLinear, Path::Reference);
        ASSERT_EQ(filtered, point) << "seed " << seed << " " << FirstDifference(filtered, point);
        ASSERT_EQ(filtered, reference) << "seed " << seed << " " << FirstDifference(filtered, reference);
    }
    // The comparison sees filtering at all: a quarter texel off the centres, the images differ.
    auto shifted = [&](std::mt19937&) {
        m_pDevice->SetTexture(0, textures[0]);
        m_pDevice->SetRenderState(RenderState::AlphaBlendEnable, 0);
        m_pDevice->SetRenderState(RenderState::AlphaTestEnable, 0);
        Quad(0, 0, 32, 16, 0xFFFFFFFF, 0, 0.25f / 32, 0, 32.25f / 32, 1);
    };
    Filter(kTexFilterLinear);
    const auto filtered = Draw(Path::Active, 0, shifted);
    Filter(kTexFilterPoint);
    EXPECT_NE(filtered, Draw(Path::Active, 0, shifted));
}

// Scaled, flipped, clipped and rotated draws of every blend, alpha test and colour kind, filtered
// or not, on textures with alpha, opaque ones and one a texel wide: the span routines of this
// processor, the AVX2 ones and the SSE2 baseline give the reference pipeline's pixels.
TEST_F(RasterPathsTest, SpanRoutinesMatchTheReferenceOnRandomScenes)
{
    SoftTexture* textures[] = {MakeTexture(37, 23, PixelFormat::A8R8G8B8, 4), MakeTexture(50, 31, PixelFormat::X8R8G8B8, 5),
                               MakeTexture(1, 9, PixelFormat::A8R8G8B8, 6), MakeTexture(3, 2, PixelFormat::X8R8G8B8, 7)};
    auto scene = [&](std::mt19937& r) {
        for (int i = 0; i < 20; ++i) {
            m_pDevice->SetTexture(0, (r() % 8 == 0) ? nullptr : textures[r() % 4]);
            Filter((r() % 3) ? kTexFilterLinear : kTexFilterPoint);
            uint32_t diffuse = 0, specular = 0;
            RandomPipeline(r, diffuse, specular);
            const float l = float(int(r() % 240) - 30) + (r() % 2 ? 0.0f : 0.37f);
            const float t = float(int(r() % 150) - 30) + (r() % 2 ? 0.0f : 0.61f);
            const float w = float(r() % 180 + 1), h = float(r() % 90 + 1);
            // Texture coordinates from before the left edge to past the right one, either way round.
            auto coordinate = [&] { return float(int(r() % 1400) - 200) / 1000.0f; };
            float u0 = coordinate(), u1 = coordinate(), v0 = coordinate(), v1 = coordinate();
            if (r() % 3 == 0) {
                Vertex q[6] = {{l, t + h / 3, 0, 1, diffuse, specular, u0, v0},
                               {l + w, t, 0, 1, diffuse, specular, u1, v0},
                               {l + w / 4, t + h, 0, 1, diffuse, specular, u0, v1},
                               {l + w, t, 0, 1, diffuse, specular, u1, v0},
                               {l + w, t + h, 0, 1, diffuse, specular, u1, v1},
                               {l + w / 4, t + h, 0, 1, diffuse, specular, u0, v1}};
                m_pDevice->DrawPrimitiveUP(PrimitiveType::TriangleList, 2, q, sizeof(Vertex));
            } else {
                Quad(l, t, l + w, t + h, diffuse, specular, u0, v0, u1, v1);
            }
        }
    };
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        const auto reference = Draw(Path::Reference, seed, scene);
        for (Path path : {Path::Active, Path::Avx2, Path::Baseline}) {
            const auto image = Draw(path, seed, scene);
            ASSERT_EQ(image, reference) << "seed " << seed << " path " << static_cast<int>(path) << " "
                                        << FirstDifference(image, reference);
        }
    }
}

// Sprites as the game has them: runs of fully transparent and fully opaque texels between
// soft edges, drawn one texel a pixel from any texel column to any screen column, over a busy
// background, with every blend, alpha test and colour kind: every instruction set gives the
// reference pipeline's pixels, on the skipped and copied blocks and the blended ones alike.
TEST_F(RasterPathsTest, OneToOneSpansOverRunsOfClearAndOpaqueTexelsMatchTheReference)
{
    // A power-of-two width keeps whole texel offsets exact, so the spans shade straight from the
    // texture's rows.
    constexpr int kTexWidth = 128, kTexHeight = 16;
    std::mt19937 rng(11);
    std::vector<uint32_t> texels(kTexWidth * kTexHeight);
    for (size_t i = 0; i < texels.size();) {
        const size_t run = std::min<size_t>(texels.size() - i, 1 + rng() % 24);
        const uint32_t kind = rng() % 4; // clear, opaque, soft, clear but coloured
        for (size_t k = 0; k < run; ++k, ++i) {
            const uint32_t colour = static_cast<uint32_t>(rng()) & 0x00FFFFFFu;
            const uint32_t alpha = kind == 1 ? 255u : kind == 2 ? static_cast<uint32_t>(rng() % 256) : 0u;
            texels[i] = (alpha << 24) | (kind == 0 ? 0u : colour);
        }
    }
    SoftTexture* sprite = nullptr;
    ASSERT_EQ(m_pDevice->CreateTexture(kTexWidth, kTexHeight, 1, 0, PixelFormat::A8R8G8B8, Pool::Managed, &sprite),
              kDevOk);
    m_Textures.push_back(sprite);
    LockedRect lr;
    sprite->LockRect(0, &lr, nullptr, 0);
    for (int y = 0; y < kTexHeight; ++y)
        std::memcpy(static_cast<uint8_t*>(lr.bits) + y * lr.pitch, texels.data() + y * kTexWidth, kTexWidth * 4);
    sprite->UnlockRect(0);
    SoftTexture* background = MakeTexture(kWidth, kHeight, PixelFormat::A8R8G8B8, 12);
    Filter(kTexFilterPoint);

    auto scene = [&](std::mt19937& r) {
        m_pDevice->SetTexture(0, background);
        m_pDevice->SetRenderState(RenderState::AlphaBlendEnable, 0);
        m_pDevice->SetRenderState(RenderState::AlphaTestEnable, 0);
        Quad(0, 0, kWidth, kHeight, 0xFFFFFFFF, 0, 0, 0, 1, 1);
        m_pDevice->SetTexture(0, sprite);
        for (int i = 0; i < 24; ++i) {
            uint32_t diffuse = 0, specular = 0;
            RandomPipeline(r, diffuse, specular);
            // Any width up to the texture's, from any texel column, to any screen column.
            const int w = 1 + static_cast<int>(r() % kTexWidth), h = 1 + static_cast<int>(r() % kTexHeight);
            const int tx = static_cast<int>(r() % (kTexWidth - w + 1)), ty = static_cast<int>(r() % (kTexHeight - h + 1));
            const float l = float(int(r() % (kWidth + 40)) - 20), t = float(int(r() % (kHeight + 10)) - 5);
            Quad(l, t, l + float(w), t + float(h), diffuse, specular, float(tx) / kTexWidth, float(ty) / kTexHeight,
                 float(tx + w) / kTexWidth, float(ty + h) / kTexHeight);
        }
    };
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        const auto reference = Draw(Path::Reference, seed, scene);
        for (Path path : {Path::Active, Path::Avx2, Path::Baseline}) {
            const auto image = Draw(path, seed, scene);
            ASSERT_EQ(image, reference) << "seed " << seed << " path " << static_cast<int>(path) << " "
                                        << FirstDifference(image, reference);
        }
    }
}

// The span routines of every instruction set this processor has.
std::vector<const raster::SpanKernels*> KernelSets()
{
    std::vector<const raster::SpanKernels*> sets{&raster::KernelsSse2()};
    if (raster::CpuHasAvx2())
        sets.push_back(&raster::KernelsAvx2());
    if (raster::CpuHasAvx512())
        sets.push_back(&raster::KernelsAvx512());
    return sets;
}

// Scaling by the diffuse colour, every channel value against every texel value: every
// instruction set rounds each product as the reference does (the AVX2 and AVX-512 routines
// scale in one rounding multiplication whose factor is worked out per channel value).
TEST(SpanShadeTest, DiffuseScalingRoundsEveryProductAsTheReference)
{
    std::vector<uint32_t> src(256);
    for (uint32_t t = 0; t < 256; ++t)
        src[t] = t * 0x01010101u;
    for (const raster::SpanKernels* kernels : KernelSets())
        for (uint32_t c = 0; c < 256; ++c) {
            // Each channel its own value, so a factor in the wrong lane shows.
            raster::SpanShade shade;
            shade.diffuse = c << 24 | (255u - c) << 16 | ((c * 7u) & 255u) << 8 | (c / 2u);
            std::vector<uint32_t> dst(256, 0);
            kernels->shade[raster::kBlendKindReplace][1][0](src.data(), dst.data(), 256, shade);
            for (uint32_t t = 0; t < 256; ++t) {
                uint32_t expected = 0;
                for (int shift = 0; shift < 32; shift += 8)
                    expected |= raster::Div255(t * ((shade.diffuse >> shift) & 255u)) << shift;
                ASSERT_EQ(dst[t], expected) << kernels->name << " diffuse " << std::hex << shade.diffuse << " texel " << t;
            }
        }
}

// The shading routines alone, on spans of every length around the vector widths: every
// instruction set of this processor gives the SSE2 baseline's pixels for every blend kind and
// colour combination.
TEST(SpanShadeTest, TheInstructionSetsShadeAlike)
{
    if (!raster::CpuHasAvx2())
        GTEST_SKIP() << "no AVX2 on this processor";
    std::mt19937 rng(7);
    for (int n = 1; n <= 40; ++n) {
        std::vector<uint32_t> src(n), dst(n);
        for (int i = 0; i < n; ++i) {
            src[i] = static_cast<uint32_t>(rng());
            dst[i] = static_cast<uint32_t>(rng());
        }
        raster::SpanShade shade;
        shade.diffuse = static_cast<uint32_t>(rng());
        shade.specular = static_cast<uint32_t>(rng()) & 0x00FFFFFFu;
        shade.alphaRef = rng() % 3 == 0 ? 0u : static_cast<uint32_t>(rng() % 257);
        for (int kind = 0; kind < raster::kBlendKindCount; ++kind)
            for (int modulate = 0; modulate < 2; ++modulate)
                for (int specular = 0; specular < 2; ++specular) {
                    std::vector<uint32_t> baseline = dst;
                    raster::KernelsSse2().shade[kind][modulate][specular](src.data(), baseline.data(), n, shade);
                    for (const raster::SpanKernels* kernels : KernelSets()) {
                        std::vector<uint32_t> image = dst;
                        kernels->shade[kind][modulate][specular](src.data(), image.data(), n, shade);
                        ASSERT_EQ(image, baseline) << kernels->name << " n " << n << " kind " << kind << " modulate "
                                                   << modulate << " specular " << specular;
                    }
                }
    }
}

} // namespace
