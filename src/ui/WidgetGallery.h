// A page with one widget of each kind, for golden-image tests and for looking at the toolkit
// in a scripted run. It is never part of the game's page tables.
#pragma once

#include "ui/UIPage.h"

#include <string>

class CWidgetGallery : public CUIPage {
public:
    // Writes the gallery's plain coloured images under "Gallery/" in the folder.
    static bool WriteImages(const std::string& folder);

    void Build() override;

    CUIFrame* m_pFrame = nullptr;
    CUIButton* m_pButton = nullptr;
    CUIButton* m_pDisabledButton = nullptr;
    CUITextButton* m_pTextButton = nullptr;
    CUICheckBox* m_pCheckBox = nullptr;
    CUIRadioButton* m_pRadio[2] = {};
    CUIPicture* m_pPicture = nullptr;
    CUILabel* m_pLabel = nullptr;
    CUIEditBox* m_pEditBox = nullptr;
    CUIScrollBar* m_pScrollBar = nullptr;
    CUIListBox* m_pListBox = nullptr;
    CUIOptionSpinner* m_pOption = nullptr;
};
