// The play menu.
#include "frontend/PlayPage.h"

#include "core/CalendarDay.h"
#include "core/Files.h"
#include "core/Random.h"
#include "core/StringTable.h"
#include "frontend/FlockWidget.h"
#include "frontend/FrontEnd.h"
#include "frontend/PlayerProfiles.h"
#include "pages/PageTables.h"
#include "play/PuzzleStartInfo.h"
#include "pages/TransitionPage.h"
#include "play/CalloutBubble.h"
#include "platform/FileSystem.h"
#include "ui/UIButton.h"
#include "ui/UILabel.h"
#include "ui/UIMessageBox.h"
#include "ui/UIManager.h"
#include "ui/UIPicture.h"
#include "ui/UIWindow.h"

#include <iterator>

namespace {

// Reads the page pointer back from the user value that Build passes as `self`.
CPlayPage* PageOf(CUIEvent* event) { return reinterpret_cast<CPlayPage*>(event->m_nUser); }

// A function-local static holds one chooser for every CPlayPage; it stays empty until
// SetPuzzleChooser sets it, and while empty the Open button is disabled.
CPlayPage::PuzzleChooser& Chooser()
{
    static CPlayPage::PuzzleChooser chooser;
    return chooser;
}

// The flock starts at (80, -80), above the top edge; once its top passes kFlockBottom (700),
// Update respawns it at the start place.
constexpr int kFlockX = 80;
constexpr int kFlockY = -80;
constexpr int kFlockBottom = 700;
// The message a path too long to keep gets (the creator's).
constexpr int kStringPathTooLong = 1107;

constexpr int kStringDaily = 140;
constexpr int kStringDrawing = 143;
constexpr int kStringDrawingFailed = 144;
// The daily button (button2.pic) on the meadow, and the drawing line under it.
constexpr int kDailyX = 330;
constexpr int kDailyY = 290;
constexpr int kDrawingY = 352;
constexpr int kDrawingWidth = 500;
// Frames per step of the drawing line's dots.
constexpr int kDotFrames = 15;

// The button's user value is the page it leads to.
void GoToPage(const char*, CUIEvent* e) { frontend::SwitchTo(static_cast<int>(e->m_nUser)); }

} // namespace

// Page points for the sparkle effect; Build is given this table together with kSparkleCount.
const plat::Point CPlayPage::kSparkles[kSparkleCount] = {
    {726, 262}, {699, 273}, {713, 277}, {735, 279}, {746, 278}, {772, 278}, {788, 287}, {788, 297},
    {806, 300}, {804, 315}, {821, 327}, {765, 312}, {739, 298}, {733, 306}, {702, 294}, {729, 292},
    {648, 332}, {686, 334}, {702, 339}, {673, 342}, {686, 348}, {709, 355}, {673, 365}, {683, 367},
    {740, 367}, {682, 375}, {706, 382}, {750, 385}, {708, 400}, {761, 428}, {680, 272}, {826, 305},
    {762, 296}, {730, 402}, {833, 370}, {779, 418}, {692, 397}, {777, 398}, {811, 424}, {823, 294},
};

// One callout place per tip, indexed by the number of tips the current profile has already seen.
const plat::Point CPlayPage::kTipPlaces[kTipCount] = {{570, 465}, {180, 560}, {590, 545}, {870, 560}};

// Replaces the shared chooser; the next Show reads it to decide whether Open is enabled.
void CPlayPage::SetPuzzleChooser(PuzzleChooser chooser) { Chooser() = std::move(chooser); }

CPlayPage::CPlayPage()
{
    // The first folder Open starts in: the program folder when it is writable, otherwise the data
    // folder; OpenPuzzle later moves it to the folder of the last chosen file.
    m_strFolder = (IsProgramFolderWritable() ? ProgramFolder() : DataFolder()) + "/Puzzle/";
}

