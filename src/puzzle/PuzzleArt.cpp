// The puzzle world's picture calls, handed to the registered pictures or answered headless.
#include "puzzle/PuzzleArt.h"

namespace {
// The registered implementation. While it is null, every wrapper below gives its headless answer.
IPuzzleArt* g_pArt = nullptr;
} // namespace

// Only the pointer is stored, and this file never deletes it. A change takes effect on the next
// wrapper call, since each wrapper reads g_pArt anew.
void SetPuzzleArt(IPuzzleArt* art) { g_pArt = art; }
IPuzzleArt* PuzzleArt() { return g_pArt; }

namespace puzzleart {

bool Available() { return g_pArt ? g_pArt->Available() : false; }

// Headless ids are -1; ImageWidth and ImageHeight answer 0 for them.
int LoadImage(const char* path) { return g_pArt ? g_pArt->LoadImage(path) : -1; }

void ReleaseImage(int id)
{
    if (g_pArt)
        g_pArt->ReleaseImage(id);
}

int ImageWidth(int id) { return g_pArt ? g_pArt->ImageWidth(id) : 0; }

int ImageHeight(int id) { return g_pArt ? g_pArt->ImageHeight(id) : 0; }

const HitTestBuffer* ImageMask(int id) { return g_pArt ? g_pArt->ImageMask(id) : nullptr; }

// Headless, no sprite is made; the sprite wrappers below accept the resulting null.
CSprite* CreateSprite(const char* path) { return g_pArt ? g_pArt->CreateSprite(path) : nullptr; }

void DestroySprite(CSprite* sprite)
{
    if (g_pArt)
        g_pArt->DestroySprite(sprite);
}

void ReleaseSprite(CSprite* sprite)
{
    if (g_pArt)
        g_pArt->ReleaseSprite(sprite);
}

int FindAnimation(const CSprite* sprite, const char* name) { return g_pArt ? g_pArt->FindAnimation(sprite, name) : -1; }

bool IsShowing(const CSprite* sprite, int index) { return g_pArt ? g_pArt->IsShowing(sprite, index) : false; }

void StartAnimation(CSprite* sprite, int index)
{
    if (g_pArt)
        g_pArt->StartAnimation(sprite, index);
}

// Headless, FrameCount answers 1, not 0, while the current animation and frame answer 0.
int FrameCount(const CSprite* sprite, int index) { return g_pArt ? g_pArt->FrameCount(sprite, index) : 1; }

int CurrentAnimation(const CSprite* sprite) { return g_pArt ? g_pArt->CurrentAnimation(sprite) : 0; }

int CurrentFrame(const CSprite* sprite) { return g_pArt ? g_pArt->CurrentFrame(sprite) : 0; }

void SetFrame(CSprite* sprite, int frame)
{
    if (g_pArt)
        g_pArt->SetFrame(sprite, frame);
}

int FrameWidth(const CSprite* sprite) { return g_pArt ? g_pArt->FrameWidth(sprite) : 0; }

int FrameHeight(const CSprite* sprite) { return g_pArt ? g_pArt->FrameHeight(sprite) : 0; }

HitTestBuffer* SpriteMask(CSprite* sprite) { return g_pArt ? g_pArt->SpriteMask(sprite) : nullptr; }

// Headless, no point is held, so PuzzelManager::HitTest finds no unit.
bool MaskHolds(const HitTestBuffer* mask, const CSprite* sprite, float left, float top, float x, float y) { return g_pArt ? g_pArt->MaskHolds(mask, sprite, left, top, x, y) : false; }

bool MasksOverlap(const HitTestBuffer* mask, const CSprite* sprite, float left, float top, const HitTestBuffer* other, const CSprite* otherSprite, float otherLeft, float otherTop) { return g_pArt ? g_pArt->MasksOverlap(mask, sprite, left, top, other, otherSprite, otherLeft, otherTop) : false; }

// Headless, the state is the struct's defaults: animation -1, frame 0, elapsed 0.
SPRITE_STATE SaveSprite(const CSprite* sprite) { return g_pArt ? g_pArt->SaveSprite(sprite) : SPRITE_STATE{}; }

void RestoreSprite(CSprite* sprite, const SPRITE_STATE& state)
{
    if (g_pArt)
        g_pArt->RestoreSprite(sprite, state);
}

void SetViewCentreX(float x)
{
    if (g_pArt)
        g_pArt->SetViewCentreX(x);
}

// Headless, the view centre is 512, the lowest centre CenterOn allows with a 1024-wide screen.
float ViewCentreX() { return g_pArt ? g_pArt->ViewCentreX() : 512.0f; }

void SelectCursor(int number)
{
    if (g_pArt)
        g_pArt->SelectCursor(number);
}

// Headless, x comes back unchanged, so each step moves by the nominal per-frame amount.
float FrameStep(float x) { return g_pArt ? g_pArt->FrameStep(x) : x; }

CParticleSystem* SpawnParticles(const char* name, bool autoRemove) { return g_pArt ? g_pArt->SpawnParticles(name, autoRemove) : nullptr; }

void RestartParticles(CParticleSystem* system, float x, float y)
{
    if (g_pArt)
        g_pArt->RestartParticles(system, x, y);
}

void RemoveParticles(CParticleSystem* system)
{
    if (g_pArt)
        g_pArt->RemoveParticles(system);
}

} // namespace puzzleart
