// CPageTable: a table of 17 page slots, the common part of the front-end's and the game's page
// tables. The table owns its pages; the windows belong to the widget manager.
#pragma once

class CMenuPage;

class CPageTable {
public:
    static constexpr int kPageCount = 17;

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
    // from slot 0 to 16.
    void MakePages(const int* order, int count);
    // Deletes the pages, last slot first.
    void DeletePages();
    // A new page for slot; null for a slot nothing fills.
    virtual CMenuPage* MakePage(int slot) = 0;
};
