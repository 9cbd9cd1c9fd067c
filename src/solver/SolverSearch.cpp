// The solver's state table.
#include "solver/SolverSearch.h"

#include <new>

#include <sys/mman.h>

namespace solver {

namespace {

// A packed slot keeps the key in its low 48 bits and the crossings plus one above them.
constexpr uint64_t kPackedKeyMask = (uint64_t(1) << 48) - 1;

} // namespace

KEY_FIELD KeyLayout::Add(uint32_t width)
{
    // A field that would cross a word boundary starts the next word instead: with 60 bits used, an
    // 8-bit field goes to word 1 at shift 0 and the last 4 bits of word 0 stay unused.
    uint32_t used = m_nBits % 64;
    if (used + width > 64) {
        m_nBits += 64 - used;
        used = 0;
    }
    KEY_FIELD field;
    field.nWord = m_nBits / 64;
    field.nShift = used;
    // A full-width mask is built separately, since shifting 1 by 64 is undefined.
    field.nMask = width >= 64 ? ~uint64_t(0) : (uint64_t(1) << width) - 1;
    m_nBits += width;
    return field;
}

ZeroedBlock::ZeroedBlock(size_t bytes) : m_nBytes(bytes)
{
    // An anonymous private mapping comes zeroed, which is what makes every new slot read as empty.
    void* data = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (data == MAP_FAILED)
        throw std::bad_alloc();
    // Before any page is touched, so that the pages come large from the start.
    madvise(data, bytes, MADV_HUGEPAGE);
    m_pData = data;
}

ZeroedBlock::~ZeroedBlock()
{
    if (m_pData)
        munmap(m_pData, m_nBytes);
}

ZeroedBlock::ZeroedBlock(ZeroedBlock&& other) noexcept : m_pData(other.m_pData), m_nBytes(other.m_nBytes)
{
    // The moved-from block is emptied so that only one owner unmaps the memory.
    other.m_pData = nullptr;
    other.m_nBytes = 0;
}

ZeroedBlock& ZeroedBlock::operator=(ZeroedBlock&& other) noexcept
{
    if (this != &other) {
        // The block's own mapping is released before it takes over the other's.
        if (m_pData)
            munmap(m_pData, m_nBytes);
        m_pData = other.m_pData;
        m_nBytes = other.m_nBytes;
        other.m_pData = nullptr;
        other.m_nBytes = 0;
    }
    return *this;
}

// Keys are packed only when they are one word; the table starts at 4096 slots, a power of two as
// the mask needs.
StateTable::StateTable(size_t words, bool packed) : m_nWords(words), m_bPacked(packed && words == 1)
{
    Resize(size_t(1) << 12);
}

size_t StateTable::Bytes() const
{
    // Pool chunks count whole, however few keys the last one holds.
    return m_Block.Bytes() + m_Pool.size() * kPoolChunk * m_nWords * sizeof(uint64_t);
}

uint64_t StateTable::Hash(const uint64_t* key) const
{
    // Each word is mixed in turn; the 64-bit hash does not depend on the capacity, only its masked
    // slot does.
    uint64_t h = 0x9E3779B97F4A7C15ull;
    for (size_t i = 0; i < m_nWords; ++i) {
        h ^= key[i];
        h *= 0xBF58476D1CE4E5B9ull;
        h ^= h >> 31;
    }
    h *= 0x94D049BB133111EBull;
    return h ^ h >> 29;
}

size_t StateTable::GrowthBytes(size_t n) const
{
    size_t capacity = m_nMask + 1;
    size_t grown = capacity;
    // This doubles as Reserve does: with 4096 slots, 2860 keys and 48 more, 2908 * 10 exceeds 4096
    // * 7, so 8192 slots are needed, 65536 bytes when packed.
    while ((m_nCount + n) * 10 > grown * 7)
        grown *= 2;
    return grown == capacity ? 0 : grown * (m_bPacked ? sizeof(uint64_t) : sizeof(SLOT));
}

void StateTable::Reserve(size_t n)
{
    size_t capacity = m_nMask + 1;
    // At most seven in ten slots taken keeps the probe runs short.
    if ((m_nCount + n) * 10 <= capacity * 7)
        return;
    while ((m_nCount + n) * 10 > capacity * 7)
        capacity *= 2;
    // The old block is moved out first so it lives until every entry has been moved; Resize would
    // otherwise free it.
    ZeroedBlock old = std::move(m_Block);
    size_t oldCapacity = m_nMask + 1;
    const uint64_t* packed = m_pPacked;
    const SLOT* slots = m_pSlots;
    Resize(capacity);
    for (size_t i = 0; i < oldCapacity; ++i) {
        // A packed entry is rehashed from its key bits alone and copied with its crossings.
        if (m_bPacked) {
            uint64_t entry = packed[i];
            if (!entry)
                continue;
            uint64_t key = entry & kPackedKeyMask;
            size_t slot = Hash(&key) & m_nMask;
            while (m_pPacked[slot])
                slot = (slot + 1) & m_nMask;
            m_pPacked[slot] = entry;
        } else {
            const SLOT& entry = slots[i];
            if (!entry.nPoolPlusOne)
                continue;
            // Long keys are rehashed from the pool, which never moves, so their refs stay valid.
            size_t slot = Hash(PoolKey(entry.nPoolPlusOne - 1)) & m_nMask;
            while (m_pSlots[slot].nPoolPlusOne)
                slot = (slot + 1) & m_nMask;
            m_pSlots[slot] = entry;
        }
    }
}

void StateTable::Resize(size_t capacity)
{
    // capacity must be a power of two for the mask; the new block comes zeroed, so all slots start
    // empty.
    m_nMask = capacity - 1;
    m_Block = ZeroedBlock(capacity * (m_bPacked ? sizeof(uint64_t) : sizeof(SLOT)));
    m_pPacked = m_bPacked ? static_cast<uint64_t*>(m_Block.Data()) : nullptr;
    m_pSlots = m_bPacked ? nullptr : static_cast<SLOT*>(m_Block.Data());
}

StateTable::Found StateTable::Insert(const uint64_t* key, uint64_t hash, uint32_t g, uint64_t& ref)
{
    // Insert never grows the table; the caller reserves room first, as Search does.
    if (m_bPacked) {
        uint64_t wanted = key[0];
        for (size_t slot = hash & m_nMask;; slot = (slot + 1) & m_nMask) {
            uint64_t entry = m_pPacked[slot];
            if (!entry) {
                // Storing g + 1 keeps an entry nonzero even for key 0 reached with no crossings; g
                // must stay below 0xFFFF to fit.
                m_pPacked[slot] = wanted | static_cast<uint64_t>(g + 1) << 48;
                ++m_nCount;
                ref = wanted;
                return kNew;
            }
            if ((entry & kPackedKeyMask) != wanted)
                continue;
            ref = wanted;
            // An equal or smaller stored count means the new path is no better.
            if (static_cast<uint32_t>(entry >> 48) - 1 <= g)
                return kKnown;
            m_pPacked[slot] = wanted | static_cast<uint64_t>(g + 1) << 48;
            return kBetter;
        }
    }
    for (size_t slot = hash & m_nMask;; slot = (slot + 1) & m_nMask) {
        SLOT& entry = m_pSlots[slot];
        if (!entry.nPoolPlusOne) {
            // The new key's pool index is the count before it; a chunk is added each time the
            // count reaches a multiple of kPoolChunk.
            entry = {key[0], static_cast<uint32_t>(m_nCount + 1), g};
            if (m_nCount % kPoolChunk == 0)
                m_Pool.emplace_back(new uint64_t[kPoolChunk * m_nWords]);
            std::copy(key, key + m_nWords, m_Pool.back().get() + (m_nCount % kPoolChunk) * m_nWords);
            ++m_nCount;
            ref = m_nCount - 1;
            return kNew;
        }
        // The first word is compared in the slot, the rest from the pool; with one word the memcmp
        // covers nothing.
        if (entry.nFirst != key[0] ||
            std::memcmp(PoolKey(entry.nPoolPlusOne - 1) + 1, key + 1, (m_nWords - 1) * 8) != 0)
            continue;
        ref = entry.nPoolPlusOne - 1;
        if (entry.nG <= g)
            return kKnown;
        entry.nG = g;
        return kBetter;
    }
}

size_t StateTable::Locate(const uint64_t* key, uint64_t hash) const
{
    // Probing stops at the first empty slot, which holds because keys are never removed.
    for (size_t slot = hash & m_nMask;; slot = (slot + 1) & m_nMask) {
        if (m_bPacked) {
            uint64_t entry = m_pPacked[slot];
            if (!entry)
                return kAbsent;
            if ((entry & kPackedKeyMask) == key[0])
                return slot;
            continue;
        }
        const SLOT& entry = m_pSlots[slot];
        if (!entry.nPoolPlusOne)
            return kAbsent;
        if (entry.nFirst == key[0] && std::memcmp(PoolKey(entry.nPoolPlusOne - 1) + 1, key + 1, (m_nWords - 1) * 8) == 0)
            return slot;
    }
}

uint32_t StateTable::Crossings(const uint64_t* key, uint64_t hash) const
{
    size_t slot = Locate(key, hash);
    if (slot == kAbsent)
        return 0xFFFFFFFFu;
    // 0xFFFFFFFF marks a key not in the table.
    return m_bPacked ? static_cast<uint32_t>(m_pPacked[slot] >> 48) - 1 : m_pSlots[slot].nG;
}

bool StateTable::Find(const uint64_t* key, uint64_t hash, uint64_t& ref) const
{
    size_t slot = Locate(key, hash);
    if (slot == kAbsent)
        return false;
    // A packed key names itself; a longer one is named by its pool index.
    ref = m_bPacked ? key[0] : m_pSlots[slot].nPoolPlusOne - 1;
    return true;
}

const uint64_t* StateTable::Key(uint64_t ref, uint64_t* scratch) const
{
    if (m_bPacked) {
        // A packed key is rebuilt in scratch, which must outlive its use; a pooled key's pointer
        // stays good because chunks never move.
        scratch[0] = ref;
        return scratch;
    }
    return PoolKey(ref);
}

} // namespace solver
