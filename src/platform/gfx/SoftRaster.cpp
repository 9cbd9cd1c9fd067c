// The rasteriser of the software device: coverage of triangles (pixel centres, top-left rule,
// 28.4 fixed-point vertices), axis-aligned rectangles as a fast path, lines, and the reference
// per-pixel pipeline that every case falls back to when no span kernel fits.
#include "platform/gfx/SoftRaster.h"

#include "platform/gfx/SoftDevice.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

namespace plat::raster {
namespace {

// Capacity of the stack buffer that ShadeSpan fetches texels into; longer spans are shaded in
// pieces of this many pixels.
constexpr int kChunk = 256;
constexpr double kMaxCoordinate = 1.0e6;     // vertices beyond this are not drawn
// Texel coordinates are scaled by 65536 into 16.16 and clamped to plus or minus this bound, which
// keeps the result inside int32_t.
constexpr double kMaxFixed = 1073741824.0;   // 2^30: texel coordinates that fit 16.16

// ---- Reference pipeline ----

uint32_t Channel(uint32_t c, int shift) { return (c >> shift) & 255u; }

// Multiplies the four 8-bit channels pairwise and scales each product back to 0..255 through
// Div255.
uint32_t Modulate(uint32_t a, uint32_t b)
{
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8)
        out |= Div255(Channel(a, shift) * Channel(b, shift)) << shift;
    return out;
}

// The low nibble picks the source and unknown selections give opaque white. Flag 0x20 copies alpha
// into all four bytes before flag 0x10 inverts the result: 0x80FF0000 with 0x20 becomes
// 0x80808080, and with 0x30 becomes 0x7F7F7F7F.
uint32_t ArgValue(uint32_t arg, uint32_t texel, uint32_t diffuse, uint32_t specular, uint32_t current)
{
    uint32_t value;
    switch (arg & 0x0F) {
    case kTexArgDiffuse: value = diffuse; break;
    case kTexArgCurrent: value = current; break;
    case kTexArgTexture: value = texel; break;
    case kTexArgSpecular: value = specular; break;
    default: value = 0xFFFFFFFFu; break;
    }
    if (arg & 0x20) { // alpha replicate
        uint32_t a = value >> 24;
        value = (a << 24) | (a << 16) | (a << 8) | a;
    }
    if (arg & 0x10) // complement
        value = ~value;
    return value;
}

// Unlisted ops, kTexOpModulate among them, fall through to the default and modulate.
uint32_t ApplyOp(uint32_t op, uint32_t a1, uint32_t a2, uint32_t current)
{
    uint32_t out = 0;
    switch (op) {
    case kTexOpDisable: return current;
    case kTexOpSelectArg1: return a1;
    case kTexOpSelectArg2: return a2;
    case kTexOpAdd:
        for (int s = 0; s < 32; s += 8)
            out |= std::min(255u, Channel(a1, s) + Channel(a2, s)) << s;
        return out;
    // The per-channel product is shifted left by op - 4, doubling it for 2x and quadrupling it for
    // 4x, then clamped to 255.
    case 5: // modulate 2x
    case 6: // modulate 4x
        for (int s = 0; s < 32; s += 8)
            out |= std::min(255u, Div255(Channel(a1, s) * Channel(a2, s)) << (op - 4)) << s;
        return out;
    // Channel sum less 128, clamped: 100 and 100 give 72, while 30 and 40 give 0.
    case 8: // add signed
        for (int s = 0; s < 32; s += 8)
            out |= static_cast<uint32_t>(std::clamp(static_cast<int>(Channel(a1, s) + Channel(a2, s)) - 128, 0, 255)) << s;
        return out;
    // Per-channel a1 - a2, floored at 0 rather than wrapping.
    case 10: // subtract
        for (int s = 0; s < 32; s += 8)
            out |= static_cast<uint32_t>(std::max(0, static_cast<int>(Channel(a1, s)) - static_cast<int>(Channel(a2, s)))) << s;
        return out;
    default:
        return Modulate(a1, a2);
    }
}

// Every function not listed, always included, passes.
bool Compare(uint32_t func, float a, float b)
{
    switch (func) {
    case kCmpNever: return false;
    case kCmpLess: return a < b;
    case kCmpEqual: return a == b;
    case kCmpLessEqual: return a <= b;
    case kCmpGreater: return a > b;
    case kCmpNotEqual: return a != b;
    case kCmpGreaterEqual: return a >= b;
    default: return true;
    }
}

// Channel values up to 255 convert to float exactly, so this matches an integer comparison for the
// alpha test.
bool CompareInt(uint32_t func, uint32_t a, uint32_t b)
{
    return Compare(func, static_cast<float>(a), static_cast<float>(b));
}

// The shift picks the channel, 24 being alpha. SrcAlphaSat gives 255 for alpha and min(source
// alpha, 255 - dest alpha) for colour. Unknown factors act as one.
uint32_t BlendFactor(uint32_t factor, uint32_t src, uint32_t dst, int shift)
{
    const uint32_t sa = src >> 24, da = dst >> 24;
    switch (factor) {
    case kBlendZero: return 0;
    case kBlendOne: return 255;
    case kBlendSrcColor: return Channel(src, shift);
    case kBlendInvSrcColor: return 255u - Channel(src, shift);
    case kBlendSrcAlpha: return sa;
    case kBlendInvSrcAlpha: return 255u - sa;
    case kBlendDestAlpha: return da;
    case kBlendInvDestAlpha: return 255u - da;
    case kBlendDestColor: return Channel(dst, shift);
    case kBlendInvDestColor: return 255u - Channel(dst, shift);
    case kBlendSrcAlphaSat: return shift == 24 ? 255u : std::min(sa, 255u - da);
    default: return 255;
    }
}

// Each channel is src times its factor plus dst times its factor, both scaled to 0..255, and the
// sum is clamped at 255. With blending off the source replaces the target.
uint32_t Blend(const RasterState& state, uint32_t src, uint32_t dst)
{
    if (!state.blend)
        return src;
    uint32_t out = 0;
    for (int s = 0; s < 32; s += 8) {
        uint32_t value = Div255(Channel(src, s) * BlendFactor(state.srcBlend, src, dst, s)) +
                         Div255(Channel(dst, s) * BlendFactor(state.destBlend, src, dst, s));
        out |= std::min(255u, value) << s;
    }
    return out;
}

// The whole fixed pipeline for one pixel; false when the pixel is not written.
bool ShadePixel(const RasterState& state, uint32_t texel, uint32_t diffuse, uint32_t specular, uint32_t dst,
                uint32_t& out)
{
    // With the colour op disabled, diffuse passes whole, alpha included, and the alpha op is not
    // evaluated. The current argument is diffuse, as at the first stage.
    uint32_t colour = diffuse, alpha = diffuse;
    if (state.colorOp != kTexOpDisable) {
        colour = ApplyOp(state.colorOp, ArgValue(state.colorArg1, texel, diffuse, specular, diffuse),
                         ArgValue(state.colorArg2, texel, diffuse, specular, diffuse), diffuse);
        alpha = ApplyOp(state.alphaOp, ArgValue(state.alphaArg1, texel, diffuse, specular, diffuse),
                        ArgValue(state.alphaArg2, texel, diffuse, specular, diffuse), diffuse);
    }
    // RGB comes from the colour op and alpha from the alpha op.
    uint32_t shaded = (colour & 0x00FFFFFFu) | (alpha & 0xFF000000u);
    // Specular adds to RGB only, saturating each channel at 255; alpha is untouched.
    if (state.specularEnable) {
        uint32_t rgb = 0;
        for (int s = 0; s < 24; s += 8)
            rgb |= std::min(255u, Channel(shaded, s) + Channel(specular, s)) << s;
        shaded = (shaded & 0xFF000000u) | rgb;
    }
    // A failed alpha test returns false, and every caller then leaves the target pixel and its
    // depth unchanged.
    if (state.alphaTest && !CompareInt(state.alphaFunc, shaded >> 24, state.alphaRef & 255u))
        return false;
    out = Blend(state, shaded, dst);
    return true;
}

// ---- Sampling shared by the reference path ----

struct Sampler {
    SpanTexture texture;
    bool present = false;
    bool linear = false;

