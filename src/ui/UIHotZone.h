// CUIHotZone: an invisible clickable rectangle that also reports typed characters.
#pragma once

#include "ui/UIWidget.h"

class CUIHotZone : public CUIWidget {
public:
    explicit CUIHotZone(const char* name) : CUIWidget(name) {}

    void Draw(int, int, int) override {}
    void OnMouseDown(int, int, int) override {}
    void OnMouseUp(int button, int x, int y) override;
    void OnDoubleClick(int, int, int) override {}
    void OnChar(int character) override;
    void OnFocusLost() override {}
    void OnFocusGained() override {}
};
