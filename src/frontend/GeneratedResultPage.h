// CGeneratedResultPage (the game's slot 17): the panel that closes a won generated puzzle. For the
// daily puzzle: the time, the crossings used against the least, and the days solved in a row.
#pragma once

#include "frontend/ScorePage.h"

class CGeneratedResultPage : public CScorePage {
public:
    enum Row { kTimeRow = 0, kCrossingsRow = 1, kStreakRow = 2 };

    void Build() override;
    void Fill() override;
};