void CPlayPage::Build()
{
    CreateRootWindow("main", LoadImage("Resource\\PlayBk.pic"), 0, 0, 0);
    // A fixed 1024 by 768 size, which matches the layout coordinates and the (1024 - width) / 2
    // centring of the drawing line.
    m_pWindow->SetSize(1024, 768);
    const intptr_t self = reinterpret_cast<intptr_t>(this);

    m_Sparkles.Build(*this, kSparkles, kSparkleCount, 50);
    m_pFlock = new CFlockWidget("sg");
    m_pWindow->AddWidget(m_pFlock);
    m_pFlock->SetPosition(kFlockX, kFlockY);

    m_nFont = 1;
    // A button with an action calls it with the page pointer; a button without one switches to
    // `page` through GoToPage and is remembered so that Show can disable it while that page does
    // not exist.
    auto button = [&](const char* image, int x, int y, int text, int page, UICallback action) {
        CUITextButton* b = AddTextButton("but", LoadImage(image), GetString(text), x, y, -1, -1);
        if (action) {
            b->SetCallback(kCallbackActivated, action, self);
        } else {
            // For these buttons the user value is the page number, not the page pointer.
            b->SetCallback(kCallbackActivated, &GoToPage, page);
            m_PageButtons.emplace_back(b, page);
        }
        return b;
    };
    AddPicture("bk", LoadImage("Resource\\BkOverlay1.pic"), 708, 0);
    AddPicture("bk", LoadImage("Resource\\BkOverlay2.pic"), 205, 0);
    AddPicture("bk", LoadImage("Resource\\butbk2.pic"), 415, 505);
    button("Resource\\button2.pic", 390, 450, 60, MenuPageSlots::kStandardMissions, nullptr);
    button("Resource\\button2.pic", 390, 530, 61, MenuPageSlots::kSurvivalMissions, nullptr);
    AddPicture("bk", LoadImage("Resource\\butbk.pic"), 100, 595);
    button("Resource\\button.pic", 83, 555, 62, -1, [](const char*, CUIEvent* e) { PageOf(e)->StartCreator(); });
    // Kept so that Show can enable Open only while a puzzle chooser is set.
    m_pOpen = button("Resource\\button.pic", 83, 615, 65, -1, [](const char*, CUIEvent* e) { PageOf(e)->OpenPuzzle(); });
    AddPicture("bk", LoadImage("Resource\\butbk.pic"), 788, 595);
    button("Resource\\button.pic", 771, 555, 64, MenuPageSlots::kDownloadPage, nullptr);
    button("Resource\\button.pic", 771, 615, 63, MenuPageSlots::kHighScorePage, nullptr);
    button("Resource\\button.pic", 350, 710, 59, MenuPageSlots::kMainPage, nullptr);
    button("Resource\\button.pic", 508, 710, 79, -1, [](const char*, CUIEvent*) { frontend::QuitGame(); });
    // Made after the others, so that the buttons keep their numbers.
    button("Resource\\button2.pic", kDailyX, kDailyY, kStringDaily, -1, [](const char*, CUIEvent* e) { PageOf(e)->StartDaily(); });

    m_nFont = 2;
    AddLabel("lbl", 445, 415, 200, GetString(66), false);
    AddLabel("lbl", 97, 530, 200, GetString(67), false);
    AddLabel("lbl", 782, 530, 200, GetString(68), false);
    AddLabel("lbl", 473, 685, 300, GetString(80), false);
    AddPicture("logo", LoadImage("Resource\\logo1.pic"), 366, 70);
    m_strDrawingText = GetString(kStringDrawing);
    // Trailing dots are removed, so the dots that UpdateDrawing animates take their place instead
    // of adding to them.
    while (!m_strDrawingText.empty() && m_strDrawingText.back() == '.')
        m_strDrawingText.pop_back();
    // Centred across the 1024-pixel width: x = (1024 - 500) / 2 = 262.
    m_pDrawingLine = AddLabel("drawing", (1024 - kDrawingWidth) / 2, kDrawingY, kDrawingWidth, m_strDrawingText.c_str(), false);
    m_pDrawingLine->SetVisible(false);

    m_pCallout = new CCalloutBubble("callout");
    m_pWindow->AddWidget(m_pCallout);
    m_pCallout->SetText("Click here to play the game.");
    m_pCallout->m_bMouseTransparent = true;
    m_pCallout->SetVisible(false);
}

void CPlayPage::SpawnFlock()
{
    // A new flock of random size from RandomInt(6, 12), put back at its start place.
    m_pFlock->Spawn(RandomInt(6, 12));
    m_pFlock->SetPosition(kFlockX, kFlockY);
}

void CPlayPage::Show(bool show)
{
    CMenuPage::Show(show);
    if (!show) {
        // Leaving the menu drops a puzzle still being drawn up.
        StopDrawing();
        return;
    }
    // Buttons whose page or dialog does not exist yet stay disabled rather than lead nowhere.
    for (auto [button, page] : m_PageButtons)
        button->SetEnabled(frontend::Page(page) != nullptr);
    // Open is enabled only while a chooser is set.
    m_pOpen->SetEnabled(static_cast<bool>(Chooser()));
    SpawnFlock();
    m_pCallout->SetVisible(false);
    m_pCallout->SetPosition(0, 0);
    // The tip timer restarts on every showing, so a tip can appear only kTipDelay after the page
    // was shown.
    m_TipTimer.Start(kTipDelay);
    // One tip per run: from the second showing on, none.
    if (m_bShownBefore)
        m_bTipsAllowed = false;
    m_bShownBefore = true;
}

void CPlayPage::Update()
{
    m_Sparkles.Update();
    UpdateDrawing();
    if (m_pFlock->m_Rect.top > kFlockBottom)
        SpawnFlock();
    const bool modal = UIManager::Exists() && UIManager::Get()->m_pModal;
    // No tip is shown while a callout is already visible, while tips are barred, while a modal
    // window is up, or before the timer fires.
    if (m_pCallout->IsVisible() || !m_bTipsAllowed || modal || !m_TipTimer.Fired())
        return;
    if (!PlayerProfiles::Exists())
        return;
    PlayerProfiles* profiles = Singleton<PlayerProfiles>::Get();
    PLAYER_PROFILE& player = profiles->Current();
    const int seen = player.m_nTipsSeen;
    // Tips are shown in order, at most one per showing, until the profile's count reaches
    // kTipCount; after that none is shown.
    if (seen < 0 || seen >= kTipCount)
        return;
    m_pCallout->SetPosition(kTipPlaces[seen].x, kTipPlaces[seen].y);
    m_pCallout->SetText(GetString(kFirstTipString + seen));
    m_pCallout->SetVisible(true);
    ++player.m_nTipsSeen;
    // The count is saved at once, so each profile sees each tip only once.
    profiles->Save();
}

