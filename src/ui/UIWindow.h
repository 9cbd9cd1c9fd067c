// CUIWindow: a rectangle owning an ordered list of widgets, with a background, keyboard focus,
// mouse capture, hover widget and drawing layer; hit-tests and routes one window message.
#pragma once

#include "platform/gfx/DeviceTypes.h"
#include "platform/desktop/WindowMessages.h"

#include <cstdint>
#include <vector>

class CUIWidget;
struct UIShownNode;

class CUIWindow {
public:
    static constexpr int kNameSize = 20;

    explicit CUIWindow(const char* name);
    ~CUIWindow();
    CUIWindow(const CUIWindow&) = delete;
    CUIWindow& operator=(const CUIWindow&) = delete;

    void SetBackground(int image, bool stretch);
    void SetPosition(int x, int y);
    void SetSize(int w, int h);
    void SetFade(int a);
    void SetFocus(CUIWidget* widget);
    // The window owns the widget from here on.
    void AddWidget(CUIWidget* widget);
    // The first visible, hittable widget whose rectangle holds (x, y) in window pixels, strictly.
    CUIWidget* HitTest(int x, int y);
    // True when the window consumed the message.
    bool HandleMessage(plat::MessageId message, plat::WParam wParam);
    void Draw();

    int Width() const;
    int Height() const;
    // The rectangle in window pixels.
    plat::Rect DeviceRect() const;
    bool IsShown() const { return m_pNode != nullptr; }
    int WidgetCount() const { return static_cast<int>(m_Widgets.size()); }
    CUIWidget* Widget(int index) const;
    const char* Name() const { return m_szName; }

    int m_nBackground = -1;
    bool m_bStretch = false;
    int m_nFade = 0;
    int m_nTransparency = 0;
    plat::Rect m_Rect;
    char m_szName[kNameSize] = {};
    CUIWidget* m_pFocus = nullptr;
    CUIWidget* m_pCapture = nullptr;
    CUIWidget* m_pHover = nullptr;
    bool m_bActive = true;
    UIShownNode* m_pNode = nullptr;
    int m_nLayer = 0;
    bool m_bScrollsWithWorld = false;
    std::vector<CUIWidget*> m_Widgets;
    // The buttons Enter and Escape press (owned as widgets of this window; null for none).
    CUIWidget* m_pDefault = nullptr;
    CUIWidget* m_pCancel = nullptr;
    void SetKeyButtons(CUIWidget* enter, CUIWidget* escape)
    {
        m_pDefault = enter;
        m_pCancel = escape;
    }

    // The cursor in window pixels, moved by the view offset for a window that scrolls with the world.
    plat::Point CursorForHitTest() const;
};
