// The sprite manager: advances every sprite by the time since the previous update.
#include "engine/CSpriteManager.h"

#include "engine/CSprite.h"
#include "platform/Clock.h"

#include <algorithm>

CSpriteManager::CSpriteManager() : Singleton<CSpriteManager>(this), m_nLastTime(plat::Clock::Instance().Milliseconds())
{
}

CSpriteManager::~CSpriteManager() = default;

void CSpriteManager::Update()
{
    const uint32_t now = plat::Clock::Instance().Milliseconds();
    const uint32_t elapsed = now - m_nLastTime; // unsigned: survives the counter wrapping
    m_nLastTime = now;
    AdvanceAll(elapsed);
}

void CSpriteManager::AdvanceAll(uint32_t elapsed)
{
    for (CSprite* sprite : m_Sprites)
        sprite->Advance(elapsed);
}

void CSpriteManager::Add(CSprite* sprite) { m_Sprites.push_back(sprite); }

void CSpriteManager::Remove(CSprite* sprite) { m_Sprites.remove(sprite); }
