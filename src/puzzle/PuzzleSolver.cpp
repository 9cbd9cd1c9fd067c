// The puzzle solver.
#include "puzzle/PuzzleSolver.h"

#include "puzzle/Animal.h"
#include "puzzle/PuzzelManager.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <map>
#include <string>
#include <unordered_map>

#include <sys/mman.h>

namespace {

// The piece of land a dock belongs to: dock 0, each island, the last dock.
int LandOf(int dock) { return (dock + 1) / 2; }

int FacingDock(const PuzzelManager& level, int dock)
{
    return level.Dock(dock).nSide == kSideRiverLeft ? dock - 1 : dock + 1;
}

// The other end of the island the boatman stands on, or -1 on a bank.
int OtherEnd(const PuzzelManager& level, int dock)
{
    int target = level.Dock(dock).nSide == kSideRiverRight ? dock - 1 : dock + 1;
    if (target < 0 || target >= level.DockCount() || dock == 0 || dock == level.LastDock())
        return -1;
    return target;
}

// Asks for large pages under a big table: its probes land anywhere, and small pages make
// every probe a page-table walk.
void AdviseHugePages(void* data, size_t bytes)
{
    constexpr uintptr_t kHuge = uintptr_t(2) << 20;
    uintptr_t begin = (reinterpret_cast<uintptr_t>(data) + kHuge - 1) & ~(kHuge - 1);
    uintptr_t end = (reinterpret_cast<uintptr_t>(data) + bytes) & ~(kHuge - 1);
    if (end > begin)
        madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}

// An open-addressing set of keys of a fixed number of 64-bit words, stored one after another in
// a pool; the index of a key is the order in which it was added. One-word keys live in the slots
// themselves (a key never has all bits set: the boatman's dock is below 6); longer keys keep
// their first word beside their index, so most mismatches never touch the pool.
class StateTable {
public:
    explicit StateTable(size_t words) : m_nWords(words) { Resize(size_t(1) << 16); }

    size_t Size() const { return m_nCount; }
    const uint64_t* Key(uint32_t index) const { return m_Pool.data() + static_cast<size_t>(index) * m_nWords; }

    // Makes room for n more keys, so that hashes taken now stay good for their inserts.
    void Reserve(size_t n)
    {
        while ((m_nCount + n) * 3 > m_nCapacity * 2)
            Grow();
    }
    // Starts loading the key's slot: a search inserts a batch of keys, touching each slot only
    // after all were requested, so the memory waits overlap.
    void Prefetch(uint64_t hash) const
    {
        size_t slot = hash & (m_nCapacity - 1);
        if (m_nWords == 1)
            __builtin_prefetch(&m_Keys[slot]);
        else
            __builtin_prefetch(&m_Slots[slot]);
    }

    uint64_t Hash(const uint64_t* key) const
    {
        uint64_t h = 0x9E3779B97F4A7C15ull;
        for (size_t i = 0; i < m_nWords; ++i) {
            h ^= key[i];
            h *= 0xBF58476D1CE4E5B9ull;
            h ^= h >> 31;
        }
        return h * 0x94D049BB133111EBull >> 16;
    }

    // True when the key was new (its index is then Size() - 1). The hash is Hash(key), taken
    // after the last Reserve.
    bool Insert(const uint64_t* key, uint64_t hash)
    {
        size_t mask = m_nCapacity - 1;
        for (size_t slot = hash & mask;; slot = (slot + 1) & mask) {
            if (m_nWords == 1) {
                if (m_Keys[slot] == kEmptyKey) {
                    m_Keys[slot] = key[0];
                    return Add(key);
                }
                if (m_Keys[slot] == key[0])
                    return false;
                continue;
            }
            SLOT& entry = m_Slots[slot];
            if (entry.nIndex == kEmpty) {
                entry = {key[0], static_cast<uint32_t>(m_nCount)};
                return Add(key);
            }
            if (entry.nFirst == key[0] && std::memcmp(Key(entry.nIndex) + 1, key + 1, (m_nWords - 1) * 8) == 0)
                return false;
        }
    }

private:
    static constexpr uint32_t kEmpty = 0xFFFFFFFFu;
    static constexpr uint64_t kEmptyKey = ~uint64_t(0);
    struct SLOT {
        uint64_t nFirst;
        uint32_t nIndex;
    };

    bool Add(const uint64_t* key)
    {
        m_Pool.insert(m_Pool.end(), key, key + m_nWords);
        ++m_nCount;
        return true;
    }

