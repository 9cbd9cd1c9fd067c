// The credits page.
#include "frontend/CreditsPage.h"

#include "core/StringTable.h"
#include "pages/PageTables.h"
#include "pages/TransitionPage.h"
#include "ui/UIHotZone.h"
#include "ui/UILabel.h"
#include "ui/UIWindow.h"

// The room each line has on the picture (the string table's check holds every language to it;
// long lines break by hand). The third column's lower block stands left of the right-hand tree,
// which starts at x = 855, and the second one's heading moves left to leave a gap between them.
const CCreditsPage::Line CCreditsPage::kLines[10] = {
    {455, 70, 200},  {280, 165, 340}, {220, 205, 340}, {735, 165, 280}, {690, 205, 324},
    {268, 380, 320}, {220, 420, 340}, {600, 380, 250}, {600, 420, 250}, {355, 650, 340},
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
        AddLabel("lbl", kLines[i].x, kLines[i].y, kLines[i].width, GetString(820 + i), false);
}
