// Canvas speed on a 1024 x 768 back buffer, against the floor of copying one frame; text and
// particles through the renderer; whole frames of the game itself (a level, the main menu).
// Every benchmark reports its CPU time per iteration as a ratio to one frame copy (counter
// x_memcpy, and the summary printed at the end against BM_FrameMemcpy of the same run).
// Targets: opaque <= 2x, alpha <= 4x, bilinear <= 10x, a level frame <= 13x.
#include "core/Files.h"
#include "app/GameApp.h"
#include "engine/CDevice.h"
#include "engine/CRenderer.h"
#include "engine/ParticleManager.h"
#include "engine/ParticleSystem.h"
#include "app/MainMenu.h"
#include "platform/desktop/ImageDecoder.h"
#include "platform/gfx/SoftDevice.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

namespace {

constexpr int kW = 1024, kH = 768;

double ThreadCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void CopyFrame(std::vector<uint32_t>& to, const std::vector<uint32_t>& from)
{
    std::memcpy(to.data(), from.data(), from.size() * 4);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
}

// CPU seconds of one frame copy: BM_FrameMemcpy's figure once it has run, else measured here.
double& FloorSeconds()
{
    static double floor = 0.0;
    return floor;
}

double MeasuredFloor()
{
    if (FloorSeconds() <= 0.0) {
        std::vector<uint32_t> a(kW * kH, 1), b(kW * kH);
        double best = 1e9;
        for (int round = 0; round < 5; ++round) {
            const double start = ThreadCpuSeconds();
            for (int i = 0; i < 50; ++i)
                CopyFrame(b, a);
            best = std::min(best, (ThreadCpuSeconds() - start) / 50);
        }
        FloorSeconds() = best;
    }
    return FloorSeconds();
}

// With --benchmark_repetitions, the fastest repetition as well: on a loaded machine the least
// disturbed one is the fairest figure for both the frame copy and the drawing.
double Smallest(const std::vector<double>& values)
{
    return values.empty() ? 0.0 : *std::min_element(values.begin(), values.end());
}
#define TIDEWICK_BENCHMARK(name) BENCHMARK(name)->ComputeStatistics("min", &Smallest)

// Runs the benchmark's loop and reports the CPU time of an iteration as a ratio to a frame copy.
template <class Body>
void RatioLoop(benchmark::State& state, Body body)
{
    const double floor = MeasuredFloor();
    const double start = ThreadCpuSeconds();
    for (auto _ : state)
        body();
    if (state.iterations() > 0)
        state.counters["x_memcpy"] = (ThreadCpuSeconds() - start) / static_cast<double>(state.iterations()) / floor;
}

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
    const double start = ThreadCpuSeconds();
    for (auto _ : state)
        CopyFrame(b, a);
    if (state.iterations() > 0)
        FloorSeconds() = (ThreadCpuSeconds() - start) / static_cast<double>(state.iterations());
}
TIDEWICK_BENCHMARK(BM_FrameMemcpy);

void BM_BlitOpaque(benchmark::State& state)
{
    Scene& s = TheScene();
    s.Filter(plat::kTexFilterPoint);
    RatioLoop(state, [&] { s.Quad(s.opaque, 0, 0, kW, kH, 1, 1, 0xFFFFFFFF, 0); });
}
TIDEWICK_BENCHMARK(BM_BlitOpaque);

void BM_BlitAlpha(benchmark::State& state)
{
    Scene& s = TheScene();
    s.Filter(plat::kTexFilterPoint);
    RatioLoop(state, [&] { s.Quad(s.alpha, 0, 0, kW, kH, 1, 1, 0xE0FFC080, 0x00202020); });
}
TIDEWICK_BENCHMARK(BM_BlitAlpha);

void BM_StretchBilinear(benchmark::State& state)
{
    Scene& s = TheScene();
    s.Filter(plat::kTexFilterLinear);
    RatioLoop(state, [&] { s.Quad(s.opaque, 0, 0, kW, kH, 0.75f, 0.75f, 0xFFFFFFFF, 0); });
    s.Filter(plat::kTexFilterPoint);
}
TIDEWICK_BENCHMARK(BM_StretchBilinear);

void BM_Sprites200(benchmark::State& state)
{
    Scene& s = TheScene();
    s.Filter(plat::kTexFilterPoint);
    RatioLoop(state, [&] {
        for (int i = 0; i < 200; ++i) {
            const float x = static_cast<float>((i * 97) % (kW - 96)), y = static_cast<float>((i * 61) % (kH - 96));
            s.Quad(s.sprite, x, y, x + 96, y + 96, 1, 1, 0xFFFFC0C0, 0);
        }
    });
}
TIDEWICK_BENCHMARK(BM_Sprites200);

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

