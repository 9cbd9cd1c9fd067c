// The options dialog.
#include "frontend/OptionsPage.h"

#include "audio/CommonSounds.h"
#include "audio/MusicPlayer.h"
#include "audio/SoundManager.h"
#include "core/StringTable.h"
#include "core/Files.h"
#include "core/NumberFormat.h"
#include "core/SystemOptions.h"
#include "engine/CDevice.h"
#include "engine/CRenderer.h"
#include "frontend/LanguageList.h"
#include "pages/PageArt.h"
#include "platform/desktop/Window.h"
#include "ui/UIButton.h"
#include "ui/UICheckBox.h"
#include "ui/UILabel.h"
#include "ui/UIMessageBox.h"
#include "ui/UIManager.h"
#include "ui/UIScrollBar.h"
#include "ui/UIWindow.h"

#include <algorithm>
#include <strings.h>

namespace {

// Size of the framed dialog in pixels; the accept and back buttons at y 505 sit inside this
// height.
constexpr int kWidth = 530;
// Taller than the six settings need, for the rows of the full-screen switch and the language.
constexpr int kHeight = 590;

// Reads the page pointer back from the user value that Build passes as `self`.
COptionsPage* PageOf(CUIEvent* event) { return reinterpret_cast<COptionsPage*>(event->m_nUser); }

// Null until the options singleton exists; every caller checks it, so the dialog still works
// without stored options.
SystemOptions* Options() { return Singleton<SystemOptions>::Exists() ? SystemOptions::Get() : nullptr; }

// The stored size in the same form as the listed sizes, so it can be compared with them or looked
// up among them.
ScreenSizeChoice StoredScreenSize(const SystemOptions& options)
{
    return {options.m_bMatchScreen, options.m_nScrWidth, options.m_nScrHeight};
}

// Follows the renderer, then its device, then the device's window, stopping at the first null;
// null means there is no window to query or switch.
plat::Window* GameWindow()
{
    CRenderer* renderer = pageart::Renderer();
    CDevice* device = renderer ? renderer->GetDevice() : nullptr;
    return device ? device->GetWindow() : nullptr;
}

} // namespace

