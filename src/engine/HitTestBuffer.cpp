// Hit-test masks of images: built from the image's alpha (or its companion file's grey level),
// tested against points and against other masks.
#include "engine/HitTestBuffer.h"

#include "core/Files.h"
#include "core/common.h"
#include "engine/CRenderer.h"
#include "engine/CSingleton.h"
#include "platform/gfx/DeviceImageUtil.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {
// Values of 19 or less are stored as 0, so faint edges never register a hit.
constexpr uint32_t kThreshold = 19; // mask values up to this count as transparent

// Keeps a coordinate within [0, size - 1]; a size of 0 gives 0.
int Clamp(int v, int size) { return std::clamp(v, 0, std::max(0, size - 1)); }
} // namespace

// Only the area covered by both the pixels and the mask is written. pitchPixels counts pixels, not
// bytes. The grey level is the mean of red, green and blue, so 0x00303030 gives 48; otherwise the
// top byte (alpha) is used.
void HitTestBuffer::BuildFromPixels(const uint32_t* argb, int width, int height, int pitchPixels, bool greyLevel)
{
    for (int y = 0; y < std::min(height, m_nHeight); ++y)
        for (int x = 0; x < std::min(width, m_nWidth); ++x) {
            const uint32_t p = argb[static_cast<size_t>(y) * pitchPixels + x];
            const uint32_t value = greyLevel ? (((p >> 16) & 255) + ((p >> 8) & 255) + (p & 255)) / 3 : p >> 24;
            m_Mask[static_cast<size_t>(y) * m_nWidth + x] = static_cast<uint8_t>(value > kThreshold ? value : 0);
        }
}

// The mask takes the entry's size and starts all zero, so parts the source does not cover stay
// transparent.
void HitTestBuffer::Build(int id)
{
    CRenderer* renderer = CSingleton::GetRenderer();
    IMAGE_ENTRY* entry = renderer->GetImage(id);
    if (!entry)
        return;
    m_nWidth = entry->nWidth;
    m_nHeight = entry->nHeight;
    m_Mask.assign(static_cast<size_t>(m_nWidth) * m_nHeight, 0);
    // The whole-image texture when it holds the image at full size in a 32-bit format,
    // else a scratch copy of the file (the companion file for palettized images).
    plat::SoftTexture* lpBitmap = nullptr;
    bool scratch = false;
    bool greyLevel = false;
    // The texture is borrowed only when it holds the whole image in a 32-bit format and the image
    // has no companion file; otherwise the file is loaded into a scratch A8R8G8B8 texture.
    if (entry->lpTexture && !entry->bAlphaFile && entry->nTexWidth >= entry->nWidth && entry->nTexHeight >= entry->nHeight &&
        (entry->Format == plat::PixelFormat::A8R8G8B8 || entry->Format == plat::PixelFormat::X8R8G8B8)) {
        lpBitmap = entry->lpTexture;
    } else {
        std::string file = entry->szFileName;
        // The companion file's name is the image's file name plus "a"; its grey level takes the
        // place of alpha.
        if (entry->bAlphaFile && FileExists((file + "a").c_str())) {
            file += "a";
            greyLevel = true;
        }
        // A path that IsSafeDataPath refuses is treated like a missing file and throws.
        const std::string disk = IsSafeDataPath(file.c_str()) ? LocateFile(file.c_str()) : std::string();
        if (disk.empty() ||
            plat::CreateTextureFromFileEx(CSingleton::GetD3D(), disk, plat::kFromFile, plat::kFromFile, 1, 0,
                                          plat::PixelFormat::A8R8G8B8, plat::Pool::Scratch, plat::kImgFilterNone,
                                          plat::kImgFilterNone, 0, nullptr, nullptr, &lpBitmap) < 0)
            throw new Exception("Cannot load image from file. Access denied or file does not exist.", "HitTestBuffer",
                                FormatParams("Filename: \"%s\"", file.c_str()), __LINE__, __FILE__);
        scratch = true;
    }
    // The releaser frees a scratch texture on every way out, the throws below included; a borrowed
    // texture stays with its entry.
    struct Releaser {
        plat::SoftTexture* texture;
        bool owned;
        ~Releaser()
        {
            if (owned)
                texture->Release();
        }
    } releaser{lpBitmap, scratch};
    plat::SurfaceDesc SurfDesc;
    DxCall(lpBitmap->GetLevelDesc(0, &SurfDesc), "lpBitmap->GetLevelDesc(0, &SurfDesc)");
    // BuildFromPixels reads four bytes per pixel, so any other format is refused here.
    if (SurfDesc.format != plat::PixelFormat::A8R8G8B8 && SurfDesc.format != plat::PixelFormat::X8R8G8B8)
        throw new Exception("Unsupported texture format for hit-test buffering.", "HitTestBuffer",
                            FormatParams("Texture File: %s", entry->szFileName), __LINE__, __FILE__);
    plat::LockedRect LockedRect;
    DxCall(lpBitmap->LockRect(0, &LockedRect, nullptr, plat::kLockReadOnly),
           "lpBitmap->LockRect(0, &LockedRect, NULL, D3DLOCK_READONLY)");
    // The pitch is in bytes; dividing by 4 gives pixels per row.
    BuildFromPixels(static_cast<const uint32_t*>(LockedRect.bits), static_cast<int>(SurfDesc.width),
                    static_cast<int>(SurfDesc.height), LockedRect.pitch / 4, greyLevel);
    // Unlocked before the releaser's destructor frees a scratch texture at scope end.
    lpBitmap->UnlockRect(0);
}

