// CRendererPuzzleArt: the puzzle world's pictures through the renderer, the sprites and the
// particle manager (what the model's IPuzzleArt asks for).
#pragma once

#include "puzzle/PuzzleArt.h"

class CRendererPuzzleArt : public IPuzzleArt {
public:
    bool Available() override;
    int LoadImage(const char* path) override;
    void ReleaseImage(int id) override;
    int ImageWidth(int id) override;
    int ImageHeight(int id) override;
    const HitTestBuffer* ImageMask(int id) override;
    CSprite* CreateSprite(const char* path) override;
    void DestroySprite(CSprite* sprite) override;
    void ReleaseSprite(CSprite* sprite) override;
    int FindAnimation(const CSprite* sprite, const char* name) override;
    bool IsShowing(const CSprite* sprite, int index) override;
    void StartAnimation(CSprite* sprite, int index) override;
    int FrameCount(const CSprite* sprite, int index) override;
    int CurrentAnimation(const CSprite* sprite) override;
    int CurrentFrame(const CSprite* sprite) override;
    void SetFrame(CSprite* sprite, int frame) override;
    int FrameWidth(const CSprite* sprite) override;
    int FrameHeight(const CSprite* sprite) override;
    HitTestBuffer* SpriteMask(CSprite* sprite) override;
    bool MaskHolds(const HitTestBuffer* mask, const CSprite* sprite, float left, float top, float x, float y) override;
    bool MasksOverlap(const HitTestBuffer* mask, const CSprite* sprite, float left, float top, const HitTestBuffer* other,
                      const CSprite* otherSprite, float otherLeft, float otherTop) override;
    puzzleart::SPRITE_STATE SaveSprite(const CSprite* sprite) override;
    void RestoreSprite(CSprite* sprite, const puzzleart::SPRITE_STATE& state) override;
    void SetViewCentreX(float x) override;
    float ViewCentreX() override;
    void SelectCursor(int number) override;
    float FrameStep(float x) override;
    CParticleSystem* SpawnParticles(const char* name, bool autoRemove) override;
    void RestartParticles(CParticleSystem* system, float x, float y) override;
    void RemoveParticles(CParticleSystem* system) override;
};

// Registers the renderer's pictures and the sound table's effects for the puzzle world (the
// application does this at start-up; tests that draw a level do it too). Calling it again
// changes nothing.
void UseGameArtAndSound();
