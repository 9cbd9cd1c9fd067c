// The engine's graphics device: creation with its back-buffer format fall-backs, the frame,
// device loss and reset, frame rate and frame time.
#include "engine/CDevice.h"

#include "core/common.h"
#include "engine/CSingleton.h"
#include "engine/Camera.h"
#include "engine/FormatName.h"
#include "engine/ParticleManager.h"
#include "engine/ScreenArea.h"
#include "platform/Clock.h"
#include "platform/desktop/MessageBox.h"

#include <cmath>

namespace {
// Frames presented since the last frame-rate measurement, and when that was (milliseconds).
uint32_t s_nFrameCount = 0;
// These are file-scope values, so every CDevice shares a single frame count and measuring start.
uint32_t s_nLastMeasure = 0;
bool s_bMeasuring = false;
} // namespace

CDevice::CDevice()
{
    // The counter is read at construction, so the first frame time that EndFrame measures runs
    // from construction to the first present.
    m_Frequency = plat::Clock::Instance().CounterFrequency();
    m_LastCounter = plat::Clock::Instance().Counter();
    m_ProjMat = plat::Matrix4::Identity();
}

CDevice::~CDevice() { Release(); }

void CDevice::Init(int width, int height, int depth)
{
    // The graphics object.
    m_lpD3D = plat::SoftGraphics::Create(plat::kGraphicsSdkVersion);
    if (!m_lpD3D) {
        plat::ShowMessageBox("Error", "This game requires DirectX 9.0. Please install DirectX 9.0 and try again.");
        // The message box is shown before the throw, so the user sees the reason even when the
        // exception is handled elsewhere.
        throw new Exception("Cannot initialize a Direct3D object", "CDevice", nullptr, __LINE__, __FILE__);
    }
    // The depth is checked only after the graphics object is created; throwing here leaves that
    // object to Release or to the destructor.
    if (depth != 16 && depth != 32)
        throw new Exception("Cannot initialize D3D9. Unsupported colour depth.", "CDevice",
                            FormatParams("Depth: %d", depth), __LINE__, __FILE__);
    // Present parameters.
    m_PresentParams = plat::PresentParams{};
    m_PresentParams.backBufferWidth = static_cast<uint32_t>(width);
    m_PresentParams.backBufferHeight = static_cast<uint32_t>(height);
    m_PresentParams.backBufferCount = 1;
    m_PresentParams.swapEffect = plat::kSwapEffectDiscard;
    m_PresentParams.deviceWindow = m_CurWindow;
    m_PresentParams.windowed = false;
    m_PresentParams.enableAutoDepthStencil = true;
    m_PresentParams.autoDepthStencilFormat = plat::PixelFormat::D16;
    m_PresentParams.presentationInterval = plat::kPresentIntervalDefault;
    // The capabilities are read before any device exists, through the graphics object, so texture
    // limits are known whether or not a format succeeds.
    ReadCaps();
    // The back-buffer formats of the depth, the 16-bit ones after a failed 32.
    if (!TryFormats(depth, width, height)) {
        // The full-size request falls back to 800 x 600.
        if (width == 1024) {
            // Only a width of 1024 triggers the retry, whatever the height. The graphics object is
            // released and Init starts again from scratch at 800 x 600, then returns without
            // running the registration below twice.
            m_lpD3D->Release();
            m_lpD3D = nullptr;
            Init(800, 600, depth);
            return;
        }
        // Last, the display's own format.
        plat::DisplayMode mode;
        m_lpD3D->GetAdapterDisplayMode(0, &mode);
        // This last attempt uses the display's own format, while m_nColorDepth keeps the 16 set by
        // the failed TryFormats.
        if (!TryFormat(mode.format))
            throw new Exception("Cannot initialize D3D9. Invalid display format.", "CDevice",
                                FormatParams("Current Format: %s", FormatName(static_cast<uint32_t>(mode.format), true)),
                                __LINE__, __FILE__);
    }
    // Registered for the rest of the engine.
    SetViewport();
    CSingleton::Set(CSingleton::kDeviceSlot, this);
    CSingleton::Set(CSingleton::kD3DSlot, m_lpD3DDevice);
}

