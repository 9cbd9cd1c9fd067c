// CMenuPage: the base of every page of the two page tables; a CUIPage with the menus' defaults
// and two more slots, the per-frame step and a widget hook that no page uses.
#pragma once

#include "ui/UIPage.h"

class CUIFrame;
class CUIWidget;

class CMenuPage : public CUIPage {
public:
    CMenuPage();

    // Slots after those of CUIPage (Show, Build, destructor).
    virtual void Update() {}
    virtual void OnWidget(CUIWidget*) {}

    // A dialog window of the given size centred on the 1024 x 768 screen, filled by the wooden
    // dialog frame; returns the frame.
    CUIFrame* CreateFramedDialog(const char* name, int width, int height, int layer);
};

// A page that shows numbered topics (the help dialog); the level page opens it at a topic.
class ITopicPage {
public:
    virtual ~ITopicPage() = default;
    virtual void SetTopic(int topic) = 0;
};
