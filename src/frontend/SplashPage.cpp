// The splash.
#include "frontend/SplashPage.h"

#include "core/Files.h"
#include "core/StringTable.h"
#include "frontend/FrontEnd.h"
#include "frontend/PlayerProfiles.h"
#include "pages/PageTables.h"
#include "pages/PageArt.h"
#include "ui/UIBackend.h"
#include "ui/UIHotZone.h"
#include "ui/UIManager.h"
#include "ui/UIPicture.h"
#include "ui/UIWindow.h"

namespace {

// m_nUser holds the page pointer passed as self to SetCallback.
CSplashPage* PageOf(CUIEvent* event) { return reinterpret_cast<CSplashPage*>(event->m_nUser); }

} // namespace

CSplashPage::CSplashPage() { m_bKeepImages = false; }

void CSplashPage::Build()
{
    CreateRootWindow("splash", -1, 0, 0, 0);
    m_pWindow->SetSize(1024, 768);
    // The black picture covers the whole window; its transparency is the fade that SetOverlay
    // writes.
    m_pBlack = AddPicture("black", LoadImage("Resource\\black.pic"), 0, 0);
    m_pBlack->SetSize(1024, 768);
    // One hot zone over the whole screen; both a click (activated) and a character key call Skip.
    m_pCtrl = AddHotZone("ctrl", 0, 0, 1024, 768, -1);
    const intptr_t self = reinterpret_cast<intptr_t>(this);
    const UICallback skip = [](const char*, CUIEvent* e) { PageOf(e)->Skip(); };
    m_pCtrl->SetCallback(kCallbackActivated, skip, self);
    m_pCtrl->SetCallback(kCallbackHotZoneChar, skip, self);
}

bool CSplashPage::LoadPicture(int n)
{
    // Picture n's path is string 800 + n, so picture 2 reads string 802.
    const int number = kFirstPictureString + n;
    if (!StringTable::Instance().Has(number))
        return false;
    const char* path = GetString(number);
    // The path comes from the language file: only a picture inside the game's folders is shown.
    if (!*path || !IsSafeDataPath(path) || !FileExists(path))
        return false;
    // A negative handle means the picture failed to load.
    m_nImage = UIManager::Backend().LoadImage(path, true);
    if (m_nImage < 0)
        return false;
    m_pWindow->SetBackground(m_nImage, true);
    m_pWindow->SetSize(1024, 768);
    return true;
}

void CSplashPage::Show(bool show)
{
    // The state resets only when the page goes from hidden to shown, so a repeated Show(true) does
    // not restart the pictures.
    if (show && !m_bShown) {
        m_nPicture = 0;
        m_fFade = 0.0f;
        // Without a first picture the splash only reveals the main menu.
        m_nPhase = LoadPicture(0) ? kFadeIn : kReveal;
        // The fade is 0 at this point, so this writes a transparency of 0 to the black overlay.
        SetOverlay();
    }
    CMenuPage::Show(show);
    if (show)
        m_pWindow->SetFocus(m_pCtrl);
}

void CSplashPage::SetOverlay() { m_pBlack->m_nExtraTransparency = static_cast<int>(m_fFade); }

void CSplashPage::Skip()
{
    // Skip acts only during a hold; in every other phase it does nothing.
    if (m_nPhase == kHold)
        m_nPhase = kFadeOut;
}

void CSplashPage::Update()
{
    const float step = pageart::FrameStep(20.0f);
    switch (m_nPhase) {
    case kFadeIn:
        m_fFade += step;
        // Clamped at 255 before the hold timer starts, so the hold always begins at full value.
        if (m_fFade >= 255.0f) {
            m_fFade = 255.0f;
            m_Timer.Start(kHoldTime);
            m_nPhase = kHold;
        }
        SetOverlay();
        break;
    case kHold:
        if (m_Timer.Fired())
            m_nPhase = kFadeOut;
        break;
    case kFadeOut:
        m_fFade -= step;
        if (m_fFade <= 0.0f) {
            m_fFade = 0.0f;
            m_nPhase = kNext;
        }
        SetOverlay();
        break;
    case kNext:
        // The previous picture is released before the next is loaded; when none loads, the
        // background is cleared and the black overlay starts to fade out over the menu.
        ++m_nPicture;
        if (m_nImage >= 0)
            UIManager::Backend().ReleaseImage(m_nImage);
        m_nImage = -1;
        if (LoadPicture(m_nPicture)) {
            m_nPhase = kFadeIn;
        } else {
            m_pWindow->SetBackground(-1, false);
            m_nPhase = kReveal;
        }
        break;
    case kReveal:
        // The black overlay fades away over the main menu below.
        m_fFade += step;
        // Stops once the fade passes 254 and then sets it to exactly 255.
        if (m_fFade > 254.0f) {
            m_fFade = 255.0f;
            m_nPhase = kDone;
        }
        SetOverlay();
        break;
    case kDone:
        // Hides the splash; if the profile list exists but holds no profile, the new-profile page
        // opens.
        Show(false);
        // A first start: the player is asked for a name before anything else.
        if (PlayerProfiles::Exists() && Singleton<PlayerProfiles>::Get()->Count() == 0)
            if (CMenuPage* newProfile = frontend::Page(MenuPageSlots::kNewProfilePage))
                newProfile->Show(true);
        break;
    default:
        break;
    }
}