void COptionsPage::Build()
{
    CreateFramedDialog("option", kWidth, kHeight, 0);
    m_nFont = 2;
    const intptr_t self = reinterpret_cast<intptr_t>(this);

    const int button = LoadImage("Resource\\button.pic");
    auto* accept = AddTextButton("accept", button, GetString(2), 60, 505, -1, -1);
    accept->SetFont(2);
    accept->SetCallback(kCallbackActivated, [](const char*, CUIEvent* e) { PageOf(e)->Accept(); }, self);
    auto* back = AddTextButton("back", button, GetString(3), 285, 505, -1, -1);
    back->SetFont(2);
    back->SetCallback(kCallbackActivated, [](const char*, CUIEvent* e) { PageOf(e)->Back(); }, self);
    m_pWindow->SetKeyButtons(accept, back);

    AddLabel("graphic", 160, 35, 500, GetString(103), false)->SetFont(1);
    AddLabel("resolution", 40, 95, 200, GetString(7), false);
    // The left arrow steps the screen size list back by one and the right arrow steps it forward
    // by one.
    const UICallback previousSize = [](const char*, CUIEvent* e) { PageOf(e)->SwitchScreenSize(-1); };
    const UICallback nextSize = [](const char*, CUIEvent* e) { PageOf(e)->SwitchScreenSize(1); };
    AddButton("ps", LoadImage("Resource\\LeftArrow.pic"), 250, 82, -1, -1)
        ->SetCallback(kCallbackActivated, previousSize, self);
    AddButton("rs", LoadImage("Resource\\RightArrow.pic"), 445, 82, -1, -1)
        ->SetCallback(kCallbackActivated, nextSize, self);
    m_pResolution = AddLabel("res", 315, 95, 200, GetString(12), false);

    const int check = LoadImage("Resource\\check.pic");
    AddLabel("lbl", 40, 140, 300, GetString(6), false);
    // A change to either depth re-runs UpdateMessage, since a depth other than the stored one
    // needs the message.
    const UICallback depthChanged = [](const char*, CUIEvent* e) { PageOf(e)->UpdateMessage(); };
    m_pDepth32 = AddRadioButton("bd", check, 220, 135, GetString(10), true, -1);
    m_pDepth32->SetCallback(kCallbackChanged, depthChanged, self);
    m_pDepth16 = AddRadioButton("bd", check, 350, 135, GetString(9), false, -1);
    m_pDepth16->SetCallback(kCallbackChanged, depthChanged, self);
    m_pSmooth = AddCheckBox("smooth", check, 75, 185, GetString(8), -1);
    m_pVerbose = AddCheckBox("vm", check, 305, 185, GetString(102), -1);
    // The window mode changes as soon as the box is clicked.
    m_pFullScreen = AddCheckBox("full", check, 75, 225, GetString(137), -1);
    // The box applies the window mode at once, not through Accept; Back restores the mode recorded
    // when the dialog opened.
    m_pFullScreen->SetCallback(kCallbackChanged, [](const char*, CUIEvent* e) { ApplyFullScreen(e->m_nValue != 0); },
                               self);

    const int track = LoadImage("Resource\\hbig_scrollbk.pic");
    const int thumb = LoadImage("Resource\\hbig_scroll.pic");
    const int arrows = LoadImage("Resource\\hScrollArrow.pic");
    AddLabel("lbl1", 40, 280, 200, GetString(100), false);
    m_pSound = AddScrollBar("sound", track, thumb, arrows, 100, 310, 0, 100, 1, false);
    // Volumes are heard while the slider moves.
    m_pSound->SetCallback(kCallbackChanged, [](const char*, CUIEvent* e) { ApplySoundVolume(e->m_nValue); }, self);
    AddLabel("lbl1", 40, 355, 200, GetString(101), false);
    m_pMusic = AddScrollBar("sound", track, thumb, arrows, 100, 385, 0, 100, 1, false);
    m_pMusic->SetCallback(kCallbackChanged, [](const char*, CUIEvent* e) { ApplyMusicVolume(e->m_nValue); }, self);
    // The language: every string table of the game folder by its own name, used from the next
    // start (the fonts and every page are made in it at start-up).
    AddLabel("lbl2", 40, 445, 200, GetString(139), false);
    const UICallback previousLanguage = [](const char*, CUIEvent* e) { PageOf(e)->SwitchLanguage(-1); };
    const UICallback nextLanguage = [](const char*, CUIEvent* e) { PageOf(e)->SwitchLanguage(1); };
    AddButton("pl", LoadImage("Resource\\LeftArrow.pic"), 250, 432, -1, -1)
        ->SetCallback(kCallbackActivated, previousLanguage, self);
    AddButton("rl", LoadImage("Resource\\RightArrow.pic"), 445, 432, -1, -1)
        ->SetCallback(kCallbackActivated, nextLanguage, self);
    // Left empty here; LoadValues fills it with the chosen language's name.
    m_pLanguage = AddLabel("lang", 315, 445, 200, "", false);
    m_pMessage = AddLabel("msg", 30, 478, 470, GetString(14), false);

    // The stored volumes and filter are in force from start-up.
    LoadValues();
    if (SystemOptions* options = Options()) {
        ApplySoundVolume(options->m_nSoundVolume);
        ApplyMusicVolume(options->m_nMusicVolume);
        ApplySmoothImage(options->m_bSmoothImage);
    }
    // Hides the message whatever LoadValues' UpdateMessage decided; Show hides it again before it
    // reloads.
    m_pMessage->SetVisible(false);
}

void COptionsPage::Show(bool show)
{
    // Hiding ends the dialog's own modal loop, never another window's.
    if (!show) {
        if (UIManager::Get()->m_pModal == m_pWindow)
            UIManager::Get()->EndModal(-1);
        return;
    }
    // While any other modal window is running, the dialog does not open and the call has no
    // effect.
    if (UIManager::Get()->m_pModal)
        return;
    // Hidden before LoadValues, which shows it again only if a chosen value differs from the
    // stored one.
    m_pMessage->SetVisible(false);
    LoadValues();
    // Shown while the modal loop runs, so that the page table steps it every frame.
    m_bShown = true;
    // Reset on each opening, so a failed save from an earlier opening is not reported again.
    m_bSaveFailed = false;
    // Blocks until Accept or Back calls EndModal; m_bShown is cleared only after the loop returns.
    UIManager::Get()->RunModal(m_pWindow);
    m_bShown = false;
    // The choices stay in force for this run even when they could not be stored.
    if (m_bSaveFailed)
        ShowMessage(913, true, false, nullptr, nullptr);
}

void COptionsPage::Update()
{
    // The assignment inside the call records the position, so each new position is applied once:
    // when the slider moves from 40 to 55, ApplySoundVolume(55) runs in that frame and nothing
    // runs in the next.
    if (m_pSound->GetPosition() != m_nHeardSound)
        ApplySoundVolume(m_nHeardSound = m_pSound->GetPosition());
    if (m_pMusic->GetPosition() != m_nHeardMusic)
        ApplyMusicVolume(m_nHeardMusic = m_pMusic->GetPosition());
}

