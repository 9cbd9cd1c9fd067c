// CPageTable: a table of 18 page slots, the common part of the front-end's and the game's page
// tables (the front-end fills 0 to 16, the game 1 to 17). The table owns its pages; the windows belong to the widget manager.
#pragma once

class CMenuPage;

class CPageTable {
public:
    static constexpr int kPageCount = 18;

    CPageTable() = default;
    virtual ~CPageTable();
    CPageTable(const CPageTable&) = delete;
    CPageTable& operator=(const CPageTable&) = delete;

    // Null for an empty slot or a slot out of range.
    CMenuPage* Page(int n) const;
    // Steps every shown page.
    void UpdatePages();

    CMenuPage* m_pPages[kPageCount] = {};

protected:
    // Empties every slot, constructs the slots of order in that order, then builds every page
    // from the first slot to the last.
    void MakePages(const int* order, int count);
    // Deletes the pages, last slot first.
    void DeletePages();
    // A new page for slot; null for a slot nothing fills.
    virtual CMenuPage* MakePage(int slot) = 0;
};
