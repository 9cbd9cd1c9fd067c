// The software graphics device: textures, surfaces and vertex buffers in CPU memory, the
// fixed-function pipeline the game draws with (texture x diffuse + specular, alpha test,
// blending by factor numbers, point and bilinear sampling with clamping, viewport clipping),
// and presentation of the finished back buffer through the game window.
//
// Its shape follows the classic fixed-function device so that the engine's device code reads
// as designed: every call returns a DeviceResult (negative on failure) that DxCall checks,
// objects are reference counted and freed by their last Release().
// Pixels are deterministic: the same calls give the same back buffer on every machine,
// whichever instruction set the span routines use.
#pragma once

#include "platform/gfx/DeviceMath.h"
#include "platform/DeviceResult.h"
#include "platform/gfx/DeviceTypes.h"

#include <array>
#include <cstdint>
#include <memory>
#include <set>
#include <vector>

namespace plat {

class Window;
class SoftDevice;
class SoftTexture;
struct RasterState;

// Reference counting shared by every device object: built with one reference.
class DeviceObject {
public:
    virtual uint32_t AddRef();
    virtual uint32_t Release();

protected:
    DeviceObject() = default;
    virtual ~DeviceObject() = default;
    DeviceObject(const DeviceObject&) = delete;
    DeviceObject& operator=(const DeviceObject&) = delete;

private:
    uint32_t m_nRefs = 1;
};

struct SurfaceDesc {
    PixelFormat format = PixelFormat::Unknown;
    ResourceType type = ResourceType::Surface;
    uint32_t usage = 0;
    Pool pool = Pool::Managed;
    uint32_t width = 0;
    uint32_t height = 0;
};

struct LockedRect {
    int pitch = 0;          // bytes from one row to the next
    void* bits = nullptr;   // the first pixel of the locked rectangle
};

struct Viewport {
    uint32_t x = 0;
    uint32_t y = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    float minZ = 0.0f;
    float maxZ = 1.0f;
};

struct DisplayMode {
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t refreshRate = 0;
    PixelFormat format = PixelFormat::Unknown;
};

struct DeviceCapsInfo {
    uint32_t deviceType = kDeviceTypeHal;
    uint32_t adapterOrdinal = 0;
    uint32_t devCaps = 0;
    uint32_t maxTextureWidth = 0;
    uint32_t maxTextureHeight = 0;
    uint32_t maxTextureBlendStages = 0;
    uint32_t maxSimultaneousTextures = 0;
    uint32_t vertexShaderVersion = 0;
    uint32_t pixelShaderVersion = 0;
};
// DeviceCapsInfo::devCaps bit: the device transforms and lights vertices itself.
constexpr uint32_t kDevCapsHwTransformAndLight = 0x10000;

struct PresentParams {
    uint32_t backBufferWidth = 0;
    uint32_t backBufferHeight = 0;
    PixelFormat backBufferFormat = PixelFormat::Unknown;
    uint32_t backBufferCount = 1;
    uint32_t multiSampleType = 0;
    uint32_t multiSampleQuality = 0;
    uint32_t swapEffect = kSwapEffectDiscard;
    Window* deviceWindow = nullptr;
    bool windowed = false;
    bool enableAutoDepthStencil = false;
    PixelFormat autoDepthStencilFormat = PixelFormat::Unknown;
    uint32_t flags = 0;
    uint32_t fullScreenRefreshRate = 0;
    uint32_t presentationInterval = kPresentIntervalDefault;
};

// One image in CPU memory: a stand-alone work surface or one level of a texture.
// Pixels are kept in their own format for LockRect; the device samples a 32-bit ARGB copy
// that is refreshed when a lock that may have written ends.
class SoftSurface : public DeviceObject {
public:
    // A level surface shares its texture's reference count.
    uint32_t AddRef() override;
    uint32_t Release() override;

