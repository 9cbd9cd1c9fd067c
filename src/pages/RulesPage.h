// CRulesPage: the dialog listing the eating rules of the level's unit types.
#pragma once

#include "pages/MenuPage.h"

class CUIItemList;
class CUIScrollBar;
class CUITextButton;

class CRulesPage : public CMenuPage {
public:
    void Build() override;
    // Fills the list from the level's types and runs the dialog; hiding does nothing, as the
    // dialog closes when its modal loop ends.
    void Show(bool show) override;
    // Empties the list and adds one item per rule whose two types the level has.
    void Fill();

    CUITextButton* m_pBack = nullptr;
    CUIItemList* m_pRules = nullptr;
    CUIScrollBar* m_pScroll = nullptr;
    int m_nEatPicture = -1;
    int m_nNotEatPicture = -1;
};
