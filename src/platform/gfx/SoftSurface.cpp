// Device objects in CPU memory: reference counting, surfaces, textures and vertex buffers.
#include "platform/gfx/PixelConvert.h"
#include "platform/gfx/SoftDevice.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace plat {

uint32_t DeviceObject::AddRef() { return ++m_nRefs; }

uint32_t DeviceObject::Release()
{
    // The count is read into left before any delete, so the returned value stays valid even when
    // the object has just destroyed itself; callers must not touch the object after a zero return.
    uint32_t left = --m_nRefs;
    if (left == 0)
        delete this;
    return left;
}

// ---- SoftSurface ----

SoftSurface* SoftSurface::Create(uint32_t width, uint32_t height, PixelFormat format, Pool pool,
                                 SoftTexture* container)
{
    const int bpp = FormatBytesPerPixel(format);
    // Sizes run from 1 to 16384 on each side, and only surface formats are accepted; anything else
    // yields null rather than an object.
    if (width == 0 || height == 0 || width > 16384 || height > 16384 || !IsSurfaceFormat(format))
        return nullptr;
    auto* surface = new (std::nothrow) SoftSurface();
    if (!surface)
        return nullptr;
    surface->m_pContainer = container;
    surface->m_nWidth = width;
    surface->m_nHeight = height;
    surface->m_Format = format;
    surface->m_Pool = pool;
    // Rows are padded up to a multiple of 4 bytes. For example, width 3 in a 3-byte format is 9
    // bytes, so the pitch becomes 12.
    surface->m_nPitch = static_cast<int>((width * static_cast<uint32_t>(bpp) + 3u) & ~3u);
    try {
        // assign can throw on a large allocation; that failure becomes a null return, so callers
        // never see an exception.
        surface->m_Bits.assign(static_cast<size_t>(surface->m_nPitch) * height, 0);
    } catch (const std::bad_alloc&) {
        delete surface;
        return nullptr;
    }
    // Fresh surfaces read as transparent black in every format.
    if (format == PixelFormat::X8R8G8B8 || format == PixelFormat::X1R5G5B5 || format == PixelFormat::X4R4G4B4 ||
        format == PixelFormat::R5G6B5 || format == PixelFormat::R8G8B8 || format == PixelFormat::R3G3B2)
        surface->m_bOpaque = true;
    return surface;
}

// A mip level has no count of its own: a reference to a level is a reference to its texture. The
// level therefore lives exactly as long as the texture does.
uint32_t SoftSurface::AddRef() { return m_pContainer ? m_pContainer->AddRef() : DeviceObject::AddRef(); }
uint32_t SoftSurface::Release() { return m_pContainer ? m_pContainer->Release() : DeviceObject::Release(); }

DeviceResult SoftSurface::GetDesc(SurfaceDesc* desc) const
{
    if (!desc)
        return kDevInvalidCall;
    desc->format = m_Format;
    // Levels created with a container report Texture; stand-alone surfaces report Surface.
    desc->type = m_pContainer ? ResourceType::Texture : ResourceType::Surface;
    desc->usage = m_nUsage;
    desc->pool = m_Pool;
    desc->width = m_nWidth;
    desc->height = m_nHeight;
    return kDevOk;
}

DeviceResult SoftSurface::LockRect(LockedRect* locked, const Rect* rect, uint32_t flags)
{
    // Only one lock may be held at a time; a second LockRect before UnlockRect fails.
    if (!locked || m_bLocked)
        return kDevInvalidCall;
    Rect r{0, 0, static_cast<int32_t>(m_nWidth), static_cast<int32_t>(m_nHeight)};
    if (rect) {
        // The rectangle must be non-empty and lie within the surface; right and bottom are
        // exclusive.
        if (rect->left < 0 || rect->top < 0 || rect->right > r.right || rect->bottom > r.bottom ||
            rect->left >= rect->right || rect->top >= rect->bottom)
            return kDevInvalidCall;
        r = *rect;
    }
    locked->pitch = m_nPitch;
    // bits points at the rectangle's top-left byte, but pitch stays the full row stride, so the
    // caller steps rows by pitch.
    locked->bits = m_Bits.data() + static_cast<size_t>(r.top) * m_nPitch +
                   static_cast<size_t>(r.left) * FormatBytesPerPixel(m_Format);
    m_bLocked = true;
    // A read-only lock leaves the cached ARGB copy and the opacity flag valid after unlock.
    m_bLockWrites = (flags & kLockReadOnly) == 0;
    return kDevOk;
}

DeviceResult SoftSurface::UnlockRect()
{
    if (!m_bLocked)
        return kDevInvalidCall;
    m_bLocked = false;
    if (m_bLockWrites)
        m_bArgbStale = true;
    return kDevOk;
}

void SoftSurface::SetPalette(const std::array<uint32_t, 256>& palette)
{
    m_Palette = palette;
    // A new palette changes how indexed pixels convert, so the ARGB view must be rebuilt.
    m_bArgbStale = true;
}

