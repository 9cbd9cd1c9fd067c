// The registered page tables and HUD.
#include "play/GamePages.h"

namespace {
// Each pointer starts null and changes only through its setter; a later registration replaces the
// earlier one, so callers check for null before each use.
IGamePages* s_pGamePages = nullptr;
IMenuPages* s_pMenuPages = nullptr;
ILevelHud* s_pLevelHud = nullptr;
}

IGamePages* GamePages() { return s_pGamePages; }
void SetGamePages(IGamePages* pages) { s_pGamePages = pages; }
IMenuPages* MenuPages() { return s_pMenuPages; }
void SetMenuPages(IMenuPages* pages) { s_pMenuPages = pages; }
ILevelHud* LevelHud() { return s_pLevelHud; }
void SetLevelHud(ILevelHud* hud) { s_pLevelHud = hud; }
