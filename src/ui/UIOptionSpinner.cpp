// Option spinners.
#include "ui/UIOptionSpinner.h"

#include "ui/UIBackend.h"
#include "ui/UISpinner.h"

#include <algorithm>
#include <cstdlib>

// The spinner is owned here and deleted. Each item's data is also released when item data is
// owned.
CUIOptionSpinner::~CUIOptionSpinner()
{
    delete m_pSpinner;
    for (intptr_t data : m_Data)
        FreeData(data);
}

// Item data is freed only when ownership is on and the value is nonzero. An owned value must
// therefore be a pointer from the C allocator.
void CUIOptionSpinner::FreeData(intptr_t data) const
{
    if (m_bOwnsItemData && data)
        std::free(reinterpret_cast<void*>(data));
}

// The spinner is never added to a window, so before each draw or mouse forward it takes this
// widget's current parent. This matters because CUIPage::AddOptionSpinner attaches the spinner
// before adding the widget to a window.
void CUIOptionSpinner::AdoptSpinner()
{
    if (m_pSpinner)
        m_pSpinner->m_pParent = m_pParent;
}

// The layout runs left arrow, gap, caption, gap, right arrow. With arrows 20 wide, a button 100
// wide and a gap of 4: the width is 8 + 40 + 100 = 148, the caption spans left+24 to left+124, and
// the arrows sit 108 apart. The shorter of button and spinner is centred vertically in the taller;
// heights 30 and 20 give the spinner an offset of 5.
void CUIOptionSpinner::AttachSpinner(int buttonImage, int spinnerImage)
{
    delete m_pSpinner;
    m_pSpinner = new CUISpinner("spinner", false);
    m_pSpinner->m_pParent = m_pParent;
    m_pSpinner->SetImage(spinnerImage);
    // m_nFrameWidth is read right after SetImage, so both SetImage calls must run before the
    // measurements below.
    CUIButton::SetImage(buttonImage);
    const int buttonWidth = m_nFrameWidth;
    const int buttonHeight = UI().ImageSize(buttonImage).y;
    const int arrowWidth = m_pSpinner->m_nFrameWidth;
    const int spinnerHeight = m_pSpinner->Height();
    const int taller = std::max(buttonHeight, spinnerHeight);
    const int left = m_Rect.left;
    const int top = m_Rect.top;
    m_pSpinner->SetPosition(left, top + (taller - spinnerHeight) / 2);
    m_pSpinner->SetGap(buttonWidth + 2 * m_nGap);
    const int captionLeft = left + m_nGap + arrowWidth;
    const int captionTop = top + (taller - buttonHeight) / 2;
    m_CaptionRect = {captionLeft, captionTop, captionLeft + buttonWidth, captionTop + buttonHeight};
    CUIWidget::SetSize(2 * m_nGap + 2 * arrowWidth + buttonWidth, taller);
    // The spinner writes the chosen index straight into m_nSelected. Its range is 0..0 and the
    // widget stays disabled until AddItem adds the first item.
    m_pSpinner->Bind(&m_nSelected);
    m_pSpinner->SetRange(0, 0, 1);
    // This object's address travels as the event's user value, so the static handler can find its
    // widget.
    m_pSpinner->SetCallback(kCallbackActivated, &CUIOptionSpinner::OnSpinnerChanged, reinterpret_cast<intptr_t>(this));
    SetEnabled(false);
}

// An empty list or an index outside the items is ignored. Otherwise the caption follows the index,
// kCallbackChanged fires with the index, and the item sound plays.
void CUIOptionSpinner::OnSpinnerChanged(const char*, CUIEvent* event)
{
    auto* self = reinterpret_cast<CUIOptionSpinner*>(event->m_nUser);
    if (!self || self->m_nSelected < 0 || self->m_nSelected >= self->GetCount())
        return;
    self->ShowSelected();
    self->Fire(kCallbackChanged, self->m_nSelected);
    self->PlaySound(kSoundItemChanged);
}

void CUIOptionSpinner::ShowSelected()
{
    if (m_nSelected >= 0 && m_nSelected < GetCount())
        SetText(m_Texts[static_cast<size_t>(m_nSelected)].c_str());
}

// The widget, its caption rect and the spinner all move by the same delta, so the offsets
// AttachSpinner computed survive. A move from (10, 10) to (30, 15) shifts everything by (20, 5).
void CUIOptionSpinner::SetPosition(int x, int y)
{
    // The caption and the arrows move with the widget.
    const int dx = x - m_Rect.left;
    const int dy = y - m_Rect.top;
    CUIWidget::SetPosition(x, y);
    m_CaptionRect = {m_CaptionRect.left + dx, m_CaptionRect.top + dy, m_CaptionRect.right + dx,
                     m_CaptionRect.bottom + dy};
    if (m_pSpinner)
        m_pSpinner->SetPosition(m_pSpinner->m_Rect.left + dx, m_pSpinner->m_Rect.top + dy);
}

