// CCreditsPage: the credits, one full-screen picture with the names of the project and of the
// free tools, fonts and libraries it is built with; a click anywhere leads back to the main menu.
#pragma once

#include "pages/MenuPage.h"

class CCreditsPage : public CMenuPage {
public:
    struct Line {
        int x, y;
        int width; // the room the line's text has
    };
    // Where strings 820 to 829 stand, in order.
    static const Line kLines[10];

    void Build() override;
};