    void Resize(size_t capacity)
    {
        m_nCapacity = capacity;
        if (m_nWords == 1) {
            m_Keys.assign(capacity, kEmptyKey);
            AdviseHugePages(m_Keys.data(), capacity * sizeof(uint64_t));
        } else {
            m_Slots.assign(capacity, SLOT{0, kEmpty});
            AdviseHugePages(m_Slots.data(), capacity * sizeof(SLOT));
        }
    }

    void Grow()
    {
        std::vector<uint64_t> keys;
        std::vector<SLOT> slots;
        keys.swap(m_Keys);
        slots.swap(m_Slots);
        Resize(m_nCapacity * 2);
        size_t mask = m_nCapacity - 1;
        for (uint32_t index = 0; index < m_nCount; ++index) {
            size_t slot = Hash(Key(index)) & mask;
            if (m_nWords == 1) {
                while (m_Keys[slot] != kEmptyKey)
                    slot = (slot + 1) & mask;
                m_Keys[slot] = Key(index)[0];
            } else {
                while (m_Slots[slot].nIndex != kEmpty)
                    slot = (slot + 1) & mask;
                m_Slots[slot] = {Key(index)[0], index};
            }
        }
    }

    size_t m_nWords;
    size_t m_nCount = 0;
    size_t m_nCapacity = 0;
    std::vector<uint64_t> m_Pool;
    std::vector<uint64_t> m_Keys;
    std::vector<SLOT> m_Slots;
};

// A move between classes: the search's own form, turned into places and seats on replay.
struct CLASS_MOVE {
    SolveMoveKind kind;
    int nClass;
};

// Where one count sits in a key: a bit field that never straddles two words.
struct FIELD {
    uint32_t nWord;
    uint32_t nShift;
    uint64_t nMask;
};

class Search {
public:
    explicit Search(PuzzelManager& level) : m_Level(level)
    {
        std::vector<int> sizes;
        for (CAnimal* unit : level.m_Units) {
            int c = ClassOf(unit);
            if (c >= static_cast<int>(sizes.size()))
                sizes.push_back(0);
            ++sizes[static_cast<size_t>(c)];
        }
        m_nClasses = static_cast<int>(m_Classes.size());
        m_nLands = LandOf(level.LastDock()) + 1;
        m_nLastLand = m_nLands - 1;
        m_nPlaces = std::min(level.PlacesPerDock(), kMaxPlaces);
        m_nSeats = std::min(level.SeatCount(), kMaxSeats);
        m_bSurvival = level.m_bSurvival;
        // Waiting units come in from the back of the list.
        for (auto it = level.m_Waiting.rbegin(); it != level.m_Waiting.rend(); ++it)
            m_Queue.push_back(ClassOf(*it));
        // Outside survival the crossings count nothing, so they take no place in a state.
        m_nCrossingLimit = m_bSurvival ? std::max(0, level.m_nCrossingLimit) : 0;
        // The boatman's dock takes the first three bits, then (survival) the number of units still
        // waiting and the crossings since the last group, capped at the limit; then each piece of
        // land and the boat hold one count per class, as wide as that class's unit count needs.
        uint32_t word = 0, bit = 3;
        auto widthOf = [](int most) { return static_cast<uint32_t>(std::bit_width(static_cast<unsigned>(most))); };
        m_Remaining = {0, bit, (uint64_t(1) << widthOf(static_cast<int>(m_Queue.size()))) - 1};
        bit += widthOf(static_cast<int>(m_Queue.size()));
        m_Crossings = {0, bit, (uint64_t(1) << widthOf(m_nCrossingLimit)) - 1};
        bit += widthOf(m_nCrossingLimit);
        for (int slot = 0; slot <= m_nLands; ++slot)
            for (int c = 0; c < m_nClasses; ++c) {
                uint32_t width = static_cast<uint32_t>(std::bit_width(static_cast<unsigned>(sizes[static_cast<size_t>(c)])));
                if (bit + width > 64) {
                    ++word;
                    bit = 0;
                }
                m_Fields.push_back({word, bit, (uint64_t(1) << width) - 1});
                bit += width;
            }
        m_nWords = word + 1;
    }

    SOLVE_RESULT Run();

private:
    struct EATING {
        int nEater = -1; // class, -1: nobody eats
        int nVictim = -1;
    };

