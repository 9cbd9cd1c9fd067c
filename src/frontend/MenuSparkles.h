// CMenuSparkles: the sparkle animations of the main and play menus, sprite buttons centred on
// fixed points that now and then flash at a random size.
#pragma once

#include "platform/gfx/DeviceTypes.h"

#include <vector>

class CUIPage;
class CUISpriteButton;

class CMenuSparkles {
public:
    static constexpr const char* kSprite = "Resource\\sparkle.spt";

    // Adds one sparkle "sparkles" per point to the page's window; each frame a sparkle flashes
    // when RandomInt(0, chance) gives 0.
    void Build(CUIPage& page, const plat::Point* centres, int count, int chance);
    void Update();


private:
    // Scales the sprite and centres the button on its point at that size.
    void Place(int index, float scale);

    std::vector<CUISpriteButton*> m_Buttons;
    std::vector<plat::Point> m_Centres;
    int m_nChance = 180;
};
