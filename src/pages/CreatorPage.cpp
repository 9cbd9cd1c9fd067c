// The puzzle creator page.
#include "pages/CreatorPage.h"

#include "core/Files.h"
#include "core/StringTable.h"
#include "core/common.h"
#include "pages/ExtraInfoRenderer.h"
#include "pages/FilePage.h"
#include "play/GameControl.h"
#include "pages/PageTables.h"
#include "pages/PuzzleItem.h"
#include "pages/TransitionPage.h"
#include "platform/FileSystem.h"
#include "platform/FolderListing.h"
#include "puzzle/Animal.h"
#include "puzzle/BackdropFile.h"
#include "puzzle/BackgroundManager.h"
#include "puzzle/LevelCheck.h"
#include "puzzle/PuzzelManager.h"
#include "ui/UIButton.h"
#include "ui/UILabel.h"
#include "ui/UIListBox.h"
#include "ui/UIManager.h"
#include "ui/UIMessageBox.h"
#include "ui/UIOptionSpinner.h"
#include "ui/UIScrollBar.h"
#include "ui/UIWindow.h"

#include <algorithm>
#include <iterator>
#include <cstdio>
#include <cstring>
#include <strings.h>

namespace {

// Messages of the creator in the string table.
constexpr int kStringPathTooLong = 1107;
constexpr uint32_t kNumberColour = 0xFF3B2612;
constexpr int kStringNotSaved = 1108;
// The solver's verdict line.
constexpr int kStringChecking = 1111;
constexpr int kStringSolvableIn = 1112;
constexpr int kStringSolvableInOne = 1113;
constexpr int kStringNotSolvable = 1114;
constexpr int kStringGaveUp = 1115;
constexpr int kStringNoSolver = 1116;
// The snapshot of the puzzle the solver reads, written to the data folder.
constexpr const char* kVerdictPath = "Puzzle\\verdict.tmp";
// The backdrop editor's message for a damaged backdrop file.
constexpr int kStringBackdropDamaged = 1109;

// SaveCache writes the puzzle here. Test play starts from this path, and the e-mail and upload
// pages are opened only after it is written.
constexpr const char* kCachePath = "Puzzle\\cache.tmp";

// Callbacks carry the page pointer in m_nUser, set from self in Build. This casts it back.
CCreatorPage* Self(CUIEvent* event) { return reinterpret_cast<CCreatorPage*>(event->m_nUser); }

// The names of a folder of the game (the program folder's, then the data folder's, each name
// once) that start with prefix and contain ending.
std::vector<std::string> GameFiles(const char* folder, const std::string& prefix, const std::string& ending)
{
    // Names from the program folder come first. A name also in the data folder is kept once, at
    // its first place.
    std::vector<std::string> names;
    for (const std::string& base : {ProgramFolder(), DataFolder()}) {
        if (base.empty())
            continue;
        // A base folder that is empty is skipped. Each listed entry is then filtered by the checks
        // below.
        for (const plat::FolderEntry& entry : plat::ListFolder(plat::ResolveExisting(base, folder), ending)) {
            // An empty prefix matches every name. With "doc3_bot2", only names starting with it
            // pass.
            if (entry.folder || entry.name.compare(0, prefix.size(), prefix) != 0)
                continue;
            // The name must end with the ending; a name shorter than the ending is dropped before
            // the compare.
            if (entry.name.size() < ending.size() ||
                entry.name.compare(entry.name.size() - ending.size(), ending.size(), ending) != 0)
                continue;
            if (std::find(names.begin(), names.end(), entry.name) == names.end())
                names.push_back(entry.name);
        }
    }
    return names;
}

// The level, or null when no puzzle manager exists. Every caller checks the result.
PuzzelManager* Level() { return PuzzelManager::Exists() ? PuzzelManager::Get() : nullptr; }

} // namespace

// Fixed offsets: "Background" is at 0..9 and the slash at 10, "doc" at 11..13 with the dock digit
// at 14, and "_bot" at 15..18 with the seat digit at 19. Hence at least 20 characters are needed.
bool CCreatorPage::BackdropNumbers(const char* path, int* docks, int* seats)
{
    // "Background\doc3_bot2..." (either slash): the family's numbers; anything else has none.
    if (!path || std::strlen(path) < 20 || strncasecmp(path, "Background", 10) != 0 ||
        (path[10] != '\\' && path[10] != '/') || strncasecmp(path + 11, "doc", 3) != 0 ||
        strncasecmp(path + 15, "_bot", 4) != 0)
        return false;
    // Example: "Background\doc3_bot2.bkf" gives d 3 and s 2. A non-digit falls outside the ranges
    // below and returns false.
    const int d = path[14] - '0';
    const int s = path[19] - '0';
    if (d < kMinDocks || d > kMaxDocks || s < kMinSeats || s > kMaxSeats)
        return false;
    *docks = d;
    *seats = s;
    return true;
}

