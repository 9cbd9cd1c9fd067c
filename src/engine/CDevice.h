// The graphics device of the engine: creation with its fall-back chain of back-buffer formats,
// the frame (begin, clear, end, present), device loss and reset, frame rate and frame time.
#pragma once

#include "engine/CDeviceCaps.h"
#include "platform/gfx/DeviceMath.h"
#include "platform/gfx/SoftDevice.h"

#include <cstdint>

namespace plat {
class Window;
}

class CDevice {
public:
    CDevice();

    // Virtual operations in slot order.
    virtual void Init(int width, int height, int depth);
    virtual void SetViewport();
    virtual void Release();
    virtual plat::SoftDevice* GetD3DDevice() { return m_lpD3DDevice; }
    virtual plat::SoftGraphics* GetDirect3D() { return m_lpD3D; }
    virtual void ReadCaps();
    virtual void SetWindow(plat::Window* window) { m_CurWindow = window; }
    virtual plat::Window* GetWindow() { return m_CurWindow; }
    virtual void BeginFrame();
    virtual void EndFrame();
    // 1 when the device can be drawn on, 0 while it is lost.
    virtual int CheckDevice();
    virtual int GetFPS() { return m_nFPS; }
    virtual CDeviceCaps* GetCaps() { return &m_Caps; }
    virtual ~CDevice();

    plat::SoftGraphics* m_lpD3D = nullptr;
    plat::SoftDevice* m_lpD3DDevice = nullptr;
    plat::Window* m_CurWindow = nullptr;
    plat::PresentParams m_PresentParams;
    CDeviceCaps m_Caps;
    int m_bDeviceLost = 0;
    int m_nFPS = 0;
    float m_fTicksPerSecond = 60.0f;
    int64_t m_Frequency = 0;
    int64_t m_LastCounter = 0;
    float m_fFrameTicks = 0.0f;
    plat::Matrix4 m_ProjMat;
    uint32_t m_BackgroundColor = 0xFF000000u;
    // Where the logical screen lies in the back buffer: its largest centred 4:3 area.
    plat::Rect m_ScreenArea;

private:
    // Tries the back-buffer formats of one depth; true when a device was made.
    bool TryFormats(int depth, int width, int height);
    bool TryFormat(plat::PixelFormat format);
};

// amount per animation tick scaled by the last frame's duration, at most twice amount in magnitude.
float FrameStep(float amount);
// The same for a given frame duration in ticks.
float FrameStep(float amount, float frameTicks);
