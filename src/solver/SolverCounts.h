// The solver's fast model: a state counts the units of each class on each dock and in the boat.
// It is exact while the places of units cannot change what happens, which it checks at every
// step (eating, a group arriving, an island walk). Where places could change it, the wary
// search takes no such step, so every answer it finds holds whatever the places (an upper
// bound), and the hopeful one takes every outcome any places could give (a lower bound).
#pragma once

#include "solver/SolverLevel.h"
#include "solver/SolverSearch.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace solver {

// Lower bound on the crossings still needed: every required unit left of a river must cross
// it, at most a boatload at a time, and the boatman must come back between loads.
uint32_t CrossingBound(const int* requiredOnLand, int lands, int requiredInBoat, int boatmanLand, int seats);

enum class CountMode { kWary, kHopeful };

class CCountModel {
public:
    CCountModel(CSolverLevel& level, CountMode mode);

    size_t Words() const { return m_nWords; }
    bool Packed() const { return m_Layout.Packed(); }
    void Start(uint64_t* key) const;
    // The key of a state: every class's counts per dock, in the boat and gone (class-major),
    // the boatman's dock, the units still waiting and the crossings since the last group.
    void Encode(const uint8_t* counts, int dock, int remaining, int crossings, uint64_t* key) const;
    int Slots() const { return m_nSlots; }
    uint32_t Bound(const uint64_t* key);
    bool Expand(const uint64_t* key, uint32_t lastMove, IEmit& emit);

    // Whether some step on the way depended on places, and the first such.
    bool MetPlaces() const { return !m_strReason.empty(); }
    const std::string& Reason() const { return m_strReason; }

private:
    // A class's units over the slots (docks, the boat, gone): either the index of their
    // distribution in a table (small classes) or one count per dock and the boat.
    struct CLASS_CODE {
        bool bTable = false;
        int nUnits = 0;
        KEY_FIELD Index;
        std::vector<KEY_FIELD> Slots;
        std::vector<uint8_t> Counts; // table: per distribution, the count in each slot
        std::vector<int32_t> Moves;  // table: per distribution, from and to slot, the new one
        std::vector<uint64_t> Bytes; // table: per distribution, the counts as bytes of a word
        std::vector<uint64_t> Codes; // table: per distribution, each dock's part of its code
        std::unordered_map<uint64_t, uint32_t> Rank; // table: the distribution of those bytes
    };
    // Eating on one dock, as the class counts decide it: nobody eats, the level is lost, the
    // class kEats + c is eaten, or places decide (kEats + classes + an index of m_Ambiguities).
    enum : uint32_t { kUnknown = 0, kNobody = 1, kLost = 2, kEats = 3 };
    // A group's turn after a move.
    enum { kGroupStays, kGroupComes, kGroupMayCome };

    int Count(const uint64_t* key, int c, int slot) const;
    void Move(uint64_t* key, int c, int from, int to) const;
    void Decode(const uint64_t* key);
    // The bound for the decoded state with the boatman at a dock and this many required units
    // come in on dock 0.
    uint32_t BoundWith(int boatmanDock, int arrivedRequired) const;
    // The outcome for a dock of the decoded state.
    uint32_t Outcome(int dock);
    uint32_t Judge(const uint8_t* counts);
    int CountOf(int c, int slot) const { return m_Rows[static_cast<size_t>(c)][slot]; }
    // Survival: whether the next group walks onto dock 0 of the decoded state (kGroupMayCome:
    // it depends on where the gaps of dock 0 are), and bringing it in; Bring gives the number
    // of required units that came.
    int GroupStep(const uint64_t* key, bool force, bool solved) const;
    int Bring(uint64_t* key) const;
    void MetPlaces(const char* reason);

    CSolverLevel& m_Level;
    CountMode m_Mode;
    int m_nClasses = 0;
    int m_nDocks = 0;
    int m_nSlots = 0; // docks, then the boat, then gone
    int m_nBoat = 0;
    int m_nGone = 0;
    int m_nLands = 0;
    KeyLayout m_Layout;
    size_t m_nWords = 1;
    KEY_FIELD m_Dock;
    KEY_FIELD m_Remaining;
    KEY_FIELD m_Crossings;
    std::vector<CLASS_CODE> m_Codes;
    std::vector<uint64_t> m_Radix; // a dock's content as one number: counts in mixed radix
    bool m_bRadixFits = true;
    std::vector<uint32_t> m_FlatMemo;
    std::unordered_map<uint64_t, uint32_t> m_Memo;
    std::unordered_map<std::string, uint32_t> m_LongMemo;
    std::vector<std::vector<int>> m_Ambiguities;
    std::string m_strReason;

    // The state being expanded, decoded: each class's counts per slot, every slot's total and
    // required units, each dock's content code.
    std::vector<const uint8_t*> m_Rows;
    std::vector<uint8_t> m_Spill; // counts of classes kept as fields
    int m_Totals[kMaxDocks + 2] = {};
    int m_Required[kMaxDocks + 2] = {};
    uint64_t m_DockCodes[kMaxDocks] = {};
    std::vector<uint8_t> m_DockCounts;
};

} // namespace solver
