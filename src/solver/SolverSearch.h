// The solver's search: a table of packed states and a best-first search over them for the least
// number of crossings, guided by a lower bound on the crossings still needed.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <deque>
#include <memory>
#include <vector>

namespace solver {

// Moves as the search stores them: the kind (SolveMoveKind) in the low four bits, then an
// argument (a class, or a place for boarding when places are followed).
inline uint32_t PackMove(int kind, int argument) { return static_cast<uint32_t>(kind) | static_cast<uint32_t>(argument) << 4; }
inline int MoveKind(uint32_t move) { return static_cast<int>(move & 15); }
inline int MoveArgument(uint32_t move) { return static_cast<int>(move >> 4); }
constexpr uint32_t kNoMove = 0xFFFu;
// A bound for a state from which no win can follow.
constexpr uint32_t kNoWin = 0xFFFFFFFFu;

// A bit field of a packed state; a field never spans two words.
struct KEY_FIELD {
    uint32_t nWord = 0;
    uint32_t nShift = 0;
    uint64_t nMask = 0;
};
inline uint64_t GetField(const uint64_t* key, const KEY_FIELD& f) { return key[f.nWord] >> f.nShift & f.nMask; }
inline void SetField(uint64_t* key, const KEY_FIELD& f, uint64_t value)
{
    key[f.nWord] = (key[f.nWord] & ~(f.nMask << f.nShift)) | (value & f.nMask) << f.nShift;
}

// Lays the fields of a state out one after another.
class KeyLayout {
public:
    KEY_FIELD Add(uint32_t width);
    size_t Words() const { return std::max<size_t>(1, (m_nBits + 63) / 64); }
    // A key of one word that fits in 48 bits can share its slot with its crossings.
    bool Packed() const { return m_nBits <= 48; }

private:
    uint32_t m_nBits = 0;
};

// Zeroed memory straight from the system, asked to come in large pages: a table's probes land
// anywhere, and small pages make every probe a page-table walk too.
class ZeroedBlock {
public:
    ZeroedBlock() = default;
    explicit ZeroedBlock(size_t bytes);
    ~ZeroedBlock();
    ZeroedBlock(ZeroedBlock&& other) noexcept;
    ZeroedBlock& operator=(ZeroedBlock&& other) noexcept;
    ZeroedBlock(const ZeroedBlock&) = delete;
    ZeroedBlock& operator=(const ZeroedBlock&) = delete;
    void* Data() const { return m_pData; }
    size_t Bytes() const { return m_nBytes; }

private:
    void* m_pData = nullptr;
    size_t m_nBytes = 0;
};

// The states seen so far with the fewest crossings that reach each. A key of one word of at most
// 48 bits is kept in its slot together with its crossings; longer keys live in a pool and their
// slot holds the first word, the pool index and the crossings.
class StateTable {
public:
    StateTable(size_t words, bool packed);

    enum Found { kNew, kBetter, kKnown };

    size_t Size() const { return m_nCount; }
    size_t Words() const { return m_nWords; }
    size_t Bytes() const;
    uint64_t Hash(const uint64_t* key) const;
    void Prefetch(uint64_t hash) const
    {
        __builtin_prefetch(m_bPacked ? static_cast<const void*>(m_pPacked + (hash & m_nMask)) : static_cast<const void*>(m_pSlots + (hash & m_nMask)));
    }
    // Makes room for n more keys, so that hashes taken now stay good for their inserts.
    void Reserve(size_t n);
    // The memory a Reserve(n) would add while it moves the table (0 when it need not).
    size_t GrowthBytes(size_t n) const;
    // Adds the key reached with g crossings, or lowers its crossings. ref is what names the key
    // afterwards: the key itself when packed, else its pool index.
    Found Insert(const uint64_t* key, uint64_t hash, uint32_t g, uint64_t& ref);
    // The fewest crossings known for a key in the table.
    uint32_t Crossings(const uint64_t* key, uint64_t hash) const;
    // Whether the key is in the table, and its ref.
    bool Find(const uint64_t* key, uint64_t hash, uint64_t& ref) const;
    // The key named by ref, in words.
    const uint64_t* Key(uint64_t ref, uint64_t* scratch) const;

private:
    struct SLOT {
        uint64_t nFirst;
        uint32_t nPoolPlusOne; // 0: empty
        uint32_t nG;
    };
    void Resize(size_t capacity);
    // The slot holding the key, or kAbsent.
    static constexpr size_t kAbsent = ~size_t(0);
    size_t Locate(const uint64_t* key, uint64_t hash) const;

