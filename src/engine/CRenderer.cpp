// The renderer's life and its image table: loading whole, tiled and palettized images into
// textures, the name index, releasing, reloading and mirroring images.
#include "engine/CRenderer.h"

#include "core/Files.h"
#include "core/common.h"
#include "engine/CSingleton.h"
#include "engine/Camera.h"
#include "engine/HitTestBuffer.h"
#include "engine/ImagePixels.h"
#include "engine/ParticleManager.h"
#include "platform/gfx/DeviceImageUtil.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <set>

using plat::PixelFormat;

namespace {

// Side of the square textures that tiled images are packed into. It is also the size below which,
// in both dimensions, an image is not tiled at all.
constexpr int kPageSize = 512;

[[noreturn]] void ThrowLoad(const char* path)
{
    // The Exception is made with new, and whoever catches it must delete it.
    throw new Exception("Cannot load image from file. Access denied or file does not exist.", "CRenderer",
                        FormatParams("Filename: \"%s\"", path), __LINE__, __FILE__);
}

// Where an image file of the game lies on disk; empty when it cannot be read. Image paths
// stay inside the game's folders.
std::string DiskPath(const std::string& path)
{
    // A path that fails the folder check is treated like a missing file: callers get an empty
    // string and throw or skip.
    if (!IsSafeDataPath(path.c_str()))
        return {};
    return LocateFile(path.c_str());
}

} // namespace

// A node of the name index. id is the image's index in m_Images, and the nodes are freed in
// ReleaseImages.
struct CRenderer::NameNode {
    std::string path;
    int id;
    NameNode* left = nullptr;
    NameNode* right = nullptr;
};

CRenderer::CRenderer() = default;

CRenderer::~CRenderer()
{
    // Caches, particles, cursors, fonts and images are released before the device is deleted.
    ClearTextureCache();
    delete m_pParticleManager;
    m_pParticleManager = nullptr;
    ReleaseCursors();
    ReleaseFonts();
    ReleaseImages();
    delete m_Device;
    m_Device = nullptr;
    // A singleton slot is cleared only while it still points at this renderer or its camera, so
    // one registered later is not unregistered.
    if (CSingleton::Has(CSingleton::kRendererSlot) && CSingleton::GetRenderer() == this)
        CSingleton::Set(CSingleton::kRendererSlot, nullptr);
    if (m_pCamera) {
        if (CSingleton::Has(CSingleton::kCameraSlot) && CSingleton::GetCamera() == m_pCamera)
            CSingleton::Set(CSingleton::kCameraSlot, nullptr);
        delete m_pCamera;
        m_pCamera = nullptr;
    }
}

void CRenderer::Init(plat::Window* window, int width, int height, int depth)
{
    // The device.
    m_Device = new CDevice();
    // The device comes first because the transform, the format check and the texture calls below
    // all use it.
    m_Device->SetWindow(window);
    m_Device->Init(width, height, depth);
    // World matrix.
    m_CurMatrix = plat::Matrix4::Identity();
    // The world transform is sent only to a usable device, while m_CurMatrix keeps the identity
    // either way.
    if (!DeviceLost())
        DxCall(CSingleton::GetD3D()->SetTransform(plat::TransformType::World, &m_CurMatrix),
               "CSingleton::GetD3D()->SetTransform(D3DTS_WORLD, &m_CurMatrix)");
    // Unit quad, states unknown, registered.
    SetQuad(nullptr);
    m_nRenderMode = kRenderModeUnknown;
    CSingleton::Set(CSingleton::kRendererSlot, this);
    // A new camera in slot 4.
    auto* camera = new CCamera();
    // The old camera is deleted and its slot cleared before the new one is registered, so the slot
    // never points at a freed camera.
    delete m_pCamera;
    CSingleton::Set(CSingleton::kCameraSlot, nullptr);
    m_pCamera = camera;
    CSingleton::Set(CSingleton::kCameraSlot, camera);
    // Texture cache, particle manager, view centre.
    ClearTextureCache();
    m_pParticleManager = new ParticleManager();
    m_ViewCentre = {m_nLogicalWidth / 2.0f, m_nLogicalHeight / 2.0f};
    // The texture format of images, then the 2D states.
    ChooseImageFormat(depth);
    SetRenderMode(false);
}

