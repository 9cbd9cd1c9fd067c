// The crossings every state of the hopeful count model needs at least to win. Each move of the
// exact model is a move of the hopeful one at the same cost, so these distances bound the exact
// search from below far more closely than the crossing bound, and a state that cannot win even
// hopefully is not searched at all.
#pragma once

#include "solver/SolverCounts.h"
#include "solver/SolverSearch.h"

#include <memory>
#include <vector>

namespace solver {

class CDistanceTable {
public:
    static constexpr uint32_t kNoWin = 0xFFFFFFFFu;
    static constexpr uint32_t kUnknown = 0xFFFFFFFEu;

    explicit CDistanceTable(CCountModel& hopeful) : m_Model(hopeful) {}

    // Searches every state the hopeful model reaches and the distances back from the wins.
    // False when the hopeful model gives up or the states or memory go beyond the limits.
    bool Build(const SEARCH_LIMITS& limits);
    // The distance of the state with these counts (as CCountModel::Encode takes them);
    // kUnknown for a state the hopeful search never met.
    uint32_t Distance(const uint8_t* counts, int dock, int remaining, int crossings) const;
    // The same for a state's key as the model writes it.
    uint32_t DistanceOfKey(const uint64_t* key) const;
    uint64_t States() const { return m_nStates; }
    // The most memory the build held, and what the table holds after it.
    uint64_t PeakBytes() const { return m_nPeakBytes; }
    uint64_t HeldBytes() const { return m_pTable ? m_pTable->Bytes() + m_Distances.capacity() * sizeof(uint16_t) : 0; }

private:
    CCountModel& m_Model;
    std::unique_ptr<StateTable> m_pTable;
    std::vector<uint16_t> m_Distances;
    uint64_t m_nStates = 0;
    uint64_t m_nPeakBytes = 0;
    mutable std::vector<uint64_t> m_Key;
};

} // namespace solver
