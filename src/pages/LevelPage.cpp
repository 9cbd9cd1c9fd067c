// The level page.
#include "pages/LevelPage.h"

#include "audio/CommonSounds.h"
#include "audio/MusicPlayer.h"
#include "core/StringTable.h"
#include "pages/PageTables.h"
#include "pages/TransitionPage.h"
#include "play/GameControl.h"
#include "puzzle/PuzzelManager.h"
#include "play/PuzzleStartInfo.h"
#include "core/Input.h"
#include "pages/LevelButtonsPage.h"
#include "platform/desktop/WindowMessages.h"
#include "ui/UIButton.h"
#include "ui/UILabel.h"
#include "ui/UIMessageBox.h"

namespace {

// The caption of the undo button under the loss message.
constexpr int kUndoText = 183;
// The questions before leaving or starting again from the keyboard, and their buttons.
constexpr int kLeaveQuestion = 186;
constexpr int kLeaveText = 187;
constexpr int kStayText = 188;
constexpr int kRestartQuestion = 189;
// This is the same string id as the restart button's caption in Build.
constexpr int kRestartText = 36;

// Presses the first shown, enabled button of the pair (a level button shows one of its two).
bool PressOneOf(CUIButton* const (&buttons)[2])
{
    // Stops at the first button whose Activate succeeds; null entries, which occur before the
    // buttons page is built, are skipped.
    for (CUIButton* button : buttons)
        if (button && button->Activate())
            return true;
    return false;
}

// This recovers the page from the intptr_t that Build registered with each callback.
CLevelPage* PageOf(CUIEvent* event) { return reinterpret_cast<CLevelPage*>(event->m_nUser); }

void StopMusic()
{
    // The music is stopped and music is also switched off in the common sounds; each step runs
    // only if its singleton exists.
    if (MusicPlayer::Exists())
        MusicPlayer::Get()->StopMusic();
    if (CommonSounds::Exists())
        CommonSounds::Get()->SetMusicOn(false);
}

void ShowDialog(CMenuPage* page)
{
    // A slot with no page gives null, which is ignored here rather than shown.
    if (page)
        page->Show(true);
}

} // namespace

void CLevelPage::Build()
{
    m_bKeepImages = true;
    m_nFont = 1;
    CreateRootWindow("standard", LoadImage("Resource\\gamebk.pic"), 0, 0, 0);
    AddPicture("overlay", LoadImage("Resource\\InGameOverlay1.pic"), 0, 566);

    const int big = LoadImage("Resource\\ButtonBig.pic");
    // Each row holds where to store the button, its position, its caption string id and its
    // action; the loop below creates and binds every row the same way.
    struct Row {
        CUITextButton** widget;
        int x, y, text;
        UICallback action;
    };
    const Row rows[] = {
        {&m_pRules, 10, 595, 33, [](const char*, CUIEvent* e) { PageOf(e)->OnRules(); }},
        {&m_pStep, 129, 672, 34, [](const char*, CUIEvent* e) { PageOf(e)->OnStepHint(); }},
        {&m_pRestart, 423, 650, 36, [](const char*, CUIEvent* e) { PageOf(e)->OnRestart(); }},
        {&m_pExit, 717, 673, 90, [](const char*, CUIEvent* e) { PageOf(e)->OnExit(); }},
        {&m_pHelp, 835, 595, 35, [](const char*, CUIEvent* e) { PageOf(e)->OnHelp(); }},
    };
    const intptr_t self = reinterpret_cast<intptr_t>(this);
    for (const Row& row : rows) {
        *row.widget = AddTextButton("but", big, GetString(row.text), row.x, row.y, -1, -1);
        (*row.widget)->SetCallback(kCallbackActivated, row.action, self);
    }

    // Undo and redo, either side of the boat emblem.
    m_pUndo = AddButton("Undo", LoadImage("Resource\\Undo.pic"), 340, 585, -1, -1);
    m_pUndo->SetCallback(kCallbackActivated, [](const char*, CUIEvent* e) { PageOf(e)->OnUndo(); }, self);
    m_pRedo = AddButton("Redo", LoadImage("Resource\\Redo.pic"), 620, 585, -1, -1);
    m_pRedo->SetCallback(kCallbackActivated, [](const char*, CUIEvent* e) { PageOf(e)->OnRedo(); }, self);
    // Under the loss message: the move that lost taken back.
    m_pLossUndo = AddTextButton("but", LoadImage("Resource\\button.pic"), GetString(kUndoText), 430, 448, -1, -1);
    m_pLossUndo->SetCallback(kCallbackActivated, [](const char*, CUIEvent* e) { PageOf(e)->OnUndo(); }, self);
    // Stays hidden until Update sees a lost level with undo possible.
    m_pLossUndo->SetVisible(false);

    m_pSpawn = AddButton("Remove", LoadImage("Resource\\SpawnBut.pic"), 40, 70, -1, -1);
    m_pSpawn->SetCallback(kCallbackActivated, [](const char*, CUIEvent* e) { PageOf(e)->OnSpawn(); }, self);

    m_pRate = AddLabel("rate", 60, 10, 200, GetString(168), false);
    m_pRate->SetFont(1);
    m_pRate->SetHoverColour(true, 0xFFCE6C6C);
    m_pRate->SetCallback(kCallbackActivated, [](const char*, CUIEvent* e) { PageOf(e)->OnRate(); }, self);
}

