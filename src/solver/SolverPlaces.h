// The solver's exact model: a state holds the class of the unit on every place of every dock,
// so eating, landings, island walks and arriving groups follow the places as the game does.
// Slower than counting, it is used when the places of units can change what happens.
#pragma once

#include "solver/SolverLevel.h"
#include "solver/SolverSearch.h"

#include <unordered_map>
#include <vector>

namespace solver {

class CDistanceTable;

class CPlaceModel {
public:
    // With distances, they bound the crossings still needed (see CDistanceTable).
    CPlaceModel(CSolverLevel& level, const CDistanceTable* distances);

    size_t Words() const { return m_nWords; }
    bool Packed() const { return m_Layout.Packed(); }
    void Start(uint64_t* key) const;
    uint32_t Bound(const uint64_t* key) const;
    bool Expand(const uint64_t* key, uint32_t lastMove, IEmit& emit);

private:
    struct STATE {
        int nDock = 0;
        int nRemaining = 0;
        int nCrossings = 0;
        uint8_t Places[kMaxDocks][kMaxPlaces] = {};
        std::vector<uint8_t> Boat; // seated units per class
    };
    void Pack(const STATE& state, uint64_t* key) const;
    void Unpack(const uint64_t* key, STATE& state) const;
    uint32_t BoundOf(const STATE& state) const;
    bool Solved(const STATE& state) const;
    int FirstFree(const STATE& state, int dock) const;
    // The level's eating search on one dock, remembered per arrangement.
    EAT_RESULT Eating(const uint8_t* places);
    // After a sail or walk: at most one eating, else maybe a group. False when lost.
    bool AfterMove(STATE& state, bool solved);
    void BringGroup(STATE& state, bool force, bool solved) const;
    void Emit(const STATE& state, uint32_t move, uint32_t cost, bool wins, IEmit& emit);

    CSolverLevel& m_Level;
    const CDistanceTable* m_pDistances;
    int m_nClasses = 0;
    KeyLayout m_Layout;
    size_t m_nWords = 1;
    KEY_FIELD m_Dock;
    KEY_FIELD m_Remaining;
    KEY_FIELD m_Crossings;
    KEY_FIELD m_PlaceFields[kMaxDocks][kMaxPlaces];
    std::vector<KEY_FIELD> m_BoatFields;
    uint32_t m_nPlaceBits = 0;
    std::unordered_map<uint64_t, EAT_RESULT> m_Memo;
    std::vector<uint64_t> m_Key;
    mutable std::vector<uint8_t> m_Counts; // class-major counts for the distance table
};

} // namespace solver
