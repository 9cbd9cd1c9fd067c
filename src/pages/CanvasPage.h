// CCanvasPage: an invisible window over the picture area of the backdrop editor. The game
// controller hands it the mouse releases and keys of game mode 2: a click picks up the
// decoration under the cursor or puts the held one down; the held one follows the cursor by its
// centre, and keys delete, re-order, mirror and scale it.
#pragma once

#include "pages/MenuPage.h"

class BackgroundManager;
class CSceneObject;

class CCanvasPage : public CMenuPage {
public:
    // The picture area in logical screen pixels; clicks strictly inside it count.
    static constexpr float kLeft = 0.0f, kRight = 1024.0f, kTop = 40.0f, kBottom = 550.0f;
    static constexpr float kScaleStep = 0.01f;
    static constexpr float kMinScale = 0.05f;
    // Virtual-key codes the canvas answers.
    enum Key { kPageUp = 33, kPageDown = 34, kLeftKey = 37, kUpKey = 38, kRightKey = 39, kDownKey = 40, kDelete = 46 };

    ~CCanvasPage() override;
    void Build() override;
    void Show(bool show) override;
    void Update() override;

    // A mouse event of the game controller (left and right releases act) at a point given both
    // on the logical screen and in the world.
    void OnMouse(int event, float screenX, float screenY, float worldX, float worldY);
    void OnKey(int key);
    // The held decoration, held by its centre, goes to the world point.
    void Follow(float worldX, float worldY);
    // Nothing is held any more (before the backdrop's decorations are replaced).
    void Drop() { m_pDragged = nullptr; }
    CSceneObject* Dragged() const { return m_pDragged; }

    bool m_bInputStopped = false;

private:
    // The held decoration, or null when it no longer belongs to the backdrop.
    CSceneObject* Held(BackgroundManager* backdrop);

    CSceneObject* m_pDragged = nullptr;
};
