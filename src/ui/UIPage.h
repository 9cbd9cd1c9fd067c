// CUIPage: the base of every page. Owns one window, loads the images it uses, and builds its
// widgets through factory operations that apply the page's default font, colours and metrics.
#pragma once

#include <cstdint>
#include <vector>

class CUIWindow;
class CUIButton;
class CUITextButton;
class CUIPicture;
class CUIFrame;
class CUICheckBox;
class CUILabel;
class CUIEditBox;
class CUITextArea;
class CUIScrollBar;
class CUIListBox;
class CUIItemList;
class CUIHotZone;
class CUIRadioButton;
class CUIRadioGroup;
class CUIOptionSpinner;

// Copying is deleted because a page holds its window pointer and the ids of its loaded images.
class CUIPage {
public:
    CUIPage() = default;
    CUIPage(const CUIPage&) = delete;
    CUIPage& operator=(const CUIPage&) = delete;

    // Slots in order.
    virtual void Show(bool show);
    // Build creates the page's window and widgets. It must call CreateRootWindow before any
    // factory operation, because factories throw when the page has no window.
    virtual void Build() = 0;
    virtual ~CUIPage() = default;

    // Has an effect only on the first call for a page.
    void CreateRootWindow(const char* name, int backgroundImage, int x, int y, int layer);
    int LoadImage(const char* path);
    CUIWindow* Window() const { return m_pWindow; }
    bool IsShown() const { return m_bShown; }
    const std::vector<int>& Images() const { return m_Images; }

    // Widget factory; sounds are sound ids (-1 = silent).
    CUIButton* AddButton(const char* name, int image, int x, int y, int clickSound, int hoverSound);
    CUITextButton* AddTextButton(const char* name, int image, const char* caption, int x, int y, int clickSound,
                                 int hoverSound);
    CUIPicture* AddPicture(const char* name, int image, int x, int y);
    CUIFrame* AddFrame(const char* name, int image, int x, int y, int w, int h, int cornerWidth, int cornerHeight,
                       bool fitToWindow);
    CUICheckBox* AddCheckBox(const char* name, int image, int x, int y, const char* caption, int clickSound);
    CUILabel* AddLabel(const char* name, int x, int y, int width, const char* text, bool wrap);
    CUIEditBox* AddEditBox(const char* name, int image, int x, int y, const char* text, int typingSound);
    CUITextArea* AddTextArea(const char* name, int image, int x, int y, const char* text, int typingSound);
    CUIScrollBar* AddScrollBar(const char* name, int image, int thumbImage, int arrowImage, int x, int y, int minimum,
                               int maximum, int step, bool vertical);
    CUIListBox* AddListBox(const char* name, int image, int x, int y, CUIScrollBar* scrollBar, int selectSound);
    CUIItemList* AddItemList(const char* name, int image, int x, int y, int w, int h);
    CUIHotZone* AddHotZone(const char* name, int x, int y, int w, int h, int clickSound);
    CUIRadioButton* AddRadioButton(const char* name, int image, int x, int y, const char* caption, bool newGroup,
                                   int clickSound);
    CUIOptionSpinner* AddOptionSpinner(const char* name, int x, int y, int buttonImage, int spinnerImage, int gap,
                                       int clickSound, int hoverSound);

    // Mirrors the last Show state, so repeated Show calls do nothing.
    bool m_bShown = false;
    // Passed to the backend on every LoadImage. When false, hiding the page releases its images.
    bool m_bKeepImages = true;
    CUIWindow* m_pWindow = nullptr;
    // Default caption colours that the factories copy into each widget.
    uint32_t m_nTextColour = 0xFFFFFFFF;
    uint32_t m_nHighlightColour = 0xFFFF8A00;
    uint32_t m_nThirdColour = 0xFF000000;
    int m_nFont = 0;
    // Text margins go to edit boxes and text areas; list margins go to list boxes.
    int m_nTextMarginX = 8;
    int m_nTextMarginY = 2;
    int m_nListMarginX = 10;
    int m_nListMarginY = 8;
    // The group that AddRadioButton joins new buttons to; null until the first radio button.
    CUIRadioGroup* m_pRadioGroup = nullptr;
    // Every id returned by LoadImage, in load order.
    std::vector<int> m_Images;
};