std::unique_ptr<Scene>& SceneSlot()
{
    static std::unique_ptr<Scene> scene;
    return scene;
}

Scene& TheScene()
{
    if (!SceneSlot())
        SceneSlot() = std::make_unique<Scene>();
    return *SceneSlot();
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
    RatioLoop(state, [&] {
        for (int i = 0; i < 40; ++i)
            renderer.DrawText(scene.Font(), lines[i].c_str(), plat::PointF{10.0f, 10.0f + 18.0f * i}, 0xFFFFFFFFu, 1.0f);
    });
    renderer.GetDevice()->EndFrame();
    state.SetItemsProcessed(state.iterations() * 2000);
}
TIDEWICK_BENCHMARK(BM_Text2000);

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
    RatioLoop(state, [&] {
        system->Emit(1000 - system->AliveCount()); // keeps the count up however long the run
        manager->UpdateAll();
        manager->RenderAll(0);
    });
    renderer.GetDevice()->EndFrame();
    state.SetItemsProcessed(state.iterations() * 1000);
    manager->Remove(system);
}
TIDEWICK_BENCHMARK(BM_Particles1000);

} // namespace textparticles

// ---- Whole frames of the game ----

namespace gameframes {

namespace fs = std::filesystem;

// The shipped puzzle played: three rivers, six docks, decorations and a dozen units.
constexpr const char* kPuzzle = "Puzzle/15_long_voyage.puz";
// The frame (counted from 0) at which the level has settled at its start, and the one at
// which the main menu shows, the script having left the level for the play menu and gone on
// from there to the main menu by its button (each page's transition over well before).
constexpr long kLevelFrame = 120;
constexpr long kMenuFrame = 380;
constexpr const char* kScript = "wait 130\n"
                                "clickbutton standard but 4\n" // leave the level: the play menu
                                "wait 90\n"
                                "clickbutton main but 7\n" // its way back to the main menu
                                "wait 200\n";

enum class Shown { Level, Menu };

// A benchmark handed to the game's thread, timed there on the frame it asks for.
struct Request {
    Shown shown = Shown::Level;
    benchmark::State* state = nullptr;
    bool done = false;
};

// The game, headless on a copy of the game folder (its files linked), in a thread of its own:
// it starts the puzzle as the command line does, a script takes it to the main menu, and at the
// two frames above its main loop stops to draw that frame as often as the benchmark asks,
// through the application's own Render.
class Game : public CGameApp {
public:
    static Game& Instance()
    {
        static Game game;
        return game;
    }
    // Starts the game on first use; false with the reason when it cannot run.
    bool Start(std::string& why);
    // Hands the benchmark to the game and waits until it has been run (or cannot be).
    void Run(benchmark::State& state, Shown shown);
    void Finish();

    void Render() override;

private:
    void Serve(Shown here);
    bool MainMenuShown() const;

    std::mutex m_Mutex;
    std::condition_variable m_Changed;
    Request* m_pPending = nullptr;
    bool m_bStarted = false;
    bool m_bEnded = false;    // the game's loop has returned
    bool m_bFinish = false;   // no more benchmarks: let the game run to its end
    std::string m_strProblem;
    fs::path m_Folder;
    std::thread m_Thread;
};

bool Game::Start(std::string& why)
{
    if (m_bStarted) {
        why = m_strProblem;
        return m_strProblem.empty();
    }
    m_bStarted = true;
    const fs::path source = TIDEWICK_GAME_DIR;
    if (!fs::exists(source / kPuzzle)) {
        m_strProblem = "no game folder with " + std::string(kPuzzle) + " at " + source.string();
        why = m_strProblem;
        return false;
    }
    // The text benchmarks' renderer holds the one particle manager the game makes its own.
    textparticles::SceneSlot().reset();
    m_Folder = fs::temp_directory_path() / ("tidewick-bench-game-" + std::to_string(::getpid()));
    fs::create_directories(m_Folder / "game");
    for (const auto& entry : fs::recursive_directory_iterator(source)) {
        const fs::path to = m_Folder / "game" / fs::relative(entry.path(), source);
        if (entry.is_directory())
            fs::create_directories(to);
        else
            fs::create_symlink(entry.path(), to);
    }
    // Settings (smoothing on by default), saves and the file type stay in the copy.
    setenv("XDG_CONFIG_HOME", (m_Folder / "config").c_str(), 1);
    setenv("XDG_DATA_HOME", (m_Folder / "data").c_str(), 1);
    std::ofstream(m_Folder / "script.txt") << kScript;
    LaunchOptions options;
    options.headless = true;
    options.scriptPath = (m_Folder / "script.txt").string();
    options.puzzlePath = (m_Folder / "game" / kPuzzle).string();
    fs::current_path(m_Folder / "game");
    m_Thread = std::thread([this, options] {
        try {
            CGameApp::Run(options);
            if (ExitCode() != 0)
                m_strProblem = "the game ended with code " + std::to_string(ExitCode());
        } catch (Exception* failure) {
            m_strProblem = "the game failed: " + failure->Description();
            delete failure;
        }
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_bEnded = true;
        m_Changed.notify_all();
    });
    return true;
}

void Game::Run(benchmark::State& state, Shown shown)
{
    std::string why;
    if (!Start(why)) {
        state.SkipWithError(why.c_str());
        return;
    }
    Request request{shown, &state, false};
    std::unique_lock<std::mutex> lock(m_Mutex);
    m_Changed.wait(lock, [&] { return m_pPending == nullptr || m_bEnded; });
    if (m_bEnded) {
        state.SkipWithError(("the game is no longer running " + m_strProblem).c_str());
        return;
    }
    m_pPending = &request;
    m_Changed.notify_all();
    m_Changed.wait(lock, [&] { return request.done || m_bEnded; });
    if (!request.done) {
        m_pPending = nullptr;
        state.SkipWithError(("the game ended before the frame was reached " + m_strProblem).c_str());
    }
}

void Game::Finish()
{
    if (!m_Thread.joinable())
        return;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_bFinish = true;
        m_Changed.notify_all();
    }
    m_Thread.join();
    std::error_code ignored;
    fs::remove_all(m_Folder, ignored);
}

