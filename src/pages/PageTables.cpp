// The registered page tables.
#include "pages/PageTables.h"

namespace {
// Both stay null until registered; a setter only stores the pointer, so the caller keeps ownership
// and can clear the entry with null.
IMenuTable* g_pMenuTable = nullptr;
IGameTable* g_pGameTable = nullptr;
} // namespace

IMenuTable* MenuTable() { return g_pMenuTable; }
void SetMenuTable(IMenuTable* table) { g_pMenuTable = table; }
IGameTable* GameTable() { return g_pGameTable; }
void SetGameTable(IGameTable* table) { g_pGameTable = table; }
