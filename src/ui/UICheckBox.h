// CUICheckBox (five-frame box with a caption), CUIRadioButton and the CUIRadioGroup it joins.
#pragma once

#include "ui/UIWidget.h"

#include <vector>

class CUIRadioButton;

class CUICheckBox : public CUIWidget {
public:
    enum Frame { kUnchecked = 0, kChecked = 1, kUncheckedHover = 2, kCheckedHover = 3, kDisabled = 4 };

    explicit CUICheckBox(const char* name);

    void SetImage(int id) override;
    void Draw(int x, int y, int transparency) override;
    void SetEnabled(bool enabled) override;
    void SetFont(int id) override;
    void OnMouseDown(int button, int x, int y) override;
    void OnMouseEnter() override;
    void OnMouseLeave() override;
    virtual void SetChecked(bool checked);

    bool IsChecked() const { return m_bChecked; }
    void SetFrame(int frame);
    plat::Rect SourceRect() const { return m_SourceRect; }

    plat::Rect m_SourceRect;
    int m_nFrameWidth = 0;
    int m_nCaptionLineHeight = 0;
    bool m_bChecked = false;
};

// The members of one radio group, in joining order; owned by its first member.
class CUIRadioGroup {
public:
    CUIRadioButton* m_pFirst = nullptr;
    std::vector<CUIRadioButton*> m_Members;
};

class CUIRadioButton : public CUICheckBox {
public:
    explicit CUIRadioButton(const char* name) : CUICheckBox(name) {}
    ~CUIRadioButton() override;

    // Checking one member unchecks the others; unchecking does nothing.
    void SetChecked(bool checked) override;
    void JoinGroup(CUIRadioGroup* group);
    CUIRadioGroup* Group() const { return m_pGroup; }

    CUIRadioGroup* m_pGroup = nullptr;
};
