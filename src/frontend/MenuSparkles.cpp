// Menu sparkles.
#include "frontend/MenuSparkles.h"

#include "core/Random.h"
#include "engine/CSprite.h"
#include "ui/UIPage.h"
#include "ui/UISpriteButton.h"
#include "ui/UIWindow.h"

void CMenuSparkles::Build(CUIPage& page, const plat::Point* centres, int count, int chance)
{
    m_nChance = chance;
    for (int i = 0; i < count; ++i) {
        // m_Buttons keeps the raw pointer after the widget is added to the page's window.
        auto* sparkle = new CUISpriteButton("sparkles");
        page.Window()->AddWidget(sparkle);
        sparkle->LoadSprite(kSprite);
        sparkle->SetAnimatedHover(false);
        // Decoration only: a sparkle never takes a click meant for what lies under it.
        sparkle->m_bMouseTransparent = true;
        m_Buttons.push_back(sparkle);
        m_Centres.push_back(centres[i]);
        // Every sparkle starts at scale 1, centred on its point.
        Place(i, 1.0f);
    }
}

void CMenuSparkles::Place(int index, float scale)
{
    // index must be below the number of sparkles built; nothing checks it.
    CUISpriteButton* sparkle = m_Buttons[static_cast<size_t>(index)];
    CSprite* sprite = sparkle->Sprite();
    if (!sprite)
        return;
    sprite->m_fScaleX = sprite->m_fScaleY = scale;
    // Sizes are truncated to whole pixels. For example, a 32-pixel frame at scale 1.5 gives 48,
    // and the centre (585, 599) then puts the button at (561, 575).
    const int w = static_cast<int>(static_cast<float>(sprite->m_nFrameWidth) * scale);
    const int h = static_cast<int>(static_cast<float>(sprite->m_nFrameHeight) * scale);
    sparkle->SetSize(w, h);
    const plat::Point centre = m_Centres[static_cast<size_t>(index)];
    sparkle->SetPosition(centre.x - w / 2, centre.y - h / 2);
}

void CMenuSparkles::Update()
{
    for (size_t i = 0; i < m_Buttons.size(); ++i) {
        // Each sparkle gets its own draw every frame, so several may start on the same frame.
        if (RandomInt(0, m_nChance) != 0)
            continue;
        CSprite* sprite = m_Buttons[i]->Sprite();
        if (!sprite)
            continue;
        // Only a sparkle that is idle or has finished its flash starts again.
        const SPRITE_ANIM* first = sprite->Animation(0);
        // Finished means a sparkle is playing some animation other than 0, or is on animation 0's
        // last frame. With no animation 0 while m_nAnim is 0, the sparkle never restarts.
        const bool finished = sprite->m_nAnim != 0 || (first && sprite->m_nFrame >= first->nFrames - 1);
        if (!finished)
            continue;
        // When RandomInt(0, 8) gives 0, the flash is large (1.56 to 2.54); otherwise it is between
        // 0.8 and 1.25.
        const float scale = RandomInt(0, 8) == 0 ? RandomFloat(1.56f, 2.54f) : RandomFloat(0.8f, 1.25f);
        // The sparkle is re-centred at its new size before the animation starts, so a larger flash
        // stays on its point.
        Place(static_cast<int>(i), scale);
        sprite->SetAnimation(sprite->FindAnimation("sp"));
    }
}
