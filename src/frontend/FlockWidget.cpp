// The play menu's flock.
#include "frontend/FlockWidget.h"

#include "core/Random.h"
#include "engine/CSprite.h"
#include "pages/PageArt.h"

#include <cmath>

CFlockWidget::CFlockWidget(const char* name) : CUIWidget(name)
{
    // The flock flies over the buttons without catching their clicks.
    m_bMouseTransparent = true;
}

// Deletes every sprite the flock still owns, so a widget destroyed without a new Spawn leaks none.
CFlockWidget::~CFlockWidget() { ClearSprites(); }

// The widget owns each sprite it made with new; both vectors are emptied together so that
// m_Offsets[i] keeps belonging to m_Sprites[i].
void CFlockWidget::ClearSprites()
{
    for (CSprite* sprite : m_Sprites)
        delete sprite;
    m_Sprites.clear();
    m_Offsets.clear();
}

// The float position that Update accumulates is reset too, so the next Update moves on from here
// instead of jumping back.
void CFlockWidget::SetPosition(int x, int y)
{
    CUIWidget::SetPosition(x, y);
    m_fX = static_cast<float>(x);
    m_fY = static_cast<float>(y);
}

void CFlockWidget::Spawn(int count)
{
    // Each call replaces the old flock and restarts the drift at speed 2, one unit right for each
    // half unit down.
    ClearSprites();
    m_fMotionX = 1.0f;
    m_fMotionY = 0.5f;
    m_fSpeed = 2.0f;
    for (int i = 0; i < count; ++i) {
        plat::PointF offset{0.0f, 0.0f};
        if (i > 0) {
            // Offsets are whole multiples: a roll of 3 puts a bird at (60, -75) from the first
            // bird at (0, 0).
            offset.x = static_cast<float>(RandomInt(1, 6) * 20);
            offset.y = -static_cast<float>(RandomInt(1, 6) * 25);
            // A bird too close to one already there is left out (it still counts).
            bool crowded = false;
            // Since offsets are multiples of 20 and 25, "within 10 on both axes" only catches an
            // exact repeat of an earlier bird's place.
            for (const plat::PointF& taken : m_Offsets)
                if (std::fabs(taken.x - offset.x) < 10.0f && std::fabs(taken.y - offset.y) < 10.0f)
                    crowded = true;
            if (crowded)
                continue;
        }
        auto* sprite = new CSprite;
        // A sprite that did not load is still kept and drawn; only a loaded one starts animation 0
        // at a random frame, so the birds do not flap in step.
        if (sprite->Load(kSprite, true) >= 0 || sprite->AnimationCount() > 0) {
            sprite->SetAnimation(0);
            if (const SPRITE_ANIM* first = sprite->Animation(0))
                sprite->SetFrame(RandomInt(0, first->nFrames));
        }
        m_Offsets.push_back(offset);
        m_Sprites.push_back(sprite);
    }
}

void CFlockWidget::Update()
{
    // With FrameStep's result of 4, x grows by 4 and y by 2; the floats keep fractions that the
    // integer rectangle would drop.
    const float step = pageart::FrameStep(m_fSpeed);
    m_fX += step * m_fMotionX;
    m_fY += step * m_fMotionY;
    CUIWidget::SetPosition(static_cast<int>(m_fX), static_cast<int>(m_fY));
}

void CFlockWidget::Draw(int x, int y, int)
{
    // Offsets are relative to the widget's corner plus the parent's x and y; the transparency
    // argument is ignored, and nothing is drawn without a renderer.
    const float left = static_cast<float>(x + m_Rect.left);
    const float top = static_cast<float>(y + m_Rect.top);
    for (size_t i = 0; i < m_Sprites.size(); ++i)
        if (pageart::Renderer())
            m_Sprites[i]->Draw(left + m_Offsets[i].x, top + m_Offsets[i].y, 0xFFFFFFFF, 0);
}