    DeviceResult GetDesc(SurfaceDesc* desc) const;
    // rect null locks the whole surface. One lock at a time.
    DeviceResult LockRect(LockedRect* locked, const Rect* rect, uint32_t flags);
    DeviceResult UnlockRect();

    // The palette of a P8 surface (256 ARGB entries); other formats ignore it.
    void SetPalette(const std::array<uint32_t, 256>& palette);
    const std::array<uint32_t, 256>& Palette() const { return m_Palette; }

    // Device side: the pixels as 32-bit ARGB (X formats read with alpha 255), row after row.
    const uint32_t* Argb() const;
    // True when every pixel of the ARGB copy has alpha 255 (lets opaque draws skip blending).
    bool IsOpaque() const;
    uint32_t Width() const { return m_nWidth; }
    uint32_t Height() const { return m_nHeight; }
    PixelFormat Format() const { return m_Format; }
    Pool GetPool() const { return m_Pool; }

    static SoftSurface* Create(uint32_t width, uint32_t height, PixelFormat format, Pool pool,
                               SoftTexture* container);

private:
    SoftSurface() = default;
    void RefreshArgb() const;

    SoftTexture* m_pContainer = nullptr;
    uint32_t m_nWidth = 0;
    uint32_t m_nHeight = 0;
    PixelFormat m_Format = PixelFormat::Unknown;
    Pool m_Pool = Pool::Managed;
    uint32_t m_nUsage = 0;
    int m_nPitch = 0;
    std::vector<uint8_t> m_Bits;
    std::array<uint32_t, 256> m_Palette{};
    bool m_bLocked = false;
    bool m_bLockWrites = false;
    mutable bool m_bArgbStale = true;
    mutable bool m_bOpaque = false;
    mutable std::vector<uint32_t> m_Argb;

    friend class SoftTexture;
};

class SoftTexture : public DeviceObject {
public:
    uint32_t GetLevelCount() const { return static_cast<uint32_t>(m_Levels.size()); }
    DeviceResult GetLevelDesc(uint32_t level, SurfaceDesc* desc) const;
    // Adds a reference to the texture; release the surface when done.
    DeviceResult GetSurfaceLevel(uint32_t level, SoftSurface** surface);
    DeviceResult LockRect(uint32_t level, LockedRect* locked, const Rect* rect, uint32_t flags);
    DeviceResult UnlockRect(uint32_t level);

    // Device side: level 0, or null.
    SoftSurface* Level0() const { return m_Levels.empty() ? nullptr : m_Levels[0]; }
    Pool GetPool() const { return m_Pool; }

    static SoftTexture* Create(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage,
                               PixelFormat format, Pool pool);

private:
    SoftTexture() = default;
    ~SoftTexture() override;

    std::vector<SoftSurface*> m_Levels;
    Pool m_Pool = Pool::Managed;
};

class SoftVertexBuffer : public DeviceObject {
public:
    // size 0 locks from offset to the end. Discard and no-overwrite locks behave like plain
    // ones: the CPU buffer is never in use by a pending draw.
    DeviceResult Lock(uint32_t offset, uint32_t size, void** data, uint32_t flags);
    DeviceResult Unlock();
    uint32_t Length() const { return static_cast<uint32_t>(m_Data.size()); }
    uint32_t Fvf() const { return m_nFvf; }
    Pool GetPool() const { return m_Pool; }
    const uint8_t* Data() const { return m_Data.data(); }

    static SoftVertexBuffer* Create(uint32_t length, uint32_t usage, uint32_t fvf, Pool pool);

private:
    SoftVertexBuffer() = default;
    std::vector<uint8_t> m_Data;
    uint32_t m_nFvf = 0;
    uint32_t m_nUsage = 0;
    Pool m_Pool = Pool::Default;
    bool m_bLocked = false;
};

// Cooperative states a test can put the device in to exercise device loss.
enum class DeviceLossState { None, Lost, NotReset };

class SoftDevice : public DeviceObject {
public:
    // Lost: kDevDeviceLost; lost but resettable: kDevDeviceNotReset; else kDevOk.
    DeviceResult TestCooperativeLevel() const;
    // Rebuilds the back and depth buffers; Default-pool resources must have been released.
    DeviceResult Reset(PresentParams* params);