// Uses the program folder when it is writable, else the data folder. The Puzzle folder is created
// on every call.
std::string CCreatorPage::PuzzleFolder()
{
    std::string folder = (IsProgramFolderWritable() ? ProgramFolder() : DataFolder()) + "/Puzzle";
    plat::CreateFolderTree(folder);
    return folder;
}

void CCreatorPage::Build()
{
    CreateRootWindow("bkeditor", LoadImage("Resource\\gamebk.pic"), 0, 0, 0);
    const intptr_t self = reinterpret_cast<intptr_t>(this);

    // A pressed template item passes its index in m_nValue to AddUnit.
    m_pTemplates = AddItemList("pl", LoadImage("Resource\\ListBox.pic"), 355, 565, 0, 0);
    m_pScroll = AddScrollBar("sb", LoadImage("Resource\\sml_scrollbk.pic"), LoadImage("Resource\\sml_scroll.pic"),
                             LoadImage("Resource\\ScrollArrow.pic"), 635, 555, 0, 100, 1, true);
    m_pTemplates->AttachScrollBar(m_pScroll);
    m_pTemplates->SetCallback(
        kCallbackItemPressed, [](const char*, CUIEvent* e) { Self(e)->AddUnit(e->m_nValue); }, self);
    m_nItemImage = LoadImage("Resource\\PuzzelItem.pic");
    m_nItemHoverImage = LoadImage("Resource\\PuzzelItemHt.pic");

    const int button = LoadImage("Resource\\button.pic");
    struct Row {
        int text, x, y;
        UICallback action;
    };
    // Each row holds a string id, a position and the button's action.
    const Row rows[] = {
        {15, 35, 710, [](const char*, CUIEvent* e) { Self(e)->OnSave(); }},
        {16, 185, 710, [](const char*, CUIEvent* e) { Self(e)->OnLoad(); }},
        {24, 35, 645, [](const char*, CUIEvent* e) { Self(e)->OnExit(); }},
        {30, 185, 645, [](const char*, CUIEvent* e) { Self(e)->OnTestPlay(); }},
        {28, 185, 580, [](const char*, CUIEvent* e) { Self(e)->OnEmail(); }},
        {29, 35, 580, [](const char*, CUIEvent* e) { Self(e)->OnUpload(); }},
    };
    for (const Row& row : rows) {
        CUITextButton* widget = AddTextButton("but", button, GetString(row.text), row.x, row.y, -1, -1);
        widget->SetCallback(kCallbackActivated, row.action, self);
        // The e-mail and upload buttons are recognised by their string ids. Show later enables or
        // disables both through these pointers.
        if (row.text == 28)
            m_pEmail = widget;
        if (row.text == 29)
            m_pUpload = widget;
    }

    AddLabel("lbl", 755, 705, 300, GetString(31), false);
    m_pPrevDock = AddButton("but", LoadImage("Resource\\LeftArrow.pic"), 700, 700, -1, -1);
    m_pPrevDock->SetCallback(kCallbackActivated, [](const char*, CUIEvent* e) { Self(e)->StepDock(-1); }, self);
    AddLabel("lbl", 875, 705, 300, GetString(32), false);
    m_pNextDock = AddButton("but", LoadImage("Resource\\RightArrow.pic"), 915, 700, -1, -1);
    m_pNextDock->SetCallback(kCallbackActivated, [](const char*, CUIEvent* e) { Self(e)->StepDock(1); }, self);

    const int spinner = LoadImage("Resource\\spinner.pic");
    // The item data of each backdrop choice is its index in m_BackdropPaths.
    m_pBackdrop = AddOptionSpinner("bk", 700, 640, button, spinner, 0, -1, -1);
    m_pBackdrop->SetCallback(kCallbackChanged, [](const char*, CUIEvent* e) { Self(e)->OnBackdropChosen(); }, self);
    AddLabel("lbl", 708, 555, 300, GetString(108), false);
    AddLabel("lbl", 881, 555, 300, GetString(107), false);
    const int numbers = LoadImage("Resource\\NumPanel.pic");
    m_pSeats = AddOptionSpinner("bs", 672, 575, numbers, spinner, 0, -1, -1);
    m_pDocks = AddOptionSpinner("ds", 830, 575, numbers, spinner, 0, -1, -1);
    // The numbers stand on a cream panel: dark brown reads there, the page's white does not.
    m_pSeats->SetCaptionColours(kNumberColour, kNumberColour);
    m_pDocks->SetCaptionColours(kNumberColour, kNumberColour);
    // Items are added in ascending order from the minimum. SpinnersFromBackdrop relies on this
    // when it selects number minus minimum.
    for (int seats = kMinSeats; seats <= kMaxSeats; ++seats)
        m_pSeats->AddItem(std::to_string(seats).c_str(), seats);
    for (int docks = kMinDocks; docks <= kMaxDocks; ++docks)
        m_pDocks->AddItem(std::to_string(docks).c_str(), docks);
    // Changing either number rebuilds both lists and picks a backdrop of the new family.
    auto refresh = [](const char*, CUIEvent* e) { Self(e)->RefreshLists(); };
    m_pSeats->SetCallback(kCallbackChanged, refresh, self);
    m_pDocks->SetCallback(kCallbackChanged, refresh, self);

    // The verdict line shares the top bar with the help link.
    m_pVerdict = AddLabel("verdict", 300, 14, 700, "", false);
    m_pHelp = AddLabel("help", 60, 10, 200, GetString(133), false);
    m_pHelp->SetFont(1);
    m_pHelp->SetHoverColour(true, 0xFFCE6C6C);
    m_pHelp->SetCallback(kCallbackActivated, [](const char*, CUIEvent* e) { Self(e)->OnHelp(); }, self);
}

