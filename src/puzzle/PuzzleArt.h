// What the puzzle world asks of the pictures: images, sprites and their masks, the view, the
// cursor, the frame time and particles. The screen registers its implementation (the renderer's,
// in play/); without one every call takes its headless answer, which is how the solver, the
// exchange server and the tools run: images are -1, sprites null, nothing is hit.
#pragma once

#include <cstdint>

class CSprite;
class HitTestBuffer;
class CParticleSystem;

namespace puzzleart {

// What a sprite is showing, to put it back after a trial that may start animations.
struct SPRITE_STATE {
    int nAnim = -1;
    int nFrame = 0;
    uint32_t nElapsed = 0;
};

} // namespace puzzleart

class IPuzzleArt {
public:
    virtual ~IPuzzleArt() = default;

    // True when pictures can be loaded.
    virtual bool Available() = 0;
    virtual int LoadImage(const char* path) = 0;
    virtual void ReleaseImage(int id) = 0;
    virtual int ImageWidth(int id) = 0;
    virtual int ImageHeight(int id) = 0;
    virtual const HitTestBuffer* ImageMask(int id) = 0;
    virtual CSprite* CreateSprite(const char* path) = 0;
    virtual void DestroySprite(CSprite* sprite) = 0;
    virtual void ReleaseSprite(CSprite* sprite) = 0;
    virtual int FindAnimation(const CSprite* sprite, const char* name) = 0;
    virtual bool IsShowing(const CSprite* sprite, int index) = 0;
    virtual void StartAnimation(CSprite* sprite, int index) = 0;
    virtual int FrameCount(const CSprite* sprite, int index) = 0;
    virtual int CurrentAnimation(const CSprite* sprite) = 0;
    virtual int CurrentFrame(const CSprite* sprite) = 0;
    virtual void SetFrame(CSprite* sprite, int frame) = 0;
    virtual int FrameWidth(const CSprite* sprite) = 0;
    virtual int FrameHeight(const CSprite* sprite) = 0;
    virtual HitTestBuffer* SpriteMask(CSprite* sprite) = 0;
    virtual bool MaskHolds(const HitTestBuffer* mask, const CSprite* sprite, float left, float top, float x,
                           float y) = 0;
    virtual bool MasksOverlap(const HitTestBuffer* mask, const CSprite* sprite, float left, float top,
                              const HitTestBuffer* other, const CSprite* otherSprite, float otherLeft,
                              float otherTop) = 0;
    virtual puzzleart::SPRITE_STATE SaveSprite(const CSprite* sprite) = 0;
    virtual void RestoreSprite(CSprite* sprite, const puzzleart::SPRITE_STATE& state) = 0;
    virtual void SetViewCentreX(float x) = 0;
    virtual float ViewCentreX() = 0;
    virtual void SelectCursor(int number) = 0;
    virtual float FrameStep(float x) = 0;
    virtual CParticleSystem* SpawnParticles(const char* name, bool autoRemove) = 0;
    virtual void RestartParticles(CParticleSystem* system, float x, float y) = 0;
    virtual void RemoveParticles(CParticleSystem* system) = 0;
};

// The registered pictures; null (the default) answers headless.
void SetPuzzleArt(IPuzzleArt* art);
IPuzzleArt* PuzzleArt();

namespace puzzleart {

// True when pictures can be loaded.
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

SPRITE_STATE SaveSprite(const CSprite* sprite);
void RestoreSprite(CSprite* sprite, const SPRITE_STATE& state);

// Centres the view horizontally on x (the caller keeps x within the level).
void SetViewCentreX(float x);
float ViewCentreX();
void SelectCursor(int number);
// x per nominal frame scaled by the last frame's time (x itself headless).
float FrameStep(float x);

// Particle systems of the particle manager; null headless.
CParticleSystem* SpawnParticles(const char* name, bool autoRemove);
void RestartParticles(CParticleSystem* system, float x, float y);
void RemoveParticles(CParticleSystem* system);

} // namespace puzzleart
