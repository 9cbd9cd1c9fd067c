// CFlockWidget: the play menu's flock of birds, drifting down and to the right across the screen.
#pragma once

#include "platform/gfx/DeviceTypes.h"
#include "ui/UIWidget.h"

#include <vector>

class CSprite;

class CFlockWidget : public CUIWidget {
public:
    static constexpr const char* kSprite = "Resource\\Swam.spt";

    explicit CFlockWidget(const char* name);
    ~CFlockWidget() override;

    void SetPosition(int x, int y) override;
    void Update() override;
    void Draw(int x, int y, int transparency) override;

    // A new flock of up to count birds: the first at the widget's corner, the others behind it.
    void Spawn(int count);
    int BirdCount() const { return static_cast<int>(m_Sprites.size()); }
    const std::vector<plat::PointF>& Offsets() const { return m_Offsets; }

    float m_fX = 0.0f;
    float m_fY = 0.0f;
    float m_fMotionX = 1.0f;
    float m_fMotionY = 0.5f;
    float m_fSpeed = 2.0f;
    std::vector<plat::PointF> m_Offsets;
    std::vector<CSprite*> m_Sprites;

private:
    void ClearSprites();
};