// The spinners are set before RefreshLists, which reads them. The dock resets to 0 only after the
// backdrop is chosen.
void CCreatorPage::Show(bool show)
{
    CMenuPage::Show(show);
    if (!show)
        return;
    // The exchange dialogs take their slots when they exist; until then their buttons rest.
    IGameTable* pages = GameTable();
    m_pEmail->SetEnabled(pages && pages->Page(GamePageSlots::kEmailPage));
    m_pUpload->SetEnabled(pages && pages->Page(GamePageSlots::kUploadPage));
    SpinnersFromBackdrop();
    RefreshLists();
    m_nDock = 0;
    ShowDock();
}

// Example: the backdrop path followed by "|1:0:" and the unit's type file for a unit on dock 1,
// place 0. Without a level the signature is empty.
std::string CCreatorPage::LevelSignature()
{
    PuzzelManager* level = Level();
    if (!level)
        return std::string();
    std::string signature = level->m_szBackdrop;
    // Every dock the level can have, not only the ones a backdrop choice offers.
    for (int dock = 0; dock < static_cast<int>(std::size(level->m_Docks)); ++dock)
        for (int place = 0; place < kMaxPlaces; ++place)
            if (const CAnimal* unit = level->m_Docks[dock][place])
                signature += "|" + std::to_string(dock) + ":" + std::to_string(place) + ":" + unit->m_szTypeFile;
    return signature;
}

// Any running check is cancelled first. If the snapshot cannot be saved, no new check starts and
// the verdict of the old one is dropped.
void CCreatorPage::StartVerdict()
{
    PuzzelManager* level = Level();
    m_Verdict.Cancel();
    m_strVerdictOf.clear();
    if (!level || !level->SaveLevel(kVerdictPath))
        return;
    // The signature is taken right after the snapshot is saved, so it describes what the solver
    // reads.
    m_strVerdictOf = LevelSignature();
    m_Verdict.Start(plat::JoinPath(plat::ExecutableFolder(), "tools/solve"), ProgramFolder(), DataFolder(),
                    plat::ResolveExisting(DataFolder(), kVerdictPath));
}

void CCreatorPage::Update()
{
    // Runs each frame. Any edit changes the signature, so a stale answer is cancelled instead of
    // shown.
    if (m_Verdict.Current() != CSolverVerdict::State::kNone && LevelSignature() != m_strVerdictOf) {
        m_Verdict.Cancel(); // the puzzle changed: the answer would be about another one
        m_strVerdictOf.clear();
    }
    const std::string text = VerdictText();
    // The label is only set when its text differs.
    if (m_pVerdict && text != m_pVerdict->GetText())
        m_pVerdict->SetText(text.c_str());
}

