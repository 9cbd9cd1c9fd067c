// What the puzzle world asks of the graphics engine: images, sprites, masks and the view.
// Every call is safe without a renderer (the solver runs that way):
// images are then -1, sprites null, nothing is hit and nothing is drawn.
#pragma once

#include <cstdint>

class CSprite;
class HitTestBuffer;
class CParticleSystem;

namespace puzzleart {

// True when a renderer exists and pictures can be loaded.
bool Available();

int LoadImage(const char* path);
void ReleaseImage(int id);
// Width and height of an image; 0 for -1 or headless.
int ImageWidth(int id);
int ImageHeight(int id);
// The hit-test mask of an image (built on first request), or null.
const HitTestBuffer* ImageMask(int id);

// A sprite loaded from an animation set, or null (headless, or the set cannot be read).
CSprite* CreateSprite(const char* path);
void DestroySprite(CSprite* sprite);
// Releases the sprite sheet's texture (it comes back when drawn).
void ReleaseSprite(CSprite* sprite);
// -1 when the sprite is null or has no animation of that name (ignoring case).
int FindAnimation(const CSprite* sprite, const char* name);
bool IsShowing(const CSprite* sprite, int index);
// Starts the animation from its first frame unless it is already showing; -1 or null does nothing.
void StartAnimation(CSprite* sprite, int index);
// An animation's frame count (1 without a sprite), the current animation and frame, the frame size.
int FrameCount(const CSprite* sprite, int index);
int CurrentAnimation(const CSprite* sprite);
int CurrentFrame(const CSprite* sprite);
void SetFrame(CSprite* sprite, int frame);
int FrameWidth(const CSprite* sprite);
int FrameHeight(const CSprite* sprite);
// The hit-test mask of the sprite's sheet (built on first request), or null.
HitTestBuffer* SpriteMask(CSprite* sprite);
// True when the point falls on a set pixel of the sprite's current frame drawn with its
// top-left corner at (left, top).
bool MaskHolds(const HitTestBuffer* mask, const CSprite* sprite, float left, float top, float x, float y);
// True when set pixels of the two sprites' current frames, drawn with their top-left corners at
// the given places, overlap.
bool MasksOverlap(const HitTestBuffer* mask, const CSprite* sprite, float left, float top, const HitTestBuffer* other,
                  const CSprite* otherSprite, float otherLeft, float otherTop);

// What a sprite is showing, to put it back after a trial that may start animations.
struct SPRITE_STATE {
    int nAnim = -1;
    int nFrame = 0;
    uint32_t nElapsed = 0;
};
SPRITE_STATE SaveSprite(const CSprite* sprite);
void RestoreSprite(CSprite* sprite, const SPRITE_STATE& state);

// Centres the view horizontally on x (the caller keeps x within the level).
void SetViewCentreX(float x);
float ViewCentreX();
// The mouse in world coordinates; false without a window.
bool MouseInWorld(float& x, float& y);
// The mouse in logical screen pixels; false without a window.
bool MouseOnScreen(float& x, float& y);
// Drawing in world coordinates (the view offset applied) or in screen coordinates; returns the
// previous setting.
bool UseViewOffset(bool on);
void SelectCursor(int number);
// x per nominal frame scaled by the last frame's time (x itself headless).
float FrameStep(float x);

// Drawing (world or screen coordinates as the renderer is set).
void DrawSprite(CSprite* sprite, float x, float y, float scale, bool mirror, uint32_t colour, uint32_t addColour);
void DrawImage(int id, float x, float y, float width, float height, bool mirror, int alpha);
// Draws in screen coordinates whatever the view offset.
void DrawImageOnScreen(int id, float left, float top, float right, float bottom);
// Text with its top-left at (x, y); its width at that scale (0 without the font).
void DrawText(int font, const char* text, float x, float y, uint32_t colour, float scale);
int TextWidth(int font, const char* text, float scale);

// Particle systems of the particle manager; null headless.
CParticleSystem* SpawnParticles(const char* name, bool autoRemove);
void RestartParticles(CParticleSystem* system, float x, float y);
void RemoveParticles(CParticleSystem* system);

} // namespace puzzleart