void CPlayPage::StartCreator()
{
    PuzzleStartInfo info;
    info.m_nMode = kModeCreator;
    // Nothing starts when there is no menu table or no transition page.
    if ((MenuTable() != nullptr))
        if (CTransitionPage* transition = MenuTable()->Transition())
            transition->StartPuzzle(info, true);
}

void CPlayPage::OpenPuzzle()
{
    if (!Chooser())
        return;
    std::string chosen;
    // The chooser gets the current folder and writes the chosen path into `chosen`; a false result
    // or an empty path means nothing was chosen.
    if (!Chooser()(m_strFolder, chosen) || chosen.empty())
        return;
    // Either slash counts, and the remembered folder keeps its trailing slash: "C:\p\a.puz" gives
    // "C:\p\".
    const size_t slash = chosen.find_last_of("/\\");
    if (slash != std::string::npos)
        m_strFolder = chosen.substr(0, slash + 1);
    PuzzleStartInfo info;
    // The game keeps the path of the puzzle it plays; one that does not fit is refused, not cut
    // (a cut path may name another file).
    if (chosen.size() >= sizeof info.m_szPath) {
        ShowMessage(kStringPathTooLong, true, false, nullptr, nullptr);
        return;
    }
    info.m_nMode = kModeSinglePuzzle;
    info.SetPath(chosen.c_str());
    if ((MenuTable() != nullptr))
        if (CTransitionPage* transition = MenuTable()->Transition())
            transition->StartPuzzle(info, true);
}

// The fixed file that the finished daily puzzle is loaded from.
std::string CPlayPage::DailyPath() { return DataFolder() + "/daily.puz"; }

void CPlayPage::StartDaily()
{
    // Only one drawing runs at a time; another click while one is running is ignored.
    if (Drawing())
        return;
    // The day is fixed when the drawing starts and passed to the puzzle when the job ends.
    m_nDrawingDay = calendar::Today();
    m_nDrawingFrames = 0;
    // The generator is started with --date and the day's text, and with DailyPath, from which
    // UpdateDrawing later loads the puzzle.
    m_Generator.Start(plat::JoinPath(plat::ExecutableFolder(), "tools/generate"), ProgramFolder(),
                      {"--date", calendar::DateText(m_nDrawingDay)}, DailyPath());
    m_pDrawingLine->SetText(m_strDrawingText.c_str());
    // Centred for the text without dots; later frames keep this x, so the added dots extend the
    // text to the right.
    m_pDrawingLine->SetPosition((1024 - m_pDrawingLine->Width()) / 2, kDrawingY);
    m_pDrawingLine->SetVisible(true);
}

void CPlayPage::StopDrawing()
{
    if (!Drawing())
        return;
    m_Generator.Cancel();
    m_nDrawingDay = -1;
    m_pDrawingLine->SetVisible(false);
}

void CPlayPage::UpdateDrawing()
{
    if (!Drawing())
        return;
    // The dots come one by one while the generator works, kept at the line's first place so
    // that the text does not wobble.
    ++m_nDrawingFrames;
    // The dots cycle from 0 to 3, with one more every kDotFrames frames: frame 44 gives 44 / 15 =
    // 2 dots, and frame 60 gives 4 % 4 = 0.
    const int dots = (m_nDrawingFrames / kDotFrames) % 4;
    m_pDrawingLine->SetText((m_strDrawingText + std::string(static_cast<size_t>(dots), '.')).c_str());
    int shortest = 0;
    // Current also reports the shortest value, which is handed on to the puzzle.
    const CGeneratorJob::State state = m_Generator.Current(&shortest);
    if (state == CGeneratorJob::State::kRunning)
        return;
    // Copied before StopDrawing resets m_nDrawingDay to -1.
    const int day = m_nDrawingDay;
    StopDrawing();
    // Any state other than running or done counts as a failure and shows the failure message.
    if (state != CGeneratorJob::State::kDone) {
        ShowMessage(kStringDrawingFailed, true, false, nullptr, nullptr);
        return;
    }
    PuzzleStartInfo info;
    info.m_nMode = kModeSinglePuzzle;
    info.SetPath(DailyPath().c_str());
    info.m_nGenerated = kGeneratedDaily;
    info.m_nDay = day;
    info.m_nShortest = shortest;
    if (DailyPath().size() >= sizeof info.m_szPath) {
        ShowMessage(kStringPathTooLong, true, false, nullptr, nullptr);
        return;
    }
    if (MenuTable() != nullptr)
        if (CTransitionPage* transition = MenuTable()->Transition())
            transition->StartPuzzle(info, true);
}