    int ClassOf(const CAnimal* unit)
    {
        auto [it, added] = m_ClassIndex.emplace(unit->m_szTypeFile, static_cast<int>(m_Classes.size()));
        if (added)
            m_Classes.push_back(const_cast<CAnimal*>(unit));
        return it->second;
    }

    const FIELD& Field(int slot, int c) const { return m_Fields[static_cast<size_t>(slot * m_nClasses + c)]; }
    int Get(const uint64_t* key, int slot, int c) const
    {
        const FIELD& f = Field(slot, c);
        return static_cast<int>((key[f.nWord] >> f.nShift) & f.nMask);
    }
    void Add(uint64_t* key, int slot, int c, int delta) const
    {
        const FIELD& f = Field(slot, c);
        key[f.nWord] += static_cast<uint64_t>(static_cast<int64_t>(delta)) << f.nShift;
    }
    static int DockOf(const uint64_t* key) { return static_cast<int>(key[0] & 7); }
    static int GetField(const uint64_t* key, const FIELD& f) { return static_cast<int>((key[f.nWord] >> f.nShift) & f.nMask); }
    static void SetField(uint64_t* key, const FIELD& f, int value)
    {
        key[f.nWord] = (key[f.nWord] & ~(f.nMask << f.nShift)) | (static_cast<uint64_t>(value) & f.nMask) << f.nShift;
    }
    static void SetDock(uint64_t* key, int dock) { key[0] = (key[0] & ~uint64_t(7)) | static_cast<uint64_t>(dock); }

    std::vector<uint64_t> StartKey() const;
    int Total(const uint64_t* key, int slot) const;
    bool Won(const uint64_t* key) const;
    // No required unit off the last land and the boat empty.
    bool Solved(const uint64_t* key) const;
    // Survival: the next group walks onto dock 0 when the rules let it.
    void BringGroup(uint64_t* key, bool force) const;
    // Removes the required units of the last land; then, as after the leaving, maybe a group.
    void Dismiss(uint64_t* key) const;
    const EATING& EatingOn(const uint64_t* key, int land);
    // Plays out the eating after a move: kLost when a required unit was eaten, kAte, or kNone.
    enum { kLost, kAte, kNone };
    int ResolveEating(uint64_t* key);
    // A sail or walk has ended: eating, then (survival, nobody ate) maybe the next group.
    bool AfterMove(uint64_t* key);

