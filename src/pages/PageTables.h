// The two page tables as the pages see them. The application builds the tables above every page
// (app/MainMenu.h, app/GameMenu.h) and registers them here; a page reaches another page or the
// front-end's transition through these, and finds null before the tables exist.
#pragma once

#include "play/GamePages.h"

class CMenuPage;
class CTransitionPage;

// The front-end's table: its pages by slot, the transition page and the page it hides next.
class IMenuTable : public IMenuPages {
public:
    // Null for an empty slot or a slot out of range.
    virtual CMenuPage* Page(int slot) const = 0;
    virtual CTransitionPage* Transition() const = 0;
    // The page that the next transition hides.
    virtual CMenuPage* Current() const = 0;
    virtual void SetCurrent(CMenuPage* page) = 0;
};

// The game's table: its pages by slot besides what the game controller asks of it.
class IGameTable : public IGamePages {
public:
    virtual CMenuPage* Page(int slot) const = 0;
};

IMenuTable* MenuTable();
void SetMenuTable(IMenuTable* table);
IGameTable* GameTable();
void SetGameTable(IGameTable* table);
