// Per-pixel hit-test mask of an image: 0 where the image is transparent enough to ignore,
// else the pixel's alpha. Tells whether a point or another image touches the visible part.
#pragma once

#include "platform/gfx/DeviceTypes.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class HitTestBuffer {
public:
    HitTestBuffer() = default;

    // Fills the mask from image id of the renderer.
    void Build(int id);
    // Fills the mask from ARGB pixels (alpha, or the grey level for a companion alpha file).
    void BuildFromPixels(const uint32_t* argb, int width, int height, int pitchPixels, bool greyLevel);

    bool TestPoint(int imageX, int imageY, int pointX, int pointY, const plat::Rect& sourceRect) const;
    bool TestOverlap(int x, int y, const plat::Rect& sourceRect, const HitTestBuffer* other, int otherX, int otherY,
                     const plat::Rect& otherSourceRect) const;

    int Width() const { return m_nWidth; }
    int Height() const { return m_nHeight; }
    uint8_t At(int x, int y) const { return m_Mask[static_cast<size_t>(y) * m_nWidth + x]; }

    int m_nWidth = 0;
    int m_nHeight = 0;
    std::vector<uint8_t> m_Mask;
};
