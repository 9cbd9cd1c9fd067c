// The page base and its widget factory.
#include "ui/UIPage.h"

#include "core/common.h"

#include "ui/UIBackend.h"
#include "ui/UIButton.h"
#include "ui/UICheckBox.h"
#include "ui/UIEditBox.h"
#include "ui/UIHotZone.h"
#include "ui/UILabel.h"
#include "ui/UIListBox.h"
#include "ui/UIManager.h"
#include "ui/UIOptionSpinner.h"
#include "ui/UIPicture.h"
#include "ui/UIScrollBar.h"
#include "ui/UITextArea.h"
#include "ui/UIWindow.h"

namespace {

// Adds the widget to the page's window; a page without a window keeps nothing, so the widget
// would leak: such a call is a programming error and fails loudly.
template <class T>
T* Added(CUIWindow* window, T* widget)
{
    // The Exception is thrown as a heap pointer, so a handler must catch Exception*.
    if (!window) {
        delete widget;
        throw new Exception("The page has no window", "CUIPage", nullptr, __LINE__, __FILE__);
    }
    window->AddWidget(widget);
    return widget;
}

} // namespace

// Repeated calls with the same state do nothing. Hiding releases every image id in m_Images
// through the backend when images are not kept.
void CUIPage::Show(bool show)
{
    if (m_bShown == show)
        return;
    m_bShown = show;
    if (show) {
        UIManager::Get()->ShowWindow(m_pWindow);
        return;
    }
    UIManager::Get()->HideWindow(m_pWindow);
    if (!m_bKeepImages)
        for (int id : m_Images)
            UIManager::Backend().ReleaseImage(id);
}

// A page gets one window: later calls keep the first. The window starts at 0 x 0, so the page must
// size it itself.
void CUIPage::CreateRootWindow(const char* name, int backgroundImage, int x, int y, int layer)
{
    if (m_pWindow)
        return;
    m_pWindow = UIManager::Get()->CreateWindow(name, x, y, 0, 0, layer);
    m_pWindow->SetBackground(backgroundImage, false);
}

// Each call appends the id, even for a path loaded before, so Show(false) can release every loaded
// id.
int CUIPage::LoadImage(const char* path)
{
    int id = UIManager::Backend().LoadImage(path, m_bKeepImages);
    m_Images.push_back(id);
    return id;
}

CUIButton* CUIPage::AddButton(const char* name, int image, int x, int y, int clickSound, int hoverSound)
{
    auto* widget = new CUIButton(name);
    widget->SetImage(image);
    widget->SetPosition(x, y);
    widget->SetSound(kSoundMouseDown, clickSound);
    widget->SetSound(kSoundMouseEnter, hoverSound);
    return Added(m_pWindow, widget);
}

CUITextButton* CUIPage::AddTextButton(const char* name, int image, const char* caption, int x, int y,
                                      int clickSound, int hoverSound)
{
    // Font, colours and sounds are copied from the page at creation. Later changes to the page
    // fields leave existing widgets as they are.
    auto* widget = new CUITextButton(name);
    widget->SetImage(image);
    widget->SetText(caption);
    widget->SetFont(m_nFont);
    widget->SetCaptionColours(m_nTextColour, m_nHighlightColour);
    widget->SetPosition(x, y);
    widget->SetSound(kSoundMouseDown, clickSound);
    widget->SetSound(kSoundMouseEnter, hoverSound);
    return Added(m_pWindow, widget);
}

CUIPicture* CUIPage::AddPicture(const char* name, int image, int x, int y)
{
    auto* widget = new CUIPicture(name);
    // Mouse-transparent so clicks pass through to widgets underneath.
    widget->m_bMouseTransparent = true;
    widget->SetImage(image);
    widget->SetPosition(x, y);
    return Added(m_pWindow, widget);
}

CUIFrame* CUIPage::AddFrame(const char* name, int image, int x, int y, int w, int h, int cornerWidth,
                            int cornerHeight, bool fitToWindow)
{
    auto* widget = new CUIFrame(name);
    widget->m_bMouseTransparent = true;
    widget->SetImage(image);
    widget->SetPosition(x, y);
    // SetSize must follow SetImage, because CUIPicture::SetImage resizes the widget to the whole
    // image and would discard w and h.
    widget->SetSize(w, h);
    widget->SetFrameValues(cornerWidth, cornerHeight, fitToWindow);
    return Added(m_pWindow, widget);
}

CUICheckBox* CUIPage::AddCheckBox(const char* name, int image, int x, int y, const char* caption, int clickSound)
{
    auto* widget = new CUICheckBox(name);
    widget->SetImage(image);
    widget->SetPosition(x, y);
    widget->SetFont(m_nFont);
    widget->SetTextColour(m_nTextColour);
    widget->SetText(caption);
    widget->SetSound(kSoundMouseDown, clickSound);
    return Added(m_pWindow, widget);
}

CUILabel* CUIPage::AddLabel(const char* name, int x, int y, int width, const char* text, bool wrap)
{
    auto* widget = new CUILabel(name);
    widget->SetPosition(x, y);
    // The label gets a fixed height of 100, and Layout runs after the width and wrap flag are set
    // but before the colour and text are applied.
    widget->SetSize(width, 100);
    widget->SetFont(m_nFont);
    widget->m_bWrap = wrap;
    widget->Layout();
    widget->SetTextColour(m_nTextColour);
    widget->SetText(text);
    return Added(m_pWindow, widget);
}

