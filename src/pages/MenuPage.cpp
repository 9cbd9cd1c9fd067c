// The menus' page base.
#include "pages/MenuPage.h"

#include "pages/GameControl.h"

namespace {
IGameControl* s_pGameControl = nullptr;
}

CMenuPage::CMenuPage()
{
    m_nHighlightColour = 0xFFFFFFFF;
    m_nTextMarginX = 7;
    m_nTextMarginY = 7;
}

IGameControl* GameControl() { return s_pGameControl; }

void SetGameControl(IGameControl* control) { s_pGameControl = control; }
