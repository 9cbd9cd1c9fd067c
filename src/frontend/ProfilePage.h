// CProfilePage: the modal list of players: select one, or delete one with two presses.
#pragma once

#include "pages/MenuPage.h"

class CUILabel;
class CUIListBox;
class CUITextButton;

class CProfilePage : public CMenuPage {
public:
    static constexpr int kSize = 420;
    static constexpr uint32_t kListColour = 0xFFCE6C6C;
    static constexpr uint32_t kListBarColour = 0xFF8E2F26;

    void Build() override;
    // Showing fills the list, selects the current player and runs the dialog modally.
    void Show(bool show) override;

    void Select();
    // The first press shows the warning naming the marked player; a second press with that player
    // still marked deletes it and refills the list without leaving the dialog.
    void Delete();
    // Marking another player withdraws the warning.
    void OnMarkChanged();
    void Close();
    // Fills the list with every player's name and selects the current one.
    void Refill();

    CUIListBox* List() const { return m_pList; }
    CUILabel* Warning() const { return m_pWarning; }
    CUITextButton* DeleteButton() const { return m_pDelete; }

private:
    CUILabel* m_pWarning = nullptr;
    CUIListBox* m_pList = nullptr;
    CUITextButton* m_pDelete = nullptr;
    int m_nWarnedFor = -1; // the player the shown warning names
};
