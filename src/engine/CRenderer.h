// The renderer: owner of the device and the camera, the image table (whole images, tiled images
// on 512 x 512 pages, palettized images with companion alpha, mirrored copies), and the canvas
// that draws image rectangles in logical 1024 x 768 coordinates. Fonts, cursors and the particle
// manager hang off it too.
#pragma once

#include "engine/CDevice.h"
#include "platform/gfx/DeviceMath.h"
#include "platform/gfx/DeviceTypes.h"
#include "platform/gfx/SoftDevice.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class HitTestBuffer;
class CCamera;
class CFont;
struct CURSOR_ENTRY;
class ParticleManager;
struct SPLIT_INFO;

namespace plat {
class Window;
}

// One image of the table.
struct IMAGE_ENTRY {
    plat::SoftTexture* lpTexture = nullptr;
    int nWidth = 0;
    int nHeight = 0;
    char szFileName[260] = {};
    int nTexWidth = 0;
    int nTexHeight = 0;
    uint8_t bMirrorX = 0;
    uint8_t bMirrorY = 0;
    uint8_t bShared = 0;
    uint8_t bSplit = 0;
    uint8_t bAlphaFile = 0;
    int nTileWidth = 0;
    int nTileHeight = 0;
    plat::PixelFormat Format = plat::PixelFormat::Unknown;
    HitTestBuffer* lpHitTest = nullptr;
    std::vector<plat::SoftTexture*> Pages;
    std::vector<SPLIT_INFO*> SplitInfos;
};

// One tile of a tiled image.
struct SPLIT_INFO {
    int nPage = 0;
    plat::Rect SourceRect;  // where the tile lies on its page
    plat::Rect CopyRect;    // where the tile lies in the whole image
    IMAGE_ENTRY Tile;       // drawn in place of the image; shares the page texture
};

// The canvas vertex: pre-transformed position, diffuse, specular, one texture coordinate pair.
struct CANVAS_VERTEX {
    float x, y, z, rhw;
    uint32_t diffuse;
    uint32_t specular;
    float u, v;
};
static_assert(sizeof(CANVAS_VERTEX) == 32);
constexpr uint32_t kCanvasFvf = plat::kFvfXyzRhw | plat::kFvfDiffuse | plat::kFvfSpecular | plat::kFvfTex1;

// Coordinate modes of the canvas.
constexpr int kCoordLogical = 110; // callers draw in the 1024 x 768 logical screen
constexpr int kCoordDevice = 100;  // callers draw in back-buffer pixels

// Render modes of the device as the renderer last put them.
constexpr int kRenderMode2D = 0;
constexpr int kRenderMode3D = 1;
constexpr int kRenderModeUnknown = 2;

class CRenderer {
public:
    CRenderer();
    virtual ~CRenderer();
    CRenderer(const CRenderer&) = delete;
    CRenderer& operator=(const CRenderer&) = delete;

    // Builds the device for the window, the camera and the particle manager, puts the 2D states.
    void Init(plat::Window* window, int width, int height, int depth);
    CDevice* GetDevice() { return m_Device; }
    bool DeviceLost() const;

    // ---- Images ----
    int LoadImage(const std::string& path, bool loadNow = true,
                  std::optional<plat::Point> tileSize = std::nullopt);
    // The entry, its textures (re)created first; null for an id never handed out.
    IMAGE_ENTRY* GetImage(int id);
    void ReleaseImage(int id);
    int MirrorImage(int id, bool mirrorX, bool mirrorY);
    // The mask, built on first request; null for an id never handed out.
    HitTestBuffer* GetHitTestBuffer(int id);
    // The entry without loading anything; null for an id never handed out.
    IMAGE_ENTRY* FindEntry(int id);
    plat::PixelFormat ImageFormat() const { return m_ImageFormat; }

    // ---- Canvas ----
    void DrawImage(int id, const plat::Rect& destRect, const plat::Rect& sourceRect, uint32_t colour,
                   uint32_t addColour = 0);
    void DrawImageRect(int id, const plat::Rect& destRect, const plat::Rect& sourceRect, int alpha,
                       uint32_t addColour = 0);
    void DrawImageAt(int id, const plat::PointF& position, int alpha, uint32_t addColour = 0);
    void DrawImagePart(int id, const plat::PointF& position, const plat::Rect& sourceRect, int alpha,
                       uint32_t addColour = 0);
    void DrawImageColoured(int id, const plat::PointF& position, const plat::Rect& sourceRect, uint32_t colour,
                           uint32_t addColour = 0);
    void DrawImageStretched(int id, const plat::Rect& destRect, int alpha, uint32_t addColour = 0);

