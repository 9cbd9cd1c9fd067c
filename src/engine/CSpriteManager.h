// The sprite manager: every live sprite, advanced once per update by the real time that passed.
#pragma once

#include "core/type.h"

#include <cstdint>
#include <list>

class CSprite;

class CSpriteManager : public Singleton<CSpriteManager> {
public:
    CSpriteManager();
    ~CSpriteManager();

    // Advances every sprite by the milliseconds since the previous update.
    void Update();
    // Advances every sprite by the given milliseconds (Update uses it; tests drive it directly).
    void AdvanceAll(uint32_t elapsed);

    void Add(CSprite* sprite);
    void Remove(CSprite* sprite);
    size_t Count() const { return m_Sprites.size(); }

private:
    std::list<CSprite*> m_Sprites;
    uint32_t m_nLastTime = 0;
};