// True when there is no device, no underlying device, or the device is flagged as lost.
bool CRenderer::DeviceLost() const { return !m_Device || !m_Device->m_lpD3DDevice || m_Device->m_bDeviceLost; }

void CRenderer::ChooseImageFormat(int depth)
{
    // The adapter format follows the depth: 16 gives R5G6B5, 24 gives R8G8B8, and anything else
    // gives X8R8G8B8. A8R8G8B8 textures are preferred, with A4R4G4B4 used when the check returns a
    // negative result. CheckTextureRequirements may still adjust the format, and the result is the
    // format that palettized images are loaded in.
    const PixelFormat adapter =
        depth == 16 ? PixelFormat::R5G6B5 : (depth == 24 ? PixelFormat::R8G8B8 : PixelFormat::X8R8G8B8);
    PixelFormat format = PixelFormat::A8R8G8B8;
    if (m_Device->GetDirect3D()->CheckDeviceFormat(0, plat::kDeviceTypeHal, adapter, 0, plat::ResourceType::Texture,
                                                   format) < 0)
        format = PixelFormat::A4R4G4B4;
    plat::CheckTextureRequirements(m_Device->GetD3DDevice(), nullptr, nullptr, nullptr, 0, &format,
                                   plat::Pool::Managed);
    m_ImageFormat = format;
}

// ---- Name index: an unbalanced binary search tree, exact byte order ----

int CRenderer::FindName(const std::string& path) const
{
    // Comparison is plain strcmp byte order, and -1 means the path is not indexed.
    for (const NameNode* node = m_pNames; node;) {
        const int order = std::strcmp(path.c_str(), node->path.c_str());
        if (order == 0)
            return node->id;
        node = order < 0 ? node->left : node->right;
    }
    return -1;
}

void CRenderer::InsertName(const std::string& path, int id)
{
    // Equal paths would go right, but LoadImage inserts only after FindName misses. Paths inserted
    // in sorted order give a tree that is only as fast as a list.
    NameNode** link = &m_pNames;
    while (*link)
        link = std::strcmp(path.c_str(), (*link)->path.c_str()) < 0 ? &(*link)->left : &(*link)->right;
    *link = new NameNode{path, id};
}

// ---- Images ----

int CRenderer::LoadImage(const std::string& path, bool loadNow, std::optional<plat::Point> tileSize)
{
    // A path already loaded returns its id at once, so the first call's tileSize and loadNow stay
    // in force.
    const int known = FindName(path);
    if (known >= 0)
        return known;
    const std::string disk = DiskPath(path);
    plat::ImageInfo info;
    // Only the header is read here, yet the file must exist and be readable even when loadNow is
    // false.
    if (disk.empty() || plat::GetImageInfoFromFile(disk, &info) < 0)
        ThrowLoad(path.c_str());
    auto entry = std::make_unique<IMAGE_ENTRY>();
    entry->nWidth = static_cast<int>(info.width);
    entry->nHeight = static_cast<int>(info.height);
    entry->Format = info.format;
    // P8 images are flagged so that they load in m_ImageFormat and pick up any companion alpha
    // file.
    entry->bAlphaFile = info.format == PixelFormat::P8;
    std::strncpy(entry->szFileName, path.c_str(), sizeof(entry->szFileName) - 1);
    if (tileSize) {
        entry->bSplit = 1;
        entry->nTileWidth = tileSize->x;
        entry->nTileHeight = tileSize->y;
    }
    // When loadNow is false, the textures are created later by GetImage.
    if (loadNow)
        CreateTextures(*entry);
    // If CreateTextures throws, the unique_ptr frees the entry and neither m_Images nor the index
    // changes.
    m_Images.push_back(entry.release());
    const int id = static_cast<int>(m_Images.size()) - 1;
    InsertName(path, id);
    return id;
}

