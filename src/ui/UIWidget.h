// CUIWidget: the base of every widget: rectangle, image, text, tooltip, name, callbacks,
// sounds and the virtual event operations with their default behaviour.
#pragma once

#include "platform/gfx/DeviceTypes.h"
#include "ui/UIEvent.h"

#include <cstdint>

class CUIWindow;
class UIBackend;

class CUIWidget {
public:
    static constexpr int kNameSize = 20;

    explicit CUIWidget(const char* name);
    CUIWidget(const CUIWidget&) = delete;
    CUIWidget& operator=(const CUIWidget&) = delete;

    // Operations in slot order.
    virtual void SetCallback(int slot, UICallback function, intptr_t userValue);
    virtual void SetImage(int id);
    virtual void SetText(const char* text);
    virtual const char* GetText();
    virtual void SetTooltip(const char* text);
    virtual const char* GetTooltip();
    virtual void SetCursorId(int id);
    virtual int GetCursorAt(int x, int y);
    virtual void SetPosition(int x, int y);
    virtual void SetSize(int w, int h);
    virtual void Draw(int x, int y, int transparency);
    virtual void Update();
    virtual void SetUserPair(int a, int b);
    virtual void SetEnabled(bool enabled);
    virtual void SetVisible(bool visible);
    virtual void SetFont(int id);
    virtual void SetTextColour(uint32_t argb);
    virtual void SetSound(int event, int id);
    virtual void PlaySound(int event);
    virtual void FireCallback(int slot, CUIEvent* event);
    virtual void OnMouseDown(int button, int x, int y);
    virtual void OnMouseUp(int button, int x, int y);
    virtual void OnDoubleClick(int button, int x, int y);
    virtual void OnChar(int character);
    virtual void OnKeyDown(int key);
    virtual void OnFocusLost();
    virtual void OnFocusGained();
    virtual void OnMouseEnter();
    virtual void OnMouseMove(int x, int y);
    virtual void OnMouseLeave();
    virtual ~CUIWidget();

    // Plain accessors.
    const char* Name() const { return m_szName; }
    int Width() const;
    int Height() const;
    bool IsVisible() const { return m_bVisible; }
    bool IsEnabled() const { return m_bEnabled; }
    int Image() const { return m_nImage; }
    int Font() const { return m_nFont; }
    uint32_t TextColour() const { return m_nTextColour; }
    int Sound(int event) const;
    bool HasCallback(int slot) const;
    // A press from the keyboard: the activation callback of a visible, enabled widget, with its
    // click sound; false when the widget cannot be pressed now.
    bool Activate();

    // Where the widget's rectangle lies on the logical screen (the parent window's corner
    // added), and that rectangle in window pixels.
    plat::Rect ScreenRect() const;
    plat::Rect DeviceRect() const;
    // True when (x, y) in window pixels lies strictly inside the logical rectangle r placed
    // relative to the parent window.
    bool ContainsDevicePoint(const plat::Rect& r, int x, int y) const;
    // The cursor in window pixels as the parent window hit-tests it.
    plat::Point Cursor() const;

    int m_nKind = 0;
    bool m_bMouseTransparent = false;
    CUIWindow* m_pParent = nullptr;
    char* m_szText = nullptr;
    char* m_szTooltip = nullptr;
    plat::Rect m_Rect;
    int m_nImage = -1;
    char m_szName[kNameSize] = {};
    int m_nIndex = 0;
    struct Callback {
        UICallback pFunction = nullptr;
        intptr_t nUserValue = 0;
    } m_Callbacks[kCallbackSlots];
    int m_nUserA = 0;
    int m_nUserB = -1;
    int m_nCursorId = 0;
    bool m_bVisible = true;
    bool m_bEnabled = true;
    int m_nFont = 0;
    uint32_t m_nTextColour = 0xFF000000;
    int m_nSounds[kSoundEvents] = {-1, -1, -1, -1, -1, -1, -1, -1};
    int m_nExtraTransparency = 0;
    bool m_bOwnsItemData = false;

protected:
    static UIBackend& UI();
    // Fires a callback with an event of zeros apart from the given words.
    void Fire(int slot, int value = 0, uint8_t character = 0, int button = 0);
};

// A heap copy of a zero-terminated text (null for null); free with delete[].
char* CopyText(const char* text);
// Alpha for 255 - a - b, kept within 0..255.
int AlphaOf(int a, int b = 0);