    PuzzelManager& m_Level;
    std::map<std::string, int> m_ClassIndex;
    std::vector<CAnimal*> m_Classes; // first unit of each class, standing for it
    std::vector<FIELD> m_Fields;
    int m_nClasses = 0;
    int m_nLands = 0;
    int m_nLastLand = 0;
    int m_nPlaces = 0;
    int m_nSeats = 0;
    size_t m_nWords = 1;
    bool m_bSurvival = false;
    std::vector<int> m_Queue; // classes of the waiting units in the order they come in
    int m_nCrossingLimit = 0;
    FIELD m_Remaining{};
    FIELD m_Crossings{};
    std::unordered_map<uint64_t, EATING> m_EatCache;
    std::unordered_map<std::string, EATING> m_LongEatCache;
};

std::vector<uint64_t> Search::StartKey() const
{
    std::vector<uint64_t> key(m_nWords, 0);
    SetDock(key.data(), m_Level.m_nCurrentDock);
    SetField(key.data(), m_Remaining, static_cast<int>(m_Queue.size()));
    SetField(key.data(), m_Crossings, std::min(m_Level.m_nCrossings, m_nCrossingLimit));
    auto classOf = [&](const CAnimal* unit) { return m_ClassIndex.at(unit->m_szTypeFile); };
    for (int d = 0; d < m_Level.DockCount(); ++d)
        for (const CAnimal* unit : m_Level.m_Docks[d])
            if (unit)
                Add(key.data(), LandOf(d), classOf(unit), 1);
    for (int s = 0; s < kMaxSeats; ++s)
        if (const CAnimal* unit = m_Level.m_Boat[s])
            Add(key.data(), m_nLands, classOf(unit), 1);
    return key;
}

int Search::Total(const uint64_t* key, int slot) const
{
    int total = 0;
    for (int c = 0; c < m_nClasses; ++c)
        total += Get(key, slot, c);
    return total;
}

bool Search::Won(const uint64_t* key) const { return GetField(key, m_Remaining) == 0 && Solved(key); }

bool Search::Solved(const uint64_t* key) const
{
    if (Total(key, m_nLands) != 0)
        return false;
    for (int land = 0; land < m_nLastLand; ++land)
        for (int c = 0; c < m_nClasses; ++c)
            if (m_Classes[static_cast<size_t>(c)]->m_bRequired && Get(key, land, c))
                return false;
    return true;
}

const Search::EATING& Search::EatingOn(const uint64_t* key, int land)
{
    // A land's counts are at most ten each: four bits per class make a short code.
    uint64_t code = 0;
    std::string longCode;
    std::vector<int> counts(static_cast<size_t>(m_nClasses));
    for (int c = 0; c < m_nClasses; ++c)
        counts[static_cast<size_t>(c)] = Get(key, land, c);
    if (m_nClasses <= 16) {
        for (int c = 0; c < m_nClasses; ++c)
            code |= static_cast<uint64_t>(counts[static_cast<size_t>(c)]) << (4 * c);
        auto found = m_EatCache.find(code);
        if (found != m_EatCache.end())
            return found->second;
    } else {
        for (int count : counts)
            longCode.push_back(static_cast<char>(count));
        auto found = m_LongEatCache.find(longCode);
        if (found != m_LongEatCache.end())
            return found->second;
    }
    // Ask the level's own eating search: the land's units on dock 0 (class by class, in the
    // order the level first listed them), the boatman away on dock 1, every other place empty.
    std::vector<std::vector<CAnimal*>> pool(static_cast<size_t>(m_nClasses));
    for (CAnimal* unit : m_Level.m_Units) {
        auto it = m_ClassIndex.find(unit->m_szTypeFile);
        if (it != m_ClassIndex.end())
            pool[static_cast<size_t>(it->second)].push_back(unit);
    }
    std::memset(m_Level.m_Docks, 0, sizeof(m_Level.m_Docks));
    std::memset(m_Level.m_Boat, 0, sizeof(m_Level.m_Boat));
    int place = 0;
    for (int c = 0; c < m_nClasses; ++c)
        for (int i = 0; i < counts[static_cast<size_t>(c)] && place < kMaxPlaces; ++i)
            m_Level.m_Docks[0][place++] = pool[static_cast<size_t>(c)][static_cast<size_t>(i)];
    m_Level.m_nCurrentDock = 1;
    EATING eating;
    if (m_Level.FindEating()) {
        eating.nEater = m_ClassIndex.at(m_Level.m_pActor->m_szTypeFile);
        eating.nVictim = m_ClassIndex.at(m_Level.m_pVictim->m_szTypeFile);
    }
    m_Level.m_pActor = m_Level.m_pVictim = nullptr;
    if (m_nClasses <= 16)
        return m_EatCache.emplace(code, eating).first->second;
    return m_LongEatCache.emplace(std::move(longCode), eating).first->second;
}

int Search::ResolveEating(uint64_t* key)
{
    int boatmanLand = LandOf(DockOf(key));
    for (int land = 0; land < m_nLands; ++land) {
        if (land == boatmanLand)
            continue;
        const EATING& eating = EatingOn(key, land);
        if (eating.nEater < 0)
            continue;
        if (m_Classes[static_cast<size_t>(eating.nVictim)]->m_bRequired)
            return kLost;
        Add(key, land, eating.nVictim, -1);
        return kAte; // one eating per move
    }
    return kNone;
}

bool Search::AfterMove(uint64_t* key)
{
    int outcome = ResolveEating(key);
    if (outcome == kLost)
        return false;
    if (outcome == kNone)
        BringGroup(key, false);
    return true;
}

void Search::BringGroup(uint64_t* key, bool force) const
{
    int remaining = GetField(key, m_Remaining);
    if (!m_bSurvival || remaining == 0)
        return;
    // Dock 0's units stand on its first places (the search does not follow gaps).
    int onDock = Total(key, 0);
    if (m_nPlaces - onDock < m_Level.m_nGroupSize || onDock >= m_nPlaces)
        return;
    if (!force && GetField(key, m_Crossings) < m_nCrossingLimit && !Solved(key))
        return;
    SetField(key, m_Crossings, 0);
    for (int i = 0; i < m_Level.m_nGroupSize && onDock < m_nPlaces && remaining > 0; ++i, ++onDock, --remaining)
        Add(key, 0, m_Queue[m_Queue.size() - static_cast<size_t>(remaining)], 1);
    SetField(key, m_Remaining, remaining);
}

void Search::Dismiss(uint64_t* key) const
{
    for (int c = 0; c < m_nClasses; ++c)
        if (m_Classes[static_cast<size_t>(c)]->m_bRequired)
            Add(key, m_nLastLand, c, -Get(key, m_nLastLand, c));
    if (Solved(key))
        BringGroup(key, false);
}

SOLVE_RESULT Search::Run()
{
    SOLVE_RESULT result;
    // Keep the level's arrangement: the eating queries use its places as scratch.
    CAnimal* docks[kMaxDocks][kMaxPlaces];
    CAnimal* boat[kMaxSeats];
    std::memcpy(docks, m_Level.m_Docks, sizeof(docks));
    std::memcpy(boat, m_Level.m_Boat, sizeof(boat));
    int boatmanDock = m_Level.m_nCurrentDock;

    StateTable table(m_nWords);
    std::vector<uint32_t> parent;
    std::vector<uint16_t> via; // move kind in the top bits, class below
    auto pack = [](const CLASS_MOVE& m) { return static_cast<uint16_t>(static_cast<int>(m.kind) << 12 | (m.nClass & 0xFFF)); };
    auto unpack = [](uint16_t v) {
        int c = v & 0xFFF;
        return CLASS_MOVE{static_cast<SolveMoveKind>(v >> 12), c == 0xFFF ? -1 : c};
    };
    std::vector<uint64_t> start = StartKey();
    table.Reserve(1);
    table.Insert(start.data(), table.Hash(start.data()));
    parent.push_back(0xFFFFFFFFu);
    via.push_back(pack({SolveMoveKind::Sail, -1}));

    // The win is tested when a unit leaves the boat, so the goal is a landing, kept as the state
    // it starts from and the landing itself.
    int64_t goal = -1;
    CLASS_MOVE goalMove{SolveMoveKind::Land, -1};
    // Successors are gathered per state (or per batch of sails) and then inserted together.
    std::vector<uint64_t> batch;
    std::vector<CLASS_MOVE> batchMoves;
    std::vector<uint32_t> batchOrigins;
    std::vector<uint64_t> hashes;
    auto propose = [&](uint32_t origin, const uint64_t* key, const CLASS_MOVE& move) {
        if (move.kind == SolveMoveKind::Land && goal < 0 && Won(key)) {
            goal = origin;
            goalMove = move;
            return;
        }
        batch.insert(batch.end(), key, key + m_nWords);
        batchMoves.push_back(move);
        batchOrigins.push_back(origin);
    };
    auto flush = [&](std::vector<uint32_t>& into) {
        size_t n = batchMoves.size();
        table.Reserve(n);
        hashes.resize(n);
        for (size_t i = 0; i < n; ++i) {
            hashes[i] = table.Hash(batch.data() + i * m_nWords);
            table.Prefetch(hashes[i]);
        }
        for (size_t i = 0; i < n; ++i) {
            if (!table.Insert(batch.data() + i * m_nWords, hashes[i]))
                continue;
            uint32_t index = static_cast<uint32_t>(table.Size() - 1);
            parent.push_back(batchOrigins[i]);
            via.push_back(pack(batchMoves[i]));
            into.push_back(index);
        }
        batch.clear();
        batchMoves.clear();
        batchOrigins.clear();
    };

    std::vector<uint64_t> next(m_nWords);
    std::vector<uint64_t> from(m_nWords);
    std::vector<uint32_t> layer{0};
    while (!layer.empty() && goal < 0) {
        // Every state this number of crossings reaches: boarding, landing and walking are free.
        for (size_t i = 0; i < layer.size() && goal < 0; ++i) {
            uint32_t origin = layer[i];
            std::memcpy(from.data(), table.Key(origin), m_nWords * 8);
            const uint64_t* key = from.data();
            int dock = DockOf(key);
            int land = LandOf(dock);
            int inBoat = Total(key, m_nLands);
            int onLand = Total(key, land);
            CLASS_MOVE last = unpack(via[origin]);
            for (int c = 0; c < m_nClasses && goal < 0; ++c) {
                if (!m_Classes[static_cast<size_t>(c)]->m_bSelectable)
                    continue;
                // Undoing the move that made this state only leads back.
                if (inBoat < m_nSeats && Get(key, land, c) && !(last.kind == SolveMoveKind::Land && last.nClass == c)) {
                    next = from;
                    Add(next.data(), land, c, -1);
                    Add(next.data(), m_nLands, c, 1);
                    propose(origin, next.data(), {SolveMoveKind::Board, c});
                }
                if (Get(key, m_nLands, c) && onLand < m_nPlaces && !(last.kind == SolveMoveKind::Board && last.nClass == c)) {
                    next = from;
                    Add(next.data(), land, c, 1);
                    Add(next.data(), m_nLands, c, -1);
                    propose(origin, next.data(), {SolveMoveKind::Land, c});
                }
            }
            int other = OtherEnd(m_Level, dock);
            if (goal < 0 && other >= 0 && inBoat == 0) {
                next = from;
                SetDock(next.data(), other);
                if (AfterMove(next.data()))
                    propose(origin, next.data(), {SolveMoveKind::Walk, -1});
            }
            if (goal < 0 && m_bSurvival && Total(key, m_nLastLand) >= m_Level.m_nDismissCount) {
                next = from;
                Dismiss(next.data());
                propose(origin, next.data(), {SolveMoveKind::Dismiss, -1});
            }
            if (goal < 0 && m_bSurvival && GetField(key, m_Remaining) > 0) {
                next = from;
                BringGroup(next.data(), true);
                propose(origin, next.data(), {SolveMoveKind::Spawn, -1});
            }
            if (goal < 0)
                flush(layer);
        }
        if (goal >= 0)
            break;
        // Then one crossing more.
        std::vector<uint32_t> following;
        for (size_t i = 0; i < layer.size(); ++i) {
            uint32_t origin = layer[i];
            std::memcpy(next.data(), table.Key(origin), m_nWords * 8);
            SetDock(next.data(), FacingDock(m_Level, DockOf(next.data())));
            SetField(next.data(), m_Crossings, std::min(GetField(next.data(), m_Crossings) + 1, m_nCrossingLimit));
            if (AfterMove(next.data()))
                propose(origin, next.data(), {SolveMoveKind::Sail, -1});
            if (batchMoves.size() >= 64 || i + 1 == layer.size())
                flush(following);
        }
        layer.swap(following);
    }

    std::memcpy(m_Level.m_Docks, docks, sizeof(docks));
    std::memcpy(m_Level.m_Boat, boat, sizeof(boat));
    m_Level.m_nCurrentDock = boatmanDock;
    result.nStates = table.Size();
    if (goal < 0)
        return result;

    result.bSolvable = true;
    std::vector<CLASS_MOVE> path{goalMove};
    for (uint32_t at = static_cast<uint32_t>(goal); parent[at] != 0xFFFFFFFFu; at = parent[at])
        path.push_back(unpack(via[at]));
    std::reverse(path.begin(), path.end());
    result.nCrossings = static_cast<int>(std::count_if(path.begin(), path.end(),
                                                       [](const CLASS_MOVE& m) { return m.kind == SolveMoveKind::Sail; }));

    // Replay on the level, turning classes into the places and seats the player clicks.
    result.bReplayWon = true;
    for (const CLASS_MOVE& move : path) {
        SOLVE_MOVE concrete;
        concrete.kind = move.kind;
        if (move.kind == SolveMoveKind::Board) {
            concrete.nDock = m_Level.m_nCurrentDock;
            for (int k = 0; k < kMaxPlaces && concrete.nPlace < 0; ++k) {
                const CAnimal* unit = m_Level.m_Docks[concrete.nDock][k];
                if (unit && m_ClassIndex.at(unit->m_szTypeFile) == move.nClass)
                    concrete.nPlace = k;
            }
        } else if (move.kind == SolveMoveKind::Land) {
            for (int s = 0; s < kMaxSeats && concrete.nSeat < 0; ++s)
                if (m_Level.m_Boat[s] && m_ClassIndex.at(m_Level.m_Boat[s]->m_szTypeFile) == move.nClass)
                    concrete.nSeat = s;
        }
        if (!ApplyMove(m_Level, concrete))
            result.bReplayWon = false;
        result.Moves.push_back(concrete);
    }
    result.bReplayWon = result.bReplayWon && m_Level.m_nState == kStateWon;
    return result;
}

} // namespace

