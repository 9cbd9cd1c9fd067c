// Image helpers of the graphics device: files into textures and surfaces, surface-to-surface
// copies with scaling filters, level filtering and texture format requirements.
#include "platform/gfx/DeviceImageUtil.h"

#include "platform/desktop/ImageDecoder.h"
#include "platform/gfx/PixelConvert.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace plat {
namespace {

using Pixels = std::vector<uint32_t>;

// One source pixel's share of a destination pixel: index into the source line, and weight where
// 65536 is the whole pixel.
struct Tap {
    int index;
    uint32_t weight; // 16.16
};

// Weights of the source pixels that make each destination pixel of one dimension.
std::vector<std::vector<Tap>> Taps(int srcSize, int dstSize, uint32_t filter)
{
    std::vector<std::vector<Tap>> taps(static_cast<size_t>(dstSize));
    // Source pixels per destination pixel, so a value above 1 means shrinking; it chooses between
    // area averaging and the two-tap bilinear branch.
    const double scale = static_cast<double>(srcSize) / dstSize;
    // Only the low byte selects the filter kind, so any flag bits above it are ignored here.
    const uint32_t kind = filter & 0xFF;
    for (int d = 0; d < dstSize; ++d) {
        auto& t = taps[static_cast<size_t>(d)];
        // An unchanged size maps each pixel to itself with full weight, whatever the filter.
        if (srcSize == dstSize) {
            t.push_back({d, 65536});
        } else if (kind == kImgFilterPoint || kind == kImgFilterNone) {
            // Point sampling takes the source pixel under the destination pixel's centre, e.g. 10
            // to 4 pixels gives scale 2.5, and d = 1 gives 1.5 * 2.5 = 3.75, so index 3; the min
            // keeps rounding at the last pixel inside the line.
            t.push_back({std::min(srcSize - 1, static_cast<int>((d + 0.5) * scale)), 65536});
        } else if (kind != kImgFilterLinear && scale > 1.0) {
            // Area average: every source pixel weighted by how much of it the destination covers.
            const double a = d * scale, b = (d + 1) * scale;
            // Worked case, 5 to 2 pixels (scale 2.5), d = 0 covers [0, 2.5): overlaps 1, 1 and 0.5
            // give weights 26214, 26214 and 13107, summing to 65535 rather than 65536; Combine
            // divides by the actual total, so this rounding does not darken the result.
            for (int s = static_cast<int>(a); s < b && s < srcSize; ++s) {
                const double overlap = std::min<double>(s + 1, b) - std::max<double>(s, a);
                if (overlap > 0)
                    t.push_back({s, static_cast<uint32_t>(std::lround(overlap / scale * 65536.0))});
            }
        } else {
            // Maps the destination pixel centre back into source pixel-centre coordinates. Growing
            // 2 to 4 pixels, d = 0 gives pos = -0.25, i0 = -1 and f = 49152, and both taps clamp
            // to index 0, so edges repeat instead of reading outside the line. With the linear
            // filter and shrinking, only two taps are used, so source pixels between them have no
            // weight.
            const double pos = (d + 0.5) * scale - 0.5;
            const int i0 = static_cast<int>(std::floor(pos));
            const uint32_t f = static_cast<uint32_t>(std::lround((pos - i0) * 65536.0));
            t.push_back({std::clamp(i0, 0, srcSize - 1), 65536u - f});
            // A zero fraction means pos falls exactly on a pixel, so the single full-weight tap is
            // enough.
            if (f)
                t.push_back({std::clamp(i0 + 1, 0, srcSize - 1), f});
        }
    }
    return taps;
}

// Averages the four 8-bit channels of the tapped pixels separately; step is the element distance
// between neighbouring pixels, 1 for a row and the row length for a column, so one routine serves
// both passes.
uint32_t Combine(const std::vector<Tap>& taps, const uint32_t* line, size_t step)
{
    // 64-bit sums, because a heavy shrink adds many 255 * 65536 products, which can exceed 32
    // bits.
    uint64_t total = 0, sums[4] = {};
    for (const Tap& t : taps) {
        const uint32_t p = line[static_cast<size_t>(t.index) * step];
        total += t.weight;
        for (int c = 0; c < 4; ++c)
            sums[c] += static_cast<uint64_t>((p >> (8 * c)) & 255u) * t.weight;
    }
    uint32_t out = 0;
    for (int c = 0; c < 4; ++c)
        out |= static_cast<uint32_t>(std::min<uint64_t>(255, (sums[c] + total / 2) / total)) << (8 * c);
    return out;
}

// Scales a w x h ARGB image to dw x dh with filter; kImgFilterNone crops instead of scaling.
Pixels Resample(const Pixels& src, int w, int h, int dw, int dh, uint32_t filter)
{
    // Zero-filled, so with kImgFilterNone any part of the destination beyond the source stays 0.
    Pixels out(static_cast<size_t>(dw) * dh, 0);
    if ((filter & 0xFF) == kImgFilterNone) {
        for (int y = 0; y < std::min(h, dh); ++y)
            std::copy_n(src.data() + static_cast<size_t>(y) * w, std::min(w, dw), out.data() + static_cast<size_t>(y) * dw);
        return out;
    }
    // Equal sizes return the source unchanged for every filter except None, which was handled
    // above.
    if (w == dw && h == dh)
        return src;
    // Separable filtering: the horizontal pass writes a dw x h intermediate, and the vertical pass
    // reads its columns with stride dw, which is cheaper than combining two-dimensional taps.
    const auto tx = Taps(w, dw, filter), ty = Taps(h, dh, filter);
    Pixels rows(static_cast<size_t>(dw) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < dw; ++x)
            rows[static_cast<size_t>(y) * dw + x] = Combine(tx[static_cast<size_t>(x)], src.data() + static_cast<size_t>(y) * w, 1);
    for (int y = 0; y < dh; ++y)
        for (int x = 0; x < dw; ++x)
            out[static_cast<size_t>(y) * dw + x] = Combine(ty[static_cast<size_t>(y)], rows.data() + x, static_cast<size_t>(dw));
    return out;
}

Rect WholeOf(uint32_t w, uint32_t h) { return Rect{0, 0, static_cast<int32_t>(w), static_cast<int32_t>(h)}; }

// Requires a non-empty rectangle lying wholly within w x h, so zero-width, zero-height or inverted
// rectangles are rejected too.
bool Inside(const Rect& r, uint32_t w, uint32_t h)
{
    return r.left >= 0 && r.top >= 0 && r.left < r.right && r.top < r.bottom && r.right <= static_cast<int32_t>(w) &&
           r.bottom <= static_cast<int32_t>(h);
}

// Copies r out of an ARGB buffer whose rows are pitchPixels apart; callers check r with Inside
// first.
Pixels Crop(const uint32_t* argb, uint32_t pitchPixels, const Rect& r)
{
    const int w = r.right - r.left, h = r.bottom - r.top;
    Pixels out(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        std::copy_n(argb + static_cast<size_t>(r.top + y) * pitchPixels + r.left, w, out.data() + static_cast<size_t>(y) * w);
    return out;
}

// Writes ARGB pixels (rw x rh) into rect of a surface, converting to its format.
DeviceResult Store(SoftSurface* dest, const std::array<uint32_t, 256>* palette, const Rect& rect, const Pixels& pixels)
{
    SurfaceDesc desc;
    dest->GetDesc(&desc);
    LockedRect locked;
    // Only rect is locked, so locked.bits points at its top-left pixel and rows advance by
    // locked.pitch bytes. A failed lock returns before any unlock.
    DeviceResult hr = dest->LockRect(&locked, &rect, 0);
    if (hr < 0)
        return hr;
    const int w = rect.right - rect.left, h = rect.bottom - rect.top;
    // An explicit palette wins; otherwise the surface's own palette is handed to the row
    // converter.
    const std::array<uint32_t, 256>* pal = palette ? palette : &dest->Palette();
    for (int y = 0; y < h; ++y)
        WriteRowArgb(desc.format, pixels.data() + static_cast<size_t>(y) * w,
                     static_cast<uint8_t*>(locked.bits) + static_cast<size_t>(y) * locked.pitch, static_cast<uint32_t>(w), pal);
    return dest->UnlockRect();
}

// Matches the whole 32-bit value, alpha included, and replaces matches with 0. A key of 0 is
// treated as no key.
void ApplyColorKey(Pixels& pixels, uint32_t colorKey)
{
    if (colorKey == 0)
        return;
    for (uint32_t& p : pixels)
        if (p == colorKey)
            p = 0;
}

// Validates the destination rectangle (whole surface when null), scales the source to its size,
// applies the colour key and then converts into the surface. Keying after scaling means only
// pixels that still equal the key exactly after filtering are cleared.
DeviceResult ScaleInto(SoftSurface* dest, const std::array<uint32_t, 256>* destPalette, const Rect* destRect,
                       const Pixels& source, int sw, int sh, uint32_t filter, uint32_t colorKey)
{
    SurfaceDesc desc;
    dest->GetDesc(&desc);
    const Rect dr = destRect ? *destRect : WholeOf(desc.width, desc.height);
    if (!Inside(dr, desc.width, desc.height))
        return kDevInvalidCall;
    Pixels scaled = Resample(source, sw, sh, dr.right - dr.left, dr.bottom - dr.top,
                             filter == kImgFilterDefault ? kImgFilterTriangle : filter);
    ApplyColorKey(scaled, colorKey);
    return Store(dest, destPalette, dr, scaled);
}

// Next format to try when one is refused: A8R8G8B8 to A4R4G4B4 to A1R5G5B5, and X8R8G8B8 to R5G6B5
// to X1R5G5B5; every other format ends the chain with Unknown.
PixelFormat Fallback(PixelFormat format)
{
    switch (format) {
    case PixelFormat::A8R8G8B8: return PixelFormat::A4R4G4B4;
    case PixelFormat::A4R4G4B4: return PixelFormat::A1R5G5B5;
    case PixelFormat::X8R8G8B8: return PixelFormat::R5G6B5;
    case PixelFormat::R5G6B5: return PixelFormat::X1R5G5B5;
    default: return PixelFormat::Unknown;
    }
}

} // namespace

// Only width, height and format come from the file header; depth and mipLevels keep their
// defaults.
DeviceResult GetImageInfoFromFile(const std::string& path, ImageInfo* info)
{
    if (!info)
        return kDevInvalidCall;
    ImageInfo result;
    if (!ReadImageHeader(path, result.width, result.height, result.format))
        return kDevInvalidCall;
    *info = result;
    return kDevOk;
}

// The device, usage and pool arguments are not used. Sizes of 0 become 256 before clamping, a
// level count of 0 becomes 1 and other counts pass unchanged.
DeviceResult CheckTextureRequirements(SoftDevice*, uint32_t* width, uint32_t* height, uint32_t* levels, uint32_t,
                                      PixelFormat* format, Pool)
{
    const uint32_t maxSize = SoftGraphics::Hooks().maxTextureSize;
    if (width)
        *width = std::clamp(*width == 0 ? 256u : *width, 1u, maxSize);
    if (height)
        *height = std::clamp(*height == 0 ? 256u : *height, 1u, maxSize);
    if (levels && *levels == 0)
        *levels = 1;
    if (format) {
        PixelFormat f = *format;
        if (f == PixelFormat::R8G8B8)
            f = PixelFormat::X8R8G8B8;
        else if (!IsSurfaceFormat(f))
            f = PixelFormat::A8R8G8B8;
        // Walks the fallback chain past refused formats; the loop ends because every chain reaches
        // Unknown. On failure *format is left as it was.
        while (f != PixelFormat::Unknown && SoftGraphics::Hooks().refusedTextures.count(f))
            f = Fallback(f);
        if (f == PixelFormat::Unknown)
            return kDevNotAvailable;
        *format = f;
    }
    return kDevOk;
}

DeviceResult CreateTextureFromFileEx(SoftDevice* device, const std::string& path, uint32_t width, uint32_t height,
                                     uint32_t levels, uint32_t usage, PixelFormat format, Pool pool, uint32_t filter,
                                     uint32_t mipFilter, uint32_t colorKey, ImageInfo* sourceInfo,
                                     std::array<uint32_t, 256>* palette, SoftTexture** texture)
{
    if (!device || !texture)
        return kDevInvalidCall;
    *texture = nullptr;
    DecodedImage image;
    if (!DecodeImageFile(path, image))
        return kDevInvalidCall;
    if (width == kDefaultSize || width == kFromFile)
        width = image.width;
    if (height == kDefaultSize || height == kFromFile)
        height = image.height;
    // Only an explicit level count yields more than one level.
    if (levels == kFromFile || levels == 0)
        levels = 1;
    if (format == PixelFormat::Unknown)
        format = image.format;
    // May change size, levels and format; everything below uses the adjusted values.
    DeviceResult hr = CheckTextureRequirements(device, &width, &height, &levels, usage, &format, pool);
    if (hr < 0)
        return hr;
    SoftTexture* created = nullptr;
    hr = device->CreateTexture(width, height, levels, usage, format, pool, &created);
    if (hr < 0)
        return hr;
    SoftSurface* level0 = created->Level0();
    // Raw indices are copied only when a palettized file goes into a P8 texture of the same size;
    // every other case converts through ARGB and scaling.
    if (format == PixelFormat::P8 && image.format == PixelFormat::P8 && width == image.width && height == image.height) {
        level0->SetPalette(image.palette);
        LockedRect locked;
        level0->LockRect(&locked, nullptr, 0);
        for (uint32_t y = 0; y < height; ++y)
            std::copy_n(image.indices.data() + static_cast<size_t>(y) * width, width,
                        static_cast<uint8_t*>(locked.bits) + static_cast<size_t>(y) * locked.pitch);
        level0->UnlockRect();
    } else {
        // The palette is set before ScaleInto, because Store falls back to the surface's own
        // palette when none is passed.
        if (format == PixelFormat::P8)
            level0->SetPalette(image.palette);
        hr = ScaleInto(level0, nullptr, nullptr, image.argb, static_cast<int>(image.width), static_cast<int>(image.height),
                       filter, colorKey);
        if (hr < 0) {
            // The new texture is released on failure, so *texture stays null.
            created->Release();
            return hr;
        }
    }
    // Builds the lower levels from level 0 with the box filter; mipFilter reaches FilterTexture,
    // which does not use it, and its result is not checked.
    FilterTexture(created, nullptr, 0, mipFilter);
    // Reports the file's own size and format, not those of the created texture.
    if (sourceInfo) {
        sourceInfo->width = image.width;
        sourceInfo->height = image.height;
        sourceInfo->format = image.format;
    }
    if (palette)
        *palette = image.palette;
    *texture = created;
    return kDevOk;
}

DeviceResult LoadSurfaceFromFile(SoftSurface* dest, const std::array<uint32_t, 256>* destPalette, const Rect* destRect,
                                 const std::string& path, const Rect* srcRect, uint32_t filter, uint32_t colorKey,
                                 ImageInfo* sourceInfo)
{
    if (!dest)
        return kDevInvalidCall;
    DecodedImage image;
    if (!DecodeImageFile(path, image))
        return kDevInvalidCall;
    const Rect sr = srcRect ? *srcRect : WholeOf(image.width, image.height);
    if (!Inside(sr, image.width, image.height))
        return kDevInvalidCall;
    // Filled before scaling, so it is set even when ScaleInto fails afterwards.
    if (sourceInfo) {
        sourceInfo->width = image.width;
        sourceInfo->height = image.height;
        sourceInfo->format = image.format;
    }
    // Without a caller palette, a P8 destination takes the file's palette so that Store converts
    // against it.
    if (dest->Format() == PixelFormat::P8 && image.format == PixelFormat::P8 && !destPalette)
        dest->SetPalette(image.palette);
    return ScaleInto(dest, destPalette, destRect, Crop(image.argb.data(), image.width, sr), sr.right - sr.left,
                     sr.bottom - sr.top, filter, colorKey);
}

DeviceResult LoadSurfaceFromSurface(SoftSurface* dest, const std::array<uint32_t, 256>* destPalette, const Rect* destRect,
                                    SoftSurface* src, const std::array<uint32_t, 256>* srcPalette, const Rect* srcRect,
                                    uint32_t filter, uint32_t colorKey)
{
    if (!dest || !src)
        return kDevInvalidCall;
    const Rect sr = srcRect ? *srcRect : WholeOf(src->Width(), src->Height());
    if (!Inside(sr, src->Width(), src->Height()))
        return kDevInvalidCall;
    Pixels source;
    // An indexed source is expanded through the caller's palette; every other source is read from
    // its ARGB pixels with the surface width as pitch.
    if (srcPalette && src->Format() == PixelFormat::P8) {
        LockedRect locked;
        DeviceResult hr = src->LockRect(&locked, &sr, kLockReadOnly);
        if (hr < 0)
            return hr;
        const int w = sr.right - sr.left, h = sr.bottom - sr.top;
        source.resize(static_cast<size_t>(w) * h);
        for (int y = 0; y < h; ++y)
            ReadRowArgb(PixelFormat::P8, static_cast<const uint8_t*>(locked.bits) + static_cast<size_t>(y) * locked.pitch,
                        source.data() + static_cast<size_t>(y) * w, static_cast<uint32_t>(w), srcPalette);
        src->UnlockRect();
    } else {
        source = Crop(src->Argb(), src->Width(), sr);
    }
    return ScaleInto(dest, destPalette, destRect, source, sr.right - sr.left, sr.bottom - sr.top, filter, colorKey);
}

// Each level is rebuilt from the one just above it, so the loop order matters: level n must be
// finished before it feeds level n + 1. The filter argument is ignored and box filtering is always
// used. A source level that is the last level leaves nothing to do.
DeviceResult FilterTexture(SoftTexture* texture, const std::array<uint32_t, 256>* palette, uint32_t srcLevel, uint32_t)
{
    if (!texture || srcLevel >= texture->GetLevelCount())
        return kDevInvalidCall;
    for (uint32_t level = srcLevel + 1; level < texture->GetLevelCount(); ++level) {
        SoftSurface* above = nullptr;
        SoftSurface* below = nullptr;
        texture->GetSurfaceLevel(level - 1, &above);
        texture->GetSurfaceLevel(level, &below);
        // The same palette is used on both sides, so indexed levels convert through one table.
        DeviceResult hr = LoadSurfaceFromSurface(below, palette, nullptr, above, palette, nullptr, kImgFilterBox, 0);
        above->Release();
        below->Release();
        if (hr < 0)
            return hr;
    }
    return kDevOk;
}

} // namespace plat
