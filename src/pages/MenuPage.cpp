// The menus' page base.
#include "pages/MenuPage.h"

CMenuPage::CMenuPage()
{
    m_nHighlightColour = 0xFFFFFFFF;
    m_nTextMarginX = 7;
    m_nTextMarginY = 7;
}
