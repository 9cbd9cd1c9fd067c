// The widget backend of the game: images, text, clipping, coordinates and the cursor through
// the engine's renderer; the application's message loop, quit and sounds through hooks the
// application sets. Before the renderer exists (or after it is gone) drawing does nothing.
#pragma once

#include "ui/UIBackend.h"

#include <functional>

class CRenderer;

class RendererUIBackend : public UIBackend {
public:
    struct Hooks {
        std::function<bool()> pump;        // the nested message loop
        std::function<void()> quit;        // ends the game
        std::function<void()> postModalDone;
        std::function<void(int)> playSound; // a widget sound (group 2, not looping)
    };

    // A null renderer means the one registered with the engine, when there is one.
    explicit RendererUIBackend(Hooks hooks, CRenderer* renderer = nullptr);

    plat::Point ImageSize(int id) override;
    int LoadImage(const char* path, bool loadNow) override;
    void ReleaseImage(int id) override;
    void DrawImageRect(int id, const plat::Rect& dest, const plat::Rect& source, int alpha) override;
    void DrawImageStretched(int id, const plat::Rect& dest, int alpha) override;
    void DrawImageAt(int id, const plat::PointF& position, int alpha) override;
    void DrawImageColoured(int id, const plat::PointF& position, const plat::Rect& source, uint32_t colour) override;
    void FillRect(const plat::Rect& rect, uint32_t colour) override;
    void SetClipRect(const plat::Rect* rect) override;
    plat::Point MeasureText(int font, const char* text) override;
    void DrawText(int font, const char* text, const plat::PointF& position, uint32_t colour) override;
    void DrawTextScaled(int font, const char* text, const plat::PointF& position, uint32_t colour,
                        float scale) override;
    plat::Rect LogicalToDevice(const plat::Rect& rect) override;
    plat::Point ScreenSize() override;
    plat::PointF ViewOffsetInDevicePixels() override;
    void SelectCursor(int id) override;
    void PlaySound(int id) override;
    bool PumpMessages() override;
    void Quit() override;
    void PostModalDone() override;

    void SetPlaySound(std::function<void(int)> playSound) { m_Hooks.playSound = std::move(playSound); }

private:
    CRenderer* Renderer() const;

    Hooks m_Hooks;
    CRenderer* m_pRenderer;
};