    // Coordinates are 16.16 texels. With no texture the result is opaque white, which modulation
    // leaves as diffuse. Single fetches always use the SSE2 kernel set, whatever ActiveKernels
    // would choose.
    uint32_t At(int32_t u, int32_t v) const
    {
        if (!present)
            return 0xFFFFFFFFu;
        SpanCoords c{u, v, 0, 0};
        uint32_t out;
        if (linear)
            KernelsSse2().fetchBilinear(texture, c, &out, 1);
        else
            KernelsSse2().fetchPoint(texture, c, &out, 1);
        return out;
    }
};

// Rounded to the nearest 1/65536 texel after clamping, e.g. 2.5 texels gives 163840.
int32_t ToFixed(double texels)
{
    return static_cast<int32_t>(std::llround(std::clamp(texels * 65536.0, -kMaxFixed, kMaxFixed)));
}

// Strictly inside the clamp range. Callers use it to leave the span paths whenever ToFixed would
// clamp a coordinate.
bool FitsFixed(double texels) { return std::fabs(texels * 65536.0) < kMaxFixed; }

// ---- Span shading: the kernel when one fits, else the reference pipeline ----

struct SpanPlan {
    // True when a span kernel (or a plain copy) shades the texels; false sends every pixel through
    // ShadePixel.
    bool fast = false;
    // First index into the kernel shade table, alongside modulate and specular.
    int blendKind = kBlendKindReplace;
    SpanShade shade;
    // False when diffuse is opaque white, so the kernel can skip the multiply.
    bool modulate = true;
    // True only when enabled specular has a nonzero RGB part.
    bool specular = false;
    bool copy = false; // the texels are the result: fetch straight into the target
};

// Texture and diffuse may come in either order, and the current argument counts as diffuse because
// at this stage it equals diffuse.
bool IsModulateTextureDiffuse(uint32_t op, uint32_t a1, uint32_t a2)
{
    auto isDiffuse = [](uint32_t a) { return a == kTexArgDiffuse || a == kTexArgCurrent; };
    return op == kTexOpModulate && ((a1 == kTexArgTexture && isDiffuse(a2)) || (a2 == kTexArgTexture && isDiffuse(a1)));
}

// Any state outside the kernels' set returns the default plan with fast false. That covers
// forceGeneric, a depth function other than always, depth writes, stages other than
// texture-times-diffuse, blend pairs other than the four mapped below, and alpha tests other than
// greater-or-equal, greater or always.
SpanPlan PlanSpans(const RasterState& state, uint32_t diffuse, uint32_t specular)
{
    SpanPlan plan;
    if (state.forceGeneric || (state.zEnable && state.zFunc != kCmpAlways) || (state.zEnable && state.zWrite))
        return plan;
    if (!IsModulateTextureDiffuse(state.colorOp, state.colorArg1, state.colorArg2) ||
        !IsModulateTextureDiffuse(state.alphaOp, state.alphaArg1, state.alphaArg2))
        return plan;
    if (!state.blend || (state.srcBlend == kBlendOne && state.destBlend == kBlendZero))
        plan.blendKind = kBlendKindReplace;
    else if (state.srcBlend == kBlendSrcAlpha && state.destBlend == kBlendInvSrcAlpha)
        plan.blendKind = kBlendKindAlpha;
    else if (state.srcBlend == kBlendSrcAlpha && state.destBlend == kBlendOne)
        plan.blendKind = kBlendKindAlphaAdd;
    else if (state.srcBlend == kBlendOne && state.destBlend == kBlendOne)
        plan.blendKind = kBlendKindAdd;
    else
        return plan;
    // The alpha test becomes a minimum passing alpha. Greater than r becomes at least r + 1, so
    // greater than 127 means at least 128; with r = 255 the reference is 256 and no texel passes.
    // No alpha test leaves 0, which every alpha passes.
    uint32_t ref = 0;
    if (state.alphaTest) {
        const uint32_t r = state.alphaRef & 255u;
        if (state.alphaFunc == kCmpGreaterEqual)
            ref = r;
        else if (state.alphaFunc == kCmpGreater)
            ref = r + 1;
        else if (state.alphaFunc != kCmpAlways)
            return plan;
    }
    plan.fast = true;
    plan.shade.diffuse = diffuse;
    // Only the RGB part of specular is kept, matching ShadePixel, which never adds specular alpha.
    plan.shade.specular = state.specularEnable ? (specular & 0x00FFFFFFu) : 0;
    plan.shade.alphaRef = ref;
    plan.modulate = diffuse != 0xFFFFFFFFu;
    plan.specular = plan.shade.specular != 0;
    // Opaque texels under an opaque diffuse keep alpha 255 through modulation and filtering, so
    // blending by source alpha gives the source itself and an alpha test up to 255 passes.
    const bool opaque = (!state.texture || state.texture->IsOpaque()) && (diffuse >> 24) == 255u;
    if (opaque && plan.blendKind == kBlendKindAlpha && ref <= 255u)
        plan.blendKind = kBlendKindReplace;
    // A copy needs replace with no modulate and no specular, and an alpha test that passes every
    // texel: either none (reference 0), or an opaque source whose reference is at most 255.
    plan.copy = plan.blendKind == kBlendKindReplace && !plan.modulate && !plan.specular &&
                (ref == 0 || (opaque && ref <= 255u));
    return plan;
}

// Bilinear filtering samples exactly one texel when every pixel of a span sits on a texel
// centre: steps of whole texels from a centre. Point sampling then gives the same texels.
bool OnTexelCentres(const SpanCoords& c)
{
    // 0x8000 is half a texel, so for example u = 3.5 texels (0x38000) lies on a centre, and the
    // steps must have no fractional part.
    return (c.u & 0xFFFF) == 0x8000 && (c.v & 0xFFFF) == 0x8000 && (c.du & 0xFFFF) == 0 && (c.dv & 0xFFFF) == 0;
}

// Shades count fetched texels onto dst.
void ShadeTexels(const RasterState& state, const SpanPlan& plan, const uint32_t* texels, uint32_t diffuse,
                 uint32_t specular, uint32_t* dst, int count)
{
    // The copy plan writes the fetched texels as they are. Otherwise the kernel is picked by blend
    // kind, modulate and specular, with plan.shade carrying the constants.
    if (plan.fast) {
        if (plan.copy)
            std::memcpy(dst, texels, static_cast<size_t>(count) * 4u);
        else
            ActiveKernels().shade[plan.blendKind][plan.modulate][plan.specular](texels, dst, count, plan.shade);
        return;
    }
    // Pixels failing the alpha test keep their target value.
    for (int i = 0; i < count; ++i) {
        uint32_t out;
        if (ShadePixel(state, texels[i], diffuse, specular, dst[i], out))
            dst[i] = out;
    }
}

// Shades count pixels of one row from dst on, with coordinates stepping in 16.16 texels and
// constant colours.
void ShadeSpan(const RasterState& state, const Sampler& sampler, const SpanPlan& plan, SpanCoords coords,
               uint32_t diffuse, uint32_t specular, uint32_t* dst, int count)
{
    // forceGeneric skips every kernel, including the bilinear row cache in TryRectangle, giving a
    // per-pixel result to compare the fast paths against.
    if (state.forceGeneric) {
        // The reference: every texel fetched alone, every pixel through the whole pipeline.
        for (int i = 0; i < count; ++i) {
            uint32_t out;
            const uint32_t texel = sampler.At(coords.u + i * coords.du, coords.v + i * coords.dv);
            if (ShadePixel(state, texel, diffuse, specular, dst[i], out))
                dst[i] = out;
        }
        return;
    }
    const SpanKernels& k = ActiveKernels();
    // Bilinear sampling on texel centres is dropped for point sampling, since both give the same
    // texels. That also lets centred spans reach the direct-row path below.
    const bool linear = sampler.present && sampler.linear && !OnTexelCentres(coords);
    const SpanTexture& t = sampler.texture;
    // A step of exactly one texel in u (65536) and none in v reads consecutive texels of one row.
    // The span must lie wholly inside the row: width 64 and count 16 allow x from 0 to 48. Only v
    // is clamped here.
    if (sampler.present && !linear && coords.dv == 0 && coords.du == 65536) {
        // One texel per pixel inside the texture: shade straight from its row.
        const int32_t x = coords.u >> 16;
        if (x >= 0 && x <= t.width - count) {
            const int32_t y = std::clamp(coords.v >> 16, 0, t.height - 1);
            ShadeTexels(state, plan, t.pixels + static_cast<size_t>(y) * t.width + x, diffuse, specular, dst, count);
            return;
        }
    }
    // A copy plan needs no shading, so texels are fetched straight into the target with no buffer.
    if (sampler.present && plan.fast && plan.copy) {
        (linear ? k.fetchBilinear : k.fetchPoint)(t, coords, dst, count);
        return;
    }
    uint32_t buffer[kChunk];
    // Spans longer than kChunk go in pieces, each starting done steps further along. Count 600
    // gives pieces of 256, 256 and 88, the second starting at u + 256 du.
    for (int done = 0; done < count; done += kChunk) {
        const int n = std::min(kChunk, count - done);
        SpanCoords c = coords;
        c.u += done * coords.du;
        c.v += done * coords.dv;
        if (!sampler.present)
            std::fill(buffer, buffer + n, 0xFFFFFFFFu);
        else if (linear)
            k.fetchBilinear(t, c, buffer, n);
        else
            k.fetchPoint(t, c, buffer, n);
        ShadeTexels(state, plan, buffer, diffuse, specular, dst + done, n);
    }
}

// Bilinear rows of an axis-aligned rectangle: which texel pair each column blends, and by what
// weight, is worked out once; each source row is blended across the columns once (the last two
// are kept), and every target row blends the two source rows around it.
class BilinearRows {
public:
    // u and du: the first column's coordinate (16.16 texels at its centre) and the step.
    // The texture must be at least two texels wide.
    BilinearRows(const SpanTexture& texture, int32_t u, int32_t du, int count)
        : m_Texture(texture), m_nCount(count), m_Left(static_cast<size_t>(count)), m_Weights(4 * static_cast<size_t>(count))
    {
        // Columns beyond the right edge use the pair (wmax - 1, wmax), which needs width of at
        // least 2; callers check that before constructing.
        const int32_t wmax = texture.width - 1;
        for (int i = 0; i < count; ++i) {
            // Moving back half a texel makes x0 the left texel of the pair, and bits 8 to 15 give
            // its weight out of 256. For u = 2.75 texels (0x2C000), at = 0x24000, so x0 = 2 with
            // weight 64 toward texel 3.
            const int32_t at = u - 32768 + i * du, x0 = at >> 16;
            int32_t left = x0;
            uint32_t weight = (static_cast<uint32_t>(at) >> 8) & 255u;
            // Beyond an edge both texels of the pair are the edge texel: the same texel taken
            // whole from a pair that lies inside.
            if (x0 < 0) {
                left = 0;
                weight = 0;
            } else if (x0 >= wmax) {
                left = wmax - 1;
                weight = 256;
            }
            m_Left[static_cast<size_t>(i)] = left;
            // Each column stores its weight four times, in the layout lerpColumns reads.
            for (int c = 0; c < 4; ++c)
                m_Weights[4 * static_cast<size_t>(i) + c] = static_cast<uint16_t>(weight);
        }
        // Two cached source rows: the pair a target row between them blends.
        for (auto& row : m_Rows)
            row.resize(static_cast<size_t>(count));
    }

