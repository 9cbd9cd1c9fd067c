// Filling the sides of a wide (or tall) back buffer from the edges of the picture.
#include "engine/ScreenSides.h"

#include "platform/gfx/SoftDevice.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace {

// How many pixels inward from the edge are averaged, and how far along the edge the blur reaches
// (a fraction of the edge's length).
constexpr int kEdgeDepth = 6;
constexpr int kBlurDivisor = 24;

using Sums = std::vector<std::array<int64_t, 3>>;

// The average colour of each line across the edge (kEdgeDepth pixels deep from the pixel at
// `start`, stepping `inward`), one entry per step `along` the edge.
std::vector<std::array<int, 3>> EdgeColours(const uint32_t* pixels, int count, int64_t start, int64_t along,
                                            int64_t inward, int depth)
{
    std::vector<std::array<int, 3>> colours(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        int r = 0, g = 0, b = 0;
        for (int d = 0; d < depth; ++d) {
            const uint32_t p = pixels[start + i * along + d * inward];
            r += (p >> 16) & 255;
            g += (p >> 8) & 255;
            b += p & 255;
        }
        colours[static_cast<size_t>(i)] = {r / depth, g / depth, b / depth};
    }
    return colours;
}

// The colours blurred along the edge with a box of the given radius, then dimmed towards a dark
// tone so the picture itself stays the brightest thing on the screen.
std::vector<uint32_t> Calm(const std::vector<std::array<int, 3>>& colours, int radius)
{
    const int count = static_cast<int>(colours.size());
    Sums prefix(static_cast<size_t>(count) + 1, {0, 0, 0});
    for (int i = 0; i < count; ++i)
        for (int c = 0; c < 3; ++c)
            prefix[static_cast<size_t>(i) + 1][c] = prefix[static_cast<size_t>(i)][c] + colours[static_cast<size_t>(i)][c];
    std::vector<uint32_t> out(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const int lo = std::max(0, i - radius), hi = std::min(count, i + radius + 1);
        uint32_t argb = 0xFF000000u;
        for (int c = 0; c < 3; ++c) {
            const int64_t mean = (prefix[static_cast<size_t>(hi)][c] - prefix[static_cast<size_t>(lo)][c]) / (hi - lo);
            const uint32_t dimmed = static_cast<uint32_t>(mean * 5 / 8 + 8);
            argb |= dimmed << (16 - 8 * c);
        }
        out[static_cast<size_t>(i)] = argb;
    }
    return out;
}

void FillRect(plat::SoftDevice& device, int left, int top, int right, int bottom, uint32_t colour)
{
    if (left >= right || top >= bottom)
        return;
    const plat::Rect rect{left, top, right, bottom};
    device.Clear(1, &rect, plat::kClearTarget, colour, 1.0f, 0);
}

} // namespace

void FillScreenSides(plat::SoftDevice& device, const plat::Rect& area)
{
    const int bw = static_cast<int>(device.BackBufferWidth()), bh = static_cast<int>(device.BackBufferHeight());
    const int aw = area.right - area.left, ah = area.bottom - area.top;
    if (aw <= 0 || ah <= 0 || (area.left <= 0 && area.top <= 0 && area.right >= bw && area.bottom >= bh))
        return;
    const uint32_t* pixels = device.BackBufferPixels();
    if (!pixels)
        return;
    plat::Viewport saved;
    device.GetViewport(&saved);
    plat::Viewport whole;
    whole.width = static_cast<uint32_t>(bw);
    whole.height = static_cast<uint32_t>(bh);
    device.SetViewport(&whole);
    const int64_t pitch = bw;
    if (area.left > 0 || area.right < bw) {
        // Bars left and right: one colour per row, taken from the picture's left and right edges.
        const int depth = std::min(kEdgeDepth, aw);
        const int radius = std::max(1, ah / kBlurDivisor);
        const std::vector<uint32_t> left =
            Calm(EdgeColours(pixels, ah, area.top * pitch + area.left, pitch, 1, depth), radius);
        const std::vector<uint32_t> right =
            Calm(EdgeColours(pixels, ah, area.top * pitch + area.right - 1, pitch, -1, depth), radius);
        for (int y = 0; y < bh; ++y) {
            const size_t row = static_cast<size_t>(std::clamp(y - area.top, 0, ah - 1));
            FillRect(device, 0, y, area.left, y + 1, left[row]);
            FillRect(device, area.right, y, bw, y + 1, right[row]);
        }
    }
    if (area.top > 0 || area.bottom < bh) {
        // Bars above and below: one colour per column, from the picture's top and bottom edges.
        const int depth = std::min(kEdgeDepth, ah);
        const int radius = std::max(1, aw / kBlurDivisor);
        const std::vector<uint32_t> top =
            Calm(EdgeColours(pixels, aw, area.top * pitch + area.left, 1, pitch, depth), radius);
        const std::vector<uint32_t> bottom =
            Calm(EdgeColours(pixels, aw, (area.bottom - 1) * pitch + area.left, 1, -pitch, depth), radius);
        for (int x = 0; x < bw; ++x) {
            const size_t column = static_cast<size_t>(std::clamp(x - area.left, 0, aw - 1));
            FillRect(device, x, 0, x + 1, area.top, top[column]);
            FillRect(device, x, area.bottom, x + 1, bh, bottom[column]);
        }
    }
    device.SetViewport(&saved);
}
