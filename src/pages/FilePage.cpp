// The save and load dialog.
#include "pages/FilePage.h"

#include "core/Files.h"
#include "core/StringTable.h"
#include "engine/PlainText.h"
#include "platform/CodePage.h"
#include "platform/FileSystem.h"
#include "ui/UIButton.h"
#include "ui/UIEditBox.h"
#include "ui/UILabel.h"
#include "ui/UIListBox.h"
#include "ui/UIManager.h"
#include "ui/UIScrollBar.h"
#include "ui/UIWindow.h"

#include <cstdio>
#include <sys/stat.h>

namespace {

// Place names and the dialog's own messages in the string table.
constexpr int kStringPuzzlePlace = 1100;
constexpr int kStringDataPlace = 1101;
constexpr int kStringDocumentsPlace = 1102;
constexpr int kStringHomePlace = 1103;
constexpr int kStringRootPlace = 1104;
constexpr int kStringBadName = 1105;
constexpr int kStringPathTooLong = 1106;

constexpr uint32_t kSelectedText = 0xFFFFFFFF;
constexpr uint32_t kSelectionBar = 0xFF8E2F26;

CFilePage* Self(CUIEvent* event) { return reinterpret_cast<CFilePage*>(event->m_nUser); }

// True only when stat can read the path and it is a regular file; a folder or a missing path gives
// false.
bool IsFile(const std::string& path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string JoinFolder(const std::string& folder, const std::string& name)
{
    // Keeps the root from doubling its slash: "/" and "a" give "/a", "/home" and "a" give
    // "/home/a".
    return folder == "/" ? "/" + name : folder + "/" + name;
}

// A name the player may give a file: not empty, no folder separator of either kind (the game
// reads a backslash as one), no control character, not "." or "..".
bool IsPlainName(const std::string& name)
{
    if (name.empty() || name == "." || name == "..")
        return false;
    for (char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || byte < 0x20 || byte == 0x7F)
            return false;
    }
    return true;
}

// A name of the list (a file that exists) may hold anything but a slash.
bool IsListedName(const std::string& name)
{
    // Names read from disk pass here with backslashes or control characters, which IsPlainName
    // refuses from typing.
    return !name.empty() && name.find('/') == std::string::npos && name != "." && name != "..";
}

} // namespace

CFilePage::CFilePage()
{
    m_nFont = 0;
    m_nTextColour = 0xFF000000;
    m_nHighlightColour = 0xFFC65353;
    m_bKeepImages = true;
}

