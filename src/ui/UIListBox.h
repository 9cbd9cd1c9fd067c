// CUIListBox (text rows with one selected row, scrolled by an attached scroll bar) and
// CUIItemList (a list box whose rows are widgets of varying height).
#pragma once

#include "ui/UIWidget.h"

#include <string>
#include <vector>

class CUIScrollBar;

class CUIListBox : public CUIWidget {
public:
    explicit CUIListBox(const char* name) : CUIWidget(name) {}
    ~CUIListBox() override;

    void Draw(int x, int y, int transparency) override;
    void SetFont(int id) override;
    void OnMouseDown(int button, int x, int y) override;
    // A release activates nothing: activation is the double-click's, which names its row.
    void OnMouseUp(int button, int x, int y) override;
    void OnDoubleClick(int button, int x, int y) override;
    void OnKeyDown(int key) override;
    virtual int VisibleRows();
    virtual void RemoveItem(int index);
    virtual void ClearItems();
    virtual intptr_t GetItemData(int index);
    virtual void SetItemData(int index, intptr_t value);
    virtual int GetCount();

    void AddItem(const char* text, intptr_t data);
    int GetSelected() const { return m_nSelected; }
    const char* GetItemText(int index) const;
    void AttachScrollBar(CUIScrollBar* bar);
    void Select(int index);
    void SetMargins(int horizontal, int vertical);
    void SetSelectionColour(uint32_t colour) { m_nSelectionColour = colour; }
    // A bar of this colour behind the selected row (0: none, the text colour alone marks it).
    void SetSelectionBar(uint32_t colour) { m_nSelectionBar = colour; }
    // The first row shown: the attached bar's position, else 0.
    int ScrollPosition() const;
    int RowHeight() const { return m_nRowHeight; }
    // The inner rectangle (margins taken off) relative to the parent window.
    plat::Rect InnerRect() const;

    std::vector<std::string> m_Texts;
    std::vector<intptr_t> m_Data;
    int m_nCount = 0;
    int m_nSelected = 0;
    uint32_t m_nSelectionColour = 0xFF323232;
    uint32_t m_nSelectionBar = 0;
    CUIScrollBar* m_pScrollBar = nullptr;
    int m_nRowHeight = 0;
    int m_nMarginX = 3;
    int m_nMarginY = 3;

protected:
    bool ValidIndex(int index) const { return index >= 0 && index < m_nCount; }
    // Frees the data of an item when the list owns it.
    void FreeData(intptr_t data) const;
    void RangeChanged();

private:
    int RowAt(int x, int y);
};

class CUIItemList : public CUIListBox {
public:
    explicit CUIItemList(const char* name) : CUIListBox(name) {}
    ~CUIItemList() override;

    const char* GetTooltip() override;
    void Draw(int x, int y, int transparency) override;
    void Update() override;
    void OnMouseDown(int button, int x, int y) override;
    void OnDoubleClick(int button, int x, int y) override;
    void OnMouseMove(int x, int y) override;
    void OnMouseLeave() override;
    int VisibleRows() override;
    void RemoveItem(int index) override;
    void ClearItems() override;

    // The list owns the widget from here on.
    void AddItemWidget(CUIWidget* widget, intptr_t data);
    CUIWidget* ItemWidget(int index) const;
    CUIWidget* Hovered() const { return m_pHovered; }

    std::vector<CUIWidget*> m_Widgets;
    CUIWidget* m_pHovered = nullptr;

private:
    int ItemAt(int x, int y);
};
