// CFilePage: the game's own save and load dialog. A list of places (the game's puzzle folder,
// the data folder, documents, home, "/", mounted media), a list of the shown folder's
// sub-folders and files (filtered by a text such as ".puz"), a name box and a confirm button.
// The caller sets the filter, the folder and the mode, runs it, and on success takes
// ChosenPath().
#pragma once

#include "pages/MenuPage.h"
#include "platform/FolderListing.h"

#include <string>
#include <vector>

class CUITextButton;
class CUIEditBox;
class CUILabel;
class CUIListBox;
class CUIScrollBar;

class CFilePage : public CMenuPage {
public:
    // Longest folder or chosen path the dialog hands out.
    static constexpr size_t kMaxPath = 511;

    CFilePage();
    void Build() override;

    // Save mode shows "save" and lets the player type a name; load mode shows "load" and takes
    // names only from the list.
    void SetMode(bool save);
    void SetFilter(const std::string& filter) { m_szFilter = filter; }
    // Lists folder (an absolute path); false (and nothing changed) when it is too long.
    bool ListFolder(const std::string& folder);
    void ListFolderUnder(const std::string& name);
    // Runs the dialog modally: true when the player confirmed a name.
    bool Run();
    // The shown folder joined with the name in the box, as the file system spells it: the real
    // name of the file taken from the list while the box shows it, else the typed name in UTF-8.
    std::string ChosenPath() const;
    const std::string& Folder() const { return m_szFolder; }
    // The name box's text, in the game's code page.
    std::string Name() const;
    // What the file list shows for a name from disk (UTF-8): the code page, "?" for what it lacks.
    static std::string ShownName(const std::string& diskName);

    // What the lists show, for tests and the dump command.
    const std::vector<plat::FolderEntry>& Entries() const { return m_Entries; }
    const std::vector<plat::Place>& Places() const { return m_Places; }
    bool WarningShown() const;
    const char* WarningText() const;

    std::string m_szFilter;
    std::string m_szFolder;
    std::string m_szResult;
    bool m_bSave = true;

    CUITextButton* m_pSave = nullptr;
    CUITextButton* m_pLoad = nullptr;
    CUITextButton* m_pCancel = nullptr;
    CUIEditBox* m_pName = nullptr;
    CUILabel* m_pWarning = nullptr;
    CUIListBox* m_pDrives = nullptr;
    CUIListBox* m_pFiles = nullptr;
    CUIScrollBar* m_pScroll = nullptr;

    // Widget actions (public so scripted tests can drive the dialog the way clicks do).
    void OnFileSelected(int index);
    void OnFileActivated(int index);
    void OnDriveSelected(int index);
    void OnNameChanged();
    void OnConfirm();

private:
    void FillPlaces();
    void SetConfirmEnabled(bool enabled);
    void ShowWarning(const char* text);
    void HideWarning();

    // Row i of the file list shows m_Entries[i - m_nFirstEntry]; row 0 is the way up when
    // m_nFirstEntry is 1.
    std::vector<plat::FolderEntry> m_Entries;
    int m_nFirstEntry = 0;
    // The file last taken from the list: its real name and the text the name box got for it.
    std::string m_szPickedName;
    std::string m_szPickedShown;
    std::vector<plat::Place> m_Places;
    // Set while the lists are refilled, so their selection callbacks do not act.
    bool m_bFilling = false;
};
