// Internal to the software device: the rasteriser's inputs (screen-space vertices, the
// resolved pipeline state, the target) and the span kernels that shade runs of pixels.
#pragma once

#include "platform/gfx/DeviceTypes.h"

#include <cstddef>
#include <cstdint>

namespace plat {
class SoftSurface;
}

namespace plat::raster {

// A vertex in back-buffer pixels.
struct RVertex {
    float x = 0.0f, y = 0.0f, z = 0.0f, rhw = 1.0f;
    uint32_t diffuse = 0xFFFFFFFFu;
    uint32_t specular = 0;
    float u = 0.0f, v = 0.0f;
};

struct RasterTarget {
    uint32_t* pixels = nullptr;  // ARGB, pitch = width
    float* depth = nullptr;      // null: no depth buffer
    // The depth buffer is one cleared value not yet written into it: tests read clearedDepth,
    // and the draw must not write depth.
    bool depthCleared = false;
    float clearedDepth = 1.0f;
    float DepthAt(size_t index) const { return depthCleared ? clearedDepth : depth[index]; }
    int width = 0;
    int height = 0;
    Rect clip;                   // the viewport, already inside the buffer
};

// The pipeline state a draw runs with, read from the device's states.
struct RasterState {
    const SoftSurface* texture = nullptr; // level 0 of stage 0's texture
    uint32_t magFilter = kTexFilterPoint;
    uint32_t minFilter = kTexFilterPoint;
    uint32_t colorOp = kTexOpModulate;
    uint32_t colorArg1 = kTexArgTexture;
    uint32_t colorArg2 = kTexArgCurrent;
    uint32_t alphaOp = kTexOpSelectArg1;
    uint32_t alphaArg1 = kTexArgTexture;
    uint32_t alphaArg2 = kTexArgCurrent;
    bool specularEnable = false;
    bool alphaTest = false;
    uint32_t alphaFunc = kCmpAlways;
    uint32_t alphaRef = 0;
    bool blend = false;
    uint32_t srcBlend = kBlendOne;
    uint32_t destBlend = kBlendZero;
    bool zEnable = false;
    bool zWrite = true;
    uint32_t zFunc = kCmpLessEqual;
    uint32_t cullMode = kCullCCW;
    bool forceGeneric = false; // test hook: shade every pixel on the reference path
};

void DrawTriangles(const RasterTarget& target, const RasterState& state, const RVertex* vertices,
                   size_t triangleCount);
void DrawLines(const RasterTarget& target, const RasterState& state, const RVertex* vertices, size_t lineCount);

// ---- Span kernels ----

// Exactly round(t / 255) for 0 <= t <= 255 * 255: the rounding every blend and modulate uses.
constexpr uint32_t Div255(uint32_t t)
{
    t += 128;
    return (t + (t >> 8)) >> 8;
}

struct SpanTexture {
    const uint32_t* pixels = nullptr; // ARGB, pitch = width
    int32_t width = 0;
    int32_t height = 0;
};

// Texture coordinates of a span in 16.16 texels at the first pixel's centre, and their steps.
struct SpanCoords {
    int32_t u = 0, v = 0;
    int32_t du = 0, dv = 0;
};

// How a shaded pixel meets the target.
enum BlendKind : int {
    kBlendKindReplace = 0,   // no blending
    kBlendKindAlpha = 1,     // source alpha / inverse source alpha
    kBlendKindAlphaAdd = 2,  // source alpha / one
    kBlendKindAdd = 3,       // one / one
    kBlendKindCount = 4,
};

// Constant colours of a span: texel x diffuse (+ specular rgb, saturated); pixels whose alpha
// is below alphaRef are not written (alphaRef 0 passes everything).
struct SpanShade {
    uint32_t diffuse = 0xFFFFFFFFu;
    uint32_t specular = 0;
    uint32_t alphaRef = 0;
};

using FetchFn = void (*)(const SpanTexture& texture, const SpanCoords& coords, uint32_t* out, int count);
using ShadeFn = void (*)(const uint32_t* src, uint32_t* dst, int count, const SpanShade& shade);
// Bilinear filtering of axis-aligned rectangles in two passes. Across: every column i blends the
// texel pair row[left[i]], row[left[i] + 1] by weights[4 i] / 256 (the weight repeated for the
// four channels, 0 to 256). Down: two such rows blended by fy / 256 (0 to 255). Both round as
// the one-texel bilinear fetch does, so together they give its texels exactly.
using LerpColumnsFn = void (*)(const uint32_t* row, const int32_t* left, const uint16_t* weights, uint32_t* out,
                               int count);
using LerpRowsFn = void (*)(const uint32_t* top, const uint32_t* bottom, uint32_t fy, uint32_t* out, int count);
using FillFn = void (*)(void* dst, size_t count, uint32_t value); // count 32-bit words
using MakeOpaqueFn = void (*)(uint32_t* pixels, size_t count); // alpha 255 everywhere

struct SpanKernels {
    const char* name;
    FetchFn fetchPoint;
    FetchFn fetchBilinear;
    LerpColumnsFn lerpColumns;
    LerpRowsFn lerpRows;
    FillFn fill;
    MakeOpaqueFn makeOpaque;
    // [blend kind][modulate by diffuse][add specular]
    ShadeFn shade[kBlendKindCount][2][2];
};

const SpanKernels& KernelsSse2();
const SpanKernels& KernelsAvx2();
const SpanKernels& KernelsAvx512(); // the AVX2 set with shading 16 pixels a register
// The kernels of this machine (the widest its processor has, unless a test forces a narrower
// set).
const SpanKernels& ActiveKernels();
bool CpuHasAvx2();
bool CpuHasAvx512();

} // namespace plat::raster