    DeviceResult BeginScene();
    DeviceResult EndScene();
    // Shows the back buffer in the window (the device window when window is null).
    // Source and destination rectangles must be null: the whole buffer is shown.
    DeviceResult Present(const Rect* sourceRect, const Rect* destRect, Window* window, const void* dirtyRegion);
    // rects null clears the whole viewport (rectangles are clipped to the viewport).
    DeviceResult Clear(uint32_t count, const Rect* rects, uint32_t flags, uint32_t color, float z, uint32_t stencil);

    DeviceResult SetViewport(const Viewport* viewport);
    DeviceResult GetViewport(Viewport* viewport) const;
    DeviceResult SetTransform(TransformType type, const Matrix4* matrix);
    DeviceResult GetTransform(TransformType type, Matrix4* matrix) const;
    DeviceResult SetRenderState(RenderState state, uint32_t value);
    DeviceResult GetRenderState(RenderState state, uint32_t* value) const;
    DeviceResult SetTextureStageState(uint32_t stage, StageState state, uint32_t value);
    DeviceResult GetTextureStageState(uint32_t stage, StageState state, uint32_t* value) const;
    DeviceResult SetSamplerState(uint32_t sampler, SamplerState state, uint32_t value);
    DeviceResult GetSamplerState(uint32_t sampler, SamplerState state, uint32_t* value) const;
    // The device keeps a reference to the texture while it is set.
    DeviceResult SetTexture(uint32_t stage, SoftTexture* texture);
    DeviceResult GetTexture(uint32_t stage, SoftTexture** texture) const; // no reference added
    DeviceResult SetFVF(uint32_t fvf);
    DeviceResult GetFVF(uint32_t* fvf) const;
    // Only the fixed pipeline exists: a shader of null is accepted, anything else is not.
    DeviceResult SetVertexShader(const void* shader);

    DeviceResult CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage,
                               PixelFormat format, Pool pool, SoftTexture** texture);
    DeviceResult CreateOffscreenPlainSurface(uint32_t width, uint32_t height, PixelFormat format, Pool pool,
                                             SoftSurface** surface);
    DeviceResult CreateVertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf, Pool pool,
                                    SoftVertexBuffer** buffer);
    DeviceResult SetStreamSource(uint32_t stream, SoftVertexBuffer* buffer, uint32_t offset, uint32_t stride);

    // Draws primitives from the stream source, or from memory. Vertices with XYZRHW are
    // already in back-buffer pixels; XYZ vertices go through world x view x projection.
    // Triangle lists and line lists are drawn; other primitive types are refused.
    DeviceResult DrawPrimitive(PrimitiveType type, uint32_t startVertex, uint32_t primitiveCount);
    DeviceResult DrawPrimitiveUP(PrimitiveType type, uint32_t primitiveCount, const void* vertices, uint32_t stride);

    DeviceResult GetDeviceCaps(DeviceCapsInfo* caps) const;
    const PresentParams& Parameters() const { return m_Params; }

    // The back buffer as 32-bit ARGB (for tests and screenshots) and the last presented frame.
    const uint32_t* BackBufferPixels() const { return m_BackBuffer.data(); }
    const std::vector<uint32_t>& PresentedFrame() const;
    uint32_t BackBufferWidth() const { return m_Params.backBufferWidth; }
    uint32_t BackBufferHeight() const { return m_Params.backBufferHeight; }

    // Frames nobody will see (replays that only check the game's state): while set, draws and
    // clears are accepted and change nothing, and Present keeps showing the last frame drawn.
    void SetDiscardFrames(bool discard) { m_bDiscardFrames = discard; }

    // Test hook: puts the device into a loss state (NotReset lets Reset succeed).
    void SimulateLoss(DeviceLossState state) { m_LossState = state; }

    ~SoftDevice() override;

