// List boxes and item lists.
#include "ui/UIListBox.h"

#include "ui/UIBackend.h"
#include "ui/UIScrollBar.h"
#include "ui/UIWindow.h"

#include <algorithm>
#include <cstdlib>

CUIListBox::~CUIListBox()
{
    for (intptr_t data : m_Data)
        FreeData(data);
}

void CUIListBox::FreeData(intptr_t data) const
{
    // Owned data must come from the malloc family, since it is released with free; zero is never
    // freed.
    if (m_bOwnsItemData && data)
        std::free(reinterpret_cast<void*>(data));
}

void CUIListBox::SetFont(int id)
{
    m_nFont = id;
    // The row height is the measured height of a sample with both a capital and a descender.
    m_nRowHeight = UI().MeasureText(id, "gH").y;
}

void CUIListBox::SetMargins(int horizontal, int vertical)
{
    m_nMarginX = horizontal;
    m_nMarginY = vertical;
}

const char* CUIListBox::GetItemText(int index) const
{
    // Out-of-range indexes give null.
    return ValidIndex(index) ? m_Texts[static_cast<size_t>(index)].c_str() : nullptr;
}

plat::Rect CUIListBox::InnerRect() const
{
    return {m_Rect.left + m_nMarginX, m_Rect.top + m_nMarginY, m_Rect.right - m_nMarginX, m_Rect.bottom - m_nMarginY};
}

int CUIListBox::ScrollPosition() const { return m_pScrollBar ? m_pScrollBar->GetPosition() : 0; }

void CUIListBox::RangeChanged()
{
    if (!m_pScrollBar)
        return;
    // An empty list disables the bar without changing its range.
    if (m_nCount == 0) {
        m_pScrollBar->SetEnabled(false);
        return;
    }
    m_pScrollBar->SetEnabled(true);
    // The largest position is the count less the rows shown: 10 items with 4 visible give
    // positions 0 to 6, so the last page shows rows 6 to 9.
    m_pScrollBar->SetRange(0, m_nCount - VisibleRows(), 1);
}

void CUIListBox::AddItem(const char* text, intptr_t data)
{
    // Null text is stored as an empty string, keeping the texts and data parallel.
    m_Texts.emplace_back(text ? text : "");
    m_Data.push_back(data);
    ++m_nCount;
    RangeChanged();
}

void CUIListBox::RemoveItem(int index)
{
    if (!ValidIndex(index))
        return;
    // The data is freed before its slot is erased; the scroll range is then refreshed.
    FreeData(m_Data[static_cast<size_t>(index)]);
    m_Texts.erase(m_Texts.begin() + index);
    m_Data.erase(m_Data.begin() + index);
    --m_nCount;
    RangeChanged();
}

void CUIListBox::ClearItems()
{
    for (intptr_t data : m_Data)
        FreeData(data);
    m_Texts.clear();
    m_Data.clear();
    m_nCount = 0;
    if (m_pScrollBar)
        m_pScrollBar->SetEnabled(false);
}

intptr_t CUIListBox::GetItemData(int index) { return ValidIndex(index) ? m_Data[static_cast<size_t>(index)] : 0; }

void CUIListBox::SetItemData(int index, intptr_t value)
{
    if (!ValidIndex(index))
        return;
    intptr_t& data = m_Data[static_cast<size_t>(index)];
    // Storing the same value again does not free it, so data still in use survives.
    if (data != value)
        FreeData(data);
    data = value;
}

int CUIListBox::GetCount() { return m_nCount; }

int CUIListBox::VisibleRows()
{
    // A row height of 0 (no font set yet) counts every row as visible.
    if (m_nRowHeight <= 0)
        return m_nCount;
    plat::Rect inner = InnerRect();
    int rows = (inner.bottom - inner.top) / m_nRowHeight;
    // Example: an inner height of 50 and rows 12 high give 4 rows, cut to 3 if the list has only 3
    // items.
    return std::clamp(rows, 0, m_nCount);
}

void CUIListBox::AttachScrollBar(CUIScrollBar* bar)
{
    m_pScrollBar = bar;
    if (!bar)
        return;
    // Repeats RangeChanged for the newly attached bar.
    if (m_nCount > 0) {
        bar->SetEnabled(true);
        bar->SetRange(0, m_nCount - VisibleRows(), 1);
    } else {
        bar->SetEnabled(false);
    }
}

