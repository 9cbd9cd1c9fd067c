// UIManager: the one widget manager. Owns every window, keeps the shown windows in z-order,
// routes each window message to them, runs modal windows and draws the windows by layer.
#pragma once

#include "core/type.h"
#include "platform/gfx/DeviceTypes.h"
#include "platform/desktop/WindowMessages.h"

#include <vector>

class CUIWidget;
class CUIWindow;
class UIBackend;

namespace plat {
class Window;
}

// One node of the shown list (head = bottom, tail = top).
struct UIShownNode {
    CUIWindow* pWindow = nullptr;
    UIShownNode* pPrev = nullptr;
    UIShownNode* pNext = nullptr;
};

class UIManager : public Singleton<UIManager> {
public:
    // The backend is not owned; null means the null backend.
    explicit UIManager(UIBackend* backend = nullptr);
    ~UIManager();

    // The backend of the live manager, or the null backend when there is none.
    static UIBackend& Backend();

    CUIWindow* CreateWindow(const char* name, int x, int y, int w, int h, int layer);
    void ShowWindow(CUIWindow* window);
    void HideWindow(CUIWindow* window);
    void HandleMessage(plat::Window* hWnd, plat::MessageId message, plat::WParam wParam, plat::LParam lParam);
    void Update();
    void DrawLayer(int layer);
    int RunModal(CUIWindow* window);
    void EndModal(int result);

    // The last cursor position carried by a mouse message, in window pixels.
    plat::Point CursorPosition() const { return m_Cursor; }
    void SetTooltipLabel(CUIWidget* label) { m_pTooltipLabel = label; }
    // Shown windows from the bottom (head) to the top (tail).
    std::vector<CUIWindow*> ShownWindows() const;
    bool RoutingStopped() const { return m_bRoutingStopped; }

    // Public: the game controller switches input off and on; pages test the modal window.
    bool m_bInputEnabled = true;
    // The sound a text field plays for a typed character the code page lacks (-1 none).
    int m_nRefusedSound = -1;
    CUIWindow* m_pModal = nullptr;

private:
    void UpdateTooltip();
    // Enter presses the default button and Escape the cancel button of the modal window, or
    // else of the topmost shown window that has one; true when a button was pressed.
    bool PressKeyButton(bool enter);

    UIBackend* m_pBackend;
    std::vector<CUIWindow*> m_Windows;
    UIShownNode* m_pHead = nullptr;
    UIShownNode* m_pTail = nullptr;
    UIShownNode* m_pRouting = nullptr;
    int m_nModalResult = -1;
    CUIWidget* m_pTooltipLabel = nullptr;
    bool m_bRoutingStopped = false;
    plat::Point m_Cursor;
    // Full-screen backgrounds with a cross-fade; nothing in the game sets them.
    int m_nBackground[2] = {-1, -1};
    int m_nCrossFade = 0;
};
