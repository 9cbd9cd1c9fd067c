// What the pages ask of the graphics engine beyond the widget toolkit: mirrored images, the
// game cursor, the view and frame steps. Every call is safe without a renderer (tests, tools).
#pragma once

class CRenderer;

namespace pageart {

// The registered renderer, or null.
CRenderer* Renderer();
// The id of a mirrored copy (left-right) of the image; the id itself without a renderer.
int MirrorImage(int id);
void ShowGameCursor(bool show);
// The world x shown at the middle of the screen (512 without a renderer).
float ViewCentreX();
// x per nominal frame scaled by the last frame's time (x itself without a device).
float FrameStep(float x);

} // namespace pageart
