// CNewProfilePage: the modal dialog that asks a new player's name (at most 14 characters).
#pragma once

#include "pages/MenuPage.h"

class CUIEditBox;
class CUITextButton;

class CNewProfilePage : public CMenuPage {
public:
    static constexpr int kMaxName = 14;
    static constexpr int kWidth = 520;
    static constexpr int kHeight = 250;

    void Build() override;
    // Showing empties the name, disables OK and runs the dialog modally until OK or cancel.
    void Show(bool show) override;
    void Update() override;

    // OK: the new profile becomes current. Cancel: when no profile exists at all, a default one
    // is made, so the dialog always leaves at least one profile.
    void Accept();
    void Cancel();
    void NameChanged();

    CUIEditBox* NameBox() const { return m_pName; }
    CUITextButton* OkButton() const { return m_pOk; }

private:
    CUIEditBox* m_pName = nullptr;
    CUITextButton* m_pOk = nullptr;
    bool m_bFocusPending = false;
};
