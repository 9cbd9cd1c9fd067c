// The crossings every state of the hopeful count model needs at least to win.
#include "solver/SolverDistances.h"

#include <deque>

namespace solver {

namespace {

// Gathers the successors of one state.
class Collect final : public IEmit {
public:
    explicit Collect(size_t words) : m_nWords(words) {}
    // A winning successor only sets the flag and is not stored; any other successor's key is
    // appended to one flat vector, m_nWords words per key, with its cost kept at the same index.
    void operator()(const uint64_t* key, const SUCCESSOR& next) override
    {
        if (next.bWins) {
            m_bWins = true;
            return;
        }
        m_Keys.insert(m_Keys.end(), key, key + m_nWords);
        m_Costs.push_back(next.nCost);
    }
    void Clear()
    {
        m_Keys.clear();
        m_Costs.clear();
        m_bWins = false;
    }

    size_t m_nWords;
    std::vector<uint64_t> m_Keys;
    std::vector<uint32_t> m_Costs;
    bool m_bWins = false;
};

// An edge holds its target state's ref with this bit set when the move costs a crossing, so refs
// must stay below it, which the check after each expansion keeps.
constexpr uint32_t kCostBit = 0x80000000u;
// Marks a state with no known way to a win; real distances are capped one below it.
constexpr uint16_t kFar = 0xFFFF;

} // namespace

bool CDistanceTable::Build(const SEARCH_LIMITS& limits)
{
    const size_t words = m_Model.Words();
    m_pTable = std::make_unique<StateTable>(words, false);
    StateTable& table = *m_pTable;
    std::vector<uint64_t> key(words);
    m_Model.Start(key.data());
    uint64_t ref = 0;
    table.Reserve(1);
    // The start state gets ref 0, so the states found first are numbered first.
    table.Insert(key.data(), table.Hash(key.data()), 0, ref);

    // Every state in the order found, with its moves: the state reached (and the cost).
    std::vector<uint32_t> offsets{0};
    std::vector<uint32_t> edges;
    std::vector<uint8_t> wins;
    Collect collect(words);
    auto giveUp = [&] {
        m_pTable.reset();
        return false;
    };
    // The table grows while this loop walks it, so states are expanded in the order found and the
    // loop ends once an expansion adds nothing new.
    for (uint64_t id = 0; id < table.Size(); ++id) {
        const uint64_t* stored = table.Key(id, key.data());
        std::copy(stored, stored + words, key.begin());
        collect.Clear();
        if (!m_Model.Expand(key.data(), kNoMove, collect))
            return giveUp();
        wins.push_back(collect.m_bWins);
        table.Reserve(collect.m_Costs.size());
        for (size_t i = 0; i < collect.m_Costs.size(); ++i) {
            const uint64_t* next = collect.m_Keys.data() + i * words;
            table.Insert(next, table.Hash(next), 0, ref);
            // Insert gives the ref of the state whether it was new or already stored.
            edges.push_back(static_cast<uint32_t>(ref) | (collect.m_Costs[i] ? kCostBit : 0));
        }
        offsets.push_back(static_cast<uint32_t>(edges.size()));
        m_nStates = table.Size();
        // The moves are kept twice (forward and turned round) before the distances are known.
        m_nPeakBytes = table.Bytes() + table.GrowthBytes(0) + (offsets.capacity() + 2 * edges.capacity()) * sizeof(uint32_t) + wins.capacity();
        // A limit of zero means that limit is not applied.
        if ((limits.nStates && table.Size() > limits.nStates) || (limits.nBytes && m_nPeakBytes > limits.nBytes) ||
            table.Size() >= kCostBit)
            return giveUp();
    }

    // The moves turned round: for each state, the states that reach it.
    const size_t n = table.Size();
    // Counting sort of the edges by target: into[t + 1] counts the edges into t, and the running
    // sum turns that into start offsets. For example, with three states and edges into 0, 2 and 2,
    // the counts 0,1,0,2 become 0,1,1,3.
    std::vector<uint32_t> into(n + 1, 0);
    for (uint32_t edge : edges)
        ++into[(edge & ~kCostBit) + 1];
    for (size_t i = 0; i < n; ++i)
        into[i + 1] += into[i];
    std::vector<uint32_t> from(edges.size());
    {
        // The next free place in from for each target state.
        std::vector<uint32_t> fill(into.begin(), into.end() - 1);
        for (size_t s = 0; s < n; ++s)
            for (uint32_t e = offsets[s]; e < offsets[s + 1]; ++e)
                from[fill[edges[e] & ~kCostBit]++] = static_cast<uint32_t>(s) | (edges[e] & kCostBit);
    }
    // Swapping with empty vectors frees the forward edges' memory, not just their contents.
    std::vector<uint32_t>().swap(edges);
    std::vector<uint32_t>().swap(offsets);

    // Back from the states with a winning landing, sails costing one and the rest nothing.
    m_Distances.assign(n, kFar);
    // Zero-one breadth-first search: free moves go to the front and paid ones to the back, so a
    // state may be queued again whenever a shorter distance is found.
    std::deque<uint32_t> open;
    for (size_t s = 0; s < n; ++s)
        if (wins[s]) {
            m_Distances[s] = 0;
            open.push_back(static_cast<uint32_t>(s));
        }
    while (!open.empty()) {
        uint32_t s = open.front();
        open.pop_front();
        for (uint32_t e = into[s]; e < into[s + 1]; ++e) {
            uint32_t p = from[e] & ~kCostBit;
            uint32_t cost = from[e] & kCostBit ? 1 : 0;
            uint32_t d = std::min<uint32_t>(m_Distances[s] + cost, kFar - 1);
            if (d >= m_Distances[p])
                continue;
            m_Distances[p] = static_cast<uint16_t>(d);
            if (cost)
                open.push_back(p);
            else
                open.push_front(p);
        }
    }
    m_Key.resize(words);
    return true;
}

uint32_t CDistanceTable::Distance(const uint8_t* counts, int dock, int remaining, int crossings) const
{
    // Before a build, or after one gave up, every state is unknown.
    if (!m_pTable)
        return kUnknown;
    m_Model.Encode(counts, dock, remaining, crossings, m_Key.data());
    return DistanceOfKey(m_Key.data());
}

uint32_t CDistanceTable::DistanceOfKey(const uint64_t* key) const
{
    if (!m_pTable)
        return kUnknown;
    uint64_t ref = 0;
    if (!m_pTable->Find(key, m_pTable->Hash(key), ref))
        return kUnknown;
    uint16_t distance = m_Distances[ref];
    // A stored state never reached backwards from a win cannot win.
    return distance == kFar ? kNoWin : distance;
}

} // namespace solver