    plat::Point GetScreenSize() const;
    plat::Rect LogicalToDevice(const plat::Rect& rect) const;
    plat::Point LogicalToDevice(const plat::Point& point) const;
    plat::PointF LogicalToDevice(const plat::PointF& point) const;
    // A distance on the logical screen in back-buffer pixels (no offset of the screen's area).
    plat::PointF LogicalSizeToDevice(const plat::PointF& size) const;
    plat::PointF DeviceToLogical(const plat::PointF& point) const;
    plat::Point DeviceToLogicalRounded(const plat::PointF& point) const;
    plat::PointF ScreenToWorld(const plat::PointF& point) const;
    plat::Point ScreenToWorld(const plat::Point& point) const;
    // The logical screen's 4:3 area in the back buffer (right and bottom exclusive).
    plat::Rect ScreenArea() const;
    // Fills the back buffer beside that area from the picture's edges (before the cursor is drawn).
    void FillScreenSides();
    // The 2D view offset (view centre - half the screen) in back-buffer pixels.
    plat::PointF ViewOffsetInDevicePixels() const;

    // A solid rectangle of an ARGB colour (replacing what is under it), clipped like drawing.
    void FillRect(const plat::Rect& rect, uint32_t colour);
    // Null: the whole back buffer.
    void SetClipRect(const plat::Rect* rect);
    void SetWorldMatrix(const plat::Matrix4& matrix);
    void ResetWorldMatrix();
    // Four corners (top-left, top-right, bottom-left, bottom-right); null restores the unit square.
    void SetQuad(const plat::PointF* corners);
    bool SetPointFilter(bool on);
    void SetRenderMode(bool threeD);
    // Marks the device's states unknown (and forgets the cached textures), so the next canvas
    // draw puts its states again; for code that changes device states itself.
    void MarkRenderModeUnknown();
    void SetTexture(plat::SoftTexture* texture, int stage);
    void ClearTextureCache();
    // Returns the previous mode.
    int SetCoordMode(int mode);

    // ---- Fonts (font ids in load order) ----
    int LoadFont(const char* path);
    CFont* GetFont(int id);
    void DrawText(int fontId, const char* text, const plat::PointF& position, uint32_t colour, float scale);

    // ---- Cursors ----
    void LoadCursors(const char* path);
    int SelectCursor(int number);
    void ShowGameCursor(bool show);
    void DrawCursor();

    // ---- State ----
    CDevice* m_Device = nullptr;
    CCamera* m_pCamera = nullptr;
    ParticleManager* m_pParticleManager = nullptr;
    plat::SoftTexture* m_lpCurTexture[plat::kMaxTextureStages] = {};
    plat::Matrix4 m_CurMatrix = plat::Matrix4::Identity();
    plat::PointF m_Quad[4] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}};
    int m_nCoordMode = kCoordLogical;
    int m_nLogicalWidth = 1024;
    int m_nLogicalHeight = 768;
    plat::PointF m_ViewCentre{512.0f, 384.0f};
    uint8_t m_bUseViewOffset = 0;
    uint8_t m_bPointFilter = 0;
    int m_nRenderMode = kRenderModeUnknown;
    plat::PixelFormat m_ImageFormat = plat::PixelFormat::A8R8G8B8;

    std::vector<CFont*> m_Fonts;
    std::vector<CURSOR_ENTRY*> m_Cursors;
    int m_nCursor = -1;
    uint8_t m_bShowCursor = 1;

private:
    struct NameNode;

    void CreateTextures(IMAGE_ENTRY& entry);
    bool LoadTiled(IMAGE_ENTRY& entry);
    void LoadWhole(IMAGE_ENTRY& entry);
    void ApplyCompanionAlpha(IMAGE_ENTRY& entry, plat::SoftSurface* surface);
    void ReleaseEntryTextures(IMAGE_ENTRY& entry);
    int FindName(const std::string& path) const;
    void InsertName(const std::string& path, int id);
    void DrawEntry(IMAGE_ENTRY& image, const plat::Rect& destRect, const plat::Rect& sourceRect,
                   const plat::Rect& givenSource, uint32_t colour, uint32_t addColour);
    void ChooseImageFormat(int depth);
    void ReleaseImages();
    // Fonts and cursors are freed by their own code.
    void ReleaseFonts();
    void ReleaseCursors();

    std::vector<IMAGE_ENTRY*> m_Images;
    NameNode* m_pNames = nullptr;
    // The clip rectangle lies wholly outside the back buffer: nothing is drawn.
    bool m_bClipEmpty = false;
};
