// Plain types and numbered constants of the software graphics device: pixel formats, states,
// blend factors, vertex layouts. The numbers are the classic fixed-pipeline ones, so values
// that come from data files (blend factors of particle templates) and format numbers in
// messages mean the same here as in the game's design.
#pragma once

#include <cstdint>

namespace plat {

// Pixel formats, numbered like the classic surface format values.
enum class PixelFormat : uint32_t {
    Unknown = 0,
    R8G8B8 = 20,
    A8R8G8B8 = 21,
    X8R8G8B8 = 22,
    R5G6B5 = 23,
    X1R5G5B5 = 24,
    A1R5G5B5 = 25,
    A4R4G4B4 = 26,
    R3G3B2 = 27,
    A8 = 28,
    A8R3G3B2 = 29,
    X4R4G4B4 = 30,
    P8 = 41,
    D16 = 80,
};

// Bytes per pixel of a format the device stores; 0 for formats it cannot hold.
int FormatBytesPerPixel(PixelFormat format);
// True for the formats textures and surfaces can be created in.
bool IsSurfaceFormat(PixelFormat format);

struct Rect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

struct Point {
    int32_t x = 0;
    int32_t y = 0;
};

struct PointF {
    float x = 0.0f;
    float y = 0.0f;
};

// Memory pools of resources. The software device keeps everything in CPU memory; the pool
// only decides what a device reset drops (Default) and what cannot be drawn (Scratch).
enum class Pool : uint32_t { Default = 0, Managed = 1, SystemMem = 2, Scratch = 3 };

enum class RenderState : uint32_t {
    ZEnable = 7,
    FillMode = 8,
    ShadeMode = 9,
    ZWriteEnable = 14,
    AlphaTestEnable = 15,
    LastPixel = 16,
    SrcBlend = 19,
    DestBlend = 20,
    CullMode = 22,
    ZFunc = 23,
    AlphaRef = 24,
    AlphaFunc = 25,
    DitherEnable = 26,
    AlphaBlendEnable = 27,
    FogEnable = 28,
    SpecularEnable = 29,
    Lighting = 137,
    Ambient = 139,
    ColorVertex = 141,
    BlendOp = 171,
};
constexpr uint32_t kRenderStateCount = 256;

enum class StageState : uint32_t {
    ColorOp = 1,
    ColorArg1 = 2,
    ColorArg2 = 3,
    AlphaOp = 4,
    AlphaArg1 = 5,
    AlphaArg2 = 6,
    TexCoordIndex = 11,
    TextureTransformFlags = 24,
    ColorArg0 = 26,
    AlphaArg0 = 27,
    ResultArg = 28,
};
constexpr uint32_t kStageStateCount = 33;

enum class SamplerState : uint32_t {
    AddressU = 1,
    AddressV = 2,
    AddressW = 3,
    BorderColor = 4,
    MagFilter = 5,
    MinFilter = 6,
    MipFilter = 7,
    MipMapLodBias = 8,
    MaxMipLevel = 9,
    MaxAnisotropy = 10,
};
constexpr uint32_t kSamplerStateCount = 14;
constexpr uint32_t kMaxTextureStages = 8;

enum class TransformType : uint32_t { View = 2, Projection = 3, World = 256 };

enum class PrimitiveType : uint32_t {
    PointList = 1,
    LineList = 2,
    LineStrip = 3,
    TriangleList = 4,
    TriangleStrip = 5,
    TriangleFan = 6,
};

// Blend factors (values of RenderState::SrcBlend / DestBlend).
constexpr uint32_t kBlendZero = 1;
constexpr uint32_t kBlendOne = 2;
constexpr uint32_t kBlendSrcColor = 3;
constexpr uint32_t kBlendInvSrcColor = 4;
constexpr uint32_t kBlendSrcAlpha = 5;
constexpr uint32_t kBlendInvSrcAlpha = 6;
constexpr uint32_t kBlendDestAlpha = 7;
constexpr uint32_t kBlendInvDestAlpha = 8;
constexpr uint32_t kBlendDestColor = 9;
constexpr uint32_t kBlendInvDestColor = 10;
constexpr uint32_t kBlendSrcAlphaSat = 11;

// Comparison functions (AlphaFunc, ZFunc).
constexpr uint32_t kCmpNever = 1;
constexpr uint32_t kCmpLess = 2;
constexpr uint32_t kCmpEqual = 3;
constexpr uint32_t kCmpLessEqual = 4;
constexpr uint32_t kCmpGreater = 5;
constexpr uint32_t kCmpNotEqual = 6;
constexpr uint32_t kCmpGreaterEqual = 7;
constexpr uint32_t kCmpAlways = 8;

constexpr uint32_t kCullNone = 1;
constexpr uint32_t kCullCW = 2;
constexpr uint32_t kCullCCW = 3;

// Sampler filters (MagFilter, MinFilter, MipFilter).
constexpr uint32_t kTexFilterNone = 0;
constexpr uint32_t kTexFilterPoint = 1;
constexpr uint32_t kTexFilterLinear = 2;

// Texture addressing.
constexpr uint32_t kAddressWrap = 1;
constexpr uint32_t kAddressMirror = 2;
constexpr uint32_t kAddressClamp = 3;
constexpr uint32_t kAddressBorder = 4;

// Texture stage operations and arguments.
constexpr uint32_t kTexOpDisable = 1;
constexpr uint32_t kTexOpSelectArg1 = 2;
constexpr uint32_t kTexOpSelectArg2 = 3;
constexpr uint32_t kTexOpModulate = 4;
constexpr uint32_t kTexOpAdd = 7;
constexpr uint32_t kTexArgDiffuse = 0;
constexpr uint32_t kTexArgCurrent = 1;
constexpr uint32_t kTexArgTexture = 2;
constexpr uint32_t kTexArgSpecular = 4;
// TexCoordIndex flag: sphere-map generated coordinates.
constexpr uint32_t kTexCoordSphereMap = 0x40000;

// Flexible vertex format bits. Components appear in a vertex in this order:
// position (XYZ or XYZRHW), normal, diffuse, specular, texture coordinates.
constexpr uint32_t kFvfXyz = 0x002;
constexpr uint32_t kFvfXyzRhw = 0x004;
constexpr uint32_t kFvfNormal = 0x010;
constexpr uint32_t kFvfDiffuse = 0x040;
constexpr uint32_t kFvfSpecular = 0x080;
constexpr uint32_t kFvfTex1 = 0x100;
// Size in bytes of one vertex of the given format.
uint32_t FvfVertexSize(uint32_t fvf);

// Clear flags.
constexpr uint32_t kClearTarget = 1;
constexpr uint32_t kClearZBuffer = 2;
constexpr uint32_t kClearStencil = 4;

// Lock flags.
constexpr uint32_t kLockReadOnly = 0x10;
constexpr uint32_t kLockNoOverwrite = 0x1000;
constexpr uint32_t kLockDiscard = 0x2000;

// Resource usage flags.
constexpr uint32_t kUsageWriteOnly = 0x8;
constexpr uint32_t kUsageDynamic = 0x200;

// Device types and creation flags.
constexpr uint32_t kDeviceTypeHal = 1;
constexpr uint32_t kCreateSoftwareVertexProcessing = 0x20;
constexpr uint32_t kCreateHardwareVertexProcessing = 0x40;

// Presentation parameters.
constexpr uint32_t kSwapEffectDiscard = 1;
constexpr uint32_t kPresentIntervalDefault = 0;

// Resource types (for format checks).
enum class ResourceType : uint32_t { Surface = 1, Texture = 3, VertexBuffer = 6 };

// The SDK version the graphics object must be asked for.
constexpr uint32_t kGraphicsSdkVersion = 31;

} // namespace plat