IMAGE_ENTRY* CRenderer::FindEntry(int id)
{
    // A bounds-checked lookup that never creates textures.
    if (id < 0 || id >= static_cast<int>(m_Images.size()))
        return nullptr;
    return m_Images[static_cast<size_t>(id)];
}

IMAGE_ENTRY* CRenderer::GetImage(int id)
{
    IMAGE_ENTRY* entry = FindEntry(id);
    if (!entry)
        return nullptr;
    // For a tiled entry, a missing or null first page counts as not loaded.
    if ((!entry->bSplit && !entry->lpTexture) || (entry->bSplit && (entry->Pages.empty() || !entry->Pages[0])))
        CreateTextures(*entry);
    return entry;
}

void CRenderer::CreateTextures(IMAGE_ENTRY& entry)
{
    // An entry that already has a whole texture is left alone.
    if (entry.lpTexture)
        return;
    if (entry.bSplit) {
        // When LoadTiled declines, bSplit is cleared for good and the image loads as one texture.
        if (LoadTiled(entry))
            return;
        entry.bSplit = 0;
    }
    LoadWhole(entry);
}

void CRenderer::LoadWhole(IMAGE_ENTRY& entry)
{
    if (entry.bAlphaFile)
        entry.Format = m_ImageFormat;
    const std::string disk = DiskPath(entry.szFileName);
    if (disk.empty())
        ThrowLoad(entry.szFileName);
    const CDeviceCaps& caps = *m_Device->GetCaps();
    // An image larger than the device allows is loaded shrunk. At 3000x1000 with 2048 limits it
    // becomes 2048x1000 with the default filter, while one that fits uses no filter. nWidth and
    // nHeight keep the file's size.
    const bool fits = entry.nWidth <= caps.m_nMaxTextureWidth && entry.nHeight <= caps.m_nMaxTextureHeight;
    const uint32_t width = static_cast<uint32_t>(std::min(entry.nWidth, caps.m_nMaxTextureWidth));
    const uint32_t height = static_cast<uint32_t>(std::min(entry.nHeight, caps.m_nMaxTextureHeight));
    plat::SoftTexture* texture = nullptr;
    if (plat::CreateTextureFromFileEx(m_Device->GetD3DDevice(), disk, width, height, 1, 0, entry.Format,
                                      plat::Pool::Managed, fits ? plat::kImgFilterNone : plat::kImgFilterDefault,
                                      plat::kImgFilterDefault, 0, nullptr, nullptr, &texture) < 0)
        ThrowLoad(entry.szFileName);
    entry.lpTexture = texture;
    if (entry.bAlphaFile) {
        plat::SoftSurface* surface = nullptr;
        texture->GetSurfaceLevel(0, &surface);
        ApplyCompanionAlpha(entry, surface);
        surface->Release();
    }
    plat::SurfaceDesc desc;
    // The texture's actual size is read back from level 0 rather than taken as the size requested.
    DxCall(entry.lpTexture->GetLevelDesc(0, &desc), "(img->lpTexture)->GetLevelDesc(0, &desc)");
    entry.nTexWidth = static_cast<int>(desc.width);
    entry.nTexHeight = static_cast<int>(desc.height);
}