void COptionsPage::LoadValues()
{
    SystemOptions* options = Options();
    if (!options)
        return;
    m_pSound->Scroll(-100);
    m_pSound->Scroll(options->m_nSoundVolume);
    m_pMusic->Scroll(-100);
    m_pMusic->Scroll(options->m_nMusicVolume);
    // The loaded positions count as already heard, so the next Update does not apply them again.
    m_nHeardSound = m_pSound->GetPosition();
    m_nHeardMusic = m_pMusic->GetPosition();
    // The sizes that fit the display, and always the stored one, which the arrows start on.
    int displayWidth = 0, displayHeight = 0;
    if (plat::Window* window = GameWindow())
        window->DisplaySize(displayWidth, displayHeight);
    m_ScreenSizes = ListScreenSizes(displayWidth, displayHeight, options->m_nScrWidth, options->m_nScrHeight);
    // A negative result from FindScreenSize is raised to 0, so the arrows start on the first
    // listed size.
    m_nChosenSize = std::max(0, FindScreenSize(m_ScreenSizes, StoredScreenSize(*options)));
    ShowChosenScreenSize();
    // Any stored depth other than 32 checks the 16-bit button.
    if (options->m_nBitDepth == 32)
        m_pDepth32->SetChecked(true);
    else
        m_pDepth16->SetChecked(true);
    m_pSmooth->SetChecked(options->m_bSmoothImage);
    m_pVerbose->SetChecked(options->m_bVerbose);
    // The box shows the window as it is (F11 may have switched it since the last start); a
    // headless run has no window mode of its own and shows the stored one.
    plat::Window* window = GameWindow();
    m_bOpenedFullScreen = window && !window->IsHeadless() ? window->IsFullScreen() : options->m_bFullScreen;
    m_pFullScreen->SetChecked(m_bOpenedFullScreen);
    // The list is read again on every opening, so files added to the folder since the last opening
    // are offered.
    m_Languages = ListLanguages(m_strLanguageFolder.empty() ? ProgramFolder() : m_strLanguageFolder);
    m_nChosenLanguage = -1;
    // The stored file is matched without regard to case; if several entries match, the last one
    // wins; with no match the index stays -1 and the label shows the stored file name.
    for (size_t i = 0; i < m_Languages.size(); ++i)
        if (strcasecmp(m_Languages[i].file.c_str(), options->m_szLanguage) == 0)
            m_nChosenLanguage = static_cast<int>(i);
    ShowChosenLanguage();
    UpdateMessage();
}

void COptionsPage::UpdateMessage()
{
    SystemOptions* options = Options();
    if (!options)
        return;
    // Only 16 and 32 are compared, so a stored depth with any other value never counts as
    // differing.
    const bool depthDiffers = (m_pDepth32->IsChecked() && options->m_nBitDepth == 16) ||
                              (m_pDepth16->IsChecked() && options->m_nBitDepth == 32);
    // Only these three choices show the message; the volumes, smoothing, tutorials and full screen
    // take effect without it.
    m_pMessage->SetVisible(depthDiffers || ScreenSizeDiffers() || LanguageDiffers());
}

ScreenSizeChoice COptionsPage::ChosenScreenSize() const
{
    // An index outside the list, as with an empty list, falls back to the stored size, or to
    // matching the screen at 0 by 0 when there are no options.
    if (m_nChosenSize >= 0 && m_nChosenSize < static_cast<int>(m_ScreenSizes.size()))
        return m_ScreenSizes[static_cast<size_t>(m_nChosenSize)];
    const SystemOptions* options = Options();
    return options ? StoredScreenSize(*options) : ScreenSizeChoice{true, 0, 0};
}

bool COptionsPage::ScreenSizeDiffers() const
{
    const SystemOptions* options = Options();
    // Without options there is nothing to differ from, so the result is false.
    return options && !(ChosenScreenSize() == StoredScreenSize(*options));
}

bool COptionsPage::LanguageDiffers() const
{
    const SystemOptions* options = Options();
    // When no language is chosen (-1), the result is never a difference.
    return options && m_nChosenLanguage >= 0 &&
           strcasecmp(m_Languages[static_cast<size_t>(m_nChosenLanguage)].file.c_str(), options->m_szLanguage) != 0;
}

std::string COptionsPage::ChosenLanguageFile() const
{
    return m_nChosenLanguage >= 0 ? m_Languages[static_cast<size_t>(m_nChosenLanguage)].file : std::string();
}

void COptionsPage::SwitchLanguage(int step)
{
    if (m_Languages.empty())
        return;
    const int count = static_cast<int>(m_Languages.size());
    // From -1, any step lands on 0; otherwise the index wraps around: with 3 languages at index 0,
    // step -1 gives ((-1) % 3 + 3) % 3 = 2.
    m_nChosenLanguage = m_nChosenLanguage < 0 ? 0 : ((m_nChosenLanguage + step) % count + count) % count;
    ShowChosenLanguage();
    UpdateMessage();
}