void Game::Render()
{
    if (FrameCount() == kLevelFrame)
        Serve(Shown::Level);
    else if (FrameCount() == kMenuFrame)
        Serve(Shown::Menu);
    CGameApp::Render();
}

// Runs every benchmark asking for this frame; returns when one asks for a later frame or
// none will come.
void Game::Serve(Shown here)
{
    std::unique_lock<std::mutex> lock(m_Mutex);
    while (true) {
        m_Changed.wait(lock, [&] { return m_pPending != nullptr || m_bFinish; });
        if (!m_pPending)
            return;
        Request& request = *m_pPending;
        if (request.shown > here)
            return; // the game goes on to that frame
        if (request.shown < here)
            request.state->SkipWithError("that frame of the game has passed (benchmarks ran out of order)");
        else if (here == Shown::Menu && !MainMenuShown())
            request.state->SkipWithError("the script did not reach the main menu");
        else
            RatioLoop(*request.state, [this] { CGameApp::Render(); });
        request.done = true;
        m_pPending = nullptr;
        m_Changed.notify_all();
    }
}

// The main menu alone on screen, in menu mode, its transition over.
bool Game::MainMenuShown() const
{
    MainMenu* menu = MainMenu::Get();
    return Mode() == kMenuMode && menu && menu->m_pCurrent == menu->Page(MainMenu::kMainPage) &&
           menu->m_pCurrent->IsShown() && menu->Transition()->m_nPhase == CTransitionPage::kIdle;
}

// A level page: the river world with six docks, its decorations and units, the HUD, as the game
// draws it with smoothing on.
void BM_LevelFrame(benchmark::State& state) { Game::Instance().Run(state, Shown::Level); }
TIDEWICK_BENCHMARK(BM_LevelFrame);

// The main menu: the front end's main page with its animals, sparkles and welcome sign.
void BM_MenuFrame(benchmark::State& state) { Game::Instance().Run(state, Shown::Menu); }
TIDEWICK_BENCHMARK(BM_MenuFrame);

} // namespace gameframes

// Prints each benchmark's CPU time as a ratio to the frame copy of the same run.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred)
                continue;
            const std::string& name = run.run_name.function_name;
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "min") {
                Times()[name] = run.GetAdjustedCPUTime();
                m_bSmallest = true;
            } else if (run.run_type == Run::RT_Iteration && !m_bSmallest) {
                Times()[name] = run.GetAdjustedCPUTime();
            }
        }
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        const double floor = Times().count("BM_FrameMemcpy") ? Times()["BM_FrameMemcpy"] : 0.0;
        if (floor <= 0)
            return;
        const std::pair<const char*, double> targets[] = {
            {"BM_BlitOpaque", 2},  {"BM_BlitAlpha", 4},     {"BM_StretchBilinear", 10}, {"BM_Sprites200", 0},
            {"BM_Text2000", 0},    {"BM_Particles1000", 0}, {"BM_LevelFrame", 13},      {"BM_MenuFrame", 0}};
        std::printf("\nCPU time as a ratio to BM_FrameMemcpy (%.3f ms%s):\n", floor / 1e6,
                    m_bSmallest ? ", the fastest repetition of each" : "");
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

private:
    bool m_bSmallest = false; // figures come from the "min" aggregates
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    gameframes::Game::Instance().Finish();
    benchmark::Shutdown();
    return 0;
}
