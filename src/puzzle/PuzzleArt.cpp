// The puzzle world's graphics calls, through the renderer, the sprites and the particle manager.
// Without a renderer every call takes its headless answer. Pictures named by data files that
// are missing or unreadable give no picture rather than an error: a damaged or downloaded puzzle
// must not end the game.
#include "puzzle/PuzzleArt.h"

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
#include "platform/Window.h"

#include <string>

namespace puzzleart {

namespace {

CRenderer* Renderer() { return CSingleton::Has(CSingleton::kRendererSlot) ? CSingleton::GetRenderer() : nullptr; }

IMAGE_ENTRY* Entry(int id)
{
    CRenderer* renderer = Renderer();
    if (!renderer || id < 0)
        return nullptr;
    try {
        return renderer->GetImage(id);
    } catch (Exception* e) {
        delete e;
        return nullptr;
    }
}

} // namespace

bool Available() { return Renderer() != nullptr; }

int LoadImage(const char* path)
{
    CRenderer* renderer = Renderer();
    if (!renderer || !path || !FileExists(path))
        return -1;
    try {
        return renderer->LoadImage(path, true);
    } catch (Exception* e) {
        delete e;
        return -1;
    }
}

void ReleaseImage(int id)
{
    if (CRenderer* renderer = Renderer(); renderer && id >= 0)
        renderer->ReleaseImage(id);
}

int ImageWidth(int id)
{
    IMAGE_ENTRY* entry = Entry(id);
    return entry ? entry->nWidth : 0;
}

const HitTestBuffer* ImageMask(int id)
{
    if (!Entry(id))
        return nullptr;
    try {
        return Renderer()->GetHitTestBuffer(id);
    } catch (Exception* e) {
        delete e;
        return nullptr;
    }
}

int ImageHeight(int id)
{
    IMAGE_ENTRY* entry = Entry(id);
    return entry ? entry->nHeight : 0;
}

CSprite* CreateSprite(const char* path)
{
    if (!Renderer() || !path || !FileExists(path))
        return nullptr;
    std::string sheet(path);
    if (sheet.size() < 3)
        return nullptr;
    sheet.replace(sheet.size() - 3, 3, "pic");
    if (!FileExists(sheet.c_str()))
        return nullptr;
    auto* sprite = new CSprite;
    try {
        sprite->Load(path, true);
    } catch (Exception* e) {
        delete e;
        delete sprite;
        return nullptr;
    }
    if (sprite->AnimationCount() == 0) {
        delete sprite;
        return nullptr;
    }
    return sprite;
}

void DestroySprite(CSprite* sprite) { delete sprite; }

void ReleaseSprite(CSprite* sprite)
{
    if (sprite)
        ReleaseImage(sprite->m_nImage);
}

int FindAnimation(const CSprite* sprite, const char* name) { return sprite ? sprite->FindAnimation(name) : -1; }

bool IsShowing(const CSprite* sprite, int index) { return sprite && index >= 0 && sprite->m_nAnim == index; }

void StartAnimation(CSprite* sprite, int index)
{
    if (sprite && index >= 0 && sprite->m_nAnim != index)
        sprite->SetAnimation(index);
}

int FrameCount(const CSprite* sprite, int index)
{
    const SPRITE_ANIM* anim = sprite ? sprite->Animation(index) : nullptr;
    return anim ? anim->nFrames : 1;
}

int CurrentAnimation(const CSprite* sprite) { return sprite ? sprite->m_nAnim : 0; }

int CurrentFrame(const CSprite* sprite) { return sprite ? sprite->m_nFrame : 0; }

void SetFrame(CSprite* sprite, int frame)
{
    if (sprite)
        sprite->SetFrame(frame);
}

int FrameWidth(const CSprite* sprite) { return sprite ? sprite->m_nFrameWidth : 0; }

int FrameHeight(const CSprite* sprite) { return sprite ? sprite->m_nFrameHeight : 0; }

HitTestBuffer* SpriteMask(CSprite* sprite)
{
    CRenderer* renderer = Renderer();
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

bool MaskHolds(const HitTestBuffer* mask, const CSprite* sprite, float left, float top, float x, float y)
{
    if (!mask || !sprite)
        return false;
    return mask->TestPoint(static_cast<int>(left), static_cast<int>(top), static_cast<int>(x), static_cast<int>(y),
                           sprite->GetFrameRect());
}

bool MasksOverlap(const HitTestBuffer* mask, const CSprite* sprite, float left, float top, const HitTestBuffer* other,
                  const CSprite* otherSprite, float otherLeft, float otherTop)
{
    if (!mask || !sprite || !other || !otherSprite)
        return false;
    return mask->TestOverlap(static_cast<int>(left), static_cast<int>(top), sprite->GetFrameRect(), other,
                             static_cast<int>(otherLeft), static_cast<int>(otherTop), otherSprite->GetFrameRect());
}

SPRITE_STATE SaveSprite(const CSprite* sprite)
{
    if (!sprite)
        return {};
    return {sprite->m_nAnim, sprite->m_nFrame, sprite->m_nElapsed};
}

void RestoreSprite(CSprite* sprite, const SPRITE_STATE& state)
{
    if (!sprite)
        return;
    sprite->m_nAnim = state.nAnim;
    sprite->m_nFrame = state.nFrame;
    sprite->m_nElapsed = state.nElapsed;
}

void SetViewCentreX(float x)
{
    if (CRenderer* renderer = Renderer())
        renderer->m_ViewCentre.x = x;
}

float ViewCentreX()
{
    CRenderer* renderer = Renderer();
    return renderer ? renderer->m_ViewCentre.x : 512.0f;
}

bool MouseInWorld(float& x, float& y)
{
    CRenderer* renderer = Renderer();
    plat::Window* window = renderer && renderer->GetDevice() ? renderer->GetDevice()->GetWindow() : nullptr;
    if (!window)
        return false;
    const plat::PointF logical = renderer->DeviceToLogical(
        plat::PointF{static_cast<float>(window->MouseX()), static_cast<float>(window->MouseY())});
    const plat::PointF world = renderer->ScreenToWorld(logical);
    x = world.x;
    y = world.y;
    return true;
}

bool MouseOnScreen(float& x, float& y)
{
    CRenderer* renderer = Renderer();
    plat::Window* window = renderer && renderer->GetDevice() ? renderer->GetDevice()->GetWindow() : nullptr;
    if (!window)
        return false;
    const plat::PointF logical = renderer->DeviceToLogical(
        plat::PointF{static_cast<float>(window->MouseX()), static_cast<float>(window->MouseY())});
    x = logical.x;
    y = logical.y;
    return true;
}

bool UseViewOffset(bool on)
{
    CRenderer* renderer = Renderer();
    if (!renderer)
        return false;
    const bool previous = renderer->m_bUseViewOffset != 0;
    renderer->m_bUseViewOffset = on ? 1 : 0;
    return previous;
}

void SelectCursor(int number)
{
    if (CRenderer* renderer = Renderer())
        renderer->SelectCursor(number);
}

float FrameStep(float x)
{
    if (!CSingleton::Has(CSingleton::kDeviceSlot))
        return x;
    return ::FrameStep(x);
}

void DrawSprite(CSprite* sprite, float x, float y, float scale, bool mirror, uint32_t colour, uint32_t addColour)
{
    if (!sprite || !Renderer())
        return;
    sprite->m_fScaleX = sprite->m_fScaleY = scale;
    sprite->m_fFlipX = mirror ? -1.0f : 1.0f;
    sprite->Draw(x, y, colour, addColour);
}

void DrawImage(int id, float x, float y, float width, float height, bool mirror, int alpha)
{
    IMAGE_ENTRY* entry = Entry(id);
    if (!entry)
        return;
    const uint8_t mirrorX = entry->bMirrorX;
    entry->bMirrorX = mirror ? 1 : 0;
    const int left = static_cast<int>(x);
    const int top = static_cast<int>(y);
    plat::Rect dest{left, top, left + static_cast<int>(width), top + static_cast<int>(height)};
    plat::Rect source{0, 0, entry->nWidth, entry->nHeight};
    Renderer()->DrawImageRect(id, dest, source, alpha);
    entry->bMirrorX = mirrorX;
}

void DrawImageOnScreen(int id, float left, float top, float right, float bottom)
{
    CRenderer* renderer = Renderer();
    if (!renderer || !Entry(id))
        return;
    const uint8_t useOffset = renderer->m_bUseViewOffset;
    renderer->m_bUseViewOffset = 0;
    renderer->DrawImageStretched(id, plat::Rect{static_cast<int>(left), static_cast<int>(top), static_cast<int>(right),
                                                static_cast<int>(bottom)},
                                 255);
    renderer->m_bUseViewOffset = useOffset;
}

void DrawText(int font, const char* text, float x, float y, uint32_t colour, float scale)
{
    if (CRenderer* renderer = Renderer())
        renderer->DrawText(font, text, plat::PointF{x, y}, colour, scale);
}

int TextWidth(int font, const char* text, float scale)
{
    CRenderer* renderer = Renderer();
    CFont* face = renderer ? renderer->GetFont(font) : nullptr;
    return face && text ? face->Measure(text, scale).x : 0;
}

CParticleSystem* SpawnParticles(const char* name, bool autoRemove)
{
    if (!ParticleManager::Exists() || !name)
        return nullptr;
    try {
        return ParticleManager::Get()->Spawn(name, autoRemove);
    } catch (Exception* e) {
        delete e;
        return nullptr;
    }
}

void RestartParticles(CParticleSystem* system, float x, float y)
{
    if (!system)
        return;
    system->SetPosition(x, y);
    system->Start();
}

void RemoveParticles(CParticleSystem* system)
{
    if (system && ParticleManager::Exists())
        ParticleManager::Get()->Remove(system);
}

} // namespace puzzleart
