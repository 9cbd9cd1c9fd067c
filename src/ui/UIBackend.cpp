// The null widget backend.
#include "ui/UIBackend.h"

// Gives every UIBackend call a do-nothing default. Queries return empty sizes, -1 for loaded
// images and false from the message pump. Coordinates pass through unchanged on a 1024 x 768
// screen, and drawing, cursor, sound and application calls do nothing.
plat::Point UIBackend::ImageSize(int) { return {}; }
int UIBackend::LoadImage(const char*, bool) { return -1; }
void UIBackend::ReleaseImage(int) {}
void UIBackend::DrawImageRect(int, const plat::Rect&, const plat::Rect&, int) {}
void UIBackend::DrawImageStretched(int, const plat::Rect&, int) {}
void UIBackend::DrawImageAt(int, const plat::PointF&, int) {}
void UIBackend::DrawImageColoured(int, const plat::PointF&, const plat::Rect&, uint32_t) {}
void UIBackend::FillRect(const plat::Rect&, uint32_t) {}
void UIBackend::SetClipRect(const plat::Rect*) {}
plat::Point UIBackend::MeasureText(int, const char*) { return {}; }
void UIBackend::DrawText(int, const char*, const plat::PointF&, uint32_t) {}
// The scale is dropped and the virtual DrawText is called, so a backend that overrides only
// DrawText still draws scaled text, at size 1.
void UIBackend::DrawTextScaled(int font, const char* text, const plat::PointF& position, uint32_t colour, float)
{
    DrawText(font, text, position, colour);
}
plat::Rect UIBackend::LogicalToDevice(const plat::Rect& rect) { return rect; }
plat::Point UIBackend::ScreenSize() { return {1024, 768}; }
plat::PointF UIBackend::ViewOffsetInDevicePixels() { return {}; }
void UIBackend::SelectCursor(int) {}
void UIBackend::PlaySound(int) {}
bool UIBackend::PumpMessages() { return false; }
void UIBackend::Quit() {}
void UIBackend::PostModalDone() {}
