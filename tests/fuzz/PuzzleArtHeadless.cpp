// The puzzle world's graphics calls with no engine behind them, for fuzzing the puzzle file
// readers without the renderer: no pictures, as when the game has no renderer.
#include "puzzle/PuzzleArt.h"

namespace puzzleart {

// Every call here does nothing or returns a fixed value. Image loads return -1, sprite and
// particle creation return nullptr, and sizes are 0.
bool Available() { return false; }
int LoadImage(const char*) { return -1; }
void ReleaseImage(int) {}
int ImageWidth(int) { return 0; }
int ImageHeight(int) { return 0; }
CSprite* CreateSprite(const char*) { return nullptr; }
void DestroySprite(CSprite*) {}
void ReleaseSprite(CSprite*) {}
int FindAnimation(const CSprite*, const char*) { return -1; }
bool IsShowing(const CSprite*, int) { return false; }
void StartAnimation(CSprite*, int) {}
// Each animation reports one frame, while frame widths and heights stay 0.
int FrameCount(const CSprite*, int) { return 1; }
int CurrentAnimation(const CSprite*) { return 0; }
int CurrentFrame(const CSprite*) { return 0; }
void SetFrame(CSprite*, int) {}
int FrameWidth(const CSprite*) { return 0; }
int FrameHeight(const CSprite*) { return 0; }
HitTestBuffer* SpriteMask(CSprite*) { return nullptr; }
// Hit tests never hit and masks never overlap, whatever the positions.
bool MaskHolds(const HitTestBuffer*, const CSprite*, float, float, float, float) { return false; }
bool MasksOverlap(const HitTestBuffer*, const CSprite*, float, float, const HitTestBuffer*, const CSprite*, float, float)
{
    return false;
}
// The saved sprite state is value-initialised, and restoring it does nothing.
SPRITE_STATE SaveSprite(const CSprite*) { return {}; }
void RestoreSprite(CSprite*, const SPRITE_STATE&) {}
void SetViewCentreX(float) {}
// The view centre is fixed at 512 whatever SetViewCentreX was given.
float ViewCentreX() { return 512.0f; }
bool MouseInWorld(float&, float&) { return false; }
bool UseViewOffset(bool) { return false; }
void SelectCursor(int) {}
// The frame step returns its argument unchanged.
float FrameStep(float x) { return x; }
void DrawSprite(CSprite*, float, float, float, bool, uint32_t, uint32_t) {}
void DrawImage(int, float, float, float, float, bool, int) {}
void DrawImageOnScreen(int, float, float, float, float) {}
void DrawText(int, const char*, float, float, uint32_t, float) {}
int TextWidth(int, const char*, float) { return 0; }
// No particle system is made, so the restart and remove calls receive nullptr from here.
CParticleSystem* SpawnParticles(const char*, bool) { return nullptr; }
void RestartParticles(CParticleSystem*, float, float) {}
void RemoveParticles(CParticleSystem*) {}

} // namespace puzzleart
