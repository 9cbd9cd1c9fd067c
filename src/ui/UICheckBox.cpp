// Check boxes and radio buttons.
#include "ui/UICheckBox.h"

#include "ui/UIBackend.h"

#include <algorithm>

// Check boxes show one of five frames of an image strip: unchecked, checked, their two hover forms
// and disabled. The caption is drawn 5 pixels right of the box and centred on it vertically. A
// click toggles the check and fires the changed callback with 1 or 0. Radio buttons share a
// CUIRadioGroup: the first to join is checked and owns the group, and checking any member unchecks
// the rest.
CUICheckBox::CUICheckBox(const char* name) : CUIWidget(name) { m_nKind = 1; }

void CUICheckBox::SetFrame(int frame)
{
    plat::Point size = UI().ImageSize(m_nImage);
    m_SourceRect = {frame * m_nFrameWidth, 0, (frame + 1) * m_nFrameWidth, size.y};
}

void CUICheckBox::SetImage(int id)
{
    m_nImage = id;
    plat::Point size = UI().ImageSize(id);
    // Five frames, so a 200-pixel strip gives frames 40 wide; any remainder columns are never
    // shown.
    m_nFrameWidth = size.x / 5;
    SetSize(m_nFrameWidth, size.y);
    SetFrame(m_bChecked ? kChecked : kUnchecked);
}

void CUICheckBox::Draw(int x, int y, int transparency)
{
    if (m_nImage >= 0) {
        plat::Rect dest{m_Rect.left + x, m_Rect.top + y, m_Rect.right + x, m_Rect.bottom + y};
        UI().DrawImageRect(m_nImage, dest, m_SourceRect, AlphaOf(transparency));
    }
    if (m_szText) {
        float tx = static_cast<float>(x + m_Rect.right + 5);
        // One caption line, measured in SetFont, is centred on the box's middle. Before SetFont
        // that height is 0, so the caption's top sits at the middle.
        float ty = static_cast<float>(Height() / 2 + y + m_Rect.top - m_nCaptionLineHeight / 2);
        UI().DrawText(m_nFont, m_szText, {tx, ty}, m_nTextColour);
    }
}

void CUICheckBox::SetEnabled(bool enabled)
{
    m_bEnabled = enabled;
    SetFrame(!enabled ? kDisabled : (m_bChecked ? kChecked : kUnchecked));
}

void CUICheckBox::SetFont(int id)
{
    m_nFont = id;
    // "gH" holds both a descender and a capital, giving a full line height.
    m_nCaptionLineHeight = UI().MeasureText(id, "gH").y;
}

void CUICheckBox::OnMouseDown(int, int, int)
{
    if (!m_bEnabled)
        return;
    // For a radio button this calls its SetChecked, so clicking a checked one leaves it checked
    // and still fires the callback with 1.
    SetChecked(!m_bChecked);
    Fire(kCallbackChanged, m_bChecked ? 1 : 0);
    SetFrame(m_bChecked ? kCheckedHover : kUncheckedHover);
    PlaySound(kSoundMouseDown);
}

void CUICheckBox::OnMouseEnter()
{
    if (!m_bEnabled)
        return;
    SetFrame(m_bChecked ? kCheckedHover : kUncheckedHover);
    PlaySound(kSoundMouseEnter);
}

void CUICheckBox::OnMouseLeave()
{
    if (!m_bEnabled)
        return;
    SetFrame(m_bChecked ? kChecked : kUnchecked);
    PlaySound(kSoundMouseLeave);
}

void CUICheckBox::SetChecked(bool checked)
{
    m_bChecked = checked;
    SetFrame(checked ? kChecked : kUnchecked);
}

CUIRadioButton::~CUIRadioButton()
{
    if (!m_pGroup)
        return;
    // When the owning first member is destroyed, the group is deleted and every other member is
    // left without a group. Any other member only removes itself from the list.
    if (m_pGroup->m_pFirst == this) {
        // The first member owns the group; the others must not reach it afterwards.
        for (CUIRadioButton* member : m_pGroup->m_Members)
            if (member != this)
                member->m_pGroup = nullptr;
        delete m_pGroup;
    } else {
        auto& members = m_pGroup->m_Members;
        members.erase(std::remove(members.begin(), members.end(), this), members.end());
    }
}

void CUIRadioButton::SetChecked(bool checked)
{
    if (!checked)
        return;
    if (m_pGroup) {
        for (CUIRadioButton* member : m_pGroup->m_Members) {
            if (member != this) {
                // The flag is cleared directly, since a radio button's SetChecked ignores false.
                member->m_bChecked = false;
                member->SetFrame(kUnchecked);
            }
        }
    }
    m_bChecked = true;
    SetFrame(kChecked);
}

void CUIRadioButton::JoinGroup(CUIRadioGroup* group)
{
    if (!group)
        return;
    m_pGroup = group;
    if (!group->m_pFirst) {
        group->m_pFirst = this;
        // The first joiner starts checked, so a group always has one checked member from the
        // start.
        m_bChecked = true;
        SetFrame(kChecked);
    }
    group->m_Members.push_back(this);
}