bool CDevice::TryFormats(int depth, int, int)
{
    if (depth == 32) {
        m_Caps.m_nColorDepth = 32;
        // When both 32-bit formats are refused, the 16-bit list below is tried as well, and the
        // depth recorded becomes 16.
        if (TryFormat(plat::PixelFormat::A8R8G8B8) || TryFormat(plat::PixelFormat::X8R8G8B8))
            return true;
    }
    m_Caps.m_nColorDepth = 16;
    for (plat::PixelFormat format : {plat::PixelFormat::A4R4G4B4, plat::PixelFormat::A1R5G5B5,
                                     plat::PixelFormat::R5G6B5, plat::PixelFormat::X1R5G5B5})
        if (TryFormat(format))
            return true;
    return false;
}

bool CDevice::TryFormat(plat::PixelFormat format)
{
    // The format is stored before the attempt, so after a failed chain m_PresentParams holds the
    // last format that was tried.
    m_PresentParams.backBufferFormat = format;
    // The device call receives a copy, so m_PresentParams itself is not handed to it; CheckDevice
    // later resets from the same stored values.
    plat::PresentParams params = m_PresentParams;
    plat::SoftDevice* device = nullptr;
    if (m_lpD3D->CreateDevice(0, plat::kDeviceTypeHal, m_CurWindow, plat::kCreateSoftwareVertexProcessing, &params,
                              &device) < 0)
        return false;
    m_lpD3DDevice = device;
    return true;
}

void CDevice::SetViewport()
{
    // The logical screen keeps its shape: drawing (and the 3D projection) covers its 4:3 area.
    m_ScreenArea = FitScreenArea(static_cast<int>(m_PresentParams.backBufferWidth),
                                 static_cast<int>(m_PresentParams.backBufferHeight));
    plat::Viewport vp;
    vp.x = static_cast<uint32_t>(m_ScreenArea.left);
    vp.y = static_cast<uint32_t>(m_ScreenArea.top);
    vp.width = static_cast<uint32_t>(m_ScreenArea.right - m_ScreenArea.left);
    vp.height = static_cast<uint32_t>(m_ScreenArea.bottom - m_ScreenArea.top);
    vp.minZ = 0.0f;
    vp.maxZ = 1.0f;
    // The viewport takes the 4:3 area and not the whole back buffer, so any bars outside it are
    // left only cleared by BeginFrame's Clear.
    DxCall(m_lpD3DDevice->SetViewport(&vp), "m_lpD3DDevice->SetViewport(&vp)");
}

void CDevice::Release()
{
    if (m_lpD3DDevice) {
        // A slot is emptied only while it still points to this device, so the registration of
        // another device is kept. Because the pointers are set to null, calling Release again
        // releases nothing more.
        if (CSingleton::Has(CSingleton::kD3DSlot) && CSingleton::GetD3D() == m_lpD3DDevice)
            CSingleton::Set(CSingleton::kD3DSlot, nullptr);
        m_lpD3DDevice->Release();
        m_lpD3DDevice = nullptr;
    }
    if (m_lpD3D) {
        m_lpD3D->Release();
        m_lpD3D = nullptr;
    }
    if (CSingleton::Has(CSingleton::kDeviceSlot) && CSingleton::GetDevice() == this)
        CSingleton::Set(CSingleton::kDeviceSlot, nullptr);
}

void CDevice::ReadCaps()
{
    plat::DeviceCapsInfo caps;
    // On failure m_Caps keeps its earlier values; a reported texture size below 1 becomes 256.
    if (m_lpD3D->GetDeviceCaps(0, plat::kDeviceTypeHal, &caps) < 0)
        return;
    m_Caps.m_nMaxTextureWidth = caps.maxTextureWidth < 1 ? 256 : static_cast<int>(caps.maxTextureWidth);
    m_Caps.m_nMaxTextureHeight = caps.maxTextureHeight < 1 ? 256 : static_cast<int>(caps.maxTextureHeight);
    m_Caps.m_nVertexProcessing = (caps.devCaps & plat::kDevCapsHwTransformAndLight) ? 1 : 0;
    m_Caps.m_nVertexShaderVersion = caps.vertexShaderVersion;
    m_Caps.m_nPixelShaderVersion = caps.pixelShaderVersion;
}