// Maps the solver's state to the string table. A count of 1 uses its own string; other counts fill
// the format string through snprintf.
std::string CCreatorPage::VerdictText() const
{
    int crossings = 0;
    switch (m_Verdict.Current(&crossings)) {
    case CSolverVerdict::State::kNone:
        return std::string();
    case CSolverVerdict::State::kRunning:
        return GetString(kStringChecking);
    case CSolverVerdict::State::kSolvable: {
        if (crossings == 1)
            return GetString(kStringSolvableInOne);
        char line[256];
        std::snprintf(line, sizeof line, GetString(kStringSolvableIn), crossings);
        return line;
    }
    case CSolverVerdict::State::kUnsolvable:
        return GetString(kStringNotSolvable);
    case CSolverVerdict::State::kGaveUp:
        return GetString(kStringGaveUp);
    case CSolverVerdict::State::kFailed:
        return GetString(kStringNoSolver);
    }
    return std::string();
}

// A backdrop outside the families leaves the spinners as they were.
void CCreatorPage::SpinnersFromBackdrop()
{
    PuzzelManager* level = Level();
    int docks = 0, seats = 0;
    if (level && BackdropNumbers(level->m_szBackdrop, &docks, &seats)) {
        // The item index is the number minus the minimum. Example: 3 docks selects item 1.
        m_pDocks->SetSelected(docks - kMinDocks);
        m_pSeats->SetSelected(seats - kMinSeats);
    }
}

// Each template that fails Setup is deleted. Each one that passes is handed to the list.
void CCreatorPage::RefreshLists()
{
    // The templates, each a unit type that can be put on a dock.
    m_pTemplates->ClearItems();
    for (const std::string& name : GameFiles("Template", "", ".puzz")) {
        auto* item = new CPuzzleItem("item");
        item->SetFont(m_nFont);
        item->SetTextColour(m_nTextColour);
        if (item->Setup("Template\\" + name, m_nItemImage, m_nItemHoverImage))
            m_pTemplates->AddItemWidget(item, 0);
        else
            delete item;
    }

    // The backdrops of the chosen numbers, then the test backdrops; the current one's
    // family member is found again under the new numbers.
    m_pBackdrop->ClearItems();
    m_BackdropPaths.clear();
    // The spinners' item data hold the numbers themselves.
    const int docks = static_cast<int>(m_pDocks->GetItemData(m_pDocks->GetSelected()));
    const int seats = static_cast<int>(m_pSeats->GetItemData(m_pSeats->GetSelected()));
    PuzzelManager* level = Level();
    std::string current = level ? level->m_szBackdrop : "";
    int oldDocks = 0, oldSeats = 0;
    // The current path is rewritten to the new family. Example: "Background\doc2_bot1.bkf" under 3
    // docks and 2 seats becomes "Background\doc3_bot2.bkf".
    if (BackdropNumbers(current.c_str(), &oldDocks, &oldSeats)) {
        current[14] = static_cast<char>('0' + docks);
        current[19] = static_cast<char>('0' + seats);
    }
    // With no match, the first choice is selected.
    int chosen = 0;
    char family[32];
    std::snprintf(family, sizeof family, "doc%d_bot%d", docks, seats);
    for (const std::string& name : GameFiles("Background", family, ".bkf")) {
        m_BackdropPaths.push_back("Background\\" + name);
        // Family backdrops all show the same caption. The item data is the path's index.
        m_pBackdrop->AddItem(GetString(109), static_cast<intptr_t>(m_BackdropPaths.size() - 1));
        if (strcasecmp(m_BackdropPaths.back().c_str(), current.c_str()) == 0)
            chosen = static_cast<int>(m_BackdropPaths.size() - 1);
    }
    // Test backdrops follow the family's and show their file names.
    for (const std::string& name : GameFiles("Background", "test", ".bkf")) {
        m_BackdropPaths.push_back("Background\\" + name);
        m_pBackdrop->AddItem(name.c_str(), static_cast<intptr_t>(m_BackdropPaths.size() - 1));
        if (strcasecmp(m_BackdropPaths.back().c_str(), current.c_str()) == 0)
            chosen = static_cast<int>(m_BackdropPaths.size() - 1);
    }
    // The backdrop found again is chosen and put in the level.
    m_pBackdrop->SetSelected(chosen);
    OnBackdropChosen();
}

