// The application object's side of scripted runs: the state dump and the places that named
// clicks (a unit, a seat, a widget) go to.
#include "app/GameApp.h"

#include "audio/CommonSounds.h"
#include "audio/MusicPlayer.h"
#include "audio/SoundManager.h"
#include "core/CalendarDay.h"
#include "core/Files.h"

#include "app/ScriptRunner.h"
#include "engine/CRenderer.h"
#include "frontend/DailyRecord.h"
#include "frontend/DownloadPage.h"
#include "frontend/GeneratedResultPage.h"
#include "frontend/PlayPage.h"
#include "frontend/HighScorePage.h"
#include "frontend/MissionPage.h"
#include "frontend/PuzzleInfoPage.h"
#include "frontend/PlayerProfiles.h"
#include "net/HttpRequest.h"
#include "platform/CodePage.h"
#include "pages/BackdropEditorPage.h"
#include "pages/CanvasPage.h"
#include "pages/CreatorPage.h"
#include "pages/ExchangePages.h"
#include "pages/ExtraInfoRenderer.h"
#include "pages/FilePage.h"
#include "app/GameMenu.h"
#include "pages/LevelPage.h"
#include "pages/PuzzleItem.h"
#include "pages/RuleItem.h"
#include "pages/RulesPage.h"
#include "app/MainMenu.h"
#include "pages/TransitionPage.h"
#include "puzzle/Animal.h"
#include "puzzle/BackgroundManager.h"
#include "play/GameUI.h"
#include "puzzle/LevelCheck.h"
#include "puzzle/PuzzelManager.h"
#include "puzzle/PuzzleArt.h"
#include "puzzle/SceneObject.h"
#include "ui/UILabel.h"
#include "ui/UIButton.h"
#include "ui/UIListBox.h"
#include "ui/UIManager.h"
#include "ui/UIScrollBar.h"
#include "ui/UIWidget.h"
#include "ui/UIWindow.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <vector>

