// The page tables' common part.
#include "pages/PageTable.h"

#include "pages/MenuPage.h"

CPageTable::~CPageTable() { DeletePages(); }

CMenuPage* CPageTable::Page(int n) const { return n >= 0 && n < kPageCount ? m_pPages[n] : nullptr; }

void CPageTable::UpdatePages()
{
    for (CMenuPage* page : m_pPages)
        if (page && page->m_bShown)
            page->Update();
}

// Every slot is constructed before the first Build runs, so each Build sees the whole table
// filled; the Build loop then goes by slot number, whatever order says.
void CPageTable::MakePages(const int* order, int count)
{
    for (CMenuPage*& page : m_pPages)
        page = nullptr;
    for (int k = 0; k < count; ++k)
        m_pPages[order[k]] = MakePage(order[k]);
    for (CMenuPage* page : m_pPages)
        if (page)
            page->Build();
}

void CPageTable::DeletePages()
{
    // Each slot is nulled after its delete, so a later call, such as the destructor's after an
    // explicit one, deletes nothing twice.
    for (int slot = kPageCount - 1; slot >= 0; --slot) {
        delete m_pPages[slot];
        m_pPages[slot] = nullptr;
    }
}