void CLevelPage::Update()
{
    IGameControl* game = GameControl();
    // This runs for each step while the page is shown. Undo and redo are disabled when there is no
    // game control.
    m_pUndo->SetEnabled(game && game->CanStepHistory(false));
    m_pRedo->SetEnabled(game && game->CanStepHistory(true));
    const bool lost = PuzzelManager::Exists() && PuzzelManager::Get()->m_nState == kStateLost;
    // Reads the undo state just set above, so the loss button follows the same step's value.
    m_pLossUndo->SetVisible(lost && m_pUndo->IsEnabled());
}

void CLevelPage::OnUndo()
{
    if (IGameControl* game = GameControl())
        game->StepHistory(false);
}

void CLevelPage::OnRedo()
{
    if (IGameControl* game = GameControl())
        game->StepHistory(true);
}

bool CLevelPage::OnKey(int key)
{
    const bool control = Input::Exists() && Input::Get()->IsDown(Input::kControlKey);
    // While Control is held, only R is handled: it returns true whether or not the player
    // confirms, and restarts only when ShowMessage returns true. Any other Control chord returns
    // false.
    if (control) {
        if (key != 'R')
            return false;
        if (ShowMessage(kRestartQuestion, true, true, GetString(kRestartText), GetString(kStayText)))
            OnRestart();
        return true;
    }
    IGameTable* table = GameTable();
    // Null when there is no game table or the slot holds another type; the space, G and D keys
    // then return false.
    auto* buttons = table ? dynamic_cast<CLevelButtonsPage*>(table->Page(GamePageSlots::kLevelButtonsPage)) : nullptr;
    switch (key) {
    case VK_ESCAPE:
        if (ShowMessage(kLeaveQuestion, true, true, GetString(kLeaveText), GetString(kStayText)))
            OnExit();
        return true;
    case VK_SPACE:
        return buttons && PressOneOf(buttons->m_pNextDock);
    case 'G':
        return buttons && PressOneOf(buttons->m_pNextRiver);
    case 'D':
        // D gives whatever Activate reports, so a hidden or disabled dismiss button leaves the key
        // unhandled.
        return buttons && buttons->m_pDismiss && buttons->m_pDismiss->Activate();
    case 'H':
        OnStepHint();
        return true;
    case 'R':
        OnRules();
        return true;
    default:
        return false;
    }
}

void CLevelPage::ShowRateLink(bool show) { m_pRate->SetVisible(show); }

// False before Build, when the label does not exist yet.
bool CLevelPage::RateLinkShown() const { return m_pRate && m_pRate->IsVisible(); }

bool CLevelPage::RateLinkUnderCursor() const
{
    if (!RateLinkShown())
        return false;
    const plat::Point cursor = m_pRate->Cursor();
    // Hit-tests the label's rect against the cursor in device coordinates.
    return m_pRate->ContainsDevicePoint(m_pRate->m_Rect, cursor.x, cursor.y);
}

void CLevelPage::ShowSpawnButton(bool show) { m_pSpawn->SetVisible(show); }

void CLevelPage::OnRules() { ShowDialog(GameTable()->Page(GamePageSlots::kRulesPage)); }

void CLevelPage::OnStepHint()
{
    if (PuzzelManager::Exists())
        PuzzelManager::Get()->ShowStepHint();
}

void CLevelPage::OnRestart()
{
    if (IGameControl* game = GameControl())
        game->Restart();
}

void CLevelPage::OnExit()
{
    IGameControl* game = GameControl();
    // In test play the level is not ended; a creator-mode start is built on the cached puzzle path
    // and handed to the menu table's transition.
    if (game && game->StartInfo().m_bTestPlay) {
        // Back to the creator with the puzzle being tested.
        PuzzleStartInfo info;
        info.m_nMode = kModeCreator;
        info.SetPath("Puzzle\\cache.tmp");
        // With no menu table or transition, nothing starts, and only the music is stopped.
        if ((MenuTable() != nullptr) && MenuTable()->Transition())
            MenuTable()->Transition()->StartPuzzle(info, false);
    } else if (game) {
        game->EndLevel(false);
    }
    // Music stops on every path, even with no game control.
    StopMusic();
}

void CLevelPage::OnHelp()
{
    CMenuPage* help = (MenuTable() != nullptr) ? MenuTable()->Page(MenuPageSlots::kHelpPage) : nullptr;
    if (!help)
        return;
    IGameControl* game = GameControl();
    const bool survival = game && game->StartInfo().m_nMode == kModeSurvivalMission;
    // The topic is set only when the help page implements ITopicPage; the page is shown either
    // way. Survival missions give 4, everything else 1.
    if (auto* topics = dynamic_cast<ITopicPage*>(help))
        topics->SetTopic(survival ? 4 : 1);
    help->Show(true);
}

void CLevelPage::OnSpawn()
{
    // The group is brought only in the idle state; in any other state the press does nothing.
    if (PuzzelManager::Exists() && PuzzelManager::Get()->m_nState == kStateIdle)
        PuzzelManager::Get()->BringGroup(true);
}

void CLevelPage::OnRate() { ShowDialog(GameTable()->Page(GamePageSlots::kRatePage)); }
