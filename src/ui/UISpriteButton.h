// CUISpriteButton: a button drawn as an animated sprite, with hover and leave animations that
// reverse smoothly when the cursor comes and goes mid-animation.
#pragma once

#include "ui/UIWidget.h"

class CSprite;

class CUISpriteButton : public CUIWidget {
public:
    explicit CUISpriteButton(const char* name);
    ~CUISpriteButton() override;

    void Draw(int x, int y, int transparency) override;
    void OnMouseUp(int button, int x, int y) override;
    void OnMouseEnter() override;
    void OnMouseLeave() override;

    // Loads the ".spt" file into a new sprite and sizes the button to one scaled frame.
    void LoadSprite(const char* path);
    // Takes ownership of a sprite (replacing the old one) and sizes the button to it.
    void SetSprite(CSprite* sprite);
    void SetAnimatedHover(bool on) { m_bAnimated = on; }
    CSprite* Sprite() const { return m_pSprite; }
    bool IsHovering() const { return m_bHovering; }

    CSprite* m_pSprite = nullptr;
    int m_nNormalAnim = 2;
    int m_nHoverAnim = 0;
    int m_nLeaveAnim = 1;
    bool m_bHovering = false;
    bool m_bAnimated = false;

private:
    // Plays the animation; continues it mirrored when the other one of the pair was playing.
    void Switch(int animation, int mirroredFrom);
};
