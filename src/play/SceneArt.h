// Drawing the puzzle world: sprites, images and text in world coordinates (the view offset
// applied) or on the screen. Every call draws nothing without a renderer.
#pragma once

#include <cstdint>

class CRenderer;
class CSprite;
struct IMAGE_ENTRY;

namespace sceneart {

// The renderer, or null before it exists; an image's entry, or null (none, or no renderer).
CRenderer* Renderer();
IMAGE_ENTRY* ImageEntry(int id);

void DrawSprite(CSprite* sprite, float x, float y, float scale, bool mirror, uint32_t colour, uint32_t addColour);
void DrawImage(int id, float x, float y, float width, float height, bool mirror, int alpha);
// Draws in screen coordinates whatever the view offset.
void DrawImageOnScreen(int id, float left, float top, float right, float bottom);
// Text with its top-left at (x, y); its width at that scale (0 without the font).
void DrawText(int font, const char* text, float x, float y, uint32_t colour, float scale);
int TextWidth(int font, const char* text, float scale);
// Drawing in world coordinates (the view offset applied) or in screen coordinates; returns the
// previous setting.
bool UseViewOffset(bool on);

} // namespace sceneart
