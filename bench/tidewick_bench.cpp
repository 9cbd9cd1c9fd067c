// Canvas speed on a 1024 x 768 back buffer, against the floor of copying one frame; text and
// particles through the renderer.
// Targets as ratios to BM_FrameMemcpy: opaque <= 4x, alpha <= 10x, bilinear <= 25x.
#include "core/Files.h"
#include "engine/CDevice.h"
#include "engine/CRenderer.h"
#include "engine/ParticleManager.h"
#include "engine/ParticleSystem.h"
#include "platform/ImageDecoder.h"
#include "platform/gfx/SoftDevice.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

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

// ---- Text and particles ----

namespace textparticles {

namespace fs = std::filesystem;

// A program folder with a glyph strip, its font file, a particle dot and a template; a renderer
// on the software device at 1024 x 768. Built once for the benchmarks below.
class Scene {
public:
    Scene()
    {
        m_Folder = fs::temp_directory_path() / ("tidewick-bench-" + std::to_string(::getpid()));
        fs::create_directories(m_Folder / "Font");
        fs::create_directories(m_Folder / "Particle");
        fs::create_directories(m_Folder / "Template");
        WriteFont();
        std::vector<uint32_t> dot(8 * 8, 0xFFFFFFFFu);
        plat::WritePng((m_Folder / "Particle" / "dot.pic").string(), dot.data(), 8, 8, 8 * 4);
        std::ofstream(m_Folder / "Template" / "Bench.tpl")
            << "DATA Size 1000 DATA Texture Particle\\dot.pic DATA ParticleSize 4 DATA SizeFuzzy 3 "
               "DATA Speed 0.5 DATA SpeedFuzzy 2 DATA Damping 0.002 DATA EmitterSize 4 4 0 DATA EmitterUp 0 0 -1 DATA Age 1000 "
               "DATA Mass 0 DATA InitColor 255 200 40 DATA FinalColor 255 0 0 "
               "ADD ConeEmitter Emitter ADD SimpleForce Action ADD SimpleDecay Action ADD SimpleKiller Killer "
               "ADD PointRender2D Renderer";
        SetFolders(m_Folder.string(), (m_Folder / "data").string(), false);
        fs::current_path(m_Folder);
        m_Renderer.Init(nullptr, 1024, 768, 32);
        m_nFont = m_Renderer.LoadFont("Font\\normal_eng.font");
    }
    ~Scene()
    {
        m_Renderer.GetDevice()->Release();
        std::error_code ignored;
        fs::remove_all(m_Folder, ignored);
    }
    CRenderer& Renderer() { return m_Renderer; }
    int Font() const { return m_nFont; }

private:
    void WriteFont()
    {
        std::vector<int32_t> edges;
        int x = 0;
        for (int g = 0; g < 100; ++g)
            edges.push_back(x += 5 + g % 4);
        const int height = 16;
        std::vector<uint32_t> strip(static_cast<size_t>(x) * height, 0);
        for (int yy = 2; yy < height - 2; ++yy)
            for (int xx = 0; xx < x; ++xx)
                if (xx % 3 != 0)
                    strip[static_cast<size_t>(yy) * x + xx] = 0xFFFFFFFFu;
        plat::WritePng((m_Folder / "Font" / "strip.pic").string(), strip.data(), x, height, x * 4);
        std::string bytes(660, '\0');
        std::memcpy(bytes.data(), "strip.pic", 9);
        for (int g = 0; g < 100; ++g)
            for (int b = 0; b < 4; ++b)
                bytes[260 + 4 * g + b] = static_cast<char>((static_cast<uint32_t>(edges[g]) >> (8 * b)) & 0xFF);
        std::ofstream(m_Folder / "Font" / "normal_eng.font", std::ios::binary) << bytes;
    }

    fs::path m_Folder;
    CRenderer m_Renderer;
    int m_nFont = -1;
};

Scene& TheScene()
{
    static Scene scene;
    return scene;
}

// 2000 characters a frame: 40 lines of 50, with a colour and a scale escape on every line.
void BM_Text2000(benchmark::State& state)
{
    Scene& scene = TheScene();
    CRenderer& renderer = scene.Renderer();
    std::vector<std::string> lines;
    for (int i = 0; i < 40; ++i) {
        std::string line = "\\c255x200x40xScore\\c \\s0.8x";
        for (int k = 0; k < 44; ++k)
            line += static_cast<char>('a' + (k * 7 + i) % 26);
        lines.push_back(line + "\\s");
    }
    renderer.GetDevice()->BeginFrame();
    for (auto _ : state) {
        for (int i = 0; i < 40; ++i)
            renderer.DrawText(scene.Font(), lines[i].c_str(), plat::PointF{10.0f, 10.0f + 18.0f * i}, 0xFFFFFFFFu, 1.0f);
    }
    renderer.GetDevice()->EndFrame();
    state.SetItemsProcessed(state.iterations() * 2000);
}
BENCHMARK(BM_Text2000);

// One system of 1000 live particles near the middle of the screen: one update and one 2D draw.
void BM_Particles1000(benchmark::State& state)
{
    TheScene();
    ParticleManager* manager = ParticleManager::Get();
    CParticleSystem* system = manager->Spawn("Bench", false);
    system->SetPosition(512.0f, 384.0f);
    CRenderer& renderer = TheScene().Renderer();
    renderer.GetDevice()->BeginFrame();
    system->Emit(1000);
    for (auto _ : state) {
        system->Emit(1000 - system->AliveCount()); // keeps the count up however long the run
        manager->UpdateAll();
        manager->RenderAll(0);
    }
    renderer.GetDevice()->EndFrame();
    state.SetItemsProcessed(state.iterations() * 1000);
    manager->Remove(system);
}
BENCHMARK(BM_Particles1000);

} // namespace textparticles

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