CUIEditBox* CUIPage::AddEditBox(const char* name, int image, int x, int y, const char* text, int typingSound)
{
    auto* widget = new CUIEditBox(name);
    widget->SetImage(image);
    widget->SetMargins(m_nTextMarginX, m_nTextMarginY);
    widget->SetPosition(x, y);
    widget->SetFont(m_nFont);
    widget->SetTextColour(m_nTextColour);
    // A null text leaves the edit box's own text. AddTextArea passes its text on unchecked.
    if (text)
        widget->SetText(text);
    widget->SetSound(kSoundChar, typingSound);
    return Added(m_pWindow, widget);
}

CUITextArea* CUIPage::AddTextArea(const char* name, int image, int x, int y, const char* text, int typingSound)
{
    auto* widget = new CUITextArea(name);
    widget->SetImage(image);
    widget->SetMargins(m_nTextMarginX, m_nTextMarginY);
    widget->SetPosition(x, y);
    widget->SetFont(m_nFont);
    widget->SetTextColour(m_nTextColour);
    widget->SetText(text);
    widget->SetSound(kSoundChar, typingSound);
    return Added(m_pWindow, widget);
}

CUIScrollBar* CUIPage::AddScrollBar(const char* name, int image, int thumbImage, int arrowImage, int x, int y,
                                    int minimum, int maximum, int step, bool vertical)
{
    // Unlike the other factories, the scroll bar is added first and configured afterwards.
    auto* widget = Added(m_pWindow, new CUIScrollBar(name, vertical));
    widget->SetPosition(x, y);
    widget->SetImage(image);
    widget->SetThumbImage(thumbImage);
    widget->SetArrowImage(arrowImage);
    widget->SetRange(minimum, maximum, step);
    return widget;
}

CUIListBox* CUIPage::AddListBox(const char* name, int image, int x, int y, CUIScrollBar* scrollBar, int selectSound)
{
    auto* widget = new CUIListBox(name);
    widget->SetImage(image);
    widget->SetPosition(x, y);
    widget->SetFont(m_nFont);
    widget->SetTextColour(m_nTextColour);
    widget->SetSelectionColour(m_nHighlightColour);
    widget->SetMargins(m_nListMarginX, m_nListMarginY);
    widget->SetSound(kSoundItemChanged, selectSound);
    // The scroll bar is attached after the list box is in the window; it normally comes from
    // AddScrollBar, which already added it.
    Added(m_pWindow, widget);
    if (scrollBar)
        widget->AttachScrollBar(scrollBar);
    return widget;
}

CUIItemList* CUIPage::AddItemList(const char* name, int image, int x, int y, int w, int h)
{
    auto* widget = new CUIItemList(name);
    widget->SetFont(m_nFont);
    widget->SetTextColour(m_nTextColour);
    // Only positive image ids are applied, and a size only when both sides are positive; otherwise
    // the widget keeps its own defaults.
    if (image > 0)
        widget->SetImage(image);
    widget->SetPosition(x, y);
    if (w > 0 && h > 0)
        widget->SetSize(w, h);
    return Added(m_pWindow, widget);
}

CUIHotZone* CUIPage::AddHotZone(const char* name, int x, int y, int w, int h, int clickSound)
{
    auto* widget = new CUIHotZone(name);
    widget->SetPosition(x, y);
    widget->SetSize(w, h);
    widget->SetSound(kSoundMouseDown, clickSound);
    return Added(m_pWindow, widget);
}

CUIRadioButton* CUIPage::AddRadioButton(const char* name, int image, int x, int y, const char* caption,
                                        bool newGroup, int clickSound)
{
    auto* widget = new CUIRadioButton(name);
    widget->SetImage(image);
    widget->SetPosition(x, y);
    widget->SetFont(m_nFont);
    widget->SetTextColour(m_nTextColour);
    widget->SetText(caption);
    widget->SetSound(kSoundMouseDown, clickSound);
    // The page's first radio button, or one with newGroup, opens a new group. Every later button
    // joins the most recent group.
    Added(m_pWindow, widget);
    if (!m_pRadioGroup || newGroup)
        m_pRadioGroup = new CUIRadioGroup;
    widget->JoinGroup(m_pRadioGroup);
    return widget;
}

CUIOptionSpinner* CUIPage::AddOptionSpinner(const char* name, int x, int y, int buttonImage, int spinnerImage,
                                            int gap, int clickSound, int hoverSound)
{
    // The order matters. The gap, font and position are set first because AttachSpinner lays out
    // from m_nGap and m_Rect. The spinner's parent is set later through AdoptSpinner.
    auto* widget = new CUIOptionSpinner(name);
    widget->SetGap(gap);
    widget->SetFont(m_nFont);
    widget->SetCaptionColours(m_nTextColour, m_nHighlightColour);
    widget->SetPosition(x, y);
    widget->AttachSpinner(buttonImage, spinnerImage);
    widget->SetSound(kSoundMouseDown, clickSound);
    widget->SetSound(kSoundMouseEnter, hoverSound);
    return Added(m_pWindow, widget);
}
