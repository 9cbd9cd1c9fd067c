// The puzzle world's pictures through the renderer, the sprites and the particle manager.
// Without a renderer every call takes its headless answer. Pictures named by data files that
// are missing or unreadable give no picture rather than an error: a damaged or downloaded puzzle
// must not end the game.
#include "play/RendererPuzzleArt.h"

#include "play/MixerPuzzleSound.h"
#include "play/SceneArt.h"

#include "core/Files.h"
#include "core/common.h"
#include "engine/CDevice.h"
#include "engine/CFont.h"
#include "engine/CRenderer.h"
#include "engine/CSingleton.h"
#include "engine/CSprite.h"
#include "engine/HitTestBuffer.h"
#include "engine/ParticleManager.h"
#include "engine/ParticleSystem.h"

#include <string>

using sceneart::Renderer;

namespace {

// Forwards to sceneart::ImageEntry, so a negative id, a missing renderer or an id the renderer
// throws on all come back as null. ImageWidth, ImageHeight and ImageMask rely on that null for
// their headless answers.
IMAGE_ENTRY* Entry(int id) { return sceneart::ImageEntry(id); }

} // namespace

// Every other method makes this same renderer check itself, so calling one before this turns true
// gives its headless value rather than failing.
bool CRendererPuzzleArt::Available() { return Renderer() != nullptr; }

int CRendererPuzzleArt::LoadImage(const char* path)
{
    CRenderer* renderer = Renderer();
    // The file is checked before the renderer is asked, so a path named by a damaged level quietly
    // gives -1. ReleaseImage skips -1, so a failed load can be released without a test.
    if (!renderer || !path || !FileExists(path))
        return -1;
    try {
        return renderer->LoadImage(path, true);
    } catch (Exception* e) {
        delete e;
        return -1;
    }
}

void CRendererPuzzleArt::ReleaseImage(int id)
{
    // Negative ids, such as the -1 from a failed LoadImage, are skipped, so callers may pass back
    // whatever LoadImage returned.
    if (CRenderer* renderer = Renderer(); renderer && id >= 0)
        renderer->ReleaseImage(id);
}

int CRendererPuzzleArt::ImageWidth(int id)
{
    IMAGE_ENTRY* entry = Entry(id);
    return entry ? entry->nWidth : 0;
}

const HitTestBuffer* CRendererPuzzleArt::ImageMask(int id)
{
    // Entry has already tested the renderer and the id. Only after that succeeds is Renderer()
    // dereferenced below.
    if (!Entry(id))
        return nullptr;
    try {
        return Renderer()->GetHitTestBuffer(id);
    } catch (Exception* e) {
        delete e;
        return nullptr;
    }
}

int CRendererPuzzleArt::ImageHeight(int id)
{
    IMAGE_ENTRY* entry = Entry(id);
    return entry ? entry->nHeight : 0;
}

CSprite* CRendererPuzzleArt::CreateSprite(const char* path)
{
    if (!Renderer() || !path || !FileExists(path))
        return nullptr;
    // The sprite also needs a sheet file whose name has its last three characters replaced by
    // "pic": "Units\\cat.spr" needs "Units\\cat.pic". A path shorter than three characters cannot
    // carry such an ending and is refused.
    std::string sheet(path);
    if (sheet.size() < 3)
        return nullptr;
    sheet.replace(sheet.size() - 3, 3, "pic");
    if (!FileExists(sheet.c_str()))
        return nullptr;
    // From here the caller owns the sprite and must hand it back through DestroySprite. Every
    // failing path below deletes it before returning null.
    auto* sprite = new CSprite;
    try {
        sprite->Load(path, true);
    } catch (Exception* e) {
        delete e;
        delete sprite;
        return nullptr;
    }
    // A sprite that loads but has no animations is refused too, because FindAnimation, FrameCount
    // and StartAnimation all work through animation indices.
    if (sprite->AnimationCount() == 0) {
        delete sprite;
        return nullptr;
    }
    return sprite;
}

void CRendererPuzzleArt::DestroySprite(CSprite* sprite) { delete sprite; }

void CRendererPuzzleArt::ReleaseSprite(CSprite* sprite)
{
    // Only the sprite's image in the renderer's table is released here; the CSprite object itself
    // is deleted by DestroySprite.
    if (sprite)
        ReleaseImage(sprite->m_nImage);
}

int CRendererPuzzleArt::FindAnimation(const CSprite* sprite, const char* name) { return sprite ? sprite->FindAnimation(name) : -1; }

// A negative index, as FindAnimation gives for a missing name, never counts as showing.
bool CRendererPuzzleArt::IsShowing(const CSprite* sprite, int index) { return sprite && index >= 0 && sprite->m_nAnim == index; }

void CRendererPuzzleArt::StartAnimation(CSprite* sprite, int index)
{
    // The animation is switched only when the index differs, so a caller asking every tick does
    // not restart the running animation.
    if (sprite && index >= 0 && sprite->m_nAnim != index)
        sprite->SetAnimation(index);
}

int CRendererPuzzleArt::FrameCount(const CSprite* sprite, int index)
{
    const SPRITE_ANIM* anim = sprite ? sprite->Animation(index) : nullptr;
    // One frame is reported for a null sprite or an unknown animation. A caller choosing
    // RandomInt(0, frames) only when frames > 1 then falls back to frame 0.
    return anim ? anim->nFrames : 1;
}

