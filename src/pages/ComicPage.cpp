// The comic page.
#include "pages/ComicPage.h"

#include "audio/CommonSounds.h"
#include "core/Files.h"
#include "core/StringTable.h"
#include "pages/PageArt.h"
#include "play/GameControl.h"
#include "puzzle/PuzzelManager.h"
#include "ui/UIBackend.h"
#include "ui/UIButton.h"
#include "ui/UIHotZone.h"
#include "ui/UIManager.h"
#include "ui/UIPicture.h"
#include "ui/UIWindow.h"

#include <algorithm>

namespace {

// Callbacks carry the page pointer in m_nUser, set from self in Build. This casts it back.
CComicPage* PageOf(CUIEvent* event) { return reinterpret_cast<CComicPage*>(event->m_nUser); }

void SetMuted(bool muted)
{
    if (CommonSounds::Exists())
        CommonSounds::Get()->SetMuted(muted);
}

} // namespace

CComicPage::CComicPage() { m_bKeepImages = false; }

void CComicPage::Build()
{
    CreateRootWindow("comics", -1, 0, 0, 2);
    m_pWindow->SetSize(1024, 768);
    const intptr_t self = reinterpret_cast<intptr_t>(this);
    // The continue button and the hot zone share this callback. Close ignores repeats, so only the
    // first click starts the fade.
    const UICallback close = [](const char*, CUIEvent* e) { PageOf(e)->Close(); };

    m_pComic = AddPicture("fadein", -1, 0, 0);
    m_pClose = AddTextButton("but", LoadImage("Resource\\button.pic"), GetString(82), 815, 710, -1, -1);
    m_pClose->SetCallback(kCallbackActivated, close, self);
    m_pWindow->SetKeyButtons(m_pClose, m_pClose);
    m_pZone = AddHotZone("but", 0, 0, 1024, 768, -1);
    m_pZone->SetCallback(kCallbackActivated, close, self);
    m_pBlack = AddPicture("fadein", LoadImage("Resource\\black.pic"), 0, 0);
    m_pBlack->SetSize(1024, 768);
}

void CComicPage::ShowComic(const char* path)
{
    SetMuted(true);
    m_bClosing = false;
    // The path comes from a puzzle info file: a picture outside the game's folders is not shown.
    int picture = -1;
    // A null, empty or rejected path leaves picture at -1, and that -1 goes to SetImage.
    if (path && *path && IsSafeDataPath(path)) {
        picture = UIManager::Backend().LoadImage(path, m_bKeepImages);
        // Each image index is recorded once, so showing the same comic again adds no duplicate.
        if (picture >= 0 && std::find(m_Images.begin(), m_Images.end(), picture) == m_Images.end())
            m_Images.push_back(picture);
    }
    m_pComic->SetImage(picture);
    m_pComic->SetPosition(0, 0);
    m_pComic->SetVisible(true);
    m_pClose->SetVisible(true);
    m_pBlack->SetVisible(false);
    // The overlay starts hidden and at 255, matching m_fFade.
    m_pBlack->m_nExtraTransparency = 255;
    m_fFade = 255.0f;
    // Input is forced on so a click can close the comic. Close restores the saved state.
    m_bSavedInput = UIManager::Get()->m_bInputEnabled;
    UIManager::Get()->m_bInputEnabled = true;
    if (PuzzelManager::Exists())
        PuzzelManager::Get()->CenterOn(0.0f);
    Show(true);
}

void CComicPage::Close()
{
    if (m_bClosing)
        return;
    m_bClosing = true;
    UIManager::Get()->m_bInputEnabled = m_bSavedInput;
}

void CComicPage::Update()
{
    if (!m_bClosing)
        return;
    // The fade keeps its fractions, so that it also moves when frames are very short.
    const float step = pageart::FrameStep(10.0f);
    m_pBlack->SetVisible(true);
    // The comic's visibility tells the phases apart: visible means fading to black, hidden means
    // fading back.
    if (m_pComic->IsVisible()) {
        // Fading to black over the picture.
        m_fFade -= step;
        m_pBlack->m_nExtraTransparency = static_cast<int>(m_fFade);
        // With a step of 10, 255 falls by 10 each frame; on the 26th frame it reaches -5, is
        // clamped to 0, and the comic hides.
        if (m_fFade <= 0.0f) {
            m_fFade = 0.0f;
            m_pBlack->m_nExtraTransparency = 0;
            m_pComic->SetVisible(false);
            m_pClose->SetVisible(false);
            SetMuted(false);
        }
        // The fade back starts on the next frame.
        return;
    }
    // Fading from black to the level.
    m_fFade += step;
    m_pBlack->m_nExtraTransparency = static_cast<int>(m_fFade);
    if (m_fFade >= 255.0f) {
        m_pBlack->m_nExtraTransparency = 255;
        // Clearing m_bClosing idles Update and lets a later Close run again. ComicDone is called
        // before the page hides.
        m_bClosing = false;
        if (IGameControl* game = GameControl())
            game->ComicDone();
        Show(false);
    }
}