void CFilePage::Build()
{
    CreateFramedDialog("sld", 485, 545, 2);

    // Buttons and captions in white; the lists and the name box in black and red.
    const uint32_t black = m_nTextColour;
    // White for the buttons and captions added next; the black is restored before the lists and
    // the name box.
    m_nTextColour = 0xFFFFFFFF;
    const int button = LoadImage("Resource\\button.pic");
    m_pSave = AddTextButton("save", button, GetString(15), 30, 460, -1, -1);
    // Save and Load share one spot; SetMode makes only one of them visible.
    m_pLoad = AddTextButton("load", button, GetString(16), 30, 460, -1, -1);
    m_pCancel = AddTextButton("cancel", button, GetString(17), 285, 460, -1, -1);
    AddLabel("cap", 40, 80, 200, GetString(19), false);
    AddLabel("cap", 110, 80, 200, GetString(20), false);
    AddLabel("cap", 40, 40, 200, GetString(18), false);
    m_pWarning = AddLabel("cap", 24, 430, 400, GetString(906), false); // the longest warning fits inside the frame
    m_pWarning->SetVisible(false);

    m_nTextColour = black;
    m_pDrives = AddListBox("drive", LoadImage("Resource\\DrivePanel.pic"), 40, 110, nullptr, -1);
    // The selected row: white on a dark red bar (red text alone does not read on the pale panels).
    m_pDrives->SetSelectionColour(kSelectedText);
    m_pDrives->SetSelectionBar(kSelectionBar);
    m_pScroll = AddScrollBar("sb", LoadImage("Resource\\big_scrollbk.pic"), LoadImage("Resource\\big_scroll.pic"),
                             LoadImage("Resource\\ScrollArrow.pic"), 380, 90, 0, 100, 1, true);
    m_pFiles = AddListBox("file", LoadImage("Resource\\FilePanel.pic"), 110, 110, m_pScroll, -1);
    m_pFiles->SetSelectionColour(kSelectedText);
    m_pFiles->SetSelectionBar(kSelectionBar);
    m_pName = AddEditBox("file", LoadImage("Resource\\textbox.pic"), 180, 40, "", -1);
    m_pName->SetMaxLength(255);

    const intptr_t self = reinterpret_cast<intptr_t>(this);
    // One handler for both buttons; OnConfirm branches on the mode.
    auto confirm = [](const char*, CUIEvent* event) { Self(event)->OnConfirm(); };
    m_pSave->SetCallback(kCallbackActivated, confirm, self);
    m_pLoad->SetCallback(kCallbackActivated, confirm, self);
    m_pCancel->SetCallback(kCallbackActivated, [](const char*, CUIEvent*) { UIManager::Get()->EndModal(-1); }, 0);
    m_pWindow->SetKeyButtons(nullptr, m_pCancel);
    m_pFiles->SetCallback(
        kCallbackChanged, [](const char*, CUIEvent* event) { Self(event)->OnFileSelected(event->m_nValue); }, self);
    m_pFiles->SetCallback(
        kCallbackActivated, [](const char*, CUIEvent* event) { Self(event)->OnFileActivated(event->m_nValue); }, self);
    m_pDrives->SetCallback(
        kCallbackChanged, [](const char*, CUIEvent* event) { Self(event)->OnDriveSelected(event->m_nValue); }, self);
    m_pName->SetCallback(kCallbackChanged, [](const char*, CUIEvent* event) { Self(event)->OnNameChanged(); }, self);
    SetMode(true);
}

void CFilePage::SetMode(bool save)
{
    // The mode is stored even before Build, but the widgets follow it only once they exist.
    m_bSave = save;
    if (!m_pSave)
        return;
    m_pSave->SetVisible(save);
    m_pLoad->SetVisible(!save);
    // In load mode the name comes only from picking in the list.
    m_pName->SetEnabled(save);
}

void CFilePage::FillPlaces()
{
    m_Places.clear();
    const std::string& program = ProgramFolder();
    const std::string& data = DataFolder();
    // The program's puzzle folder is offered when writable or when it is the data folder too; the
    // data folder's is added only when different, so one folder never appears twice.
    if (IsProgramFolderWritable() || data == program)
        m_Places.push_back({plat::Place::kRoot, GetString(kStringPuzzlePlace), JoinFolder(program, "Puzzle")});
    if (data != program)
        m_Places.push_back({plat::Place::kRoot, GetString(kStringDataPlace), JoinFolder(data, "Puzzle")});
    for (plat::Place place : plat::UserPlaces()) {
        switch (place.kind) {
        case plat::Place::kDocuments: place.label = GetString(kStringDocumentsPlace); break;
        case plat::Place::kHome: place.label = GetString(kStringHomePlace); break;
        case plat::Place::kRoot: place.label = GetString(kStringRootPlace); break;
        // Removable media keep their own label, passed through ShownName like any disk name.
        case plat::Place::kMedium: place.label = ShownName(place.label); break;
        }
        m_Places.push_back(place);
    }
}

