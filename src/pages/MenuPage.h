// CMenuPage: the base of every page of the two page tables; a CUIPage with the menus' defaults
// and two more slots, the per-frame step and a widget hook that no page uses.
#pragma once

#include "ui/UIPage.h"

class CUIWidget;

class CMenuPage : public CUIPage {
public:
    CMenuPage();

    // Slots after those of CUIPage (Show, Build, destructor).
    virtual void Update() {}
    virtual void OnWidget(CUIWidget*) {}
};

// A page that shows numbered topics (the help dialog); the level page opens it at a topic.
class ITopicPage {
public:
    virtual ~ITopicPage() = default;
    virtual void SetTopic(int topic) = 0;
};