    // The texels of the target row at v (16.16 texels at the pixel centres).
    void Fetch(int32_t v, uint32_t* out)
    {
        // The same half-texel shift as the columns. Rows above or below the texture clamp to the
        // edge row, so ya and yb may be the same row.
        const int32_t at = v - 32768, y0 = at >> 16, hmax = m_Texture.height - 1;
        const uint32_t fy = (static_cast<uint32_t>(at) >> 8) & 255u;
        const int32_t ya = std::clamp(y0, 0, hmax), yb = std::clamp(y0 + 1, 0, hmax);
        const uint32_t* top = Row(ya, yb);
        // A fraction of zero means the target row sits on source row ya, so the blended row is
        // copied with no second row.
        if (fy == 0) {
            std::memcpy(out, top, static_cast<size_t>(m_nCount) * 4u);
            return;
        }
        // Asking for yb while keeping ya leaves top's slot alone, so the pointer taken above stays
        // valid during the blend.
        ActiveKernels().lerpRows(top, Row(yb, ya), fy, out, m_nCount);
    }

private:
    // Source row y blended across the columns, evicting a kept row other than keep.
    const uint32_t* Row(int32_t y, int32_t keep)
    {
        // A row already cached costs nothing. In a top-to-bottom sweep each source row is blended
        // across the columns once and then reused for the following target rows.
        for (int slot = 0; slot < 2; ++slot)
            if (m_nRowOf[slot] == y)
                return m_Rows[slot].data();
        // The slot that does not hold keep is refilled; with neither holding it, slot 0 is used.
        const int slot = m_nRowOf[0] == keep ? 1 : 0;
        m_nRowOf[slot] = y;
        ActiveKernels().lerpColumns(m_Texture.pixels + static_cast<size_t>(y) * m_Texture.width, m_Left.data(),
                                    m_Weights.data(), m_Rows[slot].data(), m_nCount);
        return m_Rows[slot].data();
    }