bool CRenderer::LoadTiled(IMAGE_ENTRY& entry)
{
    // Tiling is declined for empty or oversized tiles, or when the image is under 512 in both
    // directions. A 600x300 image with 64x64 tiles is tiled; a 400x300 image is not.
    const int tw = entry.nTileWidth, th = entry.nTileHeight;
    // Tiles of no size would never cover the image; they fall back to a whole texture.
    if (tw <= 0 || th <= 0 || tw > kPageSize || th > kPageSize ||
        (entry.nWidth < kPageSize && entry.nHeight < kPageSize))
        return false;
    // Start over.
    for (plat::SoftTexture* page : entry.Pages)
        if (page)
            page->Release();
    // Pages and tile records from an earlier load are dropped, so a reload packs everything again.
    entry.Pages.clear();
    for (SPLIT_INFO* info : entry.SplitInfos)
        delete info;
    entry.SplitInfos.clear();
    if (entry.bAlphaFile)
        entry.Format = m_ImageFormat;
    // The whole image on a work surface.
    plat::SoftDevice* device = m_Device->GetD3DDevice();
    const std::string disk = DiskPath(entry.szFileName);
    plat::SoftSurface* image = nullptr;
    if (disk.empty() || device->CreateOffscreenPlainSurface(static_cast<uint32_t>(entry.nWidth),
                                                            static_cast<uint32_t>(entry.nHeight), entry.Format,
                                                            plat::Pool::Scratch, &image) < 0)
        ThrowLoad(entry.szFileName);
    // The scratch surface holding the whole image is released on every exit, thrown exceptions
    // included.
    std::unique_ptr<plat::SoftSurface, void (*)(plat::SoftSurface*)> work(image, [](plat::SoftSurface* s) { s->Release(); });
    if (plat::LoadSurfaceFromFile(image, nullptr, nullptr, disk, nullptr, plat::kImgFilterNone, 0, nullptr) < 0)
        ThrowLoad(entry.szFileName);
    if (entry.bAlphaFile)
        ApplyCompanionAlpha(entry, image);
    // Walk the image row by row and pack the tiles in shelves on 512 x 512 pages.
    plat::Rect copy{0, 0, tw, th};
    const SPLIT_INFO* last = nullptr;
    // The copy rectangle walks the image left to right and top to bottom in tile steps, and tiles
    // at the edges are clipped to the image.
    while (copy.top < entry.nHeight) {
        auto info = std::make_unique<SPLIT_INFO>();
        info->CopyRect = {copy.left, copy.top, std::min(copy.left + tw, entry.nWidth), std::min(copy.top + th, entry.nHeight)};
        // A new page starts when the last tile's right + tw exceeds 511 and its bottom + th
        // exceeds 512. Otherwise the tile goes beside the last one if right + tw is below 512, and
        // else starts a new shelf at x 0. With 128 tiles that gives three per shelf and four
        // shelves, so 12 tiles per page.
        plat::Rect& src = info->SourceRect;
        // A new page when the tile fits neither beside the last one nor on a new shelf below it
        // (a shelf may end exactly at the page's edge).
        if (!last || (last->SourceRect.right + tw > kPageSize - 1 && last->SourceRect.bottom + th > kPageSize)) {
            plat::SoftTexture* page = nullptr;
            if (device->CreateTexture(kPageSize, kPageSize, 1, 0, entry.Format, plat::Pool::Managed, &page) < 0)
                throw new Exception("Cannot allocate texture for reading specific image file. see parameter.", "CRenderer",
                                    FormatParams("Image file: \"%s\"", entry.szFileName), __LINE__, __FILE__);
            entry.Pages.push_back(page);
            src = {0, 0, tw, th};
        } else if (last->SourceRect.right + tw < kPageSize) {
            src = {last->SourceRect.right, last->SourceRect.top, last->SourceRect.right + tw, last->SourceRect.top + th};
        } else {
            src = {0, last->SourceRect.bottom, tw, last->SourceRect.bottom + th};
        }
        // nPage is the index of the page the tile was just placed on.
        info->nPage = static_cast<int>(entry.Pages.size()) - 1;
        plat::SoftTexture* lpTexture = entry.Pages.back();
        // Tile describes the page for drawing. bShared keeps it from releasing the page, and its
        // size is rounded down to whole tiles: with tw 100 the width is 500.
        IMAGE_ENTRY& tile = info->Tile;
        tile.lpTexture = lpTexture;
        tile.nTexWidth = tile.nTexHeight = kPageSize;
        tile.nWidth = kPageSize / tw * tw;
        tile.nHeight = kPageSize / th * th;
        tile.Format = entry.Format;
        tile.bShared = 1;
        std::memcpy(tile.szFileName, entry.szFileName, sizeof(tile.szFileName));
        // Copy the tile to its place; a clipped tile is stretched to the full tile size.
        plat::SoftSurface* lpCopySurface = nullptr;
        DxCall(lpTexture->GetSurfaceLevel(0, &lpCopySurface), "lpTexture->GetSurfaceLevel(0, &lpCopySurface)");
        SPLIT_INFO* lpSplitInfo = info.get();
        const plat::Rect CopyRect = info->CopyRect;
        const plat::DeviceResult hr = plat::LoadSurfaceFromSurface(lpCopySurface, nullptr, &lpSplitInfo->SourceRect, image,
                                                                   nullptr, &CopyRect, plat::kImgFilterDefault, 0);
        // The page surface is released before DxCall checks the copy's result.
        lpCopySurface->Release();
        DxCall(hr, "D3DXLoadSurfaceFromSurface(lpCopySurface, NULL, &lpSplitInfo->SourceRect, lpImage, NULL, &CopyRect, "
                   "D3DX_DEFAULT, 0)");
        plat::FilterTexture(lpTexture, nullptr, 0, plat::kImgFilterDefault);
        last = info.get();
        entry.SplitInfos.push_back(info.release());
        copy.left += tw;
        // Past the right edge, the copy moves to the start of the next row of tiles.
        if (copy.left >= entry.nWidth) {
            copy.left = 0;
            copy.top += th;
        }
    }
    return true;
}

