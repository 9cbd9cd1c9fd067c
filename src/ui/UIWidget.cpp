// The widget base and its default behaviour.
#include "ui/UIWidget.h"

#include "ui/UIBackend.h"
#include "ui/UIManager.h"
#include "ui/UIWindow.h"

#include <cstdlib>
#include <cstring>

char* CopyText(const char* text)
{
    if (!text)
        return nullptr;
    // The terminator is copied too. The owner frees the result with delete[], as the destructor
    // does for text and tooltip.
    size_t length = std::strlen(text);
    char* copy = new char[length + 1];
    std::memcpy(copy, text, length + 1);
    return copy;
}

int AlphaOf(int a, int b)
{
    // Example: a = 55 and b = 100 give 100; a = 200 and b = 100 give -45, which becomes 0.
    int alpha = 255 - a - b;
    return alpha < 0 ? 0 : (alpha > 255 ? 255 : alpha);
}

CUIWidget::CUIWidget(const char* name)
{
    if (name) {
        // Names longer than 19 characters are cut and always terminated. A null name stays empty.
        std::strncpy(m_szName, name, kNameSize - 1);
        m_szName[kNameSize - 1] = '\0';
    }
}

CUIWidget::~CUIWidget()
{
    delete[] m_szText;
    delete[] m_szTooltip;
}

UIBackend& CUIWidget::UI() { return UIManager::Backend(); }

void CUIWidget::SetCallback(int slot, UICallback function, intptr_t userValue)
{
    // Out-of-range slots are ignored.
    if (slot < 0 || slot >= kCallbackSlots)
        return;
    m_Callbacks[slot].pFunction = function;
    m_Callbacks[slot].nUserValue = userValue;
}

void CUIWidget::SetImage(int id)
{
    m_nImage = id;
    // A negative id clears the image without changing the size.
    if (id >= 0) {
        plat::Point size = UI().ImageSize(id);
        SetSize(size.x, size.y);
    }
}

void CUIWidget::SetText(const char* text)
{
    // Copies before deleting, so passing the widget's own m_szText back still works.
    char* copy = CopyText(text);
    delete[] m_szText;
    m_szText = copy;
}

const char* CUIWidget::GetText() { return m_szText; }

void CUIWidget::SetTooltip(const char* text)
{
    char* copy = CopyText(text);
    delete[] m_szTooltip;
    m_szTooltip = copy;
}

const char* CUIWidget::GetTooltip() { return m_szTooltip; }

void CUIWidget::SetCursorId(int id) { m_nCursorId = id; }

int CUIWidget::GetCursorAt(int, int) { return m_nCursorId; }

// The absolute value keeps the size positive when the edges are reversed.
int CUIWidget::Width() const { return std::abs(m_Rect.right - m_Rect.left); }
int CUIWidget::Height() const { return std::abs(m_Rect.bottom - m_Rect.top); }

void CUIWidget::SetPosition(int x, int y)
{
    int w = Width();
    int h = Height();
    // Moves the top-left corner and keeps the current size.
    m_Rect = {x, y, x + w, y + h};
}

void CUIWidget::SetSize(int w, int h)
{
    // Keeps the top-left corner and moves the far edges.
    m_Rect.right = m_Rect.left + w;
    m_Rect.bottom = m_Rect.top + h;
}

void CUIWidget::Draw(int x, int y, int transparency)
{
    if (m_nImage < 0)
        return;
    plat::Rect dest{m_Rect.left + x, m_Rect.top + y, m_Rect.right + x, m_Rect.bottom + y};
    UI().DrawImageStretched(m_nImage, dest, AlphaOf(m_nExtraTransparency, transparency));
}

void CUIWidget::Update() {}

void CUIWidget::SetUserPair(int a, int b)
{
    m_nUserA = a;
    m_nUserB = b;
}

void CUIWidget::SetEnabled(bool enabled) { m_bEnabled = enabled; }
void CUIWidget::SetVisible(bool visible) { m_bVisible = visible; }
void CUIWidget::SetFont(int id) { m_nFont = id; }
void CUIWidget::SetTextColour(uint32_t argb) { m_nTextColour = argb; }