int CRendererPuzzleArt::CurrentAnimation(const CSprite* sprite) { return sprite ? sprite->m_nAnim : 0; }

int CRendererPuzzleArt::CurrentFrame(const CSprite* sprite) { return sprite ? sprite->m_nFrame : 0; }

void CRendererPuzzleArt::SetFrame(CSprite* sprite, int frame)
{
    if (sprite)
        sprite->SetFrame(frame);
}

int CRendererPuzzleArt::FrameWidth(const CSprite* sprite) { return sprite ? sprite->m_nFrameWidth : 0; }

int CRendererPuzzleArt::FrameHeight(const CSprite* sprite) { return sprite ? sprite->m_nFrameHeight : 0; }

HitTestBuffer* CRendererPuzzleArt::SpriteMask(CSprite* sprite)
{
    CRenderer* renderer = Renderer();
    // A null mask leaves the unit unpickable: MaskHolds and MasksOverlap answer false whenever
    // they get a null mask.
    if (!renderer || !sprite || sprite->m_nImage < 0)
        return nullptr;
    try {
        return renderer->GetHitTestBuffer(sprite->m_nImage);
    } catch (Exception* e) {
        // A sheet in a format the mask cannot read: the unit cannot be picked.
        delete e;
        return nullptr;
    }
}

bool CRendererPuzzleArt::MaskHolds(const HitTestBuffer* mask, const CSprite* sprite, float left, float top, float x, float y)
{
    if (!mask || !sprite)
        return false;
    // Coordinates are truncated to whole pixels. A left of 10.9, a top of 3.2 and a point (15.7,
    // 8.0) are tested as (10, 3) and (15, 8), within the sprite's current frame rectangle.
    return mask->TestPoint(static_cast<int>(left), static_cast<int>(top), static_cast<int>(x), static_cast<int>(y),
                           sprite->GetFrameRect());
}

bool CRendererPuzzleArt::MasksOverlap(const HitTestBuffer* mask, const CSprite* sprite, float left, float top, const HitTestBuffer* other,
                  const CSprite* otherSprite, float otherLeft, float otherTop)
{
    if (!mask || !sprite || !other || !otherSprite)
        return false;
    // Each sprite's current frame rectangle is passed, so the overlap is tested on the frames
    // being shown now.
    return mask->TestOverlap(static_cast<int>(left), static_cast<int>(top), sprite->GetFrameRect(), other,
                             static_cast<int>(otherLeft), static_cast<int>(otherTop), otherSprite->GetFrameRect());
}

puzzleart::SPRITE_STATE CRendererPuzzleArt::SaveSprite(const CSprite* sprite)
{
    if (!sprite)
        return {};
    // A null sprite saves the default-constructed state.
    return {sprite->m_nAnim, sprite->m_nFrame, sprite->m_nElapsed};
}

void CRendererPuzzleArt::RestoreSprite(CSprite* sprite, const puzzleart::SPRITE_STATE& state)
{
    if (!sprite)
        return;
    // The fields are written directly rather than through StartAnimation or SetFrame, so the saved
    // elapsed time survives.
    sprite->m_nAnim = state.nAnim;
    sprite->m_nFrame = state.nFrame;
    sprite->m_nElapsed = state.nElapsed;
}

void CRendererPuzzleArt::SetViewCentreX(float x)
{
    if (CRenderer* renderer = Renderer())
        renderer->m_ViewCentre.x = x;
}

float CRendererPuzzleArt::ViewCentreX()
{
    CRenderer* renderer = Renderer();
    // Without a renderer the centre reads as 512.0f, so code placing things against the view still
    // gets a number.
    return renderer ? renderer->m_ViewCentre.x : 512.0f;
}

void CRendererPuzzleArt::SelectCursor(int number)
{
    if (CRenderer* renderer = Renderer())
        renderer->SelectCursor(number);
}

float CRendererPuzzleArt::FrameStep(float x)
{
    // Without the device a step of x is returned unchanged; with it, x goes through the global
    // ::FrameStep.
    if (!CSingleton::Has(CSingleton::kDeviceSlot))
        return x;
    return ::FrameStep(x);
}

CParticleSystem* CRendererPuzzleArt::SpawnParticles(const char* name, bool autoRemove)
{
    // A throwing Spawn gives null just as a missing manager or a null name does; autoRemove is
    // passed on unchanged.
    if (!ParticleManager::Exists() || !name)
        return nullptr;
    try {
        return ParticleManager::Get()->Spawn(name, autoRemove);
    } catch (Exception* e) {
        delete e;
        return nullptr;
    }
}

void CRendererPuzzleArt::RestartParticles(CParticleSystem* system, float x, float y)
{
    if (!system)
        return;
    // The position is set before Start, so the restart begins at (x, y).
    system->SetPosition(x, y);
    system->Start();
}

void CRendererPuzzleArt::RemoveParticles(CParticleSystem* system)
{
    // Removal is skipped once the manager no longer exists.
    if (system && ParticleManager::Exists())
        ParticleManager::Get()->Remove(system);
}

void UseGameArtAndSound()
{
    // Function-local statics are built on the first call only and live until the program ends.
    // SetPuzzleArt and SetPuzzleSound therefore receive the same two addresses on every call.
    static CRendererPuzzleArt art;
    static CMixerPuzzleSound sound;
    SetPuzzleArt(&art);
    SetPuzzleSound(&sound);
}