int CDevice::CheckDevice()
{
    const plat::DeviceResult level = m_lpD3DDevice->TestCooperativeLevel();
    if (level == plat::kDevDeviceLost) {
        if (ParticleManager::Exists())
            ParticleManager::Get()->OnDeviceLost();
        return 0;
    }
    // The particles are told of the loss before Reset. If Reset fails, 0 is returned and the next
    // BeginFrame tries again; after a successful Reset, the viewport is rebuilt before the
    // particles are told of the reset.
    if (level == plat::kDevDeviceNotReset) {
        if (ParticleManager::Exists())
            ParticleManager::Get()->OnDeviceLost();
        plat::PresentParams params = m_PresentParams;
        if (m_lpD3DDevice->Reset(&params) < 0)
            return 0;
        SetViewport();
        if (ParticleManager::Exists())
            ParticleManager::Get()->OnDeviceReset();
        return 1;
    }
    return 1;
}

void CDevice::BeginFrame()
{
    // EndFrame reads the same flag, so a frame that skips BeginScene also skips EndScene and
    // Present.
    m_bDeviceLost = CheckDevice() ? 0 : 1;
    if (m_bDeviceLost)
        return;
    plat::Viewport vp;
    m_lpD3DDevice->GetViewport(&vp);
    // The projection uses the viewport now set, which is the 4:3 area from SetViewport.
    m_ProjMat = CSingleton::GetCamera()->GetProjectionMatrix(vp);
    DxCall(m_lpD3DDevice->SetTransform(plat::TransformType::Projection, &m_ProjMat),
           "m_lpD3DDevice->SetTransform(D3DTS_PROJECTION, &m_ProjMat)");
    DxCall(m_lpD3DDevice->Clear(0, nullptr, plat::kClearTarget | plat::kClearZBuffer, m_BackgroundColor, 1.0f, 0),
           "m_lpD3DDevice->Clear(0, NULL, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, m_BackgroundColor, 1.0f, 0)");
    DxCall(m_lpD3DDevice->BeginScene(), "m_lpD3DDevice->BeginScene()");
}

void CDevice::EndFrame()
{
    if (m_bDeviceLost)
        return;
    DxCall(m_lpD3DDevice->EndScene(), "m_lpD3DDevice->EndScene()");
    DxCall(m_lpD3DDevice->Present(nullptr, nullptr, m_CurWindow, nullptr),
           "m_lpD3DDevice->Present(NULL, NULL, m_CurWindow, NULL)");
    // Frame rate, measured over at least two whole seconds.
    const uint32_t now = plat::Clock::Instance().Milliseconds();
    if (!s_bMeasuring) {
        s_bMeasuring = true;
        s_nLastMeasure = now;
    }
    ++s_nFrameCount;
    // Whole seconds only: 130 frames in 2,400 ms gives 2 seconds and an FPS of 65.
    const uint32_t seconds = (now - s_nLastMeasure) / 1000u;
    if (seconds >= 2) {
        m_nFPS = static_cast<int>(s_nFrameCount / seconds);
        s_nFrameCount = 0;
        s_nLastMeasure = now;
    }
    // Frame time in animation ticks, used by the next frame's updates.
    const int64_t counter = plat::Clock::Instance().Counter();
    // The counter difference is divided by counts per tick. With a frequency of 1,000,000 and 60
    // ticks per second, 33,333 counts give about 2.0 ticks. After a lost stretch, one long value
    // appears, which FrameStep limits.
    m_fFrameTicks = static_cast<float>(static_cast<double>(counter - m_LastCounter) /
                                       (static_cast<double>(m_Frequency) / m_fTicksPerSecond));
    m_LastCounter = counter;
}

float FrameStep(float amount, float frameTicks)
{
    // A negative frame time counts as positive. With an amount of 3 and 5 ticks the step is 15,
    // which is limited to 6; with an amount of -3 it becomes -6.
    const float step = amount * std::fabs(frameTicks);
    const float limit = 2.0f * std::fabs(amount);
    if (std::fabs(step) > limit)
        return amount < 0 ? -limit : limit;
    return step;
}

// This uses the registered device, so it needs Init to have completed.
float FrameStep(float amount) { return FrameStep(amount, CSingleton::GetDevice()->m_fFrameTicks); }
