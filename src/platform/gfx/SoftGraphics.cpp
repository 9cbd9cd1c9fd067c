// The graphics system object of the software device: adapter 0's display mode and
// capabilities, format checks, and device creation.
#include "platform/gfx/SoftDevice.h"

#include <new>

namespace plat {

// Function-local static, so one TestHooks instance is shared by every caller for the life of the
// process. Each method below reads it on every call, so a hook changed between calls takes effect
// on the next call.
SoftGraphics::TestHooks& SoftGraphics::Hooks()
{
    static TestHooks hooks;
    return hooks;
}

SoftGraphics* SoftGraphics::Create(uint32_t sdkVersion)
{
    // Creation fails on any SDK version other than kGraphicsSdkVersion or while the failCreate
    // hook is set; the nothrow allocation also yields null instead of throwing.
    if (sdkVersion != kGraphicsSdkVersion || Hooks().failCreate)
        return nullptr;
    return new (std::nothrow) SoftGraphics();
}

DeviceResult SoftGraphics::GetAdapterDisplayMode(uint32_t adapter, DisplayMode* mode) const
{
    // Only adapter 0 exists; a null mode pointer is rejected the same way as a wrong adapter.
    if (adapter != 0 || !mode)
        return kDevInvalidCall;
    mode->width = Hooks().displayWidth;
    mode->height = Hooks().displayHeight;
    // Width, height and format come from the hooks, but the refresh rate is always reported as 60.
    mode->refreshRate = 60;
    mode->format = Hooks().displayFormat;
    return kDevOk;
}

DeviceResult SoftGraphics::GetDeviceCaps(uint32_t adapter, uint32_t deviceType, DeviceCapsInfo* caps) const
{
    if (adapter != 0 || deviceType != kDeviceTypeHal || !caps)
        return kDevInvalidCall;
    *caps = DeviceCapsInfo{};
    // The caps struct was zeroed just above, so every field not set here reads as zero. Width and
    // height both take the single maxTextureSize hook value.
    caps->maxTextureWidth = caps->maxTextureHeight = Hooks().maxTextureSize;
    caps->maxTextureBlendStages = kMaxTextureStages;
    caps->maxSimultaneousTextures = 1;
    return kDevOk;
}

DeviceResult SoftGraphics::CheckDeviceFormat(uint32_t adapter, uint32_t deviceType, PixelFormat, uint32_t,
                                             ResourceType, PixelFormat checkFormat) const
{
    if (adapter != 0 || deviceType != kDeviceTypeHal)
        return kDevInvalidCall;
    // Only checkFormat is examined; the adapter format, usage and resource type arguments are
    // accepted and ignored. A format passes when it is a surface format and is not in the
    // refusedTextures hook set.
    if (!IsSurfaceFormat(checkFormat) || Hooks().refusedTextures.count(checkFormat))
        return kDevNotAvailable;
    return kDevOk;
}

DeviceResult SoftGraphics::CreateDevice(uint32_t adapter, uint32_t deviceType, Window* focusWindow, uint32_t,
                                        PresentParams* params, SoftDevice** device)
{
    if (!device)
        return kDevInvalidCall;
    *device = nullptr;
    // The output pointer was cleared above, so every failure from here on leaves the caller with
    // null. Back buffers must be 1 to 8192 pixels on each side.
    if (adapter != 0 || deviceType != kDeviceTypeHal || !params || params->backBufferWidth == 0 ||
        params->backBufferHeight == 0 || params->backBufferWidth > 8192 || params->backBufferHeight > 8192)
        return kDevInvalidCall;
    // When displayFormatAlwaysWorks is set and the back buffer uses the display format, the switch
    // is fed X8R8G8B8 so it passes. The refusal hooks below are also skipped, so that format is
    // accepted even if the switch does not list it.
    const bool displayFormat = Hooks().displayFormatAlwaysWorks && params->backBufferFormat == Hooks().displayFormat;
    switch (displayFormat ? PixelFormat::X8R8G8B8 : params->backBufferFormat) {
    case PixelFormat::A8R8G8B8:
    case PixelFormat::X8R8G8B8:
    case PixelFormat::A4R4G4B4:
    case PixelFormat::A1R5G5B5:
    case PixelFormat::R5G6B5:
    case PixelFormat::X1R5G5B5:
        break;
    default:
        return kDevNotAvailable;
    }
    if (!displayFormat && (Hooks().refusedBackBuffers.count(params->backBufferFormat) ||
                           params->backBufferWidth == Hooks().refuseAllAtWidth))
        return kDevNotAvailable;
    auto* created = new (std::nothrow) SoftDevice();
    if (!created)
        return kDevOutOfMemory;
    // The caller's parameters are copied, so filling in deviceWindow with the focus window never
    // writes back to them.
    PresentParams kept = *params;
    if (!kept.deviceWindow)
        kept.deviceWindow = focusWindow;
    // A device that fails to initialise is released here and reported as out of memory, whatever
    // the cause.
    if (!created->Initialise(kept)) {
        created->Release();
        return kDevOutOfMemory;
    }
    *device = created;
    return kDevOk;
}

} // namespace plat