bool CFilePage::ListFolder(const std::string& path)
{
    std::string folder = path;
    // Trailing slashes go but a lone "/" stays: "/home/me//" becomes "/home/me".
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    // An empty or too long path leaves the folder and both lists as they were and returns false.
    if (folder.empty() || folder.size() > kMaxPath) {
        ShowWarning(GetString(kStringPathTooLong));
        return false;
    }
    m_szFolder = folder;
    // The list changes below fire change callbacks; each handler returns early while this is set.
    m_bFilling = true;
    // In load mode a name picked in the old folder no longer applies.
    if (!m_bSave && m_pName) {
        m_pName->SetText("");
        SetConfirmEnabled(false);
    }

    // Places: the one holding the folder most closely is selected.
    FillPlaces();
    m_pDrives->ClearItems();
    int best = -1;
    size_t bestLength = 0;
    for (size_t i = 0; i < m_Places.size(); ++i) {
        const plat::Place& place = m_Places[i];
        m_pDrives->AddItem(place.label.c_str(), static_cast<intptr_t>(i));
        // The place's path must end at a separator within the folder: "/home/a" holds "/home/a/b"
        // but not "/home/ab".
        bool inside = m_szFolder == place.path ||
                      (m_szFolder.compare(0, place.path.size(), place.path) == 0 &&
                       (place.path == "/" || m_szFolder[place.path.size()] == '/'));
        // The longest holding path wins, and >= lets a later place of equal length win: for
        // "/home/me/Puzzle" a place "/home/me" beats "/".
        if (inside && place.path.size() >= bestLength) {
            best = static_cast<int>(i);
            bestLength = place.path.size();
        }
    }
    if (best >= 0)
        m_pDrives->Select(best);

    // Files: the way up (everywhere but "/"), then folders and files by name.
    m_Entries = plat::ListFolder(m_szFolder, m_szFilter);
    m_pFiles->ClearItems();
    // A row's index minus m_nFirstEntry gives its entry; the up row at index 0 carries -1 and is
    // left out at the root.
    m_nFirstEntry = m_szFolder == "/" ? 0 : 1;
    if (m_nFirstEntry)
        m_pFiles->AddItem(GetString(22), -1);
    char shown[600];
    for (size_t i = 0; i < m_Entries.size(); ++i) {
        const plat::FolderEntry& entry = m_Entries[i];
        const std::string name = ShownName(entry.name);
        if (entry.folder) {
            // Folder rows are formatted through string 21 into a 600-byte buffer, which snprintf
            // cuts short when needed.
            std::snprintf(shown, sizeof(shown), GetString(21), name.c_str());
            m_pFiles->AddItem(shown, static_cast<intptr_t>(i));
        } else {
            m_pFiles->AddItem(name.c_str(), static_cast<intptr_t>(i));
        }
    }
    // Selected while filling, so the first row does not fill the name box.
    if (m_pFiles->GetCount() > 0)
        m_pFiles->Select(0);
    m_bFilling = false;
    return true;
}

void CFilePage::ListFolderUnder(const std::string& name) { ListFolder(JoinFolder(m_szFolder, name)); }

bool CFilePage::Run()
{
    UIManager::Get()->EndModal(-1);
    m_pName->SetText("");
    SetConfirmEnabled(false);
    HideWarning();
    // Confirm ends the loop with 1 and Cancel with -1, so true means a path was chosen and
    // m_szResult holds it.
    return UIManager::Get()->RunModal(m_pWindow) >= 0;
}

std::string CFilePage::Name() const
{
    if (!m_pName)
        return std::string();
    const std::string typed = m_pName->GetText();
    // The stored disk name is used only while the box shows exactly its shown form; any edit makes
    // the typed text the name.
    return !m_szPickedName.empty() && typed == m_szPickedShown ? m_szPickedName : typed;
}

std::string CFilePage::DiskName() const
{
    if (!m_pName)
        return std::string();
    const std::string typed = m_pName->GetText();
    // Typed text is in the code page and is turned into UTF-8 for the disk; a picked name is
    // already the disk's own.
    return !m_szPickedName.empty() && typed == m_szPickedShown ? m_szPickedName : plat::CodePageToUtf8(typed);
}

// Names from disk are shown in the code page and as plain text (the fonts' escape character and
// control characters taken out).
std::string CFilePage::ShownName(const std::string& diskName)
{
    // Characters the code page lacks become '?'.
    return PlainText(plat::Utf8ToCodePage(diskName, '?'));
}

std::string CFilePage::ChosenPath() const { return JoinFolder(m_szFolder, DiskName()); }

