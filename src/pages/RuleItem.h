// CRuleItem: one row of the rules list: the rule's description above a picture row of the
// eater's icons, the "eats" or "fears" picture with its word, and the other type's icons.
#pragma once

#include "ui/UIWidget.h"

#include <string>

class CUILabel;
struct EatRule;

class CRuleItem : public CUIWidget {
public:
    explicit CRuleItem(const char* name);
    ~CRuleItem() override;

    // False when the level has no unit of either type the rule names. The two pictures are the
    // image ids of "Resource\\EatPic.pic" and "Resource\\NotEatPic.pic".
    bool Setup(const EatRule& rule, int font, uint32_t colour, int eatPicture, int notEatPicture);
    void Draw(int x, int y, int transparency) override;

    CUILabel* m_pDesc = nullptr;
    int m_nLeftImage = -1;
    int m_nRightImage = -1;
    int m_nLeftCount = 1;
    int m_nRightCount = 1;
    int m_nPicture = -1;
    std::string m_strRelation;

private:
    // The row's top, relative to the item's top: the description's bottom + 20.
    int RowTop() const;
};
