// A row of the creator's template list: a unit type's icon, name and description.
#include "pages/PuzzleItem.h"

#include "core/StringTable.h"
#include "core/common.h"
#include "puzzle/Animal.h"
#include "ui/UIBackend.h"

bool CPuzzleItem::Setup(const std::string& templatePath, int normalImage, int hoverImage)
{
    // The path is stored before loading, so it is set even when Setup returns false.
    m_strPath = templatePath;
    CAnimal type;
    try {
        if (!type.LoadType(templatePath.c_str(), true))
            return false;
    } catch (Exception* e) {
        delete e; // a damaged template is left out of the list
        return false;
    }
    SetImage(normalImage);
    m_nHoverImage = hoverImage;
    m_nIcon = type.m_nIcon;
    // Without an icon the width is 0, so the text starts at left + 20 instead of after the icon.
    m_nIconWidth = m_nIcon >= 0 ? UI().ImageSize(m_nIcon).x : 0;
    // Names longer than 256 characters are cut to their first 256.
    m_strName = std::string(type.TypeName()).substr(0, 256);
    m_strDescription = StringTable::Instance().TextOf(type.m_szNote);
    const plat::Point size = UI().ImageSize(normalImage);
    SetSize(size.x, size.y);
    return true;
}

void CPuzzleItem::Draw(int x, int y, int transparency)
{
    UIBackend& ui = UI();
    const int left = x + m_Rect.left;
    const int top = y + m_Rect.top;
    // The hover image replaces the normal one only when one was given (an id of 0 or more).
    const int image = m_bHovered && m_nHoverImage >= 0 ? m_nHoverImage : m_nImage;
    ui.DrawImageAt(image, {static_cast<float>(left), static_cast<float>(top)}, 255 - transparency);
    if (m_nIcon >= 0)
        ui.DrawImageAt(m_nIcon, {static_cast<float>(left + 10), static_cast<float>(top + 5)}, 255);
    // Text starts 10 past the icon: with the icon at left + 10 and 32 wide, it starts at left +
    // 52.
    const float textX = static_cast<float>(left + 10 + m_nIconWidth + 10);
    ui.DrawText(m_nFont, m_strName.c_str(), {textX, static_cast<float>(top + 10)}, m_nTextColour);
    // The line height is measured on "gH" so that it covers a tall and a descending letter; the
    // description sits one such line below the name, at 85% size.
    const int lineHeight = ui.MeasureText(m_nFont, "gH").y;
    ui.DrawTextScaled(m_nFont, m_strDescription.c_str(), {textX, static_cast<float>(top + 10 + lineHeight)},
                      m_nTextColour, 0.85f);
}

void CPuzzleItem::OnMouseEnter() { m_bHovered = true; }

void CPuzzleItem::OnMouseLeave() { m_bHovered = false; }