// An index outside m_BackdropPaths, or a missing level, changes nothing.
void CCreatorPage::OnBackdropChosen()
{
    const int index = m_pBackdrop->GetSelected();
    PuzzelManager* level = Level();
    if (!level || index < 0 || index >= static_cast<int>(m_BackdropPaths.size()))
        return;
    // A damaged backdrop (one made in the backdrop editor) is told, as the editor tells it, and
    // the choice goes back to the puzzle's own backdrop. It leaves the choices too, so that the
    // next step of the arrows reaches the backdrops after it.
    const std::string path = m_BackdropPaths[static_cast<size_t>(index)];
    BACKDROP_FILE check;
    // A damaged backdrop that is the level's own stays in the choices and nothing is said.
    if (!ReadBackdropFile(path.c_str(), check)) {
        if (strcasecmp(path.c_str(), level->m_szBackdrop) == 0)
            return;
        // The path and the spinner item are removed at the same index, keeping both lists in step.
        // The level's own backdrop is then selected if it is still listed.
        m_BackdropPaths.erase(m_BackdropPaths.begin() + index);
        m_pBackdrop->RemoveItem(index);
        for (size_t i = 0; i < m_BackdropPaths.size(); ++i)
            if (strcasecmp(m_BackdropPaths[i].c_str(), level->m_szBackdrop) == 0)
                m_pBackdrop->SetSelected(static_cast<int>(i));
        ShowMessage(kStringBackdropDamaged, true, false, nullptr, nullptr);
        return;
    }
    // The choice has already passed ReadBackdropFile, but SetBackdrop can still throw.
    try {
        level->SetBackdrop(path.c_str());
    } catch (Exception* e) {
        delete e; // a damaged backdrop file: the level keeps what it had
    }
    // The new layout may have fewer docks.
    m_nDock = std::min(m_nDock, std::max(0, level->DockCount() - 1));
    // Example of the clamp above: 3 docks with m_nDock 3 gives 2, and 0 docks gives 0.
    ShowDock();
}

// The index must name a CPuzzleItem in the template list; otherwise nothing happens.
void CCreatorPage::AddUnit(int index)
{
    PuzzelManager* level = Level();
    auto* item = dynamic_cast<CPuzzleItem*>(m_pTemplates->ItemWidget(index));
    if (!level || !item)
        return;
    try {
        level->CreateUnit(item->m_strPath.c_str(), m_nDock); // nothing when the dock is full
    } catch (Exception* e) {
        delete e;
    }
}

// Example with 4 docks, going right from dock 0: if dock 1 has side 2, the step lands on dock 2.
// Dock 0 is never skipped, and only one dock is skipped per step.
void CCreatorPage::StepDock(int direction)
{
    PuzzelManager* level = Level();
    if (!level)
        return;
    const int count = level->DockCount();
    int dock = m_nDock + direction;
    // The right end of an island is the same land as its left end: skip it.
    if (dock > 0 && dock < count && level->Dock(dock).nSide == 2)
        dock += direction;
    // Past either end, the dock stays at the first or last one.
    dock = std::clamp(dock, 0, std::max(0, count - 1));
    m_nDock = dock;
    ShowDock();
}

// The renderer is told the current dock even when it is out of range. The view is centred on that
// dock only when it exists.
void CCreatorPage::ShowDock()
{
    PuzzelManager* level = Level();
    if (ExtraInfoRenderer::Exists())
        ExtraInfoRenderer::Get()->m_nDock = m_nDock;
    if (level && m_nDock < level->DockCount())
        level->CenterOn(static_cast<float>(level->Dock(m_nDock).nX));
}

// The dialog lists ".puz" files in PuzzleFolder. Without the dialog page, or on cancel, the result
// is empty.
std::string CCreatorPage::RunFileDialog(bool save)
{
    auto* dialog = (GameTable() != nullptr) ? dynamic_cast<CFilePage*>(GameTable()->Page(GamePageSlots::kFilePage)) : nullptr;
    if (!dialog)
        return std::string();
    dialog->SetFilter(".puz");
    dialog->SetMode(save);
    dialog->ListFolder(PuzzleFolder());
    if (!dialog->Run())
        return std::string();
    return dialog->ChosenPath();
}