void CRenderer::ApplyCompanionAlpha(IMAGE_ENTRY& entry, plat::SoftSurface* surface)
{
    // The companion file is the image's name with "a" appended. When it is missing or unreadable,
    // the surface is left as it is.
    const std::string disk = DiskPath(std::string(entry.szFileName) + "a");
    if (disk.empty())
        return; // the image keeps the alpha it has
    plat::SurfaceDesc desc;
    surface->GetDesc(&desc);
    // The companion is read at the surface's size, so a shrunk texture gets a matching mask.
    plat::SoftTexture* lpAlphaImg = nullptr;
    if (plat::CreateTextureFromFileEx(m_Device->GetD3DDevice(), disk, desc.width, desc.height, 1, 0, desc.format,
                                      plat::Pool::Scratch, plat::kImgFilterDefault, plat::kImgFilterDefault, 0, nullptr,
                                      nullptr, &lpAlphaImg) < 0)
        return;
    plat::LockedRect AlphaRect, ImgRect;
    DxCall(lpAlphaImg->LockRect(0, &AlphaRect, nullptr, plat::kLockReadOnly),
           "lpAlphaImg->LockRect(0, &AlphaRect, NULL, D3DLOCK_READONLY)");
    DxCall(surface->LockRect(&ImgRect, nullptr, 0), "surface->LockRect(&ImgRect, NULL, 0)");
    // The companion is read in the surface's own format, so the two buffers line up pixel for
    // pixel.
    for (uint32_t y = 0; y < desc.height; ++y) {
        auto* alphaRow = static_cast<const uint8_t*>(AlphaRect.bits) + static_cast<size_t>(y) * AlphaRect.pitch;
        auto* imageRow = static_cast<uint8_t*>(ImgRect.bits) + static_cast<size_t>(y) * ImgRect.pitch;
        for (uint32_t x = 0; x < desc.width; ++x) {
            switch (desc.format) {
            case PixelFormat::A8R8G8B8:
            case PixelFormat::X8R8G8B8: {
                const uint8_t* a = alphaRow + 4 * x;
                // The average of the companion's first three bytes becomes byte 3 of the image
                // pixel; 90, 120 and 150 give 120.
                imageRow[4 * x + 3] = static_cast<uint8_t>((a[0] + a[1] + a[2]) / 3);
                break;
            }
            case PixelFormat::X1R5G5B5:
            case PixelFormat::A1R5G5B5:
            case PixelFormat::A4R4G4B4:
            case PixelFormat::A8R3G3B2:
            case PixelFormat::X4R4G4B4: {
                uint16_t a16, i16;
                std::memcpy(&a16, alphaRow + 2 * x, 2);
                std::memcpy(&i16, imageRow + 2 * x, 2);
                // Both 16-bit pixels are decoded with m_ImageFormat, and the mean of the
                // companion's three channels replaces the image pixel's top 8 bits before it is
                // packed again.
                const uint32_t grey = UnpackPixel(m_ImageFormat, a16);
                const uint32_t level = (((grey >> 16) & 255) + ((grey >> 8) & 255) + (grey & 255)) / 3;
                const uint32_t colour = (UnpackPixel(m_ImageFormat, i16) & 0x00FFFFFFu) | (level << 24);
                i16 = PackPixel(m_ImageFormat, colour);
                std::memcpy(imageRow + 2 * x, &i16, 2);
                break;
            }
            // Other formats keep their alpha.
            default:
                break;
            }
        }
    }
    surface->UnlockRect();
    lpAlphaImg->UnlockRect(0);
    lpAlphaImg->Release();
}