    size_t m_nWords;
    bool m_bPacked;
    size_t m_nCount = 0;
    size_t m_nMask = 0;
    ZeroedBlock m_Block;
    uint64_t* m_pPacked = nullptr; // key | (g + 1) << 48; 0 when empty
    SLOT* m_pSlots = nullptr;
    // Keys in chunks, so that growing never copies them.
    static constexpr size_t kPoolChunk = 1 << 16;
    const uint64_t* PoolKey(uint64_t ref) const { return m_Pool[ref / kPoolChunk].get() + (ref % kPoolChunk) * m_nWords; }
    std::vector<std::unique_ptr<uint64_t[]>> m_Pool;
};

struct SEARCH_LIMITS {
    uint64_t nStates = 0;   // 0: no limit on the number of states
    uint64_t nBytes = 0;    // 0: no limit on the memory the search holds
};

struct SEARCH_OUTCOME {
    enum Kind { kFound, kExhausted, kLimit, kAborted } kind = kExhausted;
    std::vector<uint32_t> Moves; // the moves from the start to the win, in order
    int nCrossings = 0;
    uint64_t nStates = 0;
    uint64_t nBytes = 0; // the most the search held at once
};

// A successor of an expanded state, handed to the search by the model.
struct SUCCESSOR {
    uint32_t nMove;
    uint32_t nCost; // crossings the move takes: 1 for a sail, else 0
    uint32_t nBound; // the lower bound at the successor
    bool bWins;
};

// Takes the successors of the state a model expands.
class IEmit {
public:
    virtual void operator()(const uint64_t* key, const SUCCESSOR& next) = 0;

protected:
    ~IEmit() = default;
};

// Best-first search in order of crossings made plus the model's lower bound on the crossings
// still needed (a bound that never drops by more than a move costs, so the first win found is a
// least one). The model gives:
//   size_t Words(), bool Packed(), void Start(uint64_t* key), uint32_t Bound(const uint64_t* key),
//   bool Expand(const uint64_t* key, uint32_t lastMove, IEmit& emit), false to give the search up.
template <class Model>
SEARCH_OUTCOME Search(Model& model, const SEARCH_LIMITS& limits)
{
    struct ENTRY {
        uint64_t nRef;
        uint32_t nParent;
        uint32_t nMoveG; // move in the high half, crossings so far in the low half
    };
    struct PENDING {
        uint32_t nParent;
        uint32_t nMove;
        uint32_t nG;
        uint32_t nBound;
    };
    SEARCH_OUTCOME outcome;
    const size_t words = model.Words();
    StateTable table(words, model.Packed());
    std::vector<std::deque<ENTRY>> buckets;
    std::deque<uint32_t> parents;
    std::deque<uint16_t> moves;
    size_t pendingEntries = 0;
    auto push = [&](uint32_t f, const ENTRY& entry) {
        if (f >= buckets.size())
            buckets.resize(f + 1);
        buckets[f].push_back(entry);
        ++pendingEntries;
    };
    auto held = [&] {
        return table.Bytes() + pendingEntries * sizeof(ENTRY) + parents.size() * 4 + moves.size() * 2;
    };

    std::vector<uint64_t> start(words, 0);
    model.Start(start.data());
    uint64_t ref = 0;
    table.Reserve(1);
    table.Insert(start.data(), table.Hash(start.data()), 0, ref);
    uint32_t startBound = model.Bound(start.data());
    if (startBound == kNoWin) {
        outcome.nStates = 1;
        return outcome;
    }
    push(startBound, {ref, 0xFFFFFFFFu, kNoMove << 16});

    // Successors are gathered for a batch of expanded states, then hashed and looked up together
    // so that their memory waits overlap.
    std::vector<uint64_t> batchKeys;
    std::vector<PENDING> batch;
    std::vector<uint64_t> hashes;
    std::vector<uint64_t> scratch(words);
    std::vector<ENTRY> popped;
    std::vector<uint64_t> poppedHashes;
    uint32_t expandedIndex = 0;
    uint32_t g = 0;
    uint32_t f = 0;
    bool won = false;
    uint32_t winMove = 0;
    auto take = [&](const uint64_t* key, const SUCCESSOR& next) {
        // Crossings are kept in 16 bits; no puzzle comes near.
        if (won || next.nBound == kNoWin || g + next.nCost >= 0xFFFFu)
            return;
        if (next.bWins) {
            won = true;
            winMove = next.nMove;
            outcome.nCrossings = static_cast<int>(g + next.nCost);
            return;
        }
        batchKeys.insert(batchKeys.end(), key, key + words);
        batch.push_back({expandedIndex, next.nMove, g + next.nCost, next.nBound});
    };
    struct EMIT final : IEmit {
        explicit EMIT(decltype(take)& f) : m_Take(f) {}
        void operator()(const uint64_t* key, const SUCCESSOR& next) override { m_Take(key, next); }
        decltype(take)& m_Take;
    } emit(take);
    auto flush = [&] {
        size_t n = batch.size();
        table.Reserve(n);
        hashes.resize(n);
        for (size_t i = 0; i < n; ++i)
            hashes[i] = table.Hash(batchKeys.data() + i * words);
        // Each slot is asked for a few lookups ahead of its own.
        constexpr size_t kAhead = 16;
        for (size_t i = 0; i < std::min(n, kAhead); ++i)
            table.Prefetch(hashes[i]);
        for (size_t i = 0; i < n; ++i) {
            if (i + kAhead < n)
                table.Prefetch(hashes[i + kAhead]);
            const PENDING& p = batch[i];
            // A bound that never drops faster than crossings are made keeps f from going back.
            if (table.Insert(batchKeys.data() + i * words, hashes[i], p.nG, ref) != StateTable::kKnown)
                push(std::max<uint32_t>(f, p.nG + p.nBound), {ref, p.nParent, p.nMove << 16 | p.nG});
        }
        batch.clear();
        batchKeys.clear();
    };

    constexpr size_t kBatch = 48;
    for (f = 0; f < static_cast<uint32_t>(buckets.size()) && !won; ++f) {
        // Last in, first out within a bound: the deepest states, nearest a win, go first.
        while (!buckets[f].empty() && !won) {
            // A state found again with fewer crossings was pushed again; its older entry is
            // passed over. The lookups of a batch are started together.
            popped.clear();
            while (popped.size() < kBatch && !buckets[f].empty()) {
                popped.push_back(buckets[f].back());
                buckets[f].pop_back();
                --pendingEntries;
            }
            poppedHashes.resize(popped.size());
            for (size_t i = 0; i < popped.size(); ++i) {
                poppedHashes[i] = table.Hash(table.Key(popped[i].nRef, scratch.data()));
                table.Prefetch(poppedHashes[i]);
            }
            for (size_t i = 0; i < popped.size() && !won; ++i) {
                const ENTRY& entry = popped[i];
                const uint64_t* key = table.Key(entry.nRef, scratch.data());
                g = entry.nMoveG & 0xFFFFu;
                if (table.Crossings(key, poppedHashes[i]) < g)
                    continue;
                expandedIndex = static_cast<uint32_t>(parents.size());
                parents.push_back(entry.nParent);
                moves.push_back(static_cast<uint16_t>(entry.nMoveG >> 16));
                if (!model.Expand(key, entry.nMoveG >> 16, emit)) {
                    outcome.kind = SEARCH_OUTCOME::kAborted;
                    outcome.nStates = table.Size();
                    return outcome;
                }
            }
            // The table holds its old and new slots while it grows.
            uint64_t peak = held() + table.GrowthBytes(batch.size());
            if (!won && (!limits.nBytes || peak <= limits.nBytes))
                flush();
            outcome.nBytes = std::max<uint64_t>(outcome.nBytes, peak);
            if ((limits.nStates && table.Size() > limits.nStates) || (limits.nBytes && outcome.nBytes > limits.nBytes)) {
                outcome.kind = SEARCH_OUTCOME::kLimit;
                outcome.nStates = table.Size();
                return outcome;
            }
        }
        std::deque<ENTRY>().swap(buckets[f]);
    }
    outcome.nStates = table.Size();
    if (!won)
        return outcome;
    outcome.kind = SEARCH_OUTCOME::kFound;
    outcome.Moves.push_back(winMove);
    for (uint32_t at = expandedIndex; parents[at] != 0xFFFFFFFFu; at = parents[at])
        outcome.Moves.push_back(moves[at]);
    std::reverse(outcome.Moves.begin(), outcome.Moves.end());
    return outcome;
}

} // namespace solver