void CCreatorPage::OnSave()
{
    PuzzelManager* level = Level();
    std::string path = RunFileDialog(true);
    if (!level || path.empty())
        return;
    // The game keeps the path of the puzzle it plays; one that does not fit is refused, not cut.
    if (path.size() >= sizeof(PuzzleStartInfo::m_szPath)) {
        ShowMessage(kStringPathTooLong, true, false, nullptr, nullptr);
        return;
    }
    if (!level->SaveLevel(path.c_str())) {
        ShowMessage(kStringNotSaved, true, false, nullptr, nullptr);
        return;
    }
    // The game takes the path only after a successful save.
    if (IGameControl* game = GameControl())
        game->SetPath(path.c_str());
    // Every successful save starts a new solver check.
    StartVerdict();
}

// On any refusal the current puzzle, spinners and lists stay unchanged.
void CCreatorPage::OnLoad()
{
    PuzzelManager* level = Level();
    std::string path = RunFileDialog(false);
    if (!level || path.empty())
        return;
    if (path.size() >= sizeof(PuzzleStartInfo::m_szPath)) {
        ShowMessage(kStringPathTooLong, true, false, nullptr, nullptr);
        return;
    }
    // Checked first, as every level the game opens: a damaged or foreign file is told, and
    // the puzzle being made stays as it is.
    LevelProblem problem = CheckLevelFile(path.c_str());
    // The file is only loaded once CheckLevelFile passes. A throw during loading is reported as a
    // damaged file.
    if (problem == kLevelOk) {
        try {
            level->LoadLevel(path.c_str());
        } catch (Exception* e) {
            delete e;
            problem = kLevelDamaged;
        }
    }
    if (problem != kLevelOk) {
        ShowMessage(LevelProblemMessage(problem), true, false, nullptr, nullptr);
        return;
    }
    if (IGameControl* game = GameControl())
        game->SetPath(path.c_str());
    // The spinners are read from the loaded backdrop before the lists are rebuilt, so the loaded
    // backdrop is found again.
    SpinnersFromBackdrop();
    RefreshLists();
}

// Both a missing level and a failed save show the same message and return false.
bool CCreatorPage::SaveCache()
{
    PuzzelManager* level = Level();
    if (!level || !level->SaveLevel(kCachePath)) {
        ShowMessage(kStringNotSaved, true, false, nullptr, nullptr);
        return false;
    }
    StartVerdict();
    return true;
}

// The cache is written and checked first; a failed save starts nothing.
void CCreatorPage::OnTestPlay()
{
    if (!SaveCache())
        return;
    PuzzleStartInfo info;
    info.m_nMode = kModeSinglePuzzle;
    info.SetPath(kCachePath);
    // The puzzle starts from the cache path, marked as a test play.
    info.m_bTestPlay = 1;
    if ((MenuTable() != nullptr) && MenuTable()->Transition())
        MenuTable()->Transition()->StartPuzzle(info, false);
}

void CCreatorPage::OnExit()
{
    if ((MenuTable() != nullptr) && MenuTable()->Transition())
        MenuTable()->Transition()->SwitchTo(MenuPageSlots::kPlayPage, CTransitionPage::kLeaveGame);
}

void CCreatorPage::OnHelp()
{
    CMenuPage* help = (MenuTable() != nullptr) ? MenuTable()->Page(MenuPageSlots::kHelpPage) : nullptr;
    if (!help)
        return;
    // Only a help page that offers topics gets one set before it is shown.
    if (auto* topics = dynamic_cast<ITopicPage*>(help))
        topics->SetTopic(7);
    help->Show(true);
}

// The page must exist before the cache is saved. The page is shown only after a successful save.
void CCreatorPage::OnEmail()
{
    CMenuPage* page = (GameTable() != nullptr) ? GameTable()->Page(GamePageSlots::kEmailPage) : nullptr;
    if (page && SaveCache())
        page->Show(true);
}

void CCreatorPage::OnUpload()
{
    CMenuPage* page = (GameTable() != nullptr) ? GameTable()->Page(GamePageSlots::kUploadPage) : nullptr;
    if (page && SaveCache())
        page->Show(true);
}

int CCreatorPage::TemplateCount() const { return m_pTemplates ? m_pTemplates->GetCount() : 0; }

int CCreatorPage::BackdropChoices() const { return static_cast<int>(m_BackdropPaths.size()); }

const char* CCreatorPage::BackdropChoice(int index) const
{
    // An index out of range gives an empty string rather than failing.
    return index >= 0 && index < BackdropChoices() ? m_BackdropPaths[static_cast<size_t>(index)].c_str() : "";
}