    SpanTexture m_Texture;
    int m_nCount;
    std::vector<int32_t> m_Left;
    std::vector<uint16_t> m_Weights;
    std::vector<uint32_t> m_Rows[2];
    // -1 marks an empty slot; requested rows are clamped to 0 or more, so it never matches.
    int32_t m_nRowOf[2] = {-1, -1};
};

// More than one texel per pixel counts as minification and uses minFilter, otherwise magFilter.
// Filter values at or above kTexFilterLinear sample bilinearly.
Sampler MakeSampler(const RasterState& state, double texelsPerPixel)
{
    Sampler s;
    if (state.texture) {
        s.present = true;
        s.texture.pixels = state.texture->Argb();
        s.texture.width = static_cast<int32_t>(state.texture->Width());
        s.texture.height = static_cast<int32_t>(state.texture->Height());
        const uint32_t filter = texelsPerPixel > 1.0 ? state.minFilter : state.magFilter;
        s.linear = filter >= kTexFilterLinear;
    }
    return s;
}

// ---- Axis-aligned rectangles ----

// Pixels whose centres lie in [a, b): from ceil(a - 0.5) to ceil(b - 0.5) - 1.
void CoveredRange(double a, double b, int& first, int& end)
{
    // For [0.5, 3.5) this gives first 0 and end 3: centres 0.5, 1.5 and 2.5 are covered, and 3.5
    // is not.
    first = static_cast<int>(std::ceil(a - 0.5));
    end = static_cast<int>(std::ceil(b - 0.5));
}

// Two triangles that make an axis-aligned rectangle with constant colours, constant rhw and
// texture coordinates that follow the axes draw as rows of spans.
bool TryRectangle(const RasterTarget& target, const RasterState& state, const RVertex* v)
{
    // Reads six vertices, so the caller must supply two triangles. The loop gathers at most two
    // distinct x and two distinct y values and rejects a third.
    float xs[2] = {v[0].x, v[0].x}, ys[2] = {v[0].y, v[0].y};
    for (int i = 0; i < 6; ++i) {
        // Depth must be constant only when depth is tested against a depth buffer.
        if (v[i].diffuse != v[0].diffuse || v[i].specular != v[0].specular || v[i].rhw != v[0].rhw ||
            (state.zEnable && target.depth && v[i].z != v[0].z))
            return false;
        if (v[i].x != xs[0]) {
            if (xs[1] != xs[0] && v[i].x != xs[1])
                return false;
            xs[1] = v[i].x;
        }
        if (v[i].y != ys[0]) {
            if (ys[1] != ys[0] && v[i].y != ys[1])
                return false;
            ys[1] = v[i].y;
        }
    }
    // A zero-width or zero-height pair goes back to the triangle path.
    if (xs[0] == xs[1] || ys[0] == ys[1])
        return false;
    // Each corner must carry one u per x and one v per y, and the two triangles must cover the
    // rectangle: together they use all four corners and share exactly one diagonal.
    float us[2] = {}, vs[2] = {};
    bool seenU[2] = {}, seenV[2] = {};
    int cornerMask[2] = {};
    for (int i = 0; i < 6; ++i) {
        // cx and cy index the corner's column and row, and the corner's bit is cx + 2 cy.
        int cx = v[i].x == xs[1], cy = v[i].y == ys[1];
        if (seenU[cx] && us[cx] != v[i].u)
            return false;
        if (seenV[cy] && vs[cy] != v[i].v)
            return false;
        us[cx] = v[i].u;
        vs[cy] = v[i].v;
        seenU[cx] = seenV[cy] = true;
        cornerMask[i / 3] |= 1 << (cx + 2 * cy);
    }
    auto bits = [](int m) { return __builtin_popcount(static_cast<unsigned>(m)); };
    // Corners {0, 1, 2} (mask 7) and {1, 2, 3} (mask 14) pass: three corners each, 15 together.
    // Two triangles sharing an edge but not covering all four corners fail.
    if (bits(cornerMask[0]) != 3 || bits(cornerMask[1]) != 3 || (cornerMask[0] | cornerMask[1]) != 15)
        return false;
    if (state.cullMode != kCullNone) {
        for (int t = 0; t < 2; ++t) {
            const RVertex* p = v + 3 * t;
            double area = (double(p[1].x) - p[0].x) * (double(p[2].y) - p[0].y) -
                          (double(p[1].y) - p[0].y) * (double(p[2].x) - p[0].x);
            if ((state.cullMode == kCullCCW && area < 0) || (state.cullMode == kCullCW && area > 0))
                return false; // let the triangle path cull each triangle on its own
        }
    }
    // Sorting puts xl < xr and yt < yb whatever the vertex order, with us[lx] being the u at the
    // left edge.
    int lx = xs[0] < xs[1] ? 0 : 1, ty = ys[0] < ys[1] ? 0 : 1;
    const double xl = xs[lx], xr = xs[1 - lx], yt = ys[ty], yb = ys[1 - ty];
    if (std::fabs(xl) > kMaxCoordinate || std::fabs(xr) > kMaxCoordinate || std::fabs(yt) > kMaxCoordinate ||
        std::fabs(yb) > kMaxCoordinate)
        return true; // nothing sensible to draw
    int x0, x1, y0, y1;
    CoveredRange(xl, xr, x0, x1);
    CoveredRange(yt, yb, y0, y1);
    x0 = std::max(x0, target.clip.left);
    x1 = std::min(x1, target.clip.right);
    y0 = std::max(y0, target.clip.top);
    y1 = std::min(y1, target.clip.bottom);
    if (x0 >= x1 || y0 >= y1)
        return true;

    // Without a texture the scale is 1; the sampler returns white anyway.
    const double tw = state.texture ? state.texture->Width() : 1.0, th = state.texture ? state.texture->Height() : 1.0;
    const double uL = us[lx] * tw, uR = us[1 - lx] * tw, vT = vs[ty] * th, vB = vs[1 - ty] * th;
    // Per-pixel gradients in texels. For xl 0, xr 100 and u from 0 to 1 on a 256-wide texture,
    // dudx is 2.56 and the first pixel centre at 0.5 gets u 1.28.
    const double dudx = (uR - uL) / (xr - xl), dvdy = (vB - vT) / (yb - yt);
    const double uFirst = uL + (x0 + 0.5 - xl) * dudx;
    const double uLast = uL + (x1 - 0.5 - xl) * dudx;
    // Coordinates that ToFixed would clamp make the triangle path draw the pair instead.
    if (!FitsFixed(uFirst) || !FitsFixed(uLast) || !FitsFixed(vT) || !FitsFixed(vB))
        return false;
    // The larger axis scale decides between the minification and magnification filters.
    Sampler sampler = MakeSampler(state, std::max(std::fabs(dudx), std::fabs(dvdy)));
    SpanPlan plan = PlanSpans(state, v[0].diffuse, v[0].specular);
    SpanCoords coords;
    coords.u = ToFixed(uFirst);
    coords.du = ToFixed(dudx);
    // v is constant along a row; it is set per row below.
    coords.dv = 0;
    const int count = x1 - x0;
    // Filtered rectangles blend rows of texels prepared once per source row.
    std::optional<BilinearRows> rows;
    std::vector<uint32_t> texels;
    // The cached rows serve bilinear, non-generic draws without depth, on textures at least two
    // texels wide, as BilinearRows requires.
    if (sampler.present && sampler.linear && sampler.texture.width >= 2 && !state.forceGeneric && !state.zEnable) {
        rows.emplace(sampler.texture, coords.u, coords.du, count);
        texels.resize(static_cast<size_t>(count));
    }
    const bool useDepth = state.zEnable && target.depth;
    for (int y = y0; y < y1; ++y) {
        // v at the row's pixel centre.
        coords.v = ToFixed(vT + (y + 0.5 - yt) * dvdy);
        uint32_t* dst = target.pixels + static_cast<size_t>(y) * target.width + x0;
        // With depth, every pixel is tested and shaded alone, and depth is written only for pixels
        // that ShadePixel actually writes.
        if (useDepth) {
            // Depth is tested and written pixel by pixel at the rectangle's one depth.
            const size_t row = static_cast<size_t>(y) * target.width + x0;
            float* depth = target.depth + row;
            for (int i = 0; i < count; ++i) {
                if (!Compare(state.zFunc, v[0].z, target.DepthAt(row + static_cast<size_t>(i))))
                    continue;
                uint32_t out;
                if (ShadePixel(state, sampler.At(coords.u + i * coords.du, coords.v), v[0].diffuse, v[0].specular,
                               dst[i], out)) {
                    dst[i] = out;
                    if (state.zWrite)
                        depth[i] = v[0].z;
                }
            }
            continue;
        }
        // Rows on texel centres go to ShadeSpan instead, which reads them by point sampling.
        if (rows && !OnTexelCentres(coords)) {
            if (plan.fast && plan.copy) {
                rows->Fetch(coords.v, dst);
            } else {
                rows->Fetch(coords.v, texels.data());
                ShadeTexels(state, plan, texels.data(), v[0].diffuse, v[0].specular, dst, count);
            }
            continue;
        }
        ShadeSpan(state, sampler, plan, coords, v[0].diffuse, v[0].specular, dst, count);
    }
    return true;
}

// ---- Triangles ----

int64_t FloorDiv(int64_t a, int64_t b) // b > 0
{
    int64_t q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}

struct Plane {
    double at0 = 0, dx = 0, dy = 0; // value at (x0, y0) and gradients
    double At(double x, double y, double x0, double y0) const { return at0 + dx * (x - x0) + dy * (y - y0); }
};

// Solves for the attribute's screen gradients by Cramer's rule on the two edge vectors from vertex
// 0. A zero determinant leaves the gradients zero, so the attribute stays at a0.
Plane MakePlane(const RVertex* p, double a0, double a1, double a2)
{
    const double x1 = p[1].x - p[0].x, y1 = p[1].y - p[0].y, x2 = p[2].x - p[0].x, y2 = p[2].y - p[0].y;
    const double det = x1 * y2 - x2 * y1;
    Plane plane;
    plane.at0 = a0;
    if (det != 0) {
        plane.dx = ((a1 - a0) * y2 - (a2 - a0) * y1) / det;
        plane.dy = ((a2 - a0) * x1 - (a1 - a0) * x2) / det;
    }
    return plane;
}

void DrawTriangle(const RasterTarget& target, const RasterState& state, const RVertex* in)
{
    // Copied because the winding fix below may swap vertices.
    RVertex p[3] = {in[0], in[1], in[2]};
    // Written as a negated <= so a NaN coordinate also rejects the triangle.
    for (const RVertex& q : p)
        if (!(std::fabs(q.x) <= kMaxCoordinate && std::fabs(q.y) <= kMaxCoordinate))
            return;
    int64_t X[3], Y[3];
    for (int i = 0; i < 3; ++i) {
        // 28.4 fixed point, 1/16 pixel: x = 10.53 becomes 168.
        X[i] = std::llround(static_cast<double>(p[i].x) * 16.0);
        Y[i] = std::llround(static_cast<double>(p[i].y) * 16.0);
    }
    // Twice the signed area in 1/256 pixel units; exact in int64_t for coordinates up to
    // kMaxCoordinate.
    int64_t area = (X[1] - X[0]) * (Y[2] - Y[0]) - (Y[1] - Y[0]) * (X[2] - X[0]);
    if (area == 0)
        return;
    // Positive area is clockwise on screen (y grows downwards).
    if ((state.cullMode == kCullCCW && area < 0) || (state.cullMode == kCullCW && area > 0))
        return;
    // Culling has already used the sign; after the swap every triangle is positive, so the edge
    // functions are nonnegative inside.
    if (area < 0) {
        std::swap(p[1], p[2]);
        std::swap(X[1], X[2]);
        std::swap(Y[1], Y[2]);
    }
    int64_t minX = std::min({X[0], X[1], X[2]}), maxX = std::max({X[0], X[1], X[2]});
    int64_t minY = std::min({Y[0], Y[1], Y[2]}), maxY = std::max({Y[0], Y[1], Y[2]});
    // Bounding box in whole pixels clipped to the clip rectangle, with exclusive ends. FloorDiv
    // keeps negative coordinates in the right pixel.
    int rowFirst = static_cast<int>(std::max<int64_t>(FloorDiv(minY, 16), target.clip.top));
    int rowEnd = static_cast<int>(std::min<int64_t>(FloorDiv(maxY, 16) + 1, target.clip.bottom));
    int colFirst = static_cast<int>(std::max<int64_t>(FloorDiv(minX, 16), target.clip.left));
    int colEnd = static_cast<int>(std::min<int64_t>(FloorDiv(maxX, 16) + 1, target.clip.right));
    if (rowFirst >= rowEnd || colFirst >= colEnd)
        return;

    struct Edge {
        int64_t dx, dy, ax, ay, bias;
    } edges[3];
    for (int i = 0; i < 3; ++i) {
        const int a = i, b = (i + 1) % 3;
        Edge& e = edges[i];
        e.dx = X[b] - X[a];
        e.dy = Y[b] - Y[a];
        e.ax = X[a];
        e.ay = Y[a];
        // Top-left rule: on other edges the bias of -1 turns E + bias >= 0 into E >= 1, so a pixel
        // centre exactly on a shared edge belongs to one triangle only.
        const bool topLeft = e.dy < 0 || (e.dy == 0 && e.dx > 0);
        e.bias = topLeft ? 0 : -1; // inside: E + bias >= 0
    }

    // Flat colours and constant rhw allow the span path; otherwise colour and perspective are
    // worked out per pixel.
    const bool flat = p[0].diffuse == p[1].diffuse && p[0].diffuse == p[2].diffuse &&
                      p[0].specular == p[1].specular && p[0].specular == p[2].specular;
    const bool affine = p[0].rhw == p[1].rhw && p[0].rhw == p[2].rhw;
    const double tw = state.texture ? state.texture->Width() : 1.0, th = state.texture ? state.texture->Height() : 1.0;
    // Texture coordinates (in texels) and depth over the screen; divided by w when not affine.
    Plane pu, pv, pw, pz;
    if (affine) {
        pu = MakePlane(p, p[0].u * tw, p[1].u * tw, p[2].u * tw);
        pv = MakePlane(p, p[0].v * th, p[1].v * th, p[2].v * th);
    } else {
        // Perspective: u times rhw and v times rhw are linear on screen, and each pixel divides by
        // the interpolated rhw.
        pu = MakePlane(p, p[0].u * tw * p[0].rhw, p[1].u * tw * p[1].rhw, p[2].u * tw * p[2].rhw);
        pv = MakePlane(p, p[0].v * th * p[0].rhw, p[1].v * th * p[1].rhw, p[2].v * th * p[2].rhw);
        pw = MakePlane(p, p[0].rhw, p[1].rhw, p[2].rhw);
    }
    pz = MakePlane(p, p[0].z, p[1].z, p[2].z);
    // Planes 0 to 3 hold diffuse channels and 4 to 7 specular channels, built only when colours
    // vary.
    Plane colour[8];
    for (int c = 0; c < 4 && !flat; ++c) {
        colour[c] = MakePlane(p, Channel(p[0].diffuse, 8 * c), Channel(p[1].diffuse, 8 * c), Channel(p[2].diffuse, 8 * c));
        colour[4 + c] =
            MakePlane(p, Channel(p[0].specular, 8 * c), Channel(p[1].specular, 8 * c), Channel(p[2].specular, 8 * c));
    }
    const double x0 = p[0].x, y0 = p[0].y;
    // The largest texel gradient serves as texels per pixel; perspective triangles use 1.0 and so
    // always take the magnification filter.
    const double scale = std::max({std::fabs(pu.dx), std::fabs(pu.dy), std::fabs(pv.dx), std::fabs(pv.dy)});
    const Sampler sampler = MakeSampler(state, affine ? scale : 1.0);
    const bool useDepth = state.zEnable && target.depth;
    SpanPlan plan;
    // Without span drawing the plan stays at fast false, and it is not consulted below.
    if (flat && affine && !useDepth)
        plan = PlanSpans(state, p[0].diffuse, p[0].specular);

    for (int row = rowFirst; row < rowEnd; ++row) {
        // The row's pixel centre in 1/16 units: row 2 gives 40.
        const int64_t cy = 16 * static_cast<int64_t>(row) + 8;
        int64_t lo = colFirst, hi = colEnd - 1;
        for (const Edge& e : edges) {
            // E(px) = dx * (cy - ay) - dy * (16 px + 8 - ax) + bias >= 0
            const int64_t f0 = e.dx * (cy - e.ay) - e.dy * (8 - e.ax) + e.bias;
            const int64_t slope = -16 * e.dy;
            // Pixels from ceil(-f0 / slope), written as -FloorDiv(f0, slope): f0 = -40 and slope
            // 16 give 3, where E is 8 and at 2 it is -8.
            if (slope > 0)
                lo = std::max(lo, -FloorDiv(f0, slope)); // px >= ceil(-f0 / slope)
            else if (slope < 0)
                hi = std::min(hi, FloorDiv(f0, -slope));
            else if (f0 < 0)
                hi = lo - 1;
        }
        // Each edge narrows [lo, hi]. An edge with zero slope lets the whole row through, or none
        // of it when f0 is negative.
        if (lo > hi)
            continue;
        const int first = static_cast<int>(lo), count = static_cast<int>(hi - lo + 1);
        uint32_t* dst = target.pixels + static_cast<size_t>(row) * target.width + first;
        const double cx = first + 0.5, cyf = row + 0.5;
        if (affine && !useDepth && flat) {
            const double uStart = pu.At(cx, cyf, x0, y0), vStart = pv.At(cx, cyf, x0, y0);
            const double uEnd = uStart + pu.dx * count, vEnd = vStart + pv.dx * count;
            // The span's end coordinates are checked too, so no pixel's fixed-point coordinate
            // clamps; otherwise the row falls back to per-pixel work.
            if (FitsFixed(uStart) && FitsFixed(vStart) && FitsFixed(uEnd) && FitsFixed(vEnd)) {
                SpanCoords coords{ToFixed(uStart), ToFixed(vStart), ToFixed(pu.dx), ToFixed(pv.dx)};
                ShadeSpan(state, sampler, plan, coords, p[0].diffuse, p[0].specular, dst, count);
                continue;
            }
        }
        // Reference path: everything per pixel.
        for (int i = 0; i < count; ++i) {
            const double px = cx + i;
            double u = pu.At(px, cyf, x0, y0), v = pv.At(px, cyf, x0, y0);
            if (!affine) {
                const double w = pw.At(px, cyf, x0, y0);
                // Pixels where interpolated rhw is zero or negative are skipped.
                if (w <= 0)
                    continue;
                u /= w;
                v /= w;
            }
            const size_t index = static_cast<size_t>(row) * target.width + first + i;
            const float z = static_cast<float>(pz.At(px, cyf, x0, y0));
            if (useDepth && !Compare(state.zFunc, z, target.DepthAt(index)))
                continue;
            uint32_t diffuse = p[0].diffuse, specular = p[0].specular;
            if (!flat) {
                diffuse = specular = 0;
                for (int c = 0; c < 4; ++c) {
                    // Channel planes can leave 0..255 at pixel centres near the edges, so each
                    // value is rounded and clamped.
                    diffuse |= static_cast<uint32_t>(std::clamp(std::lround(colour[c].At(px, cyf, x0, y0)), 0L, 255L)) << (8 * c);
                    specular |= static_cast<uint32_t>(std::clamp(std::lround(colour[4 + c].At(px, cyf, x0, y0)), 0L, 255L)) << (8 * c);
                }
            }
            uint32_t out;
            if (ShadePixel(state, sampler.At(ToFixed(u), ToFixed(v)), diffuse, specular, target.pixels[index], out)) {
                target.pixels[index] = out;
                if (useDepth && state.zWrite)
                    target.depth[index] = z;
            }
        }
    }
}

} // namespace

