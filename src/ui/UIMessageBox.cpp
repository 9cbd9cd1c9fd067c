// The message box.
#include "ui/UIMessageBox.h"

#include "core/StringTable.h"
#include "ui/UIBackend.h"
#include "ui/UIButton.h"
#include "ui/UILabel.h"
#include "ui/UIManager.h"
#include "ui/UIWindow.h"

#include <memory>

namespace {

// The message box measures 480 by 220 logical pixels. Build uses these for the frame, for centring
// and for the button places. On a 1024 x 768 screen, for example, the window lands at (272, 274).
constexpr int kWidth = 480;
constexpr int kHeight = 220;

// Button callbacks that end the running modal window: the first button with result 0 and the
// second with 1. RunMessageBox treats only 0 as true.
void EndWithFirst(const char*, CUIEvent*) { UIManager::Get()->EndModal(0); }
void EndWithSecond(const char*, CUIEvent*) { UIManager::Get()->EndModal(1); }

} // namespace

// These override the CUIPage caption colours with a near-white text colour and a white highlight.
// Because m_bKeepImages is true, the page keeps its images when it is hidden.
CUIMessageBox::CUIMessageBox()
{
    m_nTextColour = 0xFFF0F0F0;
    m_nHighlightColour = 0xFFFFFFFF;
    m_bKeepImages = true;
    m_nFont = 0;
}

void CUIMessageBox::Build()
{
    // The window, 480 x 220 on layer 2.
    if (!m_pWindow)
        CreateRootWindow("sld", -1, 0, 0, 2);
    // CreateRootWindow makes a 0 x 0 window, so the size must be set before the frame, which is
    // fitted to the window's rect, and before the centring below.
    m_pWindow->SetSize(kWidth, kHeight);
    // The frame fitted to the window.
    AddFrame("bk", LoadImage("Resource\\PageBk.pic"), 0, 0, kWidth, kHeight, 55, 55, true);
    // Centred on the logical screen.
    plat::Point screen = UIManager::Backend().ScreenSize();
    // Centring formula: for a 800 x 600 screen, x = (800 - 480) / 2 = 160 and y = (600 - 220) / 2
    // = 190.
    m_pWindow->SetPosition((screen.x - kWidth) / 2, (screen.y - kHeight) / 2);
    // The message.
    m_pLabel = AddLabel("text", 30, 30, 420, "Message box text goes here", true);
    // Button places from the button image (a button shows a quarter of it).
    int image = LoadImage("Resource\\button.pic");
    // One button is a quarter of the image width and its full height. For a 400 x 40 image: first
    // x = 35, second x = 480 - 100 - 35 = 345, centred x = (480 - 100) / 2 = 190, and y = 220 - 40
    // - 25 = 155.
    plat::Point size = UIManager::Backend().ImageSize(image);
    m_nFirstX = 35;
    m_nSecondX = kWidth - size.x / 4 - 35;
    m_nCentredX = (kWidth - size.x / 4) / 2;
    m_nButtonY = kHeight - size.y - 25;
    // The two buttons.
    m_pFirst = AddTextButton("but", image, GetString(2), m_nFirstX, m_nButtonY, -1, -1);
    m_pFirst->SetCallback(kCallbackActivated, &EndWithFirst, 0);
    m_pSecond = AddTextButton("but", image, GetString(3), m_nSecondX, m_nButtonY, -1, -1);
    m_pSecond->SetCallback(kCallbackActivated, &EndWithSecond, 0);
}

// Before Build there is no label, so the text is dropped.
void CUIMessageBox::SetMessage(const char* text)
{
    if (m_pLabel)
        m_pLabel->SetText(text);
}

void CUIMessageBox::SetButtonCaptions(const char* first, const char* second)
{
    if (m_pFirst)
        m_pFirst->SetText(first);
    if (m_pSecond)
        m_pSecond->SetText(second);
}

// Both buttons are moved back to their side places, because ShowFirstButton or ShowSecondButton
// may have centred one of them earlier.
void CUIMessageBox::ShowBothButtons()
{
    if (!m_pFirst || !m_pSecond)
        return;
    m_pFirst->SetPosition(m_nFirstX, m_nButtonY);
    m_pSecond->SetPosition(m_nSecondX, m_nButtonY);
    m_pFirst->SetVisible(true);
    m_pSecond->SetVisible(true);
    // Enter answers with the first button, Escape with the second.
    m_pWindow->SetKeyButtons(m_pFirst, m_pSecond);
}

// Only the first button stays visible, centred. The second is hidden, so it cannot end the box
// with 1.
void CUIMessageBox::ShowFirstButton()
{
    if (!m_pFirst || !m_pSecond)
        return;
    m_pFirst->SetVisible(true);
    m_pFirst->SetPosition(m_nCentredX, m_nButtonY);
    m_pSecond->SetVisible(false);
    // One button: both keys press it.
    m_pWindow->SetKeyButtons(m_pFirst, m_pFirst);
}

void CUIMessageBox::ShowSecondButton()
{
    if (!m_pFirst || !m_pSecond)
        return;
    m_pSecond->SetVisible(true);
    m_pSecond->SetPosition(m_nCentredX, m_nButtonY);
    m_pFirst->SetVisible(false);
    m_pWindow->SetKeyButtons(m_pSecond, m_pSecond);
}

// Without a window the result is false. Otherwise it is true only when RunModal returns 0, which
// the first button's callback passes to EndModal.
bool CUIMessageBox::RunMessageBox() { return m_pWindow && UIManager::Get()->RunModal(m_pWindow) == 0; }

// The unique_ptr destroys the box when the function returns. If both flags are false, no Show call
// runs, so the buttons keep Build's places and no key buttons are set.
bool ShowMessage(int textNumber, bool first, bool second, const char* firstCaption, const char* secondCaption)
{
    auto box = std::make_unique<CUIMessageBox>();
    box->Build();
    box->SetMessage(GetString(textNumber));
    box->SetButtonCaptions(firstCaption ? firstCaption : GetString(2), secondCaption ? secondCaption : GetString(3));
    if (first && second)
        box->ShowBothButtons();
    else if (first)
        box->ShowFirstButton();
    else if (second)
        box->ShowSecondButton();
    return box->RunMessageBox();
}
