// CUIMessageBox: a framed text with one or two text buttons, run as a modal window; and
// ShowMessage, which asks one question with texts from the string table.
#pragma once

#include "ui/UIPage.h"

class CUIMessageBox : public CUIPage {
public:
    CUIMessageBox();

    void Build() override;

    void SetMessage(const char* text);
    void SetButtonCaptions(const char* first, const char* second);
    void ShowBothButtons();
    void ShowFirstButton();
    void ShowSecondButton();
    // True when the first button closed the box.
    bool RunMessageBox();

    CUILabel* m_pLabel = nullptr;
    CUITextButton* m_pFirst = nullptr;
    CUITextButton* m_pSecond = nullptr;
    int m_nFirstX = 35;
    int m_nSecondX = 0;
    int m_nCentredX = 0;
    int m_nButtonY = 0;
};

// Builds, fills and runs a message box and destroys it; returns its result. Null captions
// mean string-table entries 2 and 3.
bool ShowMessage(int textNumber, bool first, bool second, const char* firstCaption, const char* secondCaption);