void COptionsPage::ShowChosenLanguage()
{
    // The file in force that the folder no longer lists still shows by its file name.
    const SystemOptions* options = Options();
    m_pLanguage->SetText(m_nChosenLanguage >= 0 ? m_Languages[static_cast<size_t>(m_nChosenLanguage)].name.c_str()
                         : options                ? options->m_szLanguage
                                                  : "");
}

void COptionsPage::SwitchScreenSize(int step)
{
    if (m_ScreenSizes.empty())
        return;
    const int count = static_cast<int>(m_ScreenSizes.size());
    // Wraps the same way: index 0 of 4 sizes with step -1 gives 3, and index 3 with step 1 gives
    // 0.
    m_nChosenSize = ((m_nChosenSize + step) % count + count) % count;
    ShowChosenScreenSize();
    UpdateMessage();
}

void COptionsPage::ShowChosenScreenSize()
{
    const ScreenSizeChoice size = ChosenScreenSize();
    // Matching the screen has its own string whatever width and height it carries; two sizes have
    // fixed strings, and any other size goes through a format string with the width and then the
    // height.
    if (size.match)
        m_pResolution->SetText(GetString(149));
    else if (size.width == 800 && size.height == 600)
        m_pResolution->SetText(GetString(12));
    else if (size.width == 1024 && size.height == 768)
        m_pResolution->SetText(GetString(13));
    else
        m_pResolution->SetText(FormatNumbers(GetString(150), {size.width, size.height}).c_str());
}

void COptionsPage::Accept()
{
    if (SystemOptions* options = Options()) {
        // Matching the screen keeps the stored size for the day the choice is left again.
        const ScreenSizeChoice size = ChosenScreenSize();
        options->m_bMatchScreen = size.match;
        if (!size.match) {
            options->m_nScrWidth = size.width;
            options->m_nScrHeight = size.height;
        }
        // The depth is stored only as 32 or 16, according to which radio button is checked.
        options->m_nBitDepth = m_pDepth32->IsChecked() ? 32 : 16;
        options->m_bSmoothImage = m_pSmooth->IsChecked();
        options->m_bVerbose = m_pVerbose->IsChecked();
        options->m_bFullScreen = m_pFullScreen->IsChecked();
        options->m_nSoundVolume = m_pSound->GetPosition();
        options->m_nMusicVolume = m_pMusic->GetPosition();
        // Only a changed language reaches UseLanguage, so a stored file that the folder no longer
        // lists is kept when nothing else was chosen.
        if (LanguageDiffers())
            options->UseLanguage(ChosenLanguageFile().c_str(), false);
        // The save result is kept for Show, which reports a failure after the loop ends; the
        // values below are applied either way.
        m_bSaveFailed = !options->Save();
        ApplySoundVolume(options->m_nSoundVolume);
        ApplyMusicVolume(options->m_nMusicVolume);
        ApplySmoothImage(options->m_bSmoothImage);
        // All four are applied from the stored values, so the running game matches what was just
        // saved.
        ApplyFullScreen(options->m_bFullScreen);
    }
    // Closes with 0 even when there are no options to store.
    UIManager::Get()->EndModal(0);
}

void COptionsPage::Back()
{
    // The sliders are reloaded when the dialog opens again; what was heard goes back now.
    if (SystemOptions* options = Options()) {
        ApplySoundVolume(m_nHeardSound = options->m_nSoundVolume);
        ApplyMusicVolume(m_nHeardMusic = options->m_nMusicVolume);
    }
    // Puts back the window mode that LoadValues saw, undoing any switch made with the full-screen
    // box.
    ApplyFullScreen(m_bOpenedFullScreen);
    UIManager::Get()->EndModal(-1);
}

void COptionsPage::ApplySoundVolume(int volume)
{
    // Only the CommonSounds::kGroup volume is set; with no sound manager running, nothing happens.
    if (Singleton<SoundManager>::Exists())
        SoundManager::Get()->SetGroupVolume(volume, CommonSounds::kGroup);
}

void COptionsPage::ApplyMusicVolume(int volume)
{
    if (Singleton<MusicPlayer>::Exists())
        MusicPlayer::Get()->SetMusicVolume(volume);
}

void COptionsPage::ApplySmoothImage(bool smooth)
{
    if (CRenderer* renderer = pageart::Renderer())
        renderer->SetPointFilter(!smooth);
}

void COptionsPage::ApplyFullScreen(bool fullScreen)
{
    plat::Window* window = GameWindow();
    // The mode is toggled only when it differs from the request, so equal requests do nothing and
    // a headless window is never switched.
    if (window && !window->IsHeadless() && window->IsFullScreen() != fullScreen)
        window->ToggleFullScreen();
}
