// The menus' page base.
#include "pages/MenuPage.h"

#include "ui/UIWindow.h"

CMenuPage::CMenuPage()
{
    m_nHighlightColour = 0xFFFFFFFF;
    m_nTextMarginX = 7;
    m_nTextMarginY = 7;
}

CUIFrame* CMenuPage::CreateFramedDialog(const char* name, int width, int height, int layer)
{
    CreateRootWindow(name, -1, 0, 0, layer);
    m_pWindow->SetSize(width, height);
    // Centres on the 1024 x 768 screen by integer halving: a 475 x 500 dialog lands at (274, 134),
    // and the frame spans the whole window.
    m_pWindow->SetPosition((1024 - width) / 2, (768 - height) / 2);
    return AddFrame("bk", LoadImage("Resource\\PageBk.pic"), 0, 0, width, height, 55, 55, true);
}
