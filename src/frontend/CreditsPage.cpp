// The credits page.
#include "frontend/CreditsPage.h"

#include "core/StringTable.h"
#include "pages/PageTables.h"
#include "pages/TransitionPage.h"
#include "ui/UIHotZone.h"
#include "ui/UILabel.h"
#include "ui/UIWindow.h"

const CCreditsPage::Line CCreditsPage::kLines[10] = {
    {455, 70}, {280, 165}, {220, 205}, {735, 165}, {690, 205}, {300, 380}, {220, 420}, {765, 380}, {755, 420}, {355, 650},
};

void CCreditsPage::Build()
{
    CreateRootWindow("main", LoadImage("Resource\\CreditBk.pic"), 0, 0, 0);
    m_pWindow->SetSize(1024, 768);
    m_pWindow->SetBackground(m_Images.back(), true);
    m_nFont = 1;
    m_nTextColour = 0xFFFFFFFF;
    CUIWidget* back = AddHotZone("back", 0, 0, 1024, 768, -1);
    m_pWindow->SetKeyButtons(back, back);
    back->SetCallback(kCallbackActivated, [](const char*, CUIEvent*) {
        if (MenuTable() && MenuTable()->Transition())
            MenuTable()->Transition()->SwitchTo(MenuPageSlots::kMainPage, CTransitionPage::kShowPage);
    }, 0);
    for (int i = 0; i < 10; ++i)
        AddLabel("lbl", kLines[i].x, kLines[i].y, 200, GetString(820 + i), false);
}