void CUIWidget::SetSound(int event, int id)
{
    if (event >= 0 && event < kSoundEvents)
        m_nSounds[event] = id;
}

int CUIWidget::Sound(int event) const { return event >= 0 && event < kSoundEvents ? m_nSounds[event] : -1; }

void CUIWidget::PlaySound(int event)
{
    // Event 0 is never played.
    if (event <= 0 || event >= kSoundEvents)
        return;
    // A negative sound id means no sound.
    if (m_nSounds[event] >= 0)
        UI().PlaySound(m_nSounds[event]);
}

bool CUIWidget::HasCallback(int slot) const
{
    return slot >= 0 && slot < kCallbackSlots && m_Callbacks[slot].pFunction;
}

bool CUIWidget::Activate()
{
    // A widget without an activation callback cannot be pressed, so no sound plays.
    if (!m_bVisible || !m_bEnabled || !HasCallback(kCallbackActivated))
        return false;
    PlaySound(kSoundMouseDown);
    Fire(kCallbackActivated);
    return true;
}

void CUIWidget::FireCallback(int slot, CUIEvent* event)
{
    if (!HasCallback(slot) || !event)
        return;
    // The slot's user value goes into the event, and the function receives the widget's name.
    event->m_nUser = m_Callbacks[slot].nUserValue;
    m_Callbacks[slot].pFunction(m_szName, event);
}

void CUIWidget::Fire(int slot, int value, uint8_t character, int button)
{
    // A fresh event on the stack, valid only during the callback.
    CUIEvent event;
    event.m_nValue = value;
    event.m_cChar = character;
    event.m_nButton = button;
    FireCallback(slot, &event);
}

void CUIWidget::OnMouseDown(int, int, int) { PlaySound(kSoundMouseDown); }
void CUIWidget::OnMouseUp(int, int, int) { Fire(kCallbackActivated); }
void CUIWidget::OnDoubleClick(int, int, int) {}
void CUIWidget::OnChar(int) { PlaySound(kSoundChar); }
void CUIWidget::OnKeyDown(int) {}
void CUIWidget::OnFocusLost() { PlaySound(kSoundFocusLost); }
void CUIWidget::OnFocusGained() { PlaySound(kSoundFocusGained); }
void CUIWidget::OnMouseEnter() { PlaySound(kSoundMouseEnter); }
void CUIWidget::OnMouseMove(int, int) {}
void CUIWidget::OnMouseLeave() { PlaySound(kSoundMouseLeave); }

plat::Rect CUIWidget::ScreenRect() const
{
    int left = m_pParent ? m_pParent->m_Rect.left : 0;
    int top = m_pParent ? m_pParent->m_Rect.top : 0;
    // Without a parent the corner stays as it is. The size comes from Width and Height, so a
    // reversed rectangle comes out normalised.
    return {left + m_Rect.left, top + m_Rect.top, left + m_Rect.left + Width(), top + m_Rect.top + Height()};
}

plat::Rect CUIWidget::DeviceRect() const { return UI().LogicalToDevice(ScreenRect()); }

bool CUIWidget::ContainsDevicePoint(const plat::Rect& r, int x, int y) const
{
    int left = m_pParent ? m_pParent->m_Rect.left : 0;
    int top = m_pParent ? m_pParent->m_Rect.top : 0;
    plat::Rect d = UI().LogicalToDevice({left + r.left, top + r.top, left + r.right, top + r.bottom});
    // Strict comparisons, so a point on the edge is outside.
    return d.left < x && x < d.right && d.top < y && y < d.bottom;
}

plat::Point CUIWidget::Cursor() const
{
    if (m_pParent)
        return m_pParent->CursorForHitTest();
    // Without a parent, the manager's cursor is used, or a default point when no manager exists.
    return UIManager::Exists() ? UIManager::Get()->CursorPosition() : plat::Point{};
}
