// A row of the rules list.
#include "pages/RuleItem.h"

#include "core/StringTable.h"
#include "puzzle/Animal.h"
#include "puzzle/EatRule.h"
#include "puzzle/PuzzelManager.h"
#include "ui/UIBackend.h"
#include "ui/UILabel.h"

#include <algorithm>

CRuleItem::CRuleItem(const char* name) : CUIWidget(name) {}

// The item owns its description label: Setup replaces it and the destructor deletes it.
CRuleItem::~CRuleItem() { delete m_pDesc; }

bool CRuleItem::Setup(const EatRule& rule, int font, uint32_t colour, int eatPicture, int notEatPicture)
{
    SetSize(350, 80);
    SetFont(font);
    // A repeated Setup deletes the previous label first, so only one description is held.
    delete m_pDesc;
    m_pDesc = new CUILabel("desc");
    m_pDesc->SetFont(font);
    m_pDesc->SetTextColour(colour);
    m_pDesc->SetPosition(10, 20);
    m_pDesc->SetSize(300, 50);
    m_pDesc->SetWrap(true);
    // The label is filled before the level checks, so a rejected item still holds its description
    // until it is deleted.
    m_pDesc->SetText(StringTable::Instance().TextOf(rule.m_strDescription.c_str()));

    if (!PuzzelManager::Exists())
        return false;
    const PuzzelManager* level = PuzzelManager::Get();
    // Both types must be in the loaded level; a rule naming a type the level lacks gives false,
    // and the rules page then drops the item.
    const CAnimal* left = level->FindTypeInLevel(rule.m_strOwn.c_str());
    if (!left)
        return false;
    const CAnimal* right = level->FindTypeInLevel(rule.m_strVictim.c_str());
    if (!right)
        return false;
    m_nLeftImage = left->m_nIcon;
    m_nRightImage = right->m_nIcon;

    // The picture and its word both follow m_bNot, so a negated rule shows the other picture with
    // the other word.
    m_nPicture = rule.m_bNot ? notEatPicture : eatPicture;
    m_strRelation = GetString(rule.m_bNot ? 135 : 134);

    // A margin needs that many more eaters (positive) or named units (negative).
    m_nLeftCount = 1;
    m_nRightCount = 1;
    // Margin 2 makes two more eaters (3 left, 1 right); margin -3 makes three more of the other
    // type (1 left, 4 right).
    if (rule.m_nMargin > 0)
        m_nLeftCount += rule.m_nMargin;
    else if (rule.m_nMargin < 0)
        m_nRightCount -= rule.m_nMargin;
    // Counts come from a data file; a row wider than the list is no use to anybody.
    m_nLeftCount = std::min(m_nLeftCount, 10);
    m_nRightCount = std::min(m_nRightCount, 10);
    // The height is RowTop + 40: with the label's bottom at 70, that is 90 + 40 = 130.
    SetSize(350, RowTop() + 40);
    return true;
}

int CRuleItem::RowTop() const { return (m_pDesc ? m_pDesc->m_Rect.bottom : 0) + 20; }

void CRuleItem::Draw(int x, int y, int transparency)
{
    UIBackend& ui = UI();
    const int alpha = AlphaOf(m_nExtraTransparency, transparency);
    const int left = x + m_Rect.left;
    const int top = y + m_Rect.top;
    if (m_pDesc)
        m_pDesc->Draw(left, top, transparency);

    const plat::Point leftSize = ui.ImageSize(m_nLeftImage);
    const plat::Point rightSize = ui.ImageSize(m_nRightImage);
    const plat::Point picture = ui.ImageSize(m_nPicture);
    // Each icon takes its width plus a gap of 10. For example, two 40-wide eaters, a 60-wide
    // picture and one 40-wide victim give 100 + 60 + 50 = 210, which centres in 350 at left + 70.
    const int width = m_nLeftCount * (leftSize.x + 10) + picture.x + m_nRightCount * (rightSize.x + 10);
    const int rowY = top + RowTop();
    float cx = static_cast<float>(left + (Width() - width) / 2);
    for (int i = 0; i < m_nLeftCount; ++i) {
        ui.DrawImageAt(m_nLeftImage, {cx, static_cast<float>(rowY)}, alpha);
        cx += static_cast<float>(leftSize.x + 10);
    }
    // The picture's x is kept so that the relation word can be centred on it after the right icons
    // have moved cx on.
    const float pictureX = cx;
    ui.DrawImageAt(m_nPicture, {pictureX, static_cast<float>(rowY + 5)}, alpha);
    cx += static_cast<float>(picture.x);
    for (int i = 0; i < m_nRightCount; ++i) {
        ui.DrawImageAt(m_nRightImage, {cx, static_cast<float>(rowY)}, alpha);
        cx += static_cast<float>(rightSize.x + 10);
    }
    // The relation word in black, centred on the picture.
    const plat::Point text = ui.MeasureText(m_nFont, m_strRelation.c_str());
    // Only the top byte is set, to the row's alpha, so the word fades together with the icons.
    const uint32_t black = static_cast<uint32_t>(alpha) << 24;
    ui.DrawText(m_nFont, m_strRelation.c_str(),
                {pictureX + static_cast<float>((picture.x - text.x) / 2),
                 static_cast<float>(rowY + 5 + (picture.y - text.y) / 2)},
                black);
    // The height follows the row, as the description may have wrapped differently.
    m_Rect.bottom = m_Rect.top + RowTop() + 40;
}