void CUIListBox::Select(int index)
{
    if (!ValidIndex(index))
        return;
    m_nSelected = index;
    if (m_pScrollBar) {
        const int visible = VisibleRows();
        // Scrolls one step at a time until the row is in view: position 0 with 4 rows visible and
        // index 6 ends at position 3.
        while (true) {
            const int position = m_pScrollBar->GetPosition();
            if (index >= position && index < position + visible)
                break;
            m_pScrollBar->Scroll(index < position ? -1 : 1);
            // A bar at its limit leaves the position unchanged, which ends the loop.
            if (m_pScrollBar->GetPosition() == position)
                break; // the bar cannot move further
        }
    }
    Fire(kCallbackChanged, index);
}

void CUIListBox::Draw(int x, int y, int transparency)
{
    CUIWidget::Draw(x, y, transparency);
    plat::Rect inner = InnerRect();
    inner = {inner.left + x, inner.top + y, inner.right + x, inner.bottom + y};
    UI().SetClipRect(&inner);
    int top = inner.top;
    // Rows are drawn until one starts below the inner bottom; a partly shown last row is clipped.
    for (int i = ScrollPosition(); i < m_nCount && top <= inner.bottom; ++i, top += m_nRowHeight) {
        uint32_t colour = i == m_nSelected ? m_nSelectionColour : m_nTextColour;
        // The selection bar spans the margins too, the whole width of the box.
        if (i == m_nSelected && m_nSelectionBar != 0)
            UI().FillRect({inner.left - m_nMarginX, top, inner.right + m_nMarginX, top + m_nRowHeight}, m_nSelectionBar);
        UI().DrawText(m_nFont, m_Texts[static_cast<size_t>(i)].c_str(),
                      {static_cast<float>(inner.left), static_cast<float>(top)}, colour);
        // With a row height of 0 every row would land on the same line, so only the first is
        // drawn.
        if (m_nRowHeight <= 0)
            break;
    }
    UI().SetClipRect(nullptr);
}

int CUIListBox::RowAt(int x, int y)
{
    const plat::Rect inner = InnerRect();
    const int first = ScrollPosition();
    const int last = std::min(m_nCount, first + VisibleRows());
    // Only the rows in view are tested; -1 means the point hit none.
    for (int i = first; i < last; ++i) {
        int top = inner.top + (i - first) * m_nRowHeight;
        if (ContainsDevicePoint({inner.left, top, inner.right, top + m_nRowHeight}, x, y))
            return i;
    }
    return -1;
}

void CUIListBox::OnMouseDown(int, int x, int y)
{
    int row = RowAt(x, y);
    if (row >= 0)
        Select(row);
    // The sound plays even when the press missed every row.
    PlaySound(kSoundItemChanged);
}

void CUIListBox::OnMouseUp(int, int, int) {}

void CUIListBox::OnDoubleClick(int, int x, int y)
{
    int row = RowAt(x, y);
    if (row >= 0)
        Fire(kCallbackActivated, row);
    PlaySound(kSoundMouseDown);
    PlaySound(kSoundMouseDown);
}

void CUIListBox::OnKeyDown(int key)
{
    // 0x26 and 0x28 are the up and down arrow virtual-key codes; at either end Select ignores the
    // out-of-range index, but the sound still plays.
    if (key == 0x26) {
        Select(m_nSelected - 1);
        PlaySound(kSoundItemChanged);
    } else if (key == 0x28) {
        Select(m_nSelected + 1);
        PlaySound(kSoundItemChanged);
    }
}

// ---- Item lists ----

CUIItemList::~CUIItemList()
{
    // The list owns its item widgets and deletes them with itself.
    for (CUIWidget* widget : m_Widgets)
        delete widget;
}

CUIWidget* CUIItemList::ItemWidget(int index) const
{
    return ValidIndex(index) ? m_Widgets[static_cast<size_t>(index)] : nullptr;
}

void CUIItemList::AddItemWidget(CUIWidget* widget, intptr_t data)
{
    if (!widget)
        return;
    m_Widgets.push_back(widget);
    // An empty text row keeps the base class's texts, data and count parallel with the widgets.
    AddItem("", data);
}

void CUIItemList::RemoveItem(int index)
{
    if (!ValidIndex(index))
        return;
    CUIWidget* widget = m_Widgets[static_cast<size_t>(index)];
    // The hover pointer is cleared before the delete so it cannot refer to a freed widget.
    if (m_pHovered == widget)
        m_pHovered = nullptr;
    delete widget;
    m_Widgets.erase(m_Widgets.begin() + index);
    // The base removal comes after the widget is erased, so both vectors lose the same index.
    CUIListBox::RemoveItem(index);
}