bool CpuHasAvx2()
{
    // Checked once on first call and cached for the process.
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

// Foundation and byte/word instructions, with the system saving their registers (the
// processor check covers that).
bool CpuHasAvx512()
{
    static const bool has = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw");
    return has;
}

// Reads the hooks on every call, so forcing a kernel set applies at once. AVX-512 is chosen only
// when AVX2 is also present.
const SpanKernels& ActiveKernels()
{
    const SoftGraphics::TestHooks& hooks = SoftGraphics::Hooks();
    if (hooks.forceBaselineSpans || !CpuHasAvx2())
        return KernelsSse2();
    if (hooks.forceAvx2Spans || !CpuHasAvx512())
        return KernelsAvx2();
    return KernelsAvx512();
}

void DrawTriangles(const RasterTarget& target, const RasterState& state, const RVertex* vertices, size_t triangleCount)
{
    for (size_t t = 0; t < triangleCount; ++t) {
        // Each triangle with a successor is first tried as a rectangle together with that
        // successor, skipping both on success. A failed pair slides the window by one, so
        // triangles 1 and 2 may still pair; a last odd triangle is drawn alone.
        if (t + 1 < triangleCount && TryRectangle(target, state, vertices + 3 * t)) {
            ++t;
            continue;
        }
        DrawTriangle(target, state, vertices + 3 * t);
    }
}

void DrawLines(const RasterTarget& target, const RasterState& state, const RVertex* vertices, size_t lineCount)
{
    const Sampler sampler = MakeSampler(state, 1.0);
    const double tw = state.texture ? state.texture->Width() : 1.0, th = state.texture ? state.texture->Height() : 1.0;
    for (size_t l = 0; l < lineCount; ++l) {
        const RVertex& a = vertices[2 * l];
        const RVertex& b = vertices[2 * l + 1];
        if (!(std::fabs(a.x) <= kMaxCoordinate && std::fabs(a.y) <= kMaxCoordinate &&
              std::fabs(b.x) <= kMaxCoordinate && std::fabs(b.y) <= kMaxCoordinate))
            continue;
        const double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
        // A simple DDA over steps + 1 points, both endpoints included; a zero-length line plots
        // one pixel. From (0, 0) to (3.2, 1) there are 4 steps, with t in quarters, and each point
        // picks its pixel by floor, not by pixel centre.
        const int steps = static_cast<int>(std::ceil(std::max(std::fabs(dx), std::fabs(dy))));
        for (int s = 0; s <= steps; ++s) {
            const double t = steps ? double(s) / steps : 0.0;
            const int px = static_cast<int>(std::floor(a.x + dx * t));
            const int py = static_cast<int>(std::floor(a.y + dy * t));
            if (px < target.clip.left || px >= target.clip.right || py < target.clip.top || py >= target.clip.bottom)
                continue;
            uint32_t diffuse = 0, specular = 0;
            for (int c = 0; c < 32; c += 8) {
                // Interpolating between two 0..255 values stays in range, so no clamp is needed.
                diffuse |= static_cast<uint32_t>(std::lround(Channel(a.diffuse, c) + (double(Channel(b.diffuse, c)) - Channel(a.diffuse, c)) * t)) << c;
                specular |= static_cast<uint32_t>(std::lround(Channel(a.specular, c) + (double(Channel(b.specular, c)) - Channel(a.specular, c)) * t)) << c;
            }
            // Texture coordinates are interpolated linearly in t, without perspective, and scaled
            // to texels.
            const double u = (a.u + (double(b.u) - a.u) * t) * tw, v = (a.v + (double(b.v) - a.v) * t) * th;
            const size_t index = static_cast<size_t>(py) * target.width + px;
            const float z = static_cast<float>(a.z + (double(b.z) - a.z) * t);
            if (state.zEnable && target.depth && !Compare(state.zFunc, z, target.DepthAt(index)))
                continue;
            uint32_t out;
            if (ShadePixel(state, sampler.At(ToFixed(u), ToFixed(v)), diffuse, specular, target.pixels[index], out)) {
                target.pixels[index] = out;
                if (state.zEnable && target.depth && state.zWrite)
                    target.depth[index] = z;
            }
        }
    }
}

} // namespace plat::raster