private:
    friend class SoftGraphics;
    SoftDevice() = default;
    bool Initialise(const PresentParams& params);
    DeviceResult DrawVertices(PrimitiveType type, uint32_t primitiveCount, const uint8_t* vertices,
                              uint32_t stride);
    void ResolveDepthClear();

    PresentParams m_Params;
    DeviceLossState m_LossState = DeviceLossState::None;
    bool m_bInScene = false;
    bool m_bDiscardFrames = false;
    std::vector<uint32_t> m_BackBuffer;
    std::vector<float> m_DepthBuffer;
    // A clear of the whole depth buffer not yet written into it (see Clear).
    bool m_bDepthClearPending = false;
    float m_fDepthClearValue = 1.0f;
    mutable std::vector<uint32_t> m_Presented;
    mutable bool m_bPresentedAlphaPending = false; // its alpha is made 255 when it is first read
    Viewport m_Viewport;
    Matrix4 m_World = Matrix4::Identity();
    Matrix4 m_View = Matrix4::Identity();
    Matrix4 m_Projection = Matrix4::Identity();
    std::array<uint32_t, kRenderStateCount> m_RenderStates{};
    std::array<std::array<uint32_t, kStageStateCount>, kMaxTextureStages> m_StageStates{};
    std::array<std::array<uint32_t, kSamplerStateCount>, kMaxTextureStages> m_SamplerStates{};
    std::array<SoftTexture*, kMaxTextureStages> m_Textures{};
    uint32_t m_nFvf = 0;
    SoftVertexBuffer* m_pStream = nullptr;
    uint32_t m_nStreamOffset = 0;
    uint32_t m_nStreamStride = 0;
};

// The graphics system object: adapter queries and device creation (adapter 0 only).
class SoftGraphics : public DeviceObject {
public:
    // Null when the system cannot be created (a test hook can ask for that).
    static SoftGraphics* Create(uint32_t sdkVersion);

    DeviceResult GetAdapterDisplayMode(uint32_t adapter, DisplayMode* mode) const;
    DeviceResult GetDeviceCaps(uint32_t adapter, uint32_t deviceType, DeviceCapsInfo* caps) const;
    // kDevOk when resources of checkFormat can be made on a display in adapterFormat.
    DeviceResult CheckDeviceFormat(uint32_t adapter, uint32_t deviceType, PixelFormat adapterFormat,
                                   uint32_t usage, ResourceType type, PixelFormat checkFormat) const;
    // Accepts back buffers in A8R8G8B8, X8R8G8B8, A4R4G4B4, A1R5G5B5, R5G6B5, X1R5G5B5 unless refused.
    DeviceResult CreateDevice(uint32_t adapter, uint32_t deviceType, Window* focusWindow, uint32_t behaviorFlags,
                              PresentParams* params, SoftDevice** device);

    // What tests can change about the system: which formats it refuses, what it reports.
    struct TestHooks {
        bool failCreate = false;                   // Create returns null
        std::set<PixelFormat> refusedBackBuffers;  // CreateDevice fails for these
        uint32_t refuseAllAtWidth = 0;             // CreateDevice fails for every format at this width
        bool displayFormatAlwaysWorks = false;     // the display format is accepted despite the refusals
        std::set<PixelFormat> refusedTextures;     // CheckDeviceFormat fails for these
        PixelFormat displayFormat = PixelFormat::X8R8G8B8;
        uint32_t displayWidth = 1024;
        uint32_t displayHeight = 768;
        uint32_t maxTextureSize = 4096;            // reported maximum texture width and height
        bool forceBaselineSpans = false;           // use the SSE2 span routines even with AVX2
        bool forceAvx2Spans = false;               // use the AVX2 span routines even with AVX-512
        bool forceReferencePipeline = false;       // shade every pixel on the per-pixel reference path
    };
    static TestHooks& Hooks();

private:
    SoftGraphics() = default;
};

} // namespace plat
