// The rules list dialog.
#include "pages/RulesPage.h"

#include "core/StringTable.h"
#include "pages/RuleItem.h"
#include "puzzle/Animal.h"
#include "puzzle/PuzzelManager.h"
#include "ui/UIButton.h"
#include "ui/UIListBox.h"
#include "ui/UIManager.h"
#include "ui/UIPicture.h"
#include "ui/UIScrollBar.h"
#include "ui/UIWindow.h"

void CRulesPage::Build()
{
    CreateFramedDialog("sld", 475, 500, 2);

    m_pBack = AddTextButton("but", LoadImage("Resource\\button.pic"), GetString(128), 160, 425, -1, -1);
    m_pWindow->SetKeyButtons(m_pBack, m_pBack);
    // Activating the back button ends the modal loop that Show starts, with result 1.
    m_pBack->SetCallback(kCallbackActivated, [](const char*, CUIEvent*) { UIManager::Get()->EndModal(1); }, 0);
    m_pRules = AddItemList("rules", LoadImage("Resource\\RuleList.pic"), 30, 30, 0, 0);
    m_pScroll = AddScrollBar("sb", LoadImage("Resource\\big_scrollbk.pic"), LoadImage("Resource\\big_scroll.pic"),
                             LoadImage("Resource\\ScrollArrow.pic"), 410, 50, 0, 100, 1, true);
    m_pRules->AttachScrollBar(m_pScroll);
    // Both pictures are loaded once here and handed to every CRuleItem that Fill makes.
    m_nEatPicture = LoadImage("Resource\\EatPic.pic");
    m_nNotEatPicture = LoadImage("Resource\\NotEatPic.pic");
}

void CRulesPage::Fill()
{
    // The list is emptied first, so each showing rebuilds it from the level loaded at that time,
    // without duplicates.
    m_pRules->ClearItems();
    if (!PuzzelManager::Exists())
        return;
    // Each type's m_Rules holds groups of rules; every rule of every group of every type gets one
    // attempt at a row.
    for (const CAnimal* type : PuzzelManager::Get()->m_Types) {
        for (const auto& rules : type->m_Rules) {
            for (const EatRule* rule : rules) {
                auto* item = new CRuleItem("ruleitem");
                // For a null rule, or one whose types the level lacks, the item is deleted at
                // once; only items that were set up reach the list.
                if (rule && item->Setup(*rule, m_pRules->Font(), m_pRules->TextColour(), m_nEatPicture,
                                        m_nNotEatPicture))
                    m_pRules->AddItemWidget(item, 0);
                else
                    delete item;
            }
        }
    }
}

void CRulesPage::Show(bool show)
{
    if (!show)
        return;
    Fill();
    UIManager::Get()->RunModal(m_pWindow);
}
