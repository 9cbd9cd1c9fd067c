// CUIColourBar: a solid rectangle of one colour behind other widgets (a highlighted row).
#pragma once

#include "ui/UIWidget.h"

class CUIColourBar : public CUIWidget {
public:
    explicit CUIColourBar(const char* name) : CUIWidget(name) {}

    void Draw(int x, int y, int transparency) override;
    void SetColour(uint32_t colour) { m_nColour = colour; }
    uint32_t Colour() const { return m_nColour; }

private:
    uint32_t m_nColour = 0xFFFFFFFF;
};