// A null text is stored as an empty string. The first item enables the widget and selects index 0,
// and the spinner range grows to count - 1.
void CUIOptionSpinner::AddItem(const char* text, intptr_t data)
{
    m_Texts.emplace_back(text ? text : "");
    m_Data.push_back(data);
    if (GetCount() == 1) {
        SetEnabled(true);
        m_nSelected = 0;
        ShowSelected();
    }
    if (m_pSpinner)
        m_pSpinner->SetRange(0, GetCount() - 1, 1);
}

// An index outside the items is ignored. A valid one updates only the caption; no changed callback
// fires.
void CUIOptionSpinner::SetSelected(int index)
{
    if (index < 0 || index >= GetCount())
        return;
    m_nSelected = index;
    ShowSelected();
}

// The selection is clamped, not shifted. With 3 items and index 2 selected, removing item 2 leaves
// 1. Removing item 0 while 1 is selected keeps index 1, which now shows the old item 2.
void CUIOptionSpinner::RemoveItem(int index)
{
    if (index < 0 || index >= GetCount())
        return;
    FreeData(m_Data[static_cast<size_t>(index)]);
    m_Texts.erase(m_Texts.begin() + index);
    m_Data.erase(m_Data.begin() + index);
    if (m_pSpinner)
        m_pSpinner->SetRange(0, std::max(GetCount() - 1, 0), 1);
    m_nSelected = std::clamp(m_nSelected, 0, std::max(GetCount() - 1, 0));
    if (GetCount() == 0) {
        SetEnabled(false);
        SetText("");
    } else {
        ShowSelected();
    }
}

void CUIOptionSpinner::ClearItems()
{
    for (intptr_t data : m_Data)
        FreeData(data);
    m_Texts.clear();
    m_Data.clear();
    if (m_pSpinner)
        m_pSpinner->SetRange(0, 0, 1);
    m_nSelected = 0;
    SetEnabled(false);
    SetText("");
}

// The old value is freed only when it differs, so storing the same owned pointer again does not
// free it.
void CUIOptionSpinner::SetItemData(int index, intptr_t value)
{
    if (index < 0 || index >= GetCount())
        return;
    intptr_t& data = m_Data[static_cast<size_t>(index)];
    if (data != value)
        FreeData(data);
    data = value;
}

// Indices outside the items read as 0.
intptr_t CUIOptionSpinner::GetItemData(int index)
{
    return index >= 0 && index < GetCount() ? m_Data[static_cast<size_t>(index)] : 0;
}

int CUIOptionSpinner::GetCount() { return static_cast<int>(m_Texts.size()); }

// The button image is stretched into the caption rect rather than the widget rect. The caption is
// drawn over it, and the spinner's arrows are drawn last.
void CUIOptionSpinner::Draw(int x, int y, int transparency)
{
    if (m_nImage >= 0) {
        plat::Rect dest{m_CaptionRect.left + x, m_CaptionRect.top + y, m_CaptionRect.right + x,
                        m_CaptionRect.bottom + y};
        UI().DrawImageRect(m_nImage, dest, m_SourceRect, AlphaOf(transparency));
    }
    DrawCaption(m_CaptionRect, x, y);
    AdoptSpinner();
    if (m_pSpinner)
        m_pSpinner->Draw(x, y, transparency);
}

void CUIOptionSpinner::Update()
{
    if (m_pSpinner)
        m_pSpinner->Update();
}

// The spinner is enabled and disabled together with the button.
void CUIOptionSpinner::SetEnabled(bool enabled)
{
    CUIButton::SetEnabled(enabled);
    if (m_pSpinner)
        m_pSpinner->SetEnabled(enabled);
}

// Down, up and move go only to the spinner, so the button's own click handling never runs. Enter
// and leave also reach CUITextButton for the highlight.
void CUIOptionSpinner::OnMouseDown(int button, int x, int y)
{
    AdoptSpinner();
    if (m_pSpinner)
        m_pSpinner->OnMouseDown(button, x, y);
}

void CUIOptionSpinner::OnMouseUp(int button, int x, int y)
{
    AdoptSpinner();
    if (m_pSpinner)
        m_pSpinner->OnMouseUp(button, x, y);
}

void CUIOptionSpinner::OnMouseMove(int x, int y)
{
    AdoptSpinner();
    if (m_pSpinner)
        m_pSpinner->OnMouseMove(x, y);
}

void CUIOptionSpinner::OnMouseEnter()
{
    AdoptSpinner();
    if (m_pSpinner)
        m_pSpinner->OnMouseEnter();
    CUITextButton::OnMouseEnter();
}

void CUIOptionSpinner::OnMouseLeave()
{
    if (m_pSpinner)
        m_pSpinner->OnMouseLeave();
    CUITextButton::OnMouseLeave();
}
