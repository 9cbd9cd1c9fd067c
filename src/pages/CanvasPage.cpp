// The backdrop editor's canvas page.
#include "pages/CanvasPage.h"

#include "puzzle/BackgroundManager.h"
#include "play/GameUI.h"
#include "puzzle/PuzzleArt.h"
#include "puzzle/SceneObject.h"
#include "ui/UIManager.h"
#include "ui/UIWindow.h"

#include <algorithm>

namespace {

// True while the UI manager has a modal window open. The canvas then ignores both mouse and keys.
bool ModalRunning() { return UIManager::Exists() && UIManager::Get()->m_pModal != nullptr; }

BackgroundManager* Backdrop() { return BackgroundManager::Exists() ? BackgroundManager::Get() : nullptr; }

} // namespace

// The hooks set in Show capture this page, so they are cleared before the page goes away.
CCanvasPage::~CCanvasPage()
{
    if (!GameUI::Exists())
        return;
    GameHooks& hooks = GameUI::Get()->Hooks();
    hooks.canvasMouse = nullptr;
    hooks.canvasKey = nullptr;
}

void CCanvasPage::Build()
{
    CreateRootWindow("canvas", -1, 0, 0, 0);
    m_pWindow->SetSize(static_cast<int>(kRight), 664);
}

void CCanvasPage::Show(bool show)
{
    CMenuPage::Show(show);
    // Showing or hiding always drops the held decoration, so nothing stays attached across a page
    // switch.
    m_pDragged = nullptr;
    // The game controller hands the canvas its mouse and keys in game mode 2.
    if (show && GameUI::Exists()) {
        GameHooks& hooks = GameUI::Get()->Hooks();
        hooks.canvasMouse = [this](const GameMouse& mouse) {
            OnMouse(mouse.eKind, mouse.fScreenX, mouse.fScreenY, mouse.fWorldX, mouse.fWorldY);
        };
        hooks.canvasKey = [this](int key) { OnKey(key); };
    }
}

// Compares the stored pointer with the backdrop's decoration list without dereferencing it. A
// decoration removed elsewhere, or a missing backdrop, clears the hold, so a non-null result
// implies a non-null backdrop.
CSceneObject* CCanvasPage::Held(BackgroundManager* backdrop)
{
    if (m_pDragged && (!backdrop || std::find(backdrop->m_Decorations.begin(), backdrop->m_Decorations.end(),
                                              m_pDragged) == backdrop->m_Decorations.end()))
        m_pDragged = nullptr;
    return m_pDragged;
}

// Runs each frame. While something is held, the decoration follows the pointer whenever the
// pointer is over the world.
void CCanvasPage::Update()
{
    if (m_bInputStopped || !Held(Backdrop()))
        return;
    float wx = 0.0f, wy = 0.0f;
    if (GameUI::Exists() && GameUI::Get()->PointerInWorld(wx, wy))
        Follow(wx, wy);
}

// Only the rect's width and height are used. Example: a 40 by 20 decoration with the pointer at
// (100, 50) gets m_fX 80 and m_fY 40.
void CCanvasPage::Follow(float worldX, float worldY)
{
    CSceneObject* held = Held(Backdrop());
    if (!held)
        return;
    const SCENE_RECT r = held->GetRect();
    held->m_fX = worldX - (r.fRight - r.fLeft) / 2.0f;
    held->m_fY = worldY - (r.fBottom - r.fTop) / 2.0f;
}

void CCanvasPage::OnMouse(int event, float screenX, float screenY, float worldX, float worldY)
{
    if (event != kMouseLeftUp && event != kMouseRightUp)
        return;
    if (m_bInputStopped || ModalRunning())
        return;
    // The bounds are strict, so a release at screen x 0 or y 40 is outside.
    if (!(screenX > kLeft && screenX < kRight && screenY > kTop && screenY < kBottom))
        return;
    BackgroundManager* backdrop = Backdrop();
    // This acts as a toggle. A release while holding puts the decoration down; otherwise the
    // decoration at the world point, possibly null, is picked up.
    if (Held(backdrop))
        m_pDragged = nullptr;
    else if (backdrop)
        m_pDragged = backdrop->DecorationAt(worldX, worldY);
}

void CCanvasPage::OnKey(int key)
{
    if (m_bInputStopped || ModalRunning())
        return;
    BackgroundManager* backdrop = Backdrop();
    CSceneObject* held = Held(backdrop);
    if (key == kDelete) {
        // Held was non-null, so backdrop is non-null here.
        if (held)
            backdrop->RemoveDecoration(held);
        m_pDragged = nullptr;
        return;
    }
    if (!held)
        return;
    switch (key) {
    case kPageUp:
        backdrop->MoveForward(held);
        break;
    case kPageDown:
        backdrop->MoveBackward(held);
        break;
    case kLeftKey:
        held->m_nFacing = -1;
        break;
    case kRightKey:
        held->m_nFacing = 1;
        break;
    case kUpKey:
        // Each press adds 0.01 to the scale, with no upper bound.
        held->m_fScale += kScaleStep;
        break;
    case kDownKey:
        // A decoration never shrinks out of sight (or mirrors through a negative scale).
        held->m_fScale = std::max(kMinScale, held->m_fScale - kScaleStep);
        break;
    default:
        break;
    }
}