bool CFilePage::WarningShown() const { return m_pWarning && m_pWarning->IsVisible(); }

const char* CFilePage::WarningText() const { return m_pWarning ? m_pWarning->GetText() : ""; }

void CFilePage::SetConfirmEnabled(bool enabled)
{
    // Both buttons are set, since only the mode decides which one is visible.
    m_pSave->SetEnabled(enabled);
    m_pLoad->SetEnabled(enabled);
}

void CFilePage::ShowWarning(const char* text)
{
    if (!m_pWarning)
        return;
    m_pWarning->SetText(text);
    m_pWarning->SetVisible(true);
}

void CFilePage::HideWarning()
{
    if (m_pWarning)
        m_pWarning->SetVisible(false);
}

void CFilePage::OnFileSelected(int index)
{
    if (m_bFilling)
        return;
    HideWarning();
    int entry = index - m_nFirstEntry;
    // The up row, folders and out-of-range rows leave the name as it is; only a file fills the
    // box.
    if (entry < 0 || entry >= static_cast<int>(m_Entries.size()) || m_Entries[static_cast<size_t>(entry)].folder)
        return;
    // The box shows the name as drawn; the file keeps its real name while the box shows it.
    m_szPickedName = m_Entries[static_cast<size_t>(entry)].name;
    m_szPickedShown = ShownName(m_szPickedName);
    m_pName->SetText(m_szPickedShown.c_str());
    SetConfirmEnabled(!m_szPickedName.empty());
}

void CFilePage::OnFileActivated(int index)
{
    // Only the up row lies below m_nFirstEntry, and at the root there is none, so this never runs
    // there.
    if (index < m_nFirstEntry) {
        ListFolder(plat::ParentFolder(m_szFolder));
        return;
    }
    int entry = index - m_nFirstEntry;
    // Activating a file row does nothing here; its name was already taken on selection.
    if (entry < static_cast<int>(m_Entries.size()) && m_Entries[static_cast<size_t>(entry)].folder)
        ListFolderUnder(m_Entries[static_cast<size_t>(entry)].name);
}

void CFilePage::OnDriveSelected(int index)
{
    // Ignored while the lists are being filled, since ListFolder itself selects a place.
    if (m_bFilling || index < 0 || index >= static_cast<int>(m_Places.size()))
        return;
    HideWarning();
    ListFolder(m_Places[static_cast<size_t>(index)].path);
}

void CFilePage::OnNameChanged()
{
    // Any text enables confirm; whether it is a usable name is checked only in OnConfirm.
    SetConfirmEnabled(m_pName->Length() > 0);
    HideWarning();
}

void CFilePage::OnConfirm()
{
    std::string name = Name();
    if (m_bSave) {
        if (!IsPlainName(name)) {
            ShowWarning(GetString(kStringBadName));
            return;
        }
        // The filter is appended when it appears nowhere in the name: with ".pzl", "level" becomes
        // "level.pzl" but "a.pzl.bak" is kept.
        if (!m_szFilter.empty() && name.find(m_szFilter) == std::string::npos) {
            name += m_szFilter;
            m_pName->SetText(name.c_str());
        }
        std::string path = ChosenPath();
        if (path.size() > kMaxPath) {
            ShowWarning(GetString(kStringPathTooLong));
            return;
        }
        // An existing file needs a second press, with the warning shown in between. Files are
        // opened without regard to the case of their names, so a name differing only in case
        // would replace that file too.
        bool warned = WarningShown() && std::string(WarningText()) == GetString(906);
        // The warning text marks the first press; an edit by the player hides it through
        // OnNameChanged, so the edited name is checked afresh.
        if ((IsFile(path) || IsFile(plat::ResolveExisting(m_szFolder, DiskName()))) && !warned) {
            ShowWarning(GetString(906));
            return;
        }
    } else if (!IsListedName(DiskName()) || ChosenPath().size() > kMaxPath) {
        return;
    }
    // Both modes return the folder joined with the disk name; ending with 1 makes Run return true.
    m_szResult = ChosenPath();
    UIManager::Get()->EndModal(1);
}
