// UIBackend: what the widget toolkit needs from the rest of the game (images, text, clipping,
// coordinates, the cursor, sounds and the application's message loop), behind one narrow
// interface. The game plugs in the engine; tests plug in a recording fake. The base class is
// the null backend: it draws nothing, measures nothing and maps logical pixels 1:1.
#pragma once

#include "platform/gfx/DeviceTypes.h"

#include <cstdint>

class UIBackend {
public:
    virtual ~UIBackend() = default;

    // ---- Images (engine image ids; -1 = none) ----
    // Width and height of the image; (0, 0) for an unknown id.
    virtual plat::Point ImageSize(int id);
    virtual int LoadImage(const char* path, bool loadNow);
    virtual void ReleaseImage(int id);
    // The source rectangle of the image stretched into the destination.
    virtual void DrawImageRect(int id, const plat::Rect& dest, const plat::Rect& source, int alpha);
    // The whole image stretched into the destination.
    virtual void DrawImageStretched(int id, const plat::Rect& dest, int alpha);
    // The whole image at its own size.
    virtual void DrawImageAt(int id, const plat::PointF& position, int alpha);
    // The source rectangle at its own size, tinted with an ARGB colour.
    virtual void DrawImageColoured(int id, const plat::PointF& position, const plat::Rect& source, uint32_t colour);
    // A solid ARGB rectangle (not blended: it replaces what is under it), inside the clipping.
    virtual void FillRect(const plat::Rect& rect, uint32_t colour);
    // Null: no clipping.
    virtual void SetClipRect(const plat::Rect* rect);

    // ---- Text (engine font ids) ----
    // Width and height of the text (lines add their heights); (0, 0) for a null text.
    virtual plat::Point MeasureText(int font, const char* text);
    virtual void DrawText(int font, const char* text, const plat::PointF& position, uint32_t colour);
    // The same at a scale (1 is the font's own size); backends without scaling draw at 1.
    virtual void DrawTextScaled(int font, const char* text, const plat::PointF& position, uint32_t colour,
                                float scale);

    // ---- Coordinates and cursor ----
    // Logical 1024 x 768 pixels to window (back-buffer) pixels, in integers.
    virtual plat::Rect LogicalToDevice(const plat::Rect& rect);
    virtual plat::Point ScreenSize();
    // The 2D view offset (view centre - half the screen) in back-buffer pixels.
    virtual plat::PointF ViewOffsetInDevicePixels();
    virtual void SelectCursor(int id);

    // ---- Sound ----
    // Plays a sound of the widget group (2), not looping.
    virtual void PlaySound(int id);

    // ---- Application ----
    // Runs the application's message loop nested; true when the modal-done message arrived,
    // false when the quit message did. The null backend has no loop and reports quit.
    virtual bool PumpMessages();
    // Ends the game (the quit message is posted again so the main loop ends too).
    virtual void Quit();
    // Posts the modal-done message (1034, both parameters 0) to the game window.
    virtual void PostModalDone();
};
