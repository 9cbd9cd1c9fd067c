// CUIOptionSpinner: a text button that shows one of a list of strings, cycled with a
// horizontal spinner whose arrows sit left and right of it.
#pragma once

#include "ui/UIButton.h"

#include <string>
#include <vector>

class CUISpinner;

class CUIOptionSpinner : public CUITextButton {
public:
    explicit CUIOptionSpinner(const char* name) : CUITextButton(name) {}
    ~CUIOptionSpinner() override;

    void SetPosition(int x, int y) override;
    void Draw(int x, int y, int transparency) override;
    void Update() override;
    void SetEnabled(bool enabled) override;
    void OnMouseDown(int button, int x, int y) override;
    void OnMouseUp(int button, int x, int y) override;
    void OnMouseEnter() override;
    void OnMouseMove(int x, int y) override;
    void OnMouseLeave() override;
    // The item operations are virtual so a subclass can override them.
    virtual void RemoveItem(int index);
    virtual void ClearItems();
    virtual void SetItemData(int index, intptr_t value);
    virtual intptr_t GetItemData(int index);
    virtual int GetCount();

    void SetGap(int gap) { m_nGap = gap; }
    void AttachSpinner(int buttonImage, int spinnerImage);
    void AddItem(const char* text, intptr_t data);
    void SetSelected(int index);
    int GetSelected() const { return m_nSelected; }
    CUISpinner* Spinner() const { return m_pSpinner; }
    plat::Rect CaptionRect() const { return m_CaptionRect; }

    // m_Texts and m_Data are parallel: index i of each belongs to the same item, and GetCount
    // reads m_Texts.
    std::vector<std::string> m_Texts;
    std::vector<intptr_t> m_Data;
    // The spinner writes this index through Bind. It is 0 while the list is empty.
    int m_nSelected = 0;
    // The space between each arrow and the caption. It must be set before AttachSpinner, which
    // reads it.
    int m_nGap = 0;
    // Stored in the same coordinates as m_Rect. Draw offsets it by x and y.
    plat::Rect m_CaptionRect;
    // Owned and deleted by the destructor, and never added to a window.
    CUISpinner* m_pSpinner = nullptr;

private:
    static void OnSpinnerChanged(const char* name, CUIEvent* event);
    void FreeData(intptr_t data) const;
    void ShowSelected();
    void AdoptSpinner();
};