std::string FormatMove(const SOLVE_MOVE& move)
{
    switch (move.kind) {
    case SolveMoveKind::Board:
        return "board " + std::to_string(move.nDock) + " " + std::to_string(move.nPlace);
    case SolveMoveKind::Land:
        return "land " + std::to_string(move.nSeat);
    case SolveMoveKind::Sail:
        return "sail";
    case SolveMoveKind::Walk:
        return "walk";
    case SolveMoveKind::Dismiss:
        return "dismiss";
    case SolveMoveKind::Spawn:
        return "spawn";
    }
    return {};
}

namespace {

// Survival: the next group walks onto dock 0's first free places, as the level brings it.
void BringGroupNow(PuzzelManager& level, bool force)
{
    if (!level.m_bSurvival)
        return;
    int first = level.FirstFreePlace(0);
    if (first < 0 || std::min(level.PlacesPerDock(), kMaxPlaces) - first < level.m_nGroupSize)
        return;
    if (!force && level.m_nCrossings < level.m_nCrossingLimit && !level.IsSolved())
        return;
    level.m_nCrossings = 0;
    for (int i = 0; i < level.m_nGroupSize && !level.m_Waiting.empty(); ++i) {
        int place = level.FirstFreePlace(0);
        if (place < 0)
            break;
        CAnimal* unit = level.m_Waiting.back();
        level.m_Waiting.pop_back();
        level.PlaceUnit(unit, 0, place);
    }
}

} // namespace

