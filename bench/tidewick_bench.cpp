// Canvas speed on a 1024 x 768 back buffer, against the floor of copying one frame.
// Targets as ratios to BM_FrameMemcpy: opaque <= 4x, alpha <= 10x, bilinear <= 25x.
#include "engine/CRenderer.h"
#include "platform/SoftDevice.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int kW = 1024, kH = 768;

struct Scene {
    plat::SoftGraphics* graphics = nullptr;
    plat::SoftDevice* device = nullptr;
    plat::SoftTexture* opaque = nullptr;
    plat::SoftTexture* alpha = nullptr;
    plat::SoftTexture* sprite = nullptr;

    Scene()
    {
        graphics = plat::SoftGraphics::Create(plat::kGraphicsSdkVersion);
        plat::PresentParams pp;
        pp.backBufferWidth = kW;
        pp.backBufferHeight = kH;
        pp.backBufferFormat = plat::PixelFormat::X8R8G8B8;
        graphics->CreateDevice(0, plat::kDeviceTypeHal, nullptr, 0, &pp, &device);
        opaque = Texture(kW, kH, plat::PixelFormat::X8R8G8B8, 0xFF);
        alpha = Texture(kW, kH, plat::PixelFormat::A8R8G8B8, 0);
        sprite = Texture(96, 96, plat::PixelFormat::A8R8G8B8, 0);
        using plat::RenderState;
        device->SetFVF(kCanvasFvf);
        device->SetRenderState(RenderState::CullMode, plat::kCullNone);
        device->SetRenderState(RenderState::AlphaBlendEnable, 1);
        device->SetRenderState(RenderState::SrcBlend, plat::kBlendSrcAlpha);
        device->SetRenderState(RenderState::DestBlend, plat::kBlendInvSrcAlpha);
        device->SetRenderState(RenderState::AlphaTestEnable, 1);
        device->SetRenderState(RenderState::AlphaFunc, plat::kCmpGreaterEqual);
        device->SetRenderState(RenderState::AlphaRef, 8);
        device->SetRenderState(RenderState::SpecularEnable, 1);
        device->SetTextureStageState(0, plat::StageState::ColorArg2, plat::kTexArgDiffuse);
        device->SetTextureStageState(0, plat::StageState::AlphaOp, plat::kTexOpModulate);
        device->SetTextureStageState(0, plat::StageState::AlphaArg2, plat::kTexArgDiffuse);
        device->BeginScene();
    }
    ~Scene()
    {
        device->SetTexture(0, nullptr);
        opaque->Release();
        alpha->Release();
        sprite->Release();
        device->Release();
        graphics->Release();
    }
    plat::SoftTexture* Texture(int w, int h, plat::PixelFormat format, uint32_t alphaFloor)
    {
        plat::SoftTexture* t = nullptr;
        device->CreateTexture(w, h, 1, 0, format, plat::Pool::Managed, &t);
        plat::LockedRect lr;
        t->LockRect(0, &lr, nullptr, 0);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const uint32_t a = std::max<uint32_t>(alphaFloor, static_cast<uint32_t>((x ^ y) & 255));
                reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(lr.bits) + y * lr.pitch)[x] =
                    (a << 24) | ((x * 3) & 255) << 16 | ((y * 5) & 255) << 8 | ((x + y) & 255);
            }
        t->UnlockRect(0);
        return t;
    }
    void Filter(uint32_t filter)
    {
        device->SetSamplerState(0, plat::SamplerState::MagFilter, filter);
        device->SetSamplerState(0, plat::SamplerState::MinFilter, filter);
    }
    void Quad(plat::SoftTexture* texture, float l, float t, float r, float b, float u1, float v1, uint32_t colour,
              uint32_t add)
    {
        device->SetTexture(0, texture);
        CANVAS_VERTEX q[6] = {{l, t, 0, 1, colour, add, 0, 0},   {r, t, 0, 1, colour, add, u1, 0},
                              {l, b, 0, 1, colour, add, 0, v1},  {r, t, 0, 1, colour, add, u1, 0},
                              {r, b, 0, 1, colour, add, u1, v1}, {l, b, 0, 1, colour, add, 0, v1}};
        device->DrawPrimitiveUP(plat::PrimitiveType::TriangleList, 2, q, sizeof(CANVAS_VERTEX));
    }
};

Scene& TheScene()
{
    static Scene scene;
    return scene;
}

std::map<std::string, double>& Times()
{
    static std::map<std::string, double> times;
    return times;
}

void BM_FrameMemcpy(benchmark::State& state)
{
    std::vector<uint32_t> a(kW * kH, 1), b(kW * kH);
    for (auto _ : state) {
        std::memcpy(b.data(), a.data(), a.size() * 4);
        benchmark::DoNotOptimize(b.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FrameMemcpy);

void BM_BlitOpaque(benchmark::State& state)
{
    Scene& s = TheScene();
    s.Filter(plat::kTexFilterPoint);
    for (auto _ : state)
        s.Quad(s.opaque, 0, 0, kW, kH, 1, 1, 0xFFFFFFFF, 0);
}
BENCHMARK(BM_BlitOpaque);

void BM_BlitAlpha(benchmark::State& state)
{
    Scene& s = TheScene();
    s.Filter(plat::kTexFilterPoint);
    for (auto _ : state)
        s.Quad(s.alpha, 0, 0, kW, kH, 1, 1, 0xE0FFC080, 0x00202020);
}
BENCHMARK(BM_BlitAlpha);

void BM_StretchBilinear(benchmark::State& state)
{
    Scene& s = TheScene();
    s.Filter(plat::kTexFilterLinear);
    for (auto _ : state)
        s.Quad(s.opaque, 0, 0, kW, kH, 0.75f, 0.75f, 0xFFFFFFFF, 0);
    s.Filter(plat::kTexFilterPoint);
}
BENCHMARK(BM_StretchBilinear);

void BM_Sprites200(benchmark::State& state)
{
    Scene& s = TheScene();
    s.Filter(plat::kTexFilterPoint);
    for (auto _ : state)
        for (int i = 0; i < 200; ++i) {
            const float x = static_cast<float>((i * 97) % (kW - 96)), y = static_cast<float>((i * 61) % (kH - 96));
            s.Quad(s.sprite, x, y, x + 96, y + 96, 1, 1, 0xFFFFC0C0, 0);
        }
}
BENCHMARK(BM_Sprites200);

// Prints each benchmark's time as a ratio to the frame copy.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            Times()[run.benchmark_name()] = run.GetAdjustedRealTime();
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        const double floor = Times().count("BM_FrameMemcpy") ? Times()["BM_FrameMemcpy"] : 0.0;
        if (floor <= 0)
            return;
        const std::pair<const char*, double> targets[] = {{"BM_BlitOpaque", 4},  {"BM_BlitAlpha", 10},
                                                          {"BM_StretchBilinear", 25}, {"BM_Sprites200", 0},
                                                          {"BM_Text2000", 0}, {"BM_Particles1000", 0}};
        std::printf("\nRatios to BM_FrameMemcpy:\n");
        for (const auto& [name, target] : targets) {
            if (!Times().count(name))
                continue;
            const double ratio = Times()[name] / floor;
            if (target > 0)
                std::printf("  %-20s %6.2fx  (target <= %.0fx) %s\n", name, ratio, target, ratio <= target ? "ok" : "OVER");
            else
                std::printf("  %-20s %6.2fx\n", name, ratio);
        }
    }
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
