// The HUD over the level.
#include "pages/ExtraInfoRenderer.h"

#include "core/AppControl.h"
#include "core/NumberFormat.h"
#include "core/StringTable.h"
#include "engine/CFont.h"
#include "engine/CRenderer.h"
#include "pages/PageArt.h"
#include "play/GameControl.h"
#include "puzzle/PuzzelManager.h"
#include "play/PuzzleStartInfo.h"
#include "ui/UIManager.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFFu;

bool WindowActive()
{
    // No application object counts as active, so the clock can still run without one.
    const IAppControl* app = AppControl();
    return !app || app->IsActive();
}

bool DialogOpen() { return UIManager::Exists() && UIManager::Get()->m_pModal != nullptr; }

} // namespace

// Registers as the singleton and as the level HUD; the images load only with a renderer, otherwise
// the handles stay -1, which Draw checks.
ExtraInfoRenderer::ExtraInfoRenderer() : Singleton<ExtraInfoRenderer>(this)
{
    if (CRenderer* renderer = pageart::Renderer()) {
        m_nScrollPointer = renderer->LoadImage("Resource\\ScrollPointer.pic");
        m_nScrollPointerLeft = pageart::MirrorImage(m_nScrollPointer);
        m_nDockPointer = renderer->LoadImage("Resource\\DockPointer.pic");
    }
    m_Second.Start(1000);
    SetLevelHud(this);
}

ExtraInfoRenderer::~ExtraInfoRenderer()
{
    // Cleared only while still registered, so a HUD set since then is kept.
    if (LevelHud() == this)
        SetLevelHud(nullptr);
}

void ExtraInfoRenderer::Reset()
{
    m_nPointerAlpha = 0;
    m_fPulse = 0.0f;
    m_nPulseDir = 1;
    m_nDock = -1;
    m_nBobDir = 1;
    m_nBob = 0;
    m_fBob = 0.0f;
    m_bShowTime = false;
    m_bPaused = true;
    m_nMinutes = 0;
    m_nSeconds = 0;
    m_Second.Start(1000);
    m_nCounter = 0;
    m_nCounterTarget = 0;
    m_bShowCounter = false;
    if (IGameControl* game = GameControl())
        m_bShowCounter = game->StartInfo().m_nMode == kModeSurvivalMission;
}

void ExtraInfoRenderer::Update()
{
    if (!m_bVisible)
        return;
    // 1. The scroll pointers pulse between 50 and 255.
    const float pulse = pageart::FrameStep(4.0f);
    // Rises past 254, snaps to 255 and turns; falls to 50 or below, snaps to 50 and turns.
    if (m_nPulseDir == 1) {
        m_fPulse += pulse;
        if (m_fPulse > 254.0f) {
            m_fPulse = 255.0f;
            m_nPulseDir = 2;
        }
    } else {
        m_fPulse -= pulse;
        if (m_fPulse <= 50.0f) {
            m_fPulse = 50.0f;
            m_nPulseDir = 1;
        }
    }
    m_nPointerAlpha = static_cast<int>(m_fPulse);
    // 2. The dock pointer bobs between about 0 and 40.
    const float bob = pageart::FrameStep(2.0f);
    // Unlike the pulse the bob is not clamped, so it can pass 40 or 0 by up to one step before
    // turning.
    if (m_nBobDir == 1) {
        m_fBob += bob;
        if (m_fBob >= 40.0f)
            m_nBobDir = 2;
    } else {
        m_fBob -= bob;
        if (m_fBob <= 0.0f)
            m_nBobDir = 1;
    }
    m_nBob = static_cast<int>(m_fBob);
    // 3. The elapsed time runs only while nothing holds the game up.
    if (m_Second.Fired() && m_bShowTime && !m_bPaused && !DialogOpen() && WindowActive()) {
        // Seconds roll into minutes: 0:59 becomes 1:00.
        if (++m_nSeconds >= 60) {
            m_nSeconds = 0;
            ++m_nMinutes;
        }
    }
    // 4. The shown score catches up with its target.
    if (m_nCounter < m_nCounterTarget) {
        // Counts up 5 per call and is clamped: from 98 with target 100 it reaches 103, then is set
        // back to 100.
        m_nCounter += 5;
        if (m_nCounter > m_nCounterTarget)
            m_nCounter = m_nCounterTarget;
    }
}

void ExtraInfoRenderer::Draw()
{
    CRenderer* renderer = pageart::Renderer();
    if (!m_bVisible || !renderer)
        return;
    const float centre = renderer->m_ViewCentre.x;
    const PuzzelManager* level = PuzzelManager::Exists() ? PuzzelManager::Get() : nullptr;
    // 1-2. More world to the left or to the right.
    if (m_nPointerAlpha > 0 && m_nScrollPointer >= 0) {
        // The left pointer shows while the view centre is past 532; the right test uses LevelWidth
        // - 512 - 20, so a 2048-wide level shows the right pointer while the centre is below 1516.
        if (centre > 532.0f)
            renderer->DrawImageAt(m_nScrollPointerLeft, {0.0f, 175.0f}, m_nPointerAlpha);
        if (level && centre < static_cast<float>(level->LevelWidth() - 512 - 20)) {
            const IMAGE_ENTRY* image = renderer->GetImage(m_nScrollPointer);
            const float width = image ? static_cast<float>(image->nWidth) : 0.0f;
            // Right-aligned on the 1024-wide screen by the image's own width.
            renderer->DrawImageAt(m_nScrollPointer, {1024.0f - width, 175.0f}, m_nPointerAlpha);
        }
    }
    // 3. The dock pointer, in world coordinates.
    if (m_nDock >= 0 && level && m_nDock < level->DockCount() && m_nDockPointer >= 0) {
        if (const IMAGE_ENTRY* image = renderer->GetImage(m_nDockPointer)) {
            const DOCK_INFO& dock = level->Dock(m_nDock);
            // Centred over the dock and 120 above it, less the image height; the bob moves it down
            // by up to about 40.
            const float x = static_cast<float>(dock.nX - image->nWidth / 2);
            const float y = static_cast<float>(dock.nY - 120 + m_nBob - image->nHeight);
            // Restored after this one image, so the drawing around it keeps its screen
            // coordinates.
            const uint8_t old = renderer->m_bUseViewOffset;
            renderer->m_bUseViewOffset = 1;
            renderer->DrawImageAt(m_nDockPointer, {x, y}, 255);
            renderer->m_bUseViewOffset = old;
        }
    }
    // 4. The elapsed time.
    if (m_bShowTime) {
        const std::string text = FormatNumbers(GetString(81), {m_nMinutes, m_nSeconds});
        renderer->DrawText(1, text.c_str(), {835.0f, 5.0f}, kWhite, 1.0f);
    }
    // 5. The survival score, centred.
    if (m_bShowCounter) {
        const std::string text = FormatNumbers(GetString(104), {m_nCounter});
        CFont* font = renderer->GetFont(1);
        const int width = font ? font->Measure(text.c_str(), 1.0f).x : 0;
        // Centred from the measured width: text 300 wide starts at x 362; with no font it starts
        // at 512.
        renderer->DrawText(1, text.c_str(), {static_cast<float>((1024 - width) / 2), 5.0f}, kWhite, 1.0f);
    }
}