// The strict comparisons make a point on the image's left or top edge miss. With the image at
// (100, 50) and source {32, 0, 64, 32}, point (110, 60) tests mask pixel (42, 10).
bool HitTestBuffer::TestPoint(int imageX, int imageY, int pointX, int pointY, const plat::Rect& sourceRect) const
{
    if (m_Mask.empty())
        return false;
    const int w = std::abs(sourceRect.right - sourceRect.left), h = std::abs(sourceRect.bottom - sourceRect.top);
    if (!(pointX > imageX && pointX < imageX + w && pointY > imageY && pointY < imageY + h))
        return false;
    return At(Clamp(sourceRect.left + pointX - imageX, m_nWidth), Clamp(sourceRect.top + pointY - imageY, m_nHeight)) != 0;
}

// The two screen rectangles are intersected and each pixel of the intersection is tested in both
// masks, returning at the first pixel visible in both; an empty intersection gives false.
bool HitTestBuffer::TestOverlap(int x, int y, const plat::Rect& sourceRect, const HitTestBuffer* other, int otherX,
                                int otherY, const plat::Rect& otherSourceRect) const
{
    if (!other || m_Mask.empty() || other->m_Mask.empty())
        return false;
    const int w = std::abs(sourceRect.right - sourceRect.left), h = std::abs(sourceRect.bottom - sourceRect.top);
    const int ow = std::abs(otherSourceRect.right - otherSourceRect.left);
    const int oh = std::abs(otherSourceRect.bottom - otherSourceRect.top);
    const int left = std::max(x, otherX), right = std::min(x + w, otherX + ow);
    const int top = std::max(y, otherY), bottom = std::min(y + h, otherY + oh);
    for (int sy = top; sy < bottom; ++sy)
        for (int sx = left; sx < right; ++sx)
            if (At(Clamp(sourceRect.left + sx - x, m_nWidth), Clamp(sourceRect.top + sy - y, m_nHeight)) != 0 &&
                other->At(Clamp(otherSourceRect.left + sx - otherX, other->m_nWidth),
                          Clamp(otherSourceRect.top + sy - otherY, other->m_nHeight)) != 0)
                return true;
    return false;
}