void CUIItemList::ClearItems()
{
    for (CUIWidget* widget : m_Widgets)
        delete widget;
    m_Widgets.clear();
    m_pHovered = nullptr;
    CUIListBox::ClearItems();
}

int CUIItemList::VisibleRows()
{
    const plat::Rect inner = InnerRect();
    int v = inner.top;
    int rows = 0;
    for (int i = ScrollPosition(); i < m_nCount; ++i) {
        // Only whole widgets count: with an inner area 100 high and items 40 high, the third
        // reaches 120 and stops the count at 2.
        v += m_Widgets[static_cast<size_t>(i)]->Height();
        if (v > inner.bottom)
            break;
        ++rows;
    }
    return rows;
}

void CUIItemList::Draw(int x, int y, int transparency)
{
    plat::Rect outer{m_Rect.left + x, m_Rect.top + y, m_Rect.right + x, m_Rect.bottom + y};
    UI().SetClipRect(&outer);
    // The background image is stretched over the whole outer rectangle before the clip narrows to
    // the inner one.
    if (m_nImage >= 0)
        UI().DrawImageStretched(m_nImage, outer, AlphaOf(m_nExtraTransparency, transparency));
    plat::Rect inner = InnerRect();
    inner = {inner.left + x, inner.top + y, inner.right + x, inner.bottom + y};
    UI().SetClipRect(&inner);
    int v = inner.top;
    for (int i = ScrollPosition(); i < m_nCount; ++i) {
        CUIWidget* item = m_Widgets[static_cast<size_t>(i)];
        // Drawing stops at the first widget that does not fit whole, matching VisibleRows.
        if (v + item->Height() > inner.bottom)
            break;
        // Each item gets its row's top-left corner as origin; its own rectangle offsets it from
        // there.
        item->Draw(inner.left, v, transparency);
        v += item->Height();
    }
    UI().SetClipRect(nullptr);
}

int CUIItemList::ItemAt(int x, int y)
{
    const plat::Rect inner = InnerRect();
    int v = inner.top;
    for (int i = ScrollPosition(); i < m_nCount; ++i) {
        CUIWidget* item = m_Widgets[static_cast<size_t>(i)];
        if (v + item->Height() > inner.bottom)
            break;
        // The hit rectangle is placed as Draw places the item: row origin plus the item's own left
        // and top.
        plat::Rect r{inner.left + item->m_Rect.left, v + item->m_Rect.top, 0, 0};
        r.right = r.left + item->Width();
        r.bottom = r.top + item->Height();
        if (ContainsDevicePoint(r, x, y))
            return i;
        v += item->Height();
    }
    return -1;
}

void CUIItemList::OnMouseDown(int button, int x, int y)
{
    int item = ItemAt(x, y);
    if (item >= 0)
        Fire(kCallbackItemPressed, item, 0, button);
    PlaySound(kSoundMouseDown);
}

void CUIItemList::OnDoubleClick(int button, int x, int y)
{
    int item = ItemAt(x, y);
    if (item >= 0)
        Fire(kCallbackActivated, item, 0, button);
    PlaySound(kSoundMouseDown);
}

void CUIItemList::OnMouseMove(int x, int y)
{
    int index = ItemAt(x, y);
    // A pointer between items or below them leaves the hover unchanged.
    if (index < 0)
        return;
    CUIWidget* item = m_Widgets[static_cast<size_t>(index)];
    if (item == m_pHovered)
        return;
    // The new item gains focus and the change callback fires before the old item loses focus.
    item->OnFocusGained();
    PlaySound(kSoundItemChanged);
    Fire(kCallbackChanged, index);
    if (m_pHovered)
        m_pHovered->OnFocusLost();
    m_pHovered = item;
}

void CUIItemList::OnMouseLeave()
{
    if (m_pHovered)
        m_pHovered->OnFocusLost();
    m_pHovered = nullptr;
}

// The hovered item's tooltip wins over the list's own.
const char* CUIItemList::GetTooltip() { return m_pHovered ? m_pHovered->GetTooltip() : m_szTooltip; }

void CUIItemList::Update()
{
    // Every item is updated, whether it is in view or not.
    for (CUIWidget* widget : m_Widgets)
        widget->Update();
}
