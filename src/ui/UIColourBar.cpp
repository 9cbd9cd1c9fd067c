// Colour bars.
#include "ui/UIColourBar.h"

#include "ui/UIBackend.h"

// Fills the moved widget rectangle with its colour; transparency is ignored.
void CUIColourBar::Draw(int x, int y, int)
{
    UI().FillRect({m_Rect.left + x, m_Rect.top + y, m_Rect.right + x, m_Rect.bottom + y}, m_nColour);
}