namespace {

// Texts of the game are single bytes of its code page (names from data files among them): every
// byte outside printable ASCII is written as the \u escape of its character, so the dump is valid
// JSON whatever the files held.
std::string JsonEscape(const std::string& text)
{
    std::string out;
    for (unsigned char c : text) {
        // Quote and backslash are the only printable ASCII bytes that JSON requires to be preceded
        // by a backslash inside a string.
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c >= 0x7F) {
            const char byte[2] = {static_cast<char>(c), '\0'};
            wchar_t wide[2] = {};
            ToWide(wide, byte, 2);
            char code[8];
            std::snprintf(code, sizeof code, "\\u%04x", static_cast<unsigned>(wide[0]) & 0xFFFFu);
            out += code;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

// A number as JSON has it: a value that is not a finite number is null.
std::string JsonNumber(double value)
{
    // JSON has no literal for NaN or infinity. A game speed or view position that is not finite is
    // therefore dumped as null rather than as text a parser would reject.
    if (!std::isfinite(value))
        return "null";
    std::ostringstream text;
    // Default stream formatting gives six significant digits, so 1.25 prints as 1.25 and 1234567.0
    // as 1.23457e+06. Both are valid JSON numbers.
    text << value;
    return text.str();
}

// The part of the screen where the world is drawn and clicked.
constexpr float kWorldTop = 40.0f;
// LocateUnit only accepts screen points at least one pixel inside the band between kWorldTop and
// kWorldBottom.
constexpr float kWorldBottom = 550.0f;
// Clicks stay clear of the screen edges, where the view scrolls.
constexpr float kEdgeMargin = 8.0f;

// The download browser, when shown: the list kind and each shown panel's puzzle with the lines
// drawn on it; the detail dialog, when shown: its labels, rating picture and height.
void DumpDownloadPages(std::ostringstream& json, const MainMenu& menu)
{
    // Page() returns the base page type. The cast yields null when that slot holds another kind of
    // page, and both that case and a hidden page leave the "browser" key out of the dump.
    const auto* browser = dynamic_cast<const CDownloadPage*>(menu.Page(MainMenu::kDownloadPage));
    if (browser && browser->IsShown()) {
        json << ",\"browser\":{\"kind\":" << browser->ListKind() << ",\"entries\":" << browser->Entries().size()
             << ",\"panels\":[";
        // The separator starts empty and becomes a comma after the first panel written, so skipped
        // panels leave no stray commas in the array.
        const char* separator = "";
        for (int k = 0; k < CDownloadPage::kPanels; ++k) {
            const CPuzzlePanel* panel = browser->Panel(k);
            // Panels that are hidden or have no entry are skipped, so "panels" can be shorter than
            // kPanels. Each written panel therefore carries its own index k.
            if (!panel || !panel->IsVisible() || !panel->Entry())
                continue;
            json << separator << "{\"panel\":" << k << ",\"id\":" << panel->Entry()->m_nId << ",\"lines\":[\""
                 << JsonEscape(panel->IdText()) << "\",\"" << JsonEscape(panel->AuthorText()) << "\"]}";
            separator = ",";
        }
        json << "]}";
    }
    const auto* detail = dynamic_cast<const CPuzzleInfoPage*>(menu.Page(MainMenu::kPuzzleInfoPage));
    if (detail && detail->IsShown()) {
        json << ",\"detail\":{\"id\":" << detail->Entry().m_nId << ",\"labels\":[";
        // Writes exactly kLabels strings, one per label; a comma precedes every label except the
        // first.
        for (int i = 0; i < CPuzzleInfoPage::kLabels; ++i)
            json << (i ? "," : "") << "\"" << JsonEscape(detail->m_pLabels[i]->GetText()) << "\"";
        // "top" is the dialog window's own m_Rect.top, and "height" is what the window reports as
        // its height.
        json << "],\"picture\":\"" << JsonEscape(detail->RatingPicturePath()) << "\",\"height\":"
             << detail->Window()->Height() << ",\"top\":" << detail->Window()->m_Rect.top << "}";
    }
}

// The puzzle creator and the file dialog, when shown: what a test needs to follow them.
void DumpEditorPages(std::ostringstream& json)
{
    // Every page examined below is fetched through GameMenu, so without it none of the editor keys
    // are added.
    if (!GameMenu::Exists())
        return;
    // "upload" is true only when the upload button exists and is enabled; a missing button counts
    // as not enabled.
    auto* creator = dynamic_cast<CCreatorPage*>(GameMenu::Get()->Page(GameMenu::kCreatorPage));
    if (creator && creator->IsShown()) {
        json << ",\"creator\":{\"dock\":" << creator->CurrentDock() << ",\"upload\":"
             << (creator->m_pUpload && creator->m_pUpload->IsEnabled() ? "true" : "false")
             << ",\"templates\":" << creator->TemplateCount() << ",\"notes\":[";
        // Each template's description, as its row draws it.
        for (int i = 0; i < creator->TemplateCount(); ++i) {
            // A row that is not a CPuzzleItem still contributes an empty string, so "notes" always
            // has TemplateCount entries, aligned with the template rows.
            const auto* item = dynamic_cast<const CPuzzleItem*>(creator->m_pTemplates->ItemWidget(i));
            json << (i ? "," : "") << "\"" << JsonEscape(item ? item->m_strDescription : "") << "\"";
        }
        json << "],\"backdrops\":[";
        for (int i = 0; i < creator->BackdropChoices(); ++i)
            json << (i ? "," : "") << "\"" << JsonEscape(creator->BackdropChoice(i)) << "\"";
        // The backdrop name comes from the level manager when it exists and is an empty string
        // otherwise.
        json << "],\"verdict\":\"" << JsonEscape(creator->VerdictText()) << "\",\"backdrop\":\"" << JsonEscape(PuzzelManager::Exists() ? PuzzelManager::Get()->m_szBackdrop : "")
             << "\"}";
    }
    // The backdrop editor: the backdrop's picture, layout and decorations (back to front), the
    // one the canvas holds (its index, -1 for none) and the file name shown.
    auto* editor = dynamic_cast<CBackdropEditorPage*>(GameMenu::Get()->Page(GameMenu::kBackdropEditorPage));
    // The canvas is optional here. When it is missing, no decoration matches and "held" stays -1.
    auto* canvas = dynamic_cast<CCanvasPage*>(GameMenu::Get()->Page(GameMenu::kCanvasPage));
    if (editor && editor->IsShown() && BackgroundManager::Exists()) {
        const BackgroundManager* backdrop = BackgroundManager::Get();
        json << ",\"bkeditor\":{\"objects\":" << editor->ObjectPaths().size() << ",\"picture\":"
             << backdrop->m_nPictureNumber << ",\"layout\":" << backdrop->m_nLayout << ",\"file\":\""
             << JsonEscape(editor->m_pFileName ? editor->m_pFileName->GetText() : "") << "\",\"held\":";
        // The first pass finds the index of the decoration that the canvas is dragging. For
        // example, with three decorations and the second one dragged, held becomes 1.
        int held = -1, index = 0;
        // Both passes walk m_Decorations in the same order, so "held" indexes directly into the
        // "decorations" array written next.
        for (const CSceneObject* d : backdrop->m_Decorations) {
            if (canvas && d == canvas->Dragged())
                held = index;
            ++index;
        }
        json << held << ",\"decorations\":[";
        const char* separator = "";
        for (const CSceneObject* d : backdrop->m_Decorations) {
            json << separator << "{\"path\":\"" << JsonEscape(d->m_szPath) << "\",\"x\":" << d->m_fX
                 << ",\"y\":" << d->m_fY << ",\"facing\":" << d->m_nFacing << ",\"scale\":" << d->m_fScale << "}";
            separator = ",";
        }
        json << "]}";
    }
    // The rules dialog: each rule's description as its row shows it.
    auto* rules = dynamic_cast<CRulesPage*>(GameMenu::Get()->Page(GameMenu::kRulesPage));
    // The rules are dumped only while their window is the modal one; a rules window that is merely
    // shown adds nothing.
    if (rules && rules->Window() && UIManager::Exists() && UIManager::Get()->m_pModal == rules->Window()) {
        json << ",\"rules\":[";
        for (int i = 0; i < rules->m_pRules->GetCount(); ++i) {
            const auto* item = dynamic_cast<const CRuleItem*>(rules->m_pRules->ItemWidget(i));
            // A row that is not a CRuleItem, or one without a description label, is written as an
            // empty string, so the array length matches GetCount.
            const char* text = item && item->m_pDesc ? item->m_pDesc->GetText() : nullptr;
            json << (i ? "," : "") << "\"" << JsonEscape(text ? text : "") << "\"";
        }
        json << "]";
    }
    auto* files = dynamic_cast<CFilePage*>(GameMenu::Get()->Page(GameMenu::kFilePage));
    // As with the rules, the file dialog is reported only while it is the modal window.
    if (files && files->Window() && UIManager::Exists() && UIManager::Get()->m_pModal == files->Window()) {
        json << ",\"filedialog\":{\"save\":" << (files->m_bSave ? "true" : "false") << ",\"folder\":\""
             << JsonEscape(CFilePage::ShownName(files->Folder())) << "\",\"name\":\"" << JsonEscape(files->Name())
             << "\",\"warning\":";
        // The warning is written as a string only while it is shown and as null otherwise, so a
        // test can tell "no warning" apart from an empty warning text.
        if (files->WarningShown())
            json << "\"" << JsonEscape(files->WarningText()) << "\"";
        else
            json << "null";
        json << ",\"entries\":[";
        const char* separator = "";
        for (const plat::FolderEntry& entry : files->Entries()) {
            // Folder entries get a trailing slash. For example, a folder shown as levels is dumped
            // as "levels/", while a file keeps its bare name.
            json << separator << "\"" << JsonEscape(CFilePage::ShownName(entry.name)) << (entry.folder ? "/" : "") << "\"";
            separator = ",";
        }
        json << "]}";
    }
    // The exchange dialog on screen (or the last request's outcome).
    const std::string exchangeDialog = DumpExchangeDialog();
    // The helper returns the object's members without braces; an empty result means there is
    // nothing to report, and no "exchange" key is written.
    if (!exchangeDialog.empty())
        json << ",\"exchange\":{" << exchangeDialog << "}";
}

// The high-score page, when shown: its title, which tables it shows (local or online), the
// status of each column's request (-1 for none), the two totals and the ten rows of each column
// as they read (name, score text, and whether the row is drawn as the player's own).
void DumpHighScores(std::ostringstream& json, const CHighScorePage& page)
{
    // A missing label, or one whose text pointer is null, is written as an empty string instead of
    // being dereferenced.
    auto text = [](const CUILabel* label) { return JsonEscape(label && label->m_szText ? label->m_szText : ""); };
    json << ",\"highscores\":{\"title\":\"" << text(page.Title()) << "\",\"online\":"
         << (page.ShowsOnline() ? "true" : "false") << ",\"requests\":[";
    for (int column = 0; column < CHighScorePage::kColumns; ++column)
        json << (column ? "," : "") << (page.Request(column) ? page.Request(column)->GetStatus() : -1);
    json << "],\"totals\":[\"" << text(page.TotalLabel(CHighScorePage::kClassic)) << "\",\""
         << text(page.TotalLabel(CHighScorePage::kCombo)) << "\"]";
    for (int column = 0; column < CHighScorePage::kColumns; ++column) {
        // Column kClassic is written under "classic"; any other column is written under "combo".
        json << (column == CHighScorePage::kClassic ? ",\"classic\":[" : ",\"combo\":[");
        for (int row = 0; row < CHighScorePage::kRows; ++row) {
            const CUILabel* name = page.NameLabel(column, row);
            // A row is marked green only when its name label exists and its text colour equals
            // kOwnColour exactly.
            json << (row ? "," : "") << "{\"name\":\"" << text(name) << "\",\"score\":\""
                 << text(page.ScoreLabel(column, row)) << "\",\"green\":"
                 << (name && name->TextColour() == CHighScorePage::kOwnColour ? "true" : "false") << "}";
        }
        json << "]";
    }
    json << "}";
}

} // namespace

// Streams one JSON object whose members go in this order: frame and mode, saved settings, live
// output state, mouse and buttons, pages, profile, then the front end, level and editor parts.
// Each helper appends members that begin with a comma, so the object must already hold "frame"
// before they run.
std::string CGameApp::DumpState() const
{
    const SystemOptions& o = m_Options;
    std::ostringstream json;
    // Saved boolean settings are streamed without boolalpha and so appear as 1 or 0, while
    // "active" is written as true or false.
    json << "{\"frame\":" << m_nFrames << ",\"mode\":" << m_nMode << ",\"active\":" << (m_bActive ? "true" : "false")
         << ",\"settings\":{\"ScrWidth\":" << o.m_nScrWidth << ",\"ScrHeight\":" << o.m_nScrHeight
         << ",\"BitDepth\":" << o.m_nBitDepth << ",\"MusicVolumn\":" << o.m_nMusicVolume
         << ",\"SoundVolumn\":" << o.m_nSoundVolume << ",\"MusicOn\":" << o.m_bMusicOn
         << ",\"SoundOn\":" << o.m_bSoundOn << ",\"FirstRun\":" << o.m_bFirstRun
         << ",\"Language\":\"" << JsonEscape(o.m_szLanguage) << "\",\"GameSpeed\":" << JsonNumber(o.m_fGameSpeed)
         << ",\"Autosaved\":" << o.m_bAutosaved << ",\"TextureDetail\":" << o.m_nTextureDetail
         << ",\"WorldDetail\":" << o.m_nWorldDetail << ",\"ShadowDetail\":" << o.m_nShadowDetail
         << ",\"MeshDetail\":" << o.m_nMeshDetail << ",\"Video\":" << o.m_bVideo
         << ",\"SmoothImage\":" << o.m_bSmoothImage << ",\"Verbose\":" << o.m_bVerbose
         << ",\"EditorHelp\":" << o.m_bEditorHelp << ",\"FullScreen\":" << o.m_bFullScreen
         << ",\"SiteBase\":\"" << JsonEscape(o.m_strSiteBase) << "\"}";
    // What is in force now: the volumes heard, the drawing filter and the window mode.
    json << ",\"heard\":{\"sound\":"
         << (Singleton<SoundManager>::Exists() ? SoundManager::Get()->GroupVolume(CommonSounds::kGroup) : -1)
         << ",\"music\":" << (Singleton<MusicPlayer>::Exists() ? MusicPlayer::Get()->MusicVolume() : -1) << "}";
    // Gives -1 without a renderer, otherwise 0 or 1 for the renderer's point-filter flag.
    json << ",\"pointFilter\":" << (m_pRenderer ? static_cast<int>(m_pRenderer->m_bPointFilter) : -1);
    // The "window" object stays open while "size", "backBuffer" and "viewport" are added, and is
    // closed only after them.
    json << ",\"window\":{\"fullscreen\":" << (m_hWnd && m_hWnd->IsFullScreen() ? "true" : "false");
    if (m_hWnd) {
        int w = 0, h = 0;
        // w and h start at 0, so the dumped size reads [0,0] if OutputSize leaves them unset.
        m_hWnd->OutputSize(w, h);
        json << ",\"size\":[" << w << "," << h << "],\"backBuffer\":[" << m_hWnd->BackBufferWidth() << ","
             << m_hWnd->BackBufferHeight() << "]";
    }
    // The viewport is reported only once the renderer has a device, because ScreenArea depends on
    // it.
    if (m_pRenderer && m_pRenderer->GetDevice()) {
        // The logical screen in back-buffer pixels: x, y, width, height.
        const plat::Rect a = m_pRenderer->ScreenArea();
        // Turns the rectangle into x, y, width and height. For example, left 128, top 0, right
        // 896, bottom 768 becomes [128,0,768,768].
        json << ",\"viewport\":[" << a.left << "," << a.top << "," << a.right - a.left << "," << a.bottom - a.top << "]";
    }
    json << "}";
    // Without a window the mouse position is reported as [0,0].
    json << ",\"mouse\":[" << (m_hWnd ? m_hWnd->MouseX() : 0) << "," << (m_hWnd ? m_hWnd->MouseY() : 0) << "]";
    json << ",\"keys\":{\"left\":" << m_Input.IsDown(Input::kLeftButton)
         << ",\"right\":" << m_Input.IsDown(Input::kRightButton) << "}";
    // The windows shown, bottom to top, and the modal one.
    json << ",\"pages\":[";
    if (m_pUIManager) {
        const char* separator = "";
        // Names are written in ShownWindows order, which the header of this section gives as
        // bottom to top.
        for (const CUIWindow* window : m_pUIManager->ShownWindows()) {
            json << separator << "\"" << JsonEscape(window->Name()) << "\"";
            separator = ",";
        }
    }
    json << "],\"modal\":";
    if (m_pUIManager && m_pUIManager->m_pModal)
        json << "\"" << JsonEscape(m_pUIManager->m_pModal->Name()) << "\"";
    else
        json << "null";
    // The current player: name and index, or null before any profile exists.
    json << ",\"profile\":";
    // Current() is called only when at least one profile exists. The const_cast is needed because
    // this const method calls the non-const Current().
    if (m_Profiles.Count() > 0)
        json << "{\"name\":\"" << JsonEscape(const_cast<PlayerProfiles&>(m_Profiles).Current().m_szName)
             << "\",\"index\":" << m_Profiles.CurrentIndex() << ",\"count\":" << m_Profiles.Count() << "}";
    else
        json << "null";
    // The three helpers each add members only for the parts that exist or are shown, so the keys
    // present vary from frame to frame.
    DumpFrontEnd(json);
    DumpLevel(json);
    DumpEditorPages(json);
    json << "}";
    return json.str();
}

void CGameApp::DumpLevel(std::ostringstream& json) const
{
    // Without a game controller, neither a "game" nor a "level" key is written.
    if (!m_pGameUI)
        return;
    const GameUI& game = *m_pGameUI;
    json << ",\"game\":{\"mode\":" << game.StartInfo().m_nMode << ",\"path\":\""
         << JsonEscape(game.StartInfo().m_szPath) << "\",\"phase\":" << game.Phase()
         << ",\"tutorial\":" << (game.TutorialRunning() ? "true" : "false")
         << ",\"tutorialPage\":"
         << (game.TutorialRunning() && !game.Tutorial().Finished() ? game.Tutorial().CurrentPage() : -1)
         << ",\"briefing\":" << (game.BriefingShown() ? "true" : "false")
         << ",\"paused\":" << (game.Paused() ? "true" : "false")
         << ",\"lossLine\":\"" << JsonEscape(game.LossLine()) << "\""
         << ",\"problem\":\"" << LevelProblemName(game.LoadProblem()) << "\"";
    // The level page's rate link (a downloaded puzzle not rated yet).
    const auto* levelPage =
        m_pGameMenu ? dynamic_cast<const CLevelPage*>(m_pGameMenu->Page(GameMenu::kLevelPage)) : nullptr;
    // The rate link counts only while the level page exists, is shown, and reports the link as
    // shown.
    json << ",\"rateLink\":" << (levelPage && levelPage->IsShown() && levelPage->RateLinkShown() ? "true" : "false");
    // The level page's undo and redo buttons (enabled) and the loss message's undo (shown).
    const bool shown = levelPage && levelPage->IsShown();
    // The undo, redo and loss-undo buttons are read only when the level page is shown; otherwise
    // all three are false.
    json << ",\"history\":{\"undo\":" << (shown && levelPage->m_pUndo->IsEnabled() ? "true" : "false")
         << ",\"redo\":" << (shown && levelPage->m_pRedo->IsEnabled() ? "true" : "false")
         << ",\"lossUndo\":" << (shown && levelPage->m_pLossUndo->IsVisible() ? "true" : "false") << "}}";
    json << ",\"level\":";
    const PuzzelManager* level = game.Level();
    // While the controller has no level loaded, the dump holds "level":null and the per-level
    // facts below are skipped.
    if (!level) {
        json << "null";
        return;
    }
    // An empty place or seat becomes JSON null; an occupied one becomes its unit's type name.
    auto unitName = [](const CAnimal* unit) {
        return unit ? "\"" + JsonEscape(unit->TypeName()) + "\"" : std::string("null");
    };
    json << "{\"state\":" << level->m_nState << ",\"dock\":" << level->m_nCurrentDock
         << ",\"layout\":" << level->m_nLayoutIndex << ",\"crossings\":" << level->m_nCrossings
         << ",\"undo\":" << level->UndoDepth() << ",\"redo\":" << level->RedoDepth() << ",\"docks\":[";
    // Each dock's array has min(PlacesPerDock, kMaxPlaces) entries, so the dump never reads past
    // the fixed m_Docks row width.
    const int places = std::min(level->PlacesPerDock(), kMaxPlaces);
    for (int d = 0; d < level->DockCount(); ++d) {
        json << (d ? ",[" : "[");
        for (int k = 0; k < places; ++k)
            json << (k ? "," : "") << unitName(level->m_Docks[d][k]);
        json << "]";
    }
    json << "],\"seats\":[";
    // Seats are capped the same way, at kMaxSeats, against the fixed size of m_Boat.
    for (int s = 0; s < std::min(level->SeatCount(), kMaxSeats); ++s)
        json << (s ? "," : "") << unitName(level->m_Boat[s]);
    json << "],\"hovered\":" << unitName(level->m_pHovered);
    // The clock is included only when the overlay exists.
    if (m_pOverlay)
        json << ",\"time\":[" << m_pOverlay->m_nMinutes << "," << m_pOverlay->m_nSeconds << "]";
    json << ",\"smoke\":" << (level->m_bSmokePlaying ? "true" : "false");
    // 512 is what the view centre would be for a view whose left edge sits at world x 0, since the
    // left edge is taken as centre minus 512 throughout this file.
    json << ",\"view\":" << JsonNumber(m_pRenderer ? m_pRenderer->m_ViewCentre.x : 512.0f)
         << ",\"won\":" << (level->m_nState == kStateWon ? "true" : "false")
         << ",\"lost\":" << (level->m_nState == kStateLost ? "true" : "false") << "}";
}

void CGameApp::DumpFrontEnd(std::ostringstream& json) const
{
    // Without the front-end menu, none of the front-end keys are written.
    if (!m_pMainMenu)
        return;
    // The transition is reported only while the menu returns one.
    if (const CTransitionPage* transition = m_pMainMenu->Transition())
        json << ",\"transition\":{\"phase\":" << transition->m_nPhase << ",\"target\":" << transition->m_nTarget
             << ",\"action\":" << transition->m_nAction << "}";
    DumpDownloadPages(json, *m_pMainMenu);
    // The daily puzzle: today, whether it is being drawn up, the current player's days solved and
    // streak, and the rows of its result panel while that is shown.
    {
        // Today's day number is read once and passed to DateText, Streak and BestSeconds, so all
        // three agree even if the date changes during the dump.
        const int32_t today = calendar::Today();
        const auto* play = dynamic_cast<const CPlayPage*>(m_pMainMenu->Page(MainMenu::kPlayPage));
        json << ",\"daily\":{\"today\":\"" << calendar::DateText(today) << "\",\"drawing\":"
             << (play && play->Drawing() ? "true" : "false");
        // When the current index is not a valid profile, "solved", "streak" and "best" are left
        // out rather than read.
        if (m_Profiles.IsValid(m_Profiles.CurrentIndex())) {
            const PLAYER_PROFILE& profile = const_cast<PlayerProfiles&>(m_Profiles).Current();
            // "solved" is the number of entries in the profile's m_DailyBest.
            json << ",\"solved\":" << profile.m_DailyBest.size() << ",\"streak\":" << daily::Streak(profile, today)
                 << ",\"best\":" << daily::BestSeconds(profile, today);
        }
        const auto* result =
            m_pGameMenu ? dynamic_cast<const CGeneratedResultPage*>(m_pGameMenu->Page(GameMenu::kGeneratedResultPage)) : nullptr;
        // Each result row is written as a two-string array: the text of the row's first widget and
        // the text of its second.
        if (result && result->IsShown()) {
            json << ",\"result\":[";
            for (size_t row = 0; row < result->m_Rows.size(); ++row)
                json << (row ? "," : "") << "[\"" << JsonEscape(result->m_Rows[row].first->GetText()) << "\",\""
                     << JsonEscape(result->m_Rows[row].second->GetText()) << "\"]";
            json << "]";
        }
        json << "}";
    }
    // The mission map shown: each mission's stored state, the series' score total of the current
    // player and how each button looks ('-' no button, 'L' locked, 'O' open, 'C' completed).
    for (int slot : {MainMenu::kStandardMissions, MainMenu::kSurvivalMissions}) {
        // Each of the two mission slots is checked in turn; a map that is absent or hidden writes
        // nothing.
        const auto* map = dynamic_cast<const CMissionPage*>(m_pMainMenu->Page(slot));
        if (!map || !map->IsShown())
            continue;
        // Mission states come from the PlayerProfiles singleton when it exists; without it, each
        // state and the total are written as 0.
        PlayerProfiles* profiles = Singleton<PlayerProfiles>::Exists() ? Singleton<PlayerProfiles>::Get() : nullptr;
        json << ",\"map\":{\"series\":" << map->Kind() << ",\"anim\":" << map->Animation()
             << ",\"arrow\":" << (map->ArrowShown() ? "true" : "false") << ",\"states\":[";
        for (int i = 0; i < map->Count(); ++i)
            json << (i ? "," : "")
                 << (profiles ? profiles->MissionState(map->Kind(), i) : 0);
        json << "],\"total\":";
        if (profiles) {
            const PLAYER_PROFILE& profile = profiles->Current();
            // Kind 0 selects the classic total; any other kind selects the combo total.
            json << (map->Kind() == 0 ? profile.m_nClassicTotal : profile.m_nComboTotal);
        } else {
            json << 0;
        }
        json << ",\"buttons\":\"";
        for (int i = 0; i < map->Count(); ++i)
            json << "-LOC"[map->Look(i)];
        json << "\"}";
    }
    if (const auto* scores = dynamic_cast<const CHighScorePage*>(m_pMainMenu->Page(MainMenu::kHighScorePage));
        scores && scores->IsShown())
        DumpHighScores(json, *scores);
}

bool CGameApp::ShowFrontEndPage(int page, std::string& why)
{
    CMenuPage* target = m_pMainMenu ? m_pMainMenu->Page(page) : nullptr;
    // An empty slot and the transition slot are both refused, so only a real page can be shown
    // this way.
    if (!target || page == MainMenu::kTransitionPage) {
        why = "the front end has no page in that slot";
        return false;
    }
    // Refused during play, so the front end is never put over a running level.
    if (m_nMode == kGameMode) {
        why = "a game is being played";
        return false;
    }
    // The whole front end is hidden first and then only the target page is shown. Setting
    // m_pCurrent makes the menu treat that page as its current one.
    m_pMainMenu->ShowFrontEnd(false);
    target->Show(true);
    m_pMainMenu->m_pCurrent = target;
    return true;
}

bool CGameApp::LevelSettled() const
{
    // A puzzle being drawn up comes to rest when it is played (or has failed).
    if (const auto* play = m_pMainMenu ? dynamic_cast<const CPlayPage*>(m_pMainMenu->Page(MainMenu::kPlayPage)) : nullptr;
        play && play->Drawing())
        return false;
    // A page still drawing up a puzzle has already returned false above, before any level is
    // examined.
    const PuzzelManager* level = m_pGameUI ? m_pGameUI->Level() : nullptr;
    // Menu mode, or game mode without a loaded level, counts as settled.
    if (m_nMode != kGameMode || !level)
        return true;
    // Any other level state counts as unsettled, so a script waiting on this keeps waiting.
    return level->m_nState == kStateIdle || level->m_nState == kStateWon || level->m_nState == kStateLost;
}

bool CGameApp::WidgetCovers(float x, float y) const
{
    // Without the widget manager or renderer, no widget is considered to cover the point.
    if (!m_pUIManager || !m_pRenderer)
        return false;
    std::vector<CUIWindow*> windows = m_pUIManager->ShownWindows();
    // The modal window is added after the shown windows, so it is tested too even if ShownWindows
    // leaves it out.
    if (m_pUIManager->m_pModal)
        windows.push_back(m_pUIManager->m_pModal);
    for (const CUIWindow* window : windows) {
        float wx = x, wy = y;
        // Windows that scroll with the world hold their widgets in world coordinates, so the
        // screen point is converted before the rectangle test.
        if (window->m_bScrollsWithWorld) {
            const plat::PointF world = m_pRenderer->ScreenToWorld(plat::PointF{x, y});
            wx = world.x;
            wy = world.y;
        }
        for (const CUIWidget* widget : window->m_Widgets) {
            if (!widget || !widget->IsVisible() || widget->m_bMouseTransparent)
                continue;
            const plat::Rect r = widget->ScreenRect();
            // The test allows one pixel of slack on each side. For example, for a widget with left
            // 100 and right 200, any x from 99 to 201 counts as covered.
            if (wx >= static_cast<float>(r.left) - 1.0f && wx <= static_cast<float>(r.right) + 1.0f &&
                wy >= static_cast<float>(r.top) - 1.0f && wy <= static_cast<float>(r.bottom) + 1.0f)
                return true;
        }
    }
    return false;
}

bool CGameApp::ScrollToWorldX(float worldX)
{
    PuzzelManager* level = m_pGameUI ? m_pGameUI->Level() : nullptr;
    // Without a renderer there is no view to scroll, so the target counts as unreachable.
    if (!m_pRenderer)
        return false;
    // The view is 1024 wide and its left edge is the centre minus 512. For example, with the
    // centre at 800 the left edge is 288, and world x 300 lies 12 pixels in, past the 8-pixel
    // margin, so no scrolling is needed.
    const float left = m_pRenderer->m_ViewCentre.x - 512.0f;
    if (worldX - left >= kEdgeMargin && worldX - left <= 1024.0f - kEdgeMargin)
        return true;
    // As a player scrolls to it; the level keeps the view within its width.
    if (level)
        level->CenterOn(worldX);
    // The view is read again after CenterOn, because the level may clamp it. For example, a target
    // at world x 3 with the view stopped at a left edge of 0 is only 3 pixels in, inside the
    // margin, so the result is false.
    const float moved = m_pRenderer->m_ViewCentre.x - 512.0f;
    return worldX - moved >= kEdgeMargin && worldX - moved <= 1024.0f - kEdgeMargin;
}

bool CGameApp::LocateUnit(const CAnimal* unit, int& x, int& y, std::string& why)
{
    // The level's HitTest decides which unit a candidate point belongs to.
    PuzzelManager* level = m_pGameUI->Level();
    const float scale = unit->m_fScale;
    // The unit's box is its sprite frame size multiplied by the unit's scale.
    const float width = static_cast<float>(puzzleart::FrameWidth(unit->m_pSprite)) * scale;
    const float height = static_cast<float>(puzzleart::FrameHeight(unit->m_pSprite)) * scale;
    // The unit's x is the middle of its box and its y is the bottom edge. For example, x 400 with
    // offset 0 and width 60 gives a left edge of 370, and the box top is y plus offset minus the
    // height.
    const float left = unit->m_fX + static_cast<float>(unit->m_nOffsetX) - width / 2.0f;
    const float top = unit->m_fY + static_cast<float>(unit->m_nOffsetY) - height;
    // The view is scrolled to the middle of the box before the view origin is read, so the screen
    // coordinates below reflect the new scroll position.
    if (!ScrollToWorldX(left + width / 2.0f)) {
        why = "cannot scroll the view to the unit";
        return false;
    }
    // The point of the unit nearest its middle that the level's own hit test gives back for
    // it and its neighbours, on screen and under no widget.
    struct Candidate {
        float dx, dy;
    };
    std::vector<Candidate> candidates;
    // Candidates lie on a 2-pixel grid starting one pixel inside the box. For example, a width of
    // 6 gives dx values of 1 and 3.
    for (float dy = 1.0f; dy < height - 1.0f; dy += 2.0f)
        for (float dx = 1.0f; dx < width - 1.0f; dx += 2.0f)
            candidates.push_back({dx, dy});
    const float cx = width / 2.0f, cy = height / 2.0f;
    // Candidates are sorted by distance from the box centre. Because the sort is stable, equal
    // distances keep the scan order: top row first, left to right.
    std::stable_sort(candidates.begin(), candidates.end(), [&](const Candidate& a, const Candidate& b) {
        return std::hypot(a.dx - cx, a.dy - cy) < std::hypot(b.dx - cx, b.dy - cy);
    });
    const float viewLeft = m_pRenderer->m_ViewCentre.x - 512.0f;
    // As with the horizontal edge, the view's top edge is the vertical centre minus 384.
    const float viewTop = m_pRenderer->m_ViewCentre.y - 384.0f;
    for (const Candidate& c : candidates) {
        // Flooring makes the tested world point the same whole pixel that the integer screen
        // coordinate will click.
        const float wx = std::floor(left + c.dx);
        const float wy = std::floor(top + c.dy);
        const float sx = wx - viewLeft, sy = wy - viewTop;
        // The point must lie inside the horizontal edge margins and strictly inside the world
        // band, at least one pixel from its top and bottom.
        if (sx < kEdgeMargin || sx > 1024.0f - kEdgeMargin || sy < kWorldTop + 1.0f || sy > kWorldBottom - 1.0f)
            continue;
        bool solid = true;
        // All nine points of the 3x3 block around the candidate must hit this unit. A click off by
        // one pixel still lands on it, and points where the unit meets a neighbour are skipped.
        for (float ox = -1.0f; ox <= 1.0f && solid; ox += 1.0f)
            for (float oy = -1.0f; oy <= 1.0f && solid; oy += 1.0f)
                solid = level->HitTest(wx + ox, wy + oy) == unit;
        // A point that passes the hit test but lies under a clickable widget is skipped too, since
        // the widget would take the click.
        if (!solid || WidgetCovers(sx, sy))
            continue;
        x = static_cast<int>(sx);
        y = static_cast<int>(sy);
        return true;
    }
    why = "no point of the unit can be clicked";
    return false;
}

bool CGameApp::LocateWidget(const char* windowName, const char* name, int k, int& x, int& y, std::string& why,
                            const CUIWidget** found)
{
    if (!m_pUIManager || !m_pRenderer) {
        why = "the widget manager is not running";
        return false;
    }
    // Windows are searched top first: the bottom-to-top list is reversed and the modal window is
    // put in front, so the topmost window with that name wins.
    std::vector<CUIWindow*> windows = m_pUIManager->ShownWindows();
    std::reverse(windows.begin(), windows.end());
    if (m_pUIManager->m_pModal)
        windows.insert(windows.begin(), m_pUIManager->m_pModal);
    for (CUIWindow* window : windows) {
        if (std::string(window->Name()) != windowName)
            continue;
        int seen = 0;
        for (const CUIWidget* widget : window->m_Widgets) {
            // seen counts only visible widgets with the wanted name, and the increment runs only
            // after the earlier checks pass. For example, with k 2 the first match makes seen 1,
            // which is below 2, so it is skipped and the second match is taken. A k of 0 or 1 both
            // take the first match.
            if (!widget || !widget->IsVisible() || std::string(widget->Name()) != name || ++seen < k)
                continue;
            const plat::Rect r = widget->ScreenRect();
            // The centre is computed in floats and truncated when stored. For example, left 10 and
            // right 21 give 15.5, stored as 15.
            float cx = static_cast<float>(r.left + r.right) / 2.0f;
            float cy = static_cast<float>(r.top + r.bottom) / 2.0f;
            // A widget in a world-scrolling window is brought into view first and then shifted by
            // the view origin into screen coordinates.
            if (window->m_bScrollsWithWorld) {
                if (!ScrollToWorldX(cx)) {
                    why = std::string("cannot scroll the view to ") + name;
                    return false;
                }
                cx -= m_pRenderer->m_ViewCentre.x - 512.0f;
                cy -= m_pRenderer->m_ViewCentre.y - 384.0f;
            }
            // The point must fall on the 1024 by 768 logical screen, right and bottom edges
            // excluded.
            if (cx < 0.0f || cx >= 1024.0f || cy < 0.0f || cy >= 768.0f) {
                why = std::string(name) + " lies off the screen";
                return false;
            }
            x = static_cast<int>(cx);
            y = static_cast<int>(cy);
            if (found)
                *found = widget;
            return true;
        }
    }
    // Also reached when the named window exists but holds fewer than k visible widgets with that
    // name.
    why = "no shown window '" + std::string(windowName) + "' with a visible widget '" + name + "' number " +
          std::to_string(k);
    return false;
}

bool CGameApp::LocateListRow(const std::string& windowName, const std::string& name, const std::string& text,
                             int& x, int& y, std::string& why)
{
    if (!m_pUIManager) {
        why = "the widget manager is not running";
        return false;
    }
    std::vector<CUIWindow*> windows = m_pUIManager->ShownWindows();
    std::reverse(windows.begin(), windows.end());
    if (m_pUIManager->m_pModal)
        windows.insert(windows.begin(), m_pUIManager->m_pModal);
    for (CUIWindow* window : windows) {
        // Windows that scroll with the world are skipped, because the row arithmetic below assumes
        // the list sits in screen coordinates.
        if (window->Name() != windowName || window->m_bScrollsWithWorld)
            continue;
        for (CUIWidget* widget : window->m_Widgets) {
            auto* list = dynamic_cast<CUIListBox*>(widget);
            if (!list || !list->IsVisible() || list->Name() != name)
                continue;
            // Item lists are list boxes whose rows are widgets, so looking a row up by its text is
            // refused for them.
            if (dynamic_cast<CUIItemList*>(list)) {
                why = "list " + name + " holds widgets, not text rows";
                return false;
            }
            int row = -1;
            // The first row whose text matches exactly is chosen; later duplicates of the same
            // text are never reached.
            for (int i = 0; i < list->GetCount() && row < 0; ++i)
                if (text == list->GetItemText(i))
                    row = i;
            if (row < 0) {
                why = "list " + name + " has no row '" + text + "'";
                return false;
            }
            const int visible = list->VisibleRows();
            int first = list->ScrollPosition();
            // The list is scrolled only when the row is out of view and a scroll bar exists;
            // without a bar the check that follows fails instead.
            if ((row < first || row >= first + visible) && list->m_pScrollBar) {
                // Scrolls the way the bar's arrows do, so the page hears of it.
                const int wanted = row < first ? row : row - visible + 1;
                list->m_pScrollBar->Scroll(wanted - first);
                // The scroll position is read back because the bar may not move by the full amount
                // requested.
                first = list->ScrollPosition();
            }
            if (row < first || row >= first + visible || list->RowHeight() <= 0) {
                why = "row '" + text + "' of list " + name + " cannot be scrolled into view";
                return false;
            }
            const plat::Rect screen = list->ScreenRect();
            const plat::Rect inner = list->InnerRect();
            // The inner rectangle is offset by the same amount relative to m_Rect as on screen, so
            // adding that offset to the screen rectangle locates the row area.
            const int left = screen.left + (inner.left - list->m_Rect.left);
            const int top = screen.top + (inner.top - list->m_Rect.top) + (row - first) * list->RowHeight();
            // The row area's horizontal middle is used. For example, screen top 100, inner offset
            // 4, row 7, first 3 and row height 20 give top 184 and y 194.
            x = left + (inner.right - inner.left) / 2;
            y = top + list->RowHeight() / 2;
            if (x < 0 || x >= 1024 || y < 0 || y >= 768) {
                why = "list " + name + " lies off the screen";
                return false;
            }
            return true;
        }
    }
    why = "no shown window '" + windowName + "' with a visible list '" + name + "'";
    return false;
}

bool CGameApp::LocateListRowAt(const char* windowName, const char* name, int row, int& x, int& y, std::string& why)
{
    const CUIWidget* widget = nullptr;
    // The first visible widget with that name is used. The centre that LocateWidget writes to x
    // and y is overwritten below.
    if (!LocateWidget(windowName, name, 1, x, y, why, &widget))
        return false;
    const auto* list = dynamic_cast<const CUIListBox*>(widget);
    if (!list || list->RowHeight() <= 0) {
        why = std::string(name) + " is not a list with rows";
        return false;
    }
    // The row's position among the shown rows; a negative value means the row is scrolled off
    // above the view.
    const int shown = row - list->ScrollPosition();
    // Rows at or past m_nCount do not exist, so they are rejected along with rows above the view.
    if (row >= list->m_nCount || shown < 0) {
        why = std::string(name) + " has no row " + std::to_string(row) + " in view";
        return false;
    }
    // The window's corner on the screen, from the widget's own place in it.
    const plat::Rect screen = widget->ScreenRect();
    const plat::Rect inner = list->InnerRect();
    // The click lands 4 pixels in from the left of the row area, not at its middle.
    x = screen.left - widget->m_Rect.left + inner.left + 4;
    y = screen.top - widget->m_Rect.top + inner.top + shown * list->RowHeight() + list->RowHeight() / 2;
    // A row whose middle falls at or below the list's screen bottom is not in view. For example,
    // row height 20, zero inner offset, screen top 100 and bottom 180 with shown 4 give y 190,
    // which is rejected.
    if (y >= screen.bottom) {
        why = std::string(name) + " has no row " + std::to_string(row) + " in view";
        return false;
    }
    return true;
}

bool CGameApp::LocateScriptTarget(const ScriptCommand& command, int& x, int& y, std::string& why)
{
    // Verbs are tried in order. Every verb up to clickbutton targets a widget or list row and does
    // not need a level.
    const std::string& verb = command.verb;
    if (verb == "clickitem" || verb == "dblclickitem")
        // The script is UTF-8; list rows are in the game's code page.
        return LocateListRow(command.args[0], command.args[1], plat::Utf8ToCodePage(command.args[2]), x, y, why);
    // The level buttons page shows one next-dock and at most one next-river button at a time.
    if (verb == "sail")
        return LocateWidget("ingame", "NextDock", 1, x, y, why);
    if (verb == "walk")
        return LocateWidget("ingame", "NextRiver", 1, x, y, why);
    // atoi turns a row argument that is not a number into row 0.
    if (verb == "clickrow")
        return LocateListRowAt(command.args[0].c_str(), command.args[1].c_str(), std::atoi(command.args[2].c_str()), x,
                               y, why);
    // The survival buttons: dismiss over the last dock, spawn on the level page.
    if (verb == "dismiss")
        return LocateWidget("ingame", "Remove", 1, x, y, why);
    if (verb == "spawn")
        return LocateWidget("standard", "Remove", 1, x, y, why);
    if (verb == "clickmission")
        return LocateWidget("mission", command.args[0].c_str(), 1, x, y, why);
    if (verb == "clickbutton") {
        // The widget number is an optional third argument and defaults to 1, the first match.
        const int k = command.args.size() > 2 ? std::atoi(command.args[2].c_str()) : 1;
        return LocateWidget(command.args[0].c_str(), command.args[1].c_str(), k, x, y, why);
    }
    // The remaining verbs click units, so they need game mode and a loaded level.
    const PuzzelManager* level = m_pGameUI ? m_pGameUI->Level() : nullptr;
    if (m_nMode != kGameMode || !level) {
        why = verb + " needs a level being played";
        return false;
    }
    const CAnimal* unit = nullptr;
    if (verb == "clickunit") {
        const int dock = std::atoi(command.args[0].c_str());
        const int place = std::atoi(command.args[1].c_str());
        // A dock number at or beyond DockCount gives no unit, and an error is reported instead.
        unit = dock < level->DockCount() ? level->m_Docks[dock][place] : nullptr;
        if (!unit) {
            why = "no unit on place " + command.args[1] + " of dock " + command.args[0];
            return false;
        }
    } else {
        // Any verb not matched above, including unknown ones, is treated as a click on the seat
        // given by the first argument.
        const int seat = std::atoi(command.args[0].c_str());
        unit = seat < level->SeatCount() ? level->m_Boat[seat] : nullptr;
        if (!unit) {
            why = "no unit in seat " + command.args[0];
            return false;
        }
    }
    // The chosen unit goes to LocateUnit, which may scroll the view before returning a point.
    return LocateUnit(unit, x, y, why);
}
