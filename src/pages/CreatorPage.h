// CCreatorPage: the puzzle creator. The player picks a backdrop by its number of docks and boat
// seats, steps through the docks, puts units from the unit-type templates onto the current
// dock, and saves, loads, test-plays, e-mails or uploads the puzzle. The level itself draws
// the backdrop, docks and units behind the page.
#pragma once

#include "pages/MenuPage.h"
#include "pages/SolverVerdict.h"

#include <string>
#include <vector>

class CUIButton;
class CUIItemList;
class CUILabel;
class CUIOptionSpinner;
class CUIScrollBar;
class CUITextButton;

class CCreatorPage : public CMenuPage {
public:
    // A backdrop chosen by its numbers: "Background\doc<docks>_bot<seats>...".
    static constexpr int kMinDocks = 2, kMaxDocks = 4, kMinSeats = 1, kMaxSeats = 3;

    void Build() override;
    void Show(bool show) override;
    // Follows the solver's verdict; an edit of the puzzle cancels it.
    void Update() override;

    // Reads the dock and seat spinners from the level's backdrop path when it names a family.
    void SpinnersFromBackdrop();
    // Rebuilds the template list and the backdrop choices for the spinners' numbers.
    void RefreshLists();
    // Moves the current dock one step (the right end of an island is skipped).
    void StepDock(int direction);
    // Adds a unit of the template list's item index onto the current dock.
    void AddUnit(int index);
    void OnBackdropChosen();
    void OnSave();
    void OnLoad();
    void OnTestPlay();
    void OnExit();
    void OnHelp();
    void OnEmail();
    void OnUpload();

    // The folder the creator saves into and loads from first (made when missing).
    static std::string PuzzleFolder();
    // The dock and seat numbers of a backdrop path of a family, or false.
    static bool BackdropNumbers(const char* path, int* docks, int* seats);

    // Asks the solver about the puzzle as it stands (after a save, before a test play or upload).
    void StartVerdict();
    // The text of the verdict line (empty when there is none).
    std::string VerdictText() const;
    // What the verdict depends on: the backdrop and the type of every unit on every place.
    static std::string LevelSignature();

    int CurrentDock() const { return m_nDock; }
    int TemplateCount() const;
    int BackdropChoices() const;
    const char* BackdropChoice(int index) const;

    CUIItemList* m_pTemplates = nullptr;
    CUIScrollBar* m_pScroll = nullptr;
    CUIOptionSpinner* m_pBackdrop = nullptr;
    CUIOptionSpinner* m_pSeats = nullptr;
    CUIOptionSpinner* m_pDocks = nullptr;
    CUILabel* m_pHelp = nullptr;
    CUIButton* m_pPrevDock = nullptr;
    CUIButton* m_pNextDock = nullptr;
    CUITextButton* m_pEmail = nullptr;
    CUITextButton* m_pUpload = nullptr;
    CUILabel* m_pVerdict = nullptr;

private:
    // The dialog's path on confirmation, or empty; save or load mode.
    std::string RunFileDialog(bool save);
    void ShowDock();
    // Saves the puzzle where the exchange dialogs pick it up; false (with a message) on failure.
    bool SaveCache();

    std::vector<std::string> m_BackdropPaths; // the backdrop spinner's items, in order
    int m_nDock = 0;
    int m_nItemImage = -1;
    int m_nItemHoverImage = -1;
    CSolverVerdict m_Verdict;
    std::string m_strVerdictOf; // the signature of the puzzle the verdict is about
};