void CRenderer::ReleaseEntryTextures(IMAGE_ENTRY& entry)
{
    // Pointers are nulled after Release so that GetImage sees the entry as unloaded and recreates
    // its textures. The Pages vector keeps its null slots.
    if (entry.lpTexture) {
        entry.lpTexture->Release();
        entry.lpTexture = nullptr;
    }
    for (plat::SoftTexture*& page : entry.Pages)
        if (page) {
            page->Release();
            page = nullptr;
        }
}

void CRenderer::ReleaseImage(int id)
{
    IMAGE_ENTRY* entry = FindEntry(id);
    // Shared entries, such as mirrored copies, do nothing here. The texture cache is cleared
    // before textures are released, and the id stays valid for a later reload.
    if (!entry || entry->bShared)
        return;
    ClearTextureCache();
    ReleaseEntryTextures(*entry);
}

int CRenderer::MirrorImage(int id, bool mirrorX, bool mirrorY)
{
    IMAGE_ENTRY* source = FindEntry(id);
    if (!source)
        throw new Exception("Cannot mirror an image. Image ID does not exist", "CRenderer", FormatParams("Image ID: %d", id),
                            __LINE__, __FILE__);
    // The copy shares the source's tile records and hit-test buffer pointers. It is not added to
    // the name index, so each call adds a new id.
    auto* copy = new IMAGE_ENTRY(*source);
    copy->bMirrorX = mirrorX ? 1 : 0;
    copy->bMirrorY = mirrorY ? 1 : 0;
    copy->bShared = 1;
    // The copy holds its own references, so it stays drawable if the source is released.
    if (copy->lpTexture)
        copy->lpTexture->AddRef();
    for (plat::SoftTexture* page : copy->Pages)
        if (page)
            page->AddRef();
    m_Images.push_back(copy);
    return static_cast<int>(m_Images.size()) - 1;
}

HitTestBuffer* CRenderer::GetHitTestBuffer(int id)
{
    IMAGE_ENTRY* entry = GetImage(id);
    if (!entry)
        return nullptr;
    // Textures are loaded first, then the mask is built once and cached on the entry.
    if (!entry->lpHitTest) {
        auto mask = std::make_unique<HitTestBuffer>();
        mask->Build(id);
        entry->lpHitTest = mask.release();
    }
    return entry->lpHitTest;
}

void CRenderer::ReleaseImages()
{
    // Mirrored copies share one hit-test buffer with their source, so the set lets each buffer be
    // deleted exactly once.
    std::set<HitTestBuffer*> masks;
    for (IMAGE_ENTRY* entry : m_Images) {
        // Shared entries drop the references they took; the owner frees textures and tiles.
        ReleaseEntryTextures(*entry);
        // Only owners free tile records, because shared copies point at the same objects.
        if (!entry->bShared)
            for (SPLIT_INFO* info : entry->SplitInfos)
                delete info;
        if (entry->lpHitTest)
            masks.insert(entry->lpHitTest);
        delete entry;
    }
    m_Images.clear();
    for (HitTestBuffer* mask : masks)
        delete mask;
    // Freeing the tree with an explicit stack avoids deep recursion when insertion order made it a
    // long chain.
    std::vector<NameNode*> pending{m_pNames};
    while (!pending.empty()) {
        NameNode* node = pending.back();
        pending.pop_back();
        if (!node)
            continue;
        pending.push_back(node->left);
        pending.push_back(node->right);
        delete node;
    }
    m_pNames = nullptr;
}