bool ApplyMove(PuzzelManager& level, const SOLVE_MOVE& move)
{
    if (level.m_nState != kStateIdle)
        return false;
    int dock = level.m_nCurrentDock;
    // The eating search after a move; without eating, survival may bring the next group.
    auto playEating = [&level]() {
        if (!level.FindEating()) {
            BringGroupNow(level, false);
            return;
        }
        CAnimal* eater = level.m_pActor;
        CAnimal* victim = level.m_pVictim;
        bool required = victim->m_bRequired;
        DOCK_PLACE at = level.FindUnit(victim);
        DOCK_PLACE from = level.FindUnit(eater);
        level.m_Docks[from.nDock][from.nPlace] = nullptr;
        level.RemoveUnit(victim);
        level.PlaceUnit(eater, at.nDock, at.nPlace);
        level.m_pActor = level.m_pVictim = nullptr;
        level.m_nState = required ? kStateLost : kStateIdle;
    };
    switch (move.kind) {
    case SolveMoveKind::Board: {
        if (move.nDock != dock || move.nPlace < 0 || move.nPlace >= kMaxPlaces)
            return false;
        CAnimal* unit = level.m_Docks[dock][move.nPlace];
        int seat = level.FirstFreeSeat();
        if (!unit || !unit->m_bSelectable || seat < 0)
            return false;
        level.m_Docks[dock][move.nPlace] = nullptr;
        level.m_Boat[seat] = unit;
        return true;
    }
    case SolveMoveKind::Land: {
        if (move.nSeat < 0 || move.nSeat >= kMaxSeats)
            return false;
        CAnimal* unit = level.m_Boat[move.nSeat];
        int place = level.FirstFreePlace(dock);
        if (!unit || !unit->m_bSelectable || place < 0)
            return false;
        level.m_Boat[move.nSeat] = nullptr;
        level.PlaceUnit(unit, dock, place);
        level.m_pLastUnloaded = unit;
        level.AfterLanding();
        return true;
    }
    case SolveMoveKind::Sail:
        level.m_nCurrentDock = FacingDock(level, dock);
        ++level.m_nCrossings;
        playEating();
        return true;
    case SolveMoveKind::Walk: {
        int other = OtherEnd(level, dock);
        if (other < 0)
            return false;
        for (const CAnimal* seated : level.m_Boat)
            if (seated)
                return false;
        level.m_nCurrentDock = other;
        level.MoveIslandUnits();
        playEating();
        return true;
    }
    case SolveMoveKind::Dismiss: {
        int last = level.LastDock();
        if (!level.m_bSurvival || level.CountOnDock(last) < level.m_nDismissCount)
            return false;
        // The required units of the last dock walk off and leave the level's places.
        for (CAnimal*& unit : level.m_Docks[last])
            if (unit && unit->m_bRequired)
                unit = nullptr;
        if (level.IsSolved())
            BringGroupNow(level, false);
        return true;
    }
    case SolveMoveKind::Spawn:
        if (!level.m_bSurvival || level.m_Waiting.empty())
            return false;
        BringGroupNow(level, true);
        return true;
    }
    return false;
}

SOLVE_RESULT SolveLevel(PuzzelManager& level) { return Search(level).Run(); }
