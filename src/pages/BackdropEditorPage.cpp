// The backdrop editor page.
#include "pages/BackdropEditorPage.h"

#include "core/Files.h"
#include "core/StringTable.h"
#include "pages/CanvasPage.h"
#include "pages/FilePage.h"
#include "pages/PageTables.h"
#include "pages/TransitionPage.h"
#include "platform/FileSystem.h"
#include "platform/FolderListing.h"
#include "puzzle/BackdropFile.h"
#include "puzzle/BackgroundManager.h"
#include "puzzle/PuzzelManager.h"
#include "puzzle/PuzzleArt.h"
#include "puzzle/SceneObject.h"
#include "ui/UIButton.h"
#include "ui/UILabel.h"
#include "ui/UIListBox.h"
#include "ui/UIMessageBox.h"
#include "ui/UIScrollBar.h"

namespace {

// Messages of the backdrop editor in the string table.
constexpr int kStringBackdropDamaged = 1109;
// String-table ids of the messages OnLoad and OnSave show.
constexpr int kStringBackdropNotSaved = 1110;

// Build registers this page's address as each button callback's user value; the lambdas capture
// nothing and get the page back through the event's m_nUser.
CBackdropEditorPage* Self(CUIEvent* event) { return reinterpret_cast<CBackdropEditorPage*>(event->m_nUser); }

// Null when no backdrop manager exists; each handler checks for it before use.
BackgroundManager* Backdrop() { return BackgroundManager::Exists() ? BackgroundManager::Get() : nullptr; }

// The file part of a path of either slash.
std::string FileNameOf(const std::string& path)
{
    // Either slash ends the directory part: a/b\c.bkf gives c.bkf, a path without slashes comes
    // back whole, and a trailing slash gives an empty name.
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

CBackdropEditorPage::CBackdropEditorPage()
{
    m_nHighlightColour = 0xFFF00000;
    m_nFont = 0;
}

std::string CBackdropEditorPage::BackdropFolder()
{
    std::string folder = (IsProgramFolderWritable() ? ProgramFolder() : DataFolder()) + "/Background";
    plat::CreateFolderTree(folder);
    return folder;
}

std::string CBackdropEditorPage::GamePathOf(const std::string& chosen)
{
    const std::string name = FileNameOf(chosen);
    // Empty, "." and ".." names are refused, so the result can never name the Background folder
    // itself or its parent.
    if (name.empty() || name == "." || name == "..")
        return std::string();
    for (const std::string& base : {ProgramFolder(), DataFolder()}) {
        if (base.empty())
            continue;
        const std::string folder = plat::ResolveExisting(base, "Background");
        // Exact string match: the choice must lie directly in one of the Background folders,
        // spelled as ResolveExisting gives it and joined by a forward slash; the data folder's
        // Background/sky.bkf becomes Background\sky.bkf, while a file in a subfolder gives empty.
        if (chosen == folder + "/" + name)
            return "Background\\" + name;
    }
    return std::string();
}

void CBackdropEditorPage::Build()
{
    CreateRootWindow("bkeditor", LoadImage("Resource\\gamebk.pic"), 0, 0, 0);
    const intptr_t self = reinterpret_cast<intptr_t>(this);

    m_pScroll = AddScrollBar("sb", LoadImage("Resource\\sml_scrollbk.pic"), LoadImage("Resource\\sml_scroll.pic"),
                             LoadImage("Resource\\ScrollArrow.pic"), 980, 555, 0, 100, 1, true);
    m_pFiles = AddListBox("file", LoadImage("Resource\\ListBox.pic"), 700, 565, m_pScroll, -1);
    m_pFiles->SetTextColour(0xFF000000);

    const int button = LoadImage("Resource\\button.pic");
    struct Row {
        int text, x, y;
        UICallback action;
    };
    // Each row gives a string-table id for the label, the button's position and its handler; rows
    // and names are parallel, so names[i] names the button of rows[i] and the two must keep the
    // same order.
    const Row rows[] = {
        {23, 445, 575, [](const char*, CUIEvent* e) { Self(e)->OnCreate(); }},
        {25, 445, 650, [](const char*, CUIEvent* e) { Self(e)->OnNextPicture(); }},
        {26, 445, 725, [](const char*, CUIEvent* e) { Self(e)->OnNextLayout(); }},
        {15, 55, 575, [](const char*, CUIEvent* e) { Self(e)->OnSave(); }},
        {16, 215, 575, [](const char*, CUIEvent* e) { Self(e)->OnLoad(); }},
        {24, 140, 650, [](const char*, CUIEvent* e) { Self(e)->OnClose(); }},
    };
    const char* names[] = {"create", "backdrop", "puzzel", "save", "load", "close"};
    for (size_t i = 0; i < std::size(rows); ++i) {
        CUITextButton* widget = AddTextButton(names[i], button, GetString(rows[i].text), rows[i].x, rows[i].y, -1, -1);
        widget->SetCallback(kCallbackActivated, rows[i].action, self);
    }
    m_pFileName = AddLabel("fn", 30, 735, 360, "", true);
    // Filled once while building; Show leaves the list as it was.
    FillList();
}

void CBackdropEditorPage::FillList()
{
    // Sorted by name: a folder listing has no order of its own on Linux.
    m_pFiles->ClearItems();
    // Items and m_ObjectPaths are appended together, so a list index is also an index into
    // m_ObjectPaths, which OnCreate relies on.
    m_ObjectPaths.clear();
    for (const plat::FolderEntry& entry :
         plat::ListFolder(plat::ResolveExisting(ProgramFolder(), "Template"), ".obj")) {
        const std::string& name = entry.name;
        // The suffix test is case-sensitive and needs a character before it: "a.obj" is kept,
        // ".obj" and "a.OBJ" are skipped, as are folders.
        if (entry.folder || name.size() <= 4 || name.compare(name.size() - 4, 4, ".obj") != 0)
            continue;
        m_ObjectPaths.push_back("Template\\" + name);
        m_pFiles->AddItem(name.c_str(), 0);
    }
}

void CBackdropEditorPage::Show(bool show)
{
    CMenuPage::Show(show);
    if (!show)
        return;
    if (m_pFileName)
        m_pFileName->SetText("");
    // A new editing session starts on the first picture rather than on a blank screen.
    BackgroundManager* backdrop = Backdrop();
    // Steps only when no picture is chosen (a negative index) and there is one to step to.
    if (backdrop && backdrop->m_nPicture < 0 && !backdrop->m_Pictures.empty())
        backdrop->NextPicture();
}

CCanvasPage* CBackdropEditorPage::Canvas() const
{
    // Null when there is no game table or its canvas slot holds another kind of page.
    return (GameTable() != nullptr) ? dynamic_cast<CCanvasPage*>(GameTable()->Page(GamePageSlots::kCanvasPage)) : nullptr;
}

void CBackdropEditorPage::OnCreate()
{
    BackgroundManager* backdrop = Backdrop();
    const int selected = m_pFiles->GetSelected();
    // The selection is checked against m_ObjectPaths as well as the list, so a stale index never
    // reads past it.
    if (!backdrop || m_pFiles->GetCount() < 1 || selected < 0 || selected >= static_cast<int>(m_ObjectPaths.size()))
        return;
    CSceneObject* decoration = backdrop->CreateDecoration(m_ObjectPaths[static_cast<size_t>(selected)].c_str());
    if (!decoration)
        return;
    // Centred in the part of the world shown now, half-way down the picture area.
    const SCENE_RECT r = decoration->GetRect();
    decoration->m_fX = puzzleart::ViewCentreX() - (r.fRight - r.fLeft) / 2.0f;
    // Centred vertically in a 510-high band starting at 40: a decoration 110 high gets y = (510 -
    // 110) / 2 + 40 = 240.
    decoration->m_fY = (510.0f - (r.fBottom - r.fTop)) / 2.0f + 40.0f;
}

void CBackdropEditorPage::OnNextPicture()
{
    if (BackgroundManager* backdrop = Backdrop())
        backdrop->NextPicture();
}

void CBackdropEditorPage::OnNextLayout()
{
    BackgroundManager* backdrop = Backdrop();
    if (!backdrop)
        return;
    // Cycles through 0 to kLastLayout: 3 becomes 4, 8 wraps to 0, and a negative layout restarts
    // at 0; the puzzle manager, when present, follows the new layout.
    backdrop->m_nLayout = backdrop->m_nLayout >= kLastLayout || backdrop->m_nLayout < 0 ? 0 : backdrop->m_nLayout + 1;
    if (PuzzelManager::Exists())
        PuzzelManager::Get()->SetLayout(backdrop->m_nLayout);
}

std::string CBackdropEditorPage::RunFileDialog(bool save)
{
    auto* dialog = (GameTable() != nullptr) ? dynamic_cast<CFilePage*>(GameTable()->Page(GamePageSlots::kFilePage)) : nullptr;
    if (!dialog)
        return std::string();
    dialog->SetFilter(".bkf");
    dialog->SetMode(save);
    dialog->ListFolder(BackdropFolder());
    // A cancelled dialog yields an empty path, which both OnSave and OnLoad treat as nothing to
    // do.
    if (!dialog->Run())
        return std::string();
    return dialog->ChosenPath();
}

void CBackdropEditorPage::OnSave()
{
    BackgroundManager* backdrop = Backdrop();
    const std::string path = RunFileDialog(true);
    if (!backdrop || path.empty())
        return;
    if (!backdrop->SaveBackdrop(path.c_str())) {
        ShowMessage(kStringBackdropNotSaved, true, false, nullptr, nullptr);
        return;
    }
    m_pFileName->SetText(FileNameOf(path).c_str());
}

void CBackdropEditorPage::OnLoad()
{
    BackgroundManager* backdrop = Backdrop();
    const std::string chosen = RunFileDialog(false);
    if (!backdrop || chosen.empty())
        return;
    // Read through the file service, which takes paths of the game's folders only, and checked
    // first: a damaged file is told and the backdrop being made stays as it is.
    const std::string path = GamePathOf(chosen);
    // A throwaway read for validation only; LoadBackdrop then reads the same path again.
    BACKDROP_FILE check;
    if (path.empty() || !ReadBackdropFile(path.c_str(), check)) {
        ShowMessage(kStringBackdropDamaged, true, false, nullptr, nullptr);
        return;
    }
    // The decorations are replaced: the canvas lets go of the one it holds.
    if (CCanvasPage* canvas = Canvas())
        canvas->Drop();
    backdrop->LoadBackdrop(path.c_str());
    m_pFileName->SetText(FileNameOf(chosen).c_str());
}

void CBackdropEditorPage::OnClose()
{
    // Leaves for the play page with the leave-game transition; without a menu table or a
    // transition the button does nothing.
    if ((MenuTable() != nullptr) && MenuTable()->Transition())
        MenuTable()->Transition()->SwitchTo(MenuPageSlots::kPlayPage, CTransitionPage::kLeaveGame);
}
