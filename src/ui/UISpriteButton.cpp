// Sprite buttons.
#include "ui/UISpriteButton.h"

#include "engine/CSprite.h"

// Opaque white, because Draw uses the RGB part of this colour as the sprite tint.
CUISpriteButton::CUISpriteButton(const char* name) : CUIWidget(name) { m_nTextColour = 0xFFFFFFFF; }

CUISpriteButton::~CUISpriteButton() { delete m_pSprite; }

void CUISpriteButton::SetSprite(CSprite* sprite)
{
    // Passing the current sprite again must not delete it.
    if (sprite == m_pSprite)
        return;
    delete m_pSprite;
    m_pSprite = sprite;
    // The size is one frame times the sprite's scale, truncated: a 64-pixel frame at scale 1.5
    // gives 96. A null sprite leaves the size unchanged.
    if (sprite)
        SetSize(static_cast<int>(static_cast<float>(sprite->m_nFrameWidth) * sprite->m_fScaleX),
                static_cast<int>(static_cast<float>(sprite->m_nFrameHeight) * sprite->m_fScaleY));
}

void CUISpriteButton::LoadSprite(const char* path)
{
    delete m_pSprite;
    // Nulled so that SetSprite does not delete the old sprite a second time.
    m_pSprite = nullptr;
    auto* sprite = new CSprite;
    sprite->Load(path, true);
    SetSprite(sprite);
}

void CUISpriteButton::Draw(int x, int y, int transparency)
{
    if (!m_pSprite)
        return;
    // Alpha comes from AlphaOf, so transparency 55 puts 200 in the top byte.
    const uint32_t colour = (m_nTextColour & 0x00FFFFFFu) | (static_cast<uint32_t>(AlphaOf(transparency)) << 24);
    m_pSprite->Draw(static_cast<float>(x + m_Rect.left), static_cast<float>(y + m_Rect.top), colour, 0);
    // When the hover animation reaches its last frame, the button falls back to the normal
    // animation.
    if (m_bHovering && m_bAnimated && m_pSprite->m_nAnim == m_nHoverAnim) {
        const SPRITE_ANIM* anim = m_pSprite->Animation(m_nHoverAnim);
        if (anim && m_pSprite->m_nFrame >= anim->nFrames - 1)
            m_pSprite->SetAnimation(m_nNormalAnim);
    }
}

void CUISpriteButton::OnMouseUp(int button, int, int)
{
    if (m_bEnabled && m_bVisible)
        Fire(kCallbackActivated, 0, 0, button);
}

void CUISpriteButton::Switch(int animation, int mirroredFrom)
{
    // Needs a sprite; both callers check for one.
    const int notedAnim = m_pSprite->m_nAnim;
    const int notedFrame = m_pSprite->m_nFrame;
    m_pSprite->SetAnimation(animation);
    if (notedAnim == mirroredFrom) {
        const SPRITE_ANIM* anim = m_pSprite->Animation(animation);
        // Mirrors the frame: leaving at frame 2 when the leave animation has 8 frames starts it at
        // frame 8 - 2 - 1 = 5, so it picks up from the matching pose. The frame is clamped to 0
        // when the new animation is shorter.
        const int frame = anim ? anim->nFrames - notedFrame - 1 : 0;
        m_pSprite->SetFrame(frame < 0 ? 0 : frame);
    }
}

void CUISpriteButton::OnMouseEnter()
{
    if (!m_bAnimated || !m_pSprite)
        return;
    Switch(m_nHoverAnim, m_nLeaveAnim);
    m_bHovering = true;
}

void CUISpriteButton::OnMouseLeave()
{
    if (!m_bAnimated || !m_pSprite)
        return;
    Switch(m_nLeaveAnim, m_nHoverAnim);
    m_bHovering = false;
}
