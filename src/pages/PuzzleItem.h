// CPuzzleItem: one entry of the creator's template list: the unit type's icon, its name and,
// smaller below it, its description, on a panel that lights up under the mouse.
#pragma once

#include "ui/UIWidget.h"

#include <string>

class CPuzzleItem : public CUIWidget {
public:
    explicit CPuzzleItem(const char* name) : CUIWidget(name) {}

    // Reads the unit type (without its sprite); false when the template cannot be read.
    bool Setup(const std::string& templatePath, int normalImage, int hoverImage);
    void Draw(int x, int y, int transparency) override;
    void OnMouseEnter() override;
    void OnMouseLeave() override;

    int m_nHoverImage = -1;
    int m_nIcon = -1;
    int m_nIconWidth = 0;
    std::string m_strName;
    std::string m_strDescription;
    std::string m_strPath;
    bool m_bHovered = false;
};