// Rebuilds the ARGB view and the opacity flag lazily, only after a write lock, a palette change or
// creation marked them stale.
void SoftSurface::RefreshArgb() const
{
    if (!m_bArgbStale)
        return;
    m_bArgbStale = false;
    const uint32_t* pixels;
    if (m_Format == PixelFormat::A8R8G8B8) {
        // A8R8G8B8 is already the ARGB layout, so its bytes are used in place with no copy.
        pixels = reinterpret_cast<const uint32_t*>(m_Bits.data());
    } else {
        m_Argb.resize(static_cast<size_t>(m_nWidth) * m_nHeight);
        for (uint32_t y = 0; y < m_nHeight; ++y)
            ReadRowArgb(m_Format, m_Bits.data() + static_cast<size_t>(y) * m_nPitch,
                        m_Argb.data() + static_cast<size_t>(y) * m_nWidth, m_nWidth, &m_Palette);
        pixels = m_Argb.data();
    }
    // ANDing every pixel keeps an alpha byte of 255 only if all pixels have alpha 255. One pixel
    // with alpha 0x80 leaves 0x80 or less, so the surface is not opaque.
    uint32_t all = 0xFF000000u;
    const size_t count = static_cast<size_t>(m_nWidth) * m_nHeight;
    for (size_t i = 0; i < count; ++i)
        all &= pixels[i];
    m_bOpaque = (all & 0xFF000000u) == 0xFF000000u;
}

const uint32_t* SoftSurface::Argb() const
{
    RefreshArgb();
    if (m_Format == PixelFormat::A8R8G8B8)
        return reinterpret_cast<const uint32_t*>(m_Bits.data());
    return m_Argb.data();
}

bool SoftSurface::IsOpaque() const
{
    RefreshArgb();
    return m_bOpaque;
}

// ---- SoftTexture ----

SoftTexture* SoftTexture::Create(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage,
                                 PixelFormat format, Pool pool)
{
    if (width == 0 || height == 0 || !IsSurfaceFormat(format))
        return nullptr;
    uint32_t chain = 1;
    // Counts levels down to 1x1, halving each side but never below 1. For example, 8x2 gives 8x2,
    // 4x1, 2x1 and 1x1, which makes 4.
    for (uint32_t w = width, h = height; w > 1 || h > 1; w = std::max(1u, w / 2), h = std::max(1u, h / 2))
        ++chain;
    // Zero, or more levels than the chain holds, means the full chain.
    if (levels == 0 || levels > chain)
        levels = chain;
    auto* texture = new (std::nothrow) SoftTexture();
    if (!texture)
        return nullptr;
    texture->m_Pool = pool;
    uint32_t w = width, h = height;
    for (uint32_t i = 0; i < levels; ++i) {
        SoftSurface* level = SoftSurface::Create(w, h, format, pool, texture);
        if (!level) {
            // If any level fails, the texture is discarded; its destructor deletes the levels
            // already pushed.
            texture->DeviceObject::Release();
            return nullptr;
        }
        level->m_nUsage = usage;
        texture->m_Levels.push_back(level);
        w = std::max(1u, w / 2);
        h = std::max(1u, h / 2);
    }
    return texture;
}

SoftTexture::~SoftTexture()
{
    // Levels are deleted directly, not released, because a level's Release forwards to this
    // texture.
    for (SoftSurface* level : m_Levels)
        delete level;
}

DeviceResult SoftTexture::GetLevelDesc(uint32_t level, SurfaceDesc* desc) const
{
    if (level >= m_Levels.size())
        return kDevInvalidCall;
    return m_Levels[level]->GetDesc(desc);
}

DeviceResult SoftTexture::GetSurfaceLevel(uint32_t level, SoftSurface** surface)
{
    if (!surface || level >= m_Levels.size())
        return kDevInvalidCall;
    // This takes the reference on the texture, which is the same thing AddRef on the level would
    // do.
    AddRef();
    *surface = m_Levels[level];
    return kDevOk;
}

DeviceResult SoftTexture::LockRect(uint32_t level, LockedRect* locked, const Rect* rect, uint32_t flags)
{
    if (level >= m_Levels.size())
        return kDevInvalidCall;
    return m_Levels[level]->LockRect(locked, rect, flags);
}

DeviceResult SoftTexture::UnlockRect(uint32_t level)
{
    if (level >= m_Levels.size())
        return kDevInvalidCall;
    return m_Levels[level]->UnlockRect();
}

// ---- SoftVertexBuffer ----

SoftVertexBuffer* SoftVertexBuffer::Create(uint32_t length, uint32_t usage, uint32_t fvf, Pool pool)
{
    if (length == 0)
        return nullptr;
    auto* buffer = new (std::nothrow) SoftVertexBuffer();
    if (!buffer)
        return nullptr;
    try {
        buffer->m_Data.assign(length, 0);
    } catch (const std::bad_alloc&) {
        delete buffer;
        return nullptr;
    }
    buffer->m_nFvf = fvf;
    buffer->m_nUsage = usage;
    buffer->m_Pool = pool;
    return buffer;
}

DeviceResult SoftVertexBuffer::Lock(uint32_t offset, uint32_t size, void** data, uint32_t flags)
{
    if (!data || m_bLocked || offset > m_Data.size())
        return kDevInvalidCall;
    // A size of 0 locks from offset to the end. For example, length 100 with offset 40 gives 60
    // bytes.
    if (size == 0)
        size = static_cast<uint32_t>(m_Data.size()) - offset;
    // The sum is taken in size_t so a large offset plus size cannot wrap around in 32 bits.
    if (static_cast<size_t>(offset) + size > m_Data.size())
        return kDevInvalidCall;
    *data = m_Data.data() + offset;
    m_bLocked = true;
    return kDevOk;
}

DeviceResult SoftVertexBuffer::Unlock()
{
    if (!m_bLocked)
        return kDevInvalidCall;
    m_bLocked = false;
    return kDevOk;
}

} // namespace plat
