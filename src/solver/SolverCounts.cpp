// The solver's fast model: units counted per class on each dock and in the boat.
#include "solver/SolverCounts.h"

#include "solver/PuzzleSolver.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <map>

namespace solver {

namespace {

// A flat outcome memo is kept when every dock content codes below 2^22. A class is coded as one
// table index when it has at most 4096 spreads.
constexpr size_t kFlatMemoLimit = size_t(1) << 22;
constexpr size_t kTableLimit = 4096;

// The bits needed for values 0..most: most 5 needs 3 bits, and most 0 needs 0 bits.
uint32_t WidthOf(uint64_t most) { return static_cast<uint32_t>(std::bit_width(most)); }

// Every way to spread n units over the slots, in a fixed order.
void Distributions(int n, int slots, std::vector<uint8_t>& current, std::vector<std::vector<uint8_t>>& out)
{
    int slot = static_cast<int>(current.size());
    if (slot == slots - 1) {
        current.push_back(static_cast<uint8_t>(n));
        out.push_back(current);
        current.pop_back();
        return;
    }
    for (int k = 0; k <= n; ++k) {
        current.push_back(static_cast<uint8_t>(k));
        Distributions(n - k, slots, current, out);
        current.pop_back();
    }
}

// Each step stays a whole number because result holds C(n-k+i-1, i-1). Binomial(4, 2) goes 1*3/1 =
// 3, then 3*4/2 = 6. Past 2^40 it returns at once, which is already far above the table limit.
uint64_t Binomial(uint64_t n, uint64_t k)
{
    uint64_t result = 1;
    for (uint64_t i = 1; i <= k; ++i) {
        result = result * (n - k + i) / i;
        if (result > (uint64_t(1) << 40))
            return result;
    }
    return result;
}

} // namespace

// For each river between lands river and river + 1, counts the required units left of it, plus the
// boat's when the boatman is on that side. Those units need ceil(n / seats) loads, taking 2 *
// loads - 1 crossings from the left and 2 * loads when the boatman must first come over. Example:
// 3 units and 2 seats make 2 loads, so 3 crossings with the boatman on the left and 4 with him on
// the right.
uint32_t CrossingBound(const int* requiredOnLand, int lands, int requiredInBoat, int boatmanLand, int seats)
{
    if (seats <= 0)
        return 0;
    uint32_t bound = 0;
    int left = 0;
    for (int river = 0; river + 1 < lands; ++river) {
        left += requiredOnLand[river];
        bool boatmanLeft = boatmanLand <= river;
        int n = left + (boatmanLeft ? requiredInBoat : 0);
        if (n == 0)
            continue;
        uint32_t loads = static_cast<uint32_t>((n + seats - 1) / seats);
        bound += boatmanLeft ? 2 * loads - 1 : 2 * loads;
    }
    return bound;
}

// Slots are the docks 0..m_nDocks-1, then the boat, then gone (eaten, dismissed or still queued).
// The boatman's dock field has 3 bits, so dock numbers 0..7 fit.
CCountModel::CCountModel(CSolverLevel& level, CountMode mode) : m_Level(level), m_Mode(mode)
{
    m_nClasses = level.ClassCount();
    m_nDocks = level.m_nDocks;
    m_nBoat = m_nDocks;
    m_nGone = m_nDocks + 1;
    m_nSlots = m_nDocks + 2;
    m_nLands = CSolverLevel::LandOf(m_nDocks - 1) + 1;

    m_Dock = m_Layout.Add(3);
    m_Remaining = m_Layout.Add(WidthOf(level.m_Queue.size()));
    // The crossing field only has to hold values up to the limit, because Encode and Expand cap
    // the count there.
    m_Crossings = m_Layout.Add(WidthOf(static_cast<uint64_t>(level.m_nCrossingLimit)));
    m_Codes.resize(static_cast<size_t>(m_nClasses));
    for (int c = 0; c < m_nClasses; ++c) {
        CLASS_CODE& code = m_Codes[static_cast<size_t>(c)];
        code.nUnits = static_cast<int>(level.m_Classes[static_cast<size_t>(c)].Units.size());
        // The spreads of n units over s slots number C(n + s - 1, s - 1): 3 units over 4 slots
        // give C(6, 3) = 20, so that class gets a table.
        uint64_t spreads = Binomial(static_cast<uint64_t>(code.nUnits + m_nSlots - 1), static_cast<uint64_t>(m_nSlots - 1));
        code.bTable = spreads <= kTableLimit;
        // Larger classes get one count field per slot up to the boat; the gone count is derived as
        // the units not placed.
        if (!code.bTable) {
            for (int s = 0; s <= m_nBoat; ++s)
                code.Slots.push_back(m_Layout.Add(WidthOf(static_cast<uint64_t>(code.nUnits))));
            continue;
        }
        std::vector<std::vector<uint8_t>> all;
        std::vector<uint8_t> current;
        Distributions(code.nUnits, m_nSlots, current, all);
        std::map<std::vector<uint8_t>, int32_t> index;
        for (size_t i = 0; i < all.size(); ++i) {
            index[all[i]] = static_cast<int32_t>(i);
            code.Counts.insert(code.Counts.end(), all[i].begin(), all[i].end());
        }
        // For each spread and each ordered pair of slots, the table stores the index of the spread
        // with one unit moved. It stays -1 where from equals to or from is empty.
        size_t s2 = static_cast<size_t>(m_nSlots) * static_cast<size_t>(m_nSlots);
        code.Moves.assign(all.size() * s2, -1);
        for (size_t i = 0; i < all.size(); ++i)
            for (int from = 0; from < m_nSlots; ++from)
                for (int to = 0; to < m_nSlots; ++to) {
                    std::vector<uint8_t> moved = all[i];
                    if (from == to || !moved[static_cast<size_t>(from)])
                        continue;
                    --moved[static_cast<size_t>(from)];
                    ++moved[static_cast<size_t>(to)];
                    code.Moves[i * s2 + static_cast<size_t>(from * m_nSlots + to)] = index.at(moved);
                }
        code.Index = m_Layout.Add(WidthOf(all.size() - 1));
    }

    // Gives each dock content one mixed-radix number, weighting class c by the product of (units +
    // 1) over the earlier classes. With classes of 2 and 1 units the weights are 1 and 3, so one
    // unit of each is 1 + 3 = 4, out of 6 codes.
    uint64_t product = 1;
    for (const CLASS_CODE& code : m_Codes) {
        m_Radix.push_back(product);
        uint64_t base = static_cast<uint64_t>(code.nUnits) + 1;
        // A product that would pass 2^62 marks the radix as not fitting; Outcome then uses string
        // keys.
        if (product > (uint64_t(1) << 62) / base)
            m_bRadixFits = false;
        else
            product *= base;
    }
    if (m_bRadixFits && product <= kFlatMemoLimit)
        m_FlatMemo.assign(product, kUnknown);
    // Precomputes for each table spread its counts packed one byte per slot, the spread index of
    // that byte pattern (for Encode), and each dock's radix term (for Decode).
    for (int c = 0; c < m_nClasses; ++c) {
        CLASS_CODE& code = m_Codes[static_cast<size_t>(c)];
        size_t spreads = code.Counts.size() / static_cast<size_t>(m_nSlots);
        for (size_t i = 0; i < spreads; ++i) {
            const uint8_t* row = &code.Counts[i * static_cast<size_t>(m_nSlots)];
            uint64_t bytes = 0;
            for (int s = 0; s < m_nSlots; ++s)
                bytes |= static_cast<uint64_t>(row[s]) << (8 * s);
            code.Bytes.push_back(bytes);
            code.Rank.emplace(bytes, static_cast<uint32_t>(i));
            for (int d = 0; d < m_nDocks; ++d)
                code.Codes.push_back(m_bRadixFits ? row[d] * m_Radix[static_cast<size_t>(c)] : 0);
        }
    }
    m_Rows.assign(static_cast<size_t>(m_nClasses), nullptr);
    m_Spill.assign(static_cast<size_t>(m_nClasses) * static_cast<size_t>(m_nSlots), 0);
    m_DockCounts.assign(static_cast<size_t>(m_nClasses), 0);
    m_nWords = m_Layout.Words();
}

int CCountModel::Count(const uint64_t* key, int c, int slot) const
{
    const CLASS_CODE& code = m_Codes[static_cast<size_t>(c)];
    // A table class reads its row through the stored index; a field class reads the slot's field,
    // or for gone the units not placed.
    if (code.bTable)
        return code.Counts[GetField(key, code.Index) * static_cast<size_t>(m_nSlots) + static_cast<size_t>(slot)];
    if (slot < m_nGone)
        return static_cast<int>(GetField(key, code.Slots[static_cast<size_t>(slot)]));
    int placed = 0;
    for (const KEY_FIELD& f : code.Slots)
        placed += static_cast<int>(GetField(key, f));
    return code.nUnits - placed;
}

void CCountModel::Move(uint64_t* key, int c, int from, int to) const
{
    const CLASS_CODE& code = m_Codes[static_cast<size_t>(c)];
    // A table class moves in one lookup of the precomputed index. The gone slot of a field class
    // has no field, so moves to or from gone change one field only.
    if (code.bTable) {
        size_t index = GetField(key, code.Index);
        SetField(key, code.Index, static_cast<uint64_t>(code.Moves[index * static_cast<size_t>(m_nSlots * m_nSlots) + static_cast<size_t>(from * m_nSlots + to)]));
        return;
    }
    if (from < m_nGone) {
        const KEY_FIELD& f = code.Slots[static_cast<size_t>(from)];
        SetField(key, f, GetField(key, f) - 1);
    }
    if (to < m_nGone) {
        const KEY_FIELD& f = code.Slots[static_cast<size_t>(to)];
        SetField(key, f, GetField(key, f) + 1);
    }
}

// m_Places holds class + 1 per place and 0 when empty, so row[d] counts the places of dock d equal
// to c + 1.
void CCountModel::Start(uint64_t* key) const
{
    std::vector<uint8_t> counts(static_cast<size_t>(m_nClasses) * static_cast<size_t>(m_nSlots), 0);
    for (int c = 0; c < m_nClasses; ++c) {
        uint8_t* row = &counts[static_cast<size_t>(c) * static_cast<size_t>(m_nSlots)];
        for (int d = 0; d < m_nDocks; ++d)
            for (uint8_t unit : m_Level.m_Places[d])
                row[d] += unit == c + 1;
        row[m_nBoat] = static_cast<uint8_t>(m_Level.m_Boat[static_cast<size_t>(c)]);
    }
    Encode(counts.data(), m_Level.m_nBoatman, static_cast<int>(m_Level.m_Queue.size()), m_Level.m_nCrossings, key);
}

void CCountModel::Encode(const uint8_t* counts, int dock, int remaining, int crossings, uint64_t* key) const
{
    std::fill(key, key + Words(), 0);
    SetField(key, m_Dock, static_cast<uint64_t>(dock));
    SetField(key, m_Remaining, static_cast<uint64_t>(remaining));
    // Crossings above the limit are capped, so states differing only beyond it share one key.
    SetField(key, m_Crossings, static_cast<uint64_t>(std::min(crossings, m_Level.m_nCrossingLimit)));
    for (int c = 0; c < m_nClasses; ++c) {
        const uint8_t* row = &counts[static_cast<size_t>(c) * static_cast<size_t>(m_nSlots)];
        const CLASS_CODE& code = m_Codes[static_cast<size_t>(c)];
        if (code.bTable) {
            uint64_t bytes = 0;
            int placed = 0;
            for (int s = 0; s < m_nGone; ++s) {
                bytes |= static_cast<uint64_t>(row[s]) << (8 * s);
                placed += row[s];
            }
            // The gone byte is what the other slots leave, so the packed bytes match a row of the
            // table and Rank finds its index.
            bytes |= static_cast<uint64_t>(code.nUnits - placed) << (8 * m_nGone);
            SetField(key, code.Index, code.Rank.at(bytes));
        } else {
            for (int s = 0; s < m_nGone; ++s)
                SetField(key, code.Slots[static_cast<size_t>(s)], row[s]);
        }
    }
}

// Fills the per-state caches that Count, Outcome and Expand read: each class's row, each dock's
// radix code, and the total and required units per slot.
void CCountModel::Decode(const uint64_t* key)
{
    // Slot totals as bytes of one word: a slot never holds 256 units.
    uint64_t totals = 0, required = 0;
    std::fill(std::begin(m_DockCodes), std::end(m_DockCodes), 0);
    size_t slots = static_cast<size_t>(m_nSlots);
    for (int c = 0; c < m_nClasses; ++c) {
        const CLASS_CODE& code = m_Codes[static_cast<size_t>(c)];
        bool isRequired = m_Level.m_Classes[static_cast<size_t>(c)].bRequired;
        uint64_t bytes = 0;
        if (code.bTable) {
            size_t index = GetField(key, code.Index);
            m_Rows[static_cast<size_t>(c)] = &code.Counts[index * slots];
            bytes = code.Bytes[index];
            const uint64_t* codes = &code.Codes[index * static_cast<size_t>(m_nDocks)];
            for (int d = 0; d < m_nDocks; ++d)
                m_DockCodes[d] += codes[d];
        } else {
            uint8_t* row = &m_Spill[static_cast<size_t>(c) * slots];
            for (int s = 0; s < m_nSlots; ++s) {
                row[s] = static_cast<uint8_t>(Count(key, c, s));
                bytes |= static_cast<uint64_t>(row[s]) << (8 * s);
            }
            m_Rows[static_cast<size_t>(c)] = row;
            if (m_bRadixFits)
                for (int d = 0; d < m_nDocks; ++d)
                    m_DockCodes[d] += row[d] * m_Radix[static_cast<size_t>(c)];
        }
        // Adding the classes' packed bytes adds slot by slot, because no slot holds 256 units and
        // no byte carries into the next. Counts of 2 and 1 on docks 0 and 1 (0x0102) plus 1 on
        // dock 0 (0x0001) give 0x0103: 3 units on dock 0 and 1 on dock 1.
        totals += bytes;
        required += isRequired ? bytes : 0;
    }
    for (int s = 0; s < m_nGone; ++s) {
        m_Totals[s] = static_cast<int>(totals >> (8 * s) & 0xFF);
        m_Required[s] = static_cast<int>(required >> (8 * s) & 0xFF);
    }
}

uint32_t CCountModel::Bound(const uint64_t* key)
{
    Decode(key);
    return BoundWith(static_cast<int>(GetField(key, m_Dock)), 0);
}

// Judges a dock's counts once and memoises the result: by a string of the counts when the radix
// does not fit, in the flat array when it exists, else in a hash map keyed by the radix code.
uint32_t CCountModel::Outcome(int dock)
{
    for (int c = 0; c < m_nClasses; ++c)
        m_DockCounts[static_cast<size_t>(c)] = static_cast<uint8_t>(CountOf(c, dock));
    if (!m_bRadixFits) {
        std::string code(m_DockCounts.begin(), m_DockCounts.end());
        auto found = m_LongMemo.find(code);
        if (found != m_LongMemo.end())
            return found->second;
        uint32_t outcome = Judge(m_DockCounts.data());
        m_LongMemo.emplace(std::move(code), outcome);
        return outcome;
    }
    uint64_t code = m_DockCodes[dock];
    if (!m_FlatMemo.empty()) {
        uint32_t& outcome = m_FlatMemo[code];
        if (outcome == kUnknown)
            outcome = Judge(m_DockCounts.data());
        return outcome;
    }
    auto found = m_Memo.find(code);
    if (found != m_Memo.end())
        return found->second;
    uint32_t outcome = Judge(m_DockCounts.data());
    m_Memo.emplace(code, outcome);
    return outcome;
}

// Returns kNobody, kLost, kEats + the victim's class when one victim is certain, or kEats + class
// count + the index of a list of possible victims.
uint32_t CCountModel::Judge(const uint8_t* counts)
{
    // Some arrangements of these units on a dock: first one with every class in class order.
    // Eating is decided by counts, except which unit acts (the first able one in place order,
    // units without the required flag first) and which of several classes of the victim's
    // type name is eaten (the first in place order, required ones first). Putting each class
    // first, and then each class second behind each eater so found, meets every eater and
    // every victim that any arrangement can give.
    std::vector<int> present;
    for (int c = 0; c < m_nClasses; ++c)
        if (counts[c])
            present.push_back(c);
    auto arrange = [&](int first, int second, uint8_t* places) {
        std::vector<int> left(counts, counts + m_nClasses);
        int k = 0;
        for (int c : {first, second})
            if (c >= 0) {
                places[k++] = static_cast<uint8_t>(c + 1);
                --left[static_cast<size_t>(c)];
            }
        for (int c = 0; c < m_nClasses; ++c)
            for (int i = 0; i < left[static_cast<size_t>(c)] && k < kMaxPlaces; ++i)
                places[k++] = static_cast<uint8_t>(c + 1);
    };
    uint8_t places[kMaxPlaces] = {};
    arrange(-1, -1, places);
    // A negative nEater from the level's judge means nobody can eat on this dock.
    if (m_Level.Judge(places).nEater < 0)
        return kNobody; // whether anyone can eat does not depend on places
    bool lost = false;
    std::vector<int> victims; // the classes eaten without losing the level
    std::vector<int> eaters;
    auto note = [&](int first, int second) {
        uint8_t trial[kMaxPlaces] = {};
        arrange(first, second, trial);
        EAT_RESULT result = m_Level.Judge(trial);
        // Trial places hold class + 1, so 1 is subtracted to get the classes.
        int eater = trial[result.nEater] - 1;
        int victim = trial[result.nVictim] - 1;
        if (std::find(eaters.begin(), eaters.end(), eater) == eaters.end())
            eaters.push_back(eater);
        if (result.bLost)
            lost = true;
        else if (std::find(victims.begin(), victims.end(), victim) == victims.end())
            victims.push_back(victim);
    };
    for (int c : present)
        note(c, -1);
    // Each call of note can add an eater, and eaters.size() is read again on each pass, so eaters
    // found here are also tried first.
    for (size_t i = 0; i < eaters.size(); ++i)
        for (int c : present)
            if (c != eaters[i] || counts[c] > 1)
                note(eaters[i], c);
    // Every arrangement tried lost the level, so kLost.
    if (victims.empty())
        return kLost;
    // The victim is certain only when no arrangement lost and every non-losing one ate the same
    // class.
    if (!lost && victims.size() == 1)
        return static_cast<uint32_t>(kEats + victims[0]);
    // Places decide: the outcomes that do not lose are kept for the hopeful search.
    m_Ambiguities.push_back(victims);
    // The index sits above every single-victim code, and the memo keeps each dock content from
    // adding a second entry to m_Ambiguities.
    return static_cast<uint32_t>(kEats + m_nClasses) + static_cast<uint32_t>(m_Ambiguities.size() - 1);
}

int CCountModel::GroupStep(const uint64_t* key, bool force, bool solved) const
{
    // Follows BringGroupNow: no survival or an empty queue keeps the group away, and unforced it
    // comes only at the crossing limit or when solved.
    if (!m_Level.m_bSurvival || GetField(key, m_Remaining) == 0)
        return kGroupStays;
    if (!force && static_cast<int>(GetField(key, m_Crossings)) < m_Level.m_nCrossingLimit && !solved)
        return kGroupStays;
    // The group needs as many places from dock 0's first free one to its end: with no gaps
    // that is every free place; a gap lower down would give more.
    int onDock0 = m_Totals[0];
    int places = m_Level.m_nPlaces;
    int group = m_Level.m_nGroupSize;
    // A full dock 0 takes nobody, and a group larger than the dock never fits.
    if (onDock0 >= places || group > places)
        return kGroupStays;
    // With 6 places, 4 units and groups of 3, the 2 free places decide nothing. Without gaps the
    // group stays, while a gap at place 1 leaves 5 places from it and lets the group come.
    return places - onDock0 >= group ? kGroupComes : kGroupMayCome;
}

// Takes the next queued classes in queue order from gone to dock 0 while places remain, as
// BringGroupNow fills free places. It returns the required units brought, for the bound.
int CCountModel::Bring(uint64_t* key) const
{
    SetField(key, m_Crossings, 0);
    int remaining = static_cast<int>(GetField(key, m_Remaining));
    int queued = static_cast<int>(m_Level.m_Queue.size());
    int required = 0;
    for (int i = 0, onDock0 = m_Totals[0]; i < m_Level.m_nGroupSize && onDock0 < m_Level.m_nPlaces && remaining > 0;
         ++i, ++onDock0, --remaining) {
        // m_Queue[queued - remaining] is the next unit, because remaining only counts down.
        int c = m_Level.m_Queue[static_cast<size_t>(queued - remaining)];
        Move(key, c, m_nGone, 0);
        required += m_Level.m_Classes[static_cast<size_t>(c)].bRequired;
    }
    SetField(key, m_Remaining, static_cast<uint64_t>(remaining));
    return required;
}

// Only the first reason met is kept.
void CCountModel::MetPlaces(const char* reason)
{
    if (m_strReason.empty())
        m_strReason = reason;
}

// Island docks count as one land through LandOf. Units just brought in count on land 0, because
// groups come in on dock 0.
uint32_t CCountModel::BoundWith(int boatmanDock, int arrivedRequired) const
{
    int onLand[kMaxDocks] = {};
    for (int d = 0; d < m_nDocks; ++d)
        onLand[CSolverLevel::LandOf(d)] += m_Required[d];
    onLand[0] += arrivedRequired;
    return CrossingBound(onLand, m_nLands, m_Required[m_nBoat], CSolverLevel::LandOf(boatmanDock), m_Level.m_nSeats);
}

// Emits each successor with its packed move, crossing cost, bound and whether it wins. It returns
// false only when the hopeful search meets an island walk that does not fit.
bool CCountModel::Expand(const uint64_t* key, uint32_t lastMove, IEmit& emit)
{
    Decode(key);
    const int dock = static_cast<int>(GetField(key, m_Dock));
    const int last = m_nDocks - 1;
    const int places = m_Level.m_nPlaces;
    const int boatTotal = m_Totals[m_nBoat];
    const uint32_t bound = BoundWith(dock, 0);
    const int lastKind = lastMove == kNoMove ? -1 : MoveKind(lastMove);
    const int lastClass = MoveArgument(lastMove);
    const int remaining = static_cast<int>(GetField(key, m_Remaining));
    int requiredAway = 0; // required units on docks other than the last
    for (int d = 0; d < last; ++d)
        requiredAway += m_Required[d];
    // The level counts as solved when the boat is empty and every required unit on a dock is on
    // the last one.
    const bool solved = boatTotal == 0 && requiredAway == 0;
    // Keys of up to 8 words are built on the stack; longer ones use the vector.
    uint64_t next[8];
    std::vector<uint64_t> longNext;
    uint64_t* work = next;
    if (Words() > 8) {
        longNext.resize(Words());
        work = longNext.data();
    }
    auto copy = [&] {
        if (Words() == 1)
            work[0] = key[0];
        else
            std::copy_n(key, Words(), work);
    };
    const int board = static_cast<int>(SolveMoveKind::Board);
    const int land = static_cast<int>(SolveMoveKind::Land);

    // Boarding and landing commute, so of the orders that give one load only one is made:
    // landings before boardings, each in class order, a landing after a boarding only when
    // the dock was full, and never the undoing of the last move.
    if (boatTotal < m_Level.m_nSeats)
        for (int c = 0; c < m_nClasses; ++c) {
            if (!CountOf(c, dock) || !m_Level.m_Classes[static_cast<size_t>(c)].bSelectable)
                continue;
            // Boarding skips the class just landed, which would undo it, and classes below the
            // last one boarded.
            if ((lastKind == land && lastClass == c) || (lastKind == board && c < lastClass))
                continue;
            copy();
            Move(work, c, dock, m_nBoat);
            emit(work, {PackMove(board, c), 0, bound, false});
        }
    if (m_Totals[dock] < places)
        for (int c = 0; c < m_nClasses; ++c) {
            if (!CountOf(c, m_nBoat) || !m_Level.m_Classes[static_cast<size_t>(c)].bSelectable)
                continue;
            bool required = m_Level.m_Classes[static_cast<size_t>(c)].bRequired;
            // Landing this unit wins when it is the last in the boat, the queue is empty, and no
            // required unit would be left off the last dock.
            bool wins = boatTotal == 1 && remaining == 0 && requiredAway + (required && dock != last) == 0;
            // A landing that wins is made even when it undoes the boarding before it: the
            // win test runs after every landing.
            if (!wins && ((lastKind == board && (lastClass == c || m_Totals[dock] + 1 < places)) || (lastKind == land && c < lastClass)))
                continue;
            copy();
            Move(work, c, m_nBoat, dock);
            emit(work, {PackMove(land, c), 0, bound, wins});
        }

    // Eating after a sail or walk, per dock as it stands now.
    uint32_t outcomes[kMaxDocks];
    // Outcomes are taken before any move is made. A sail changes no dock's units, and a walk
    // changes only the two ends that afterMove skips, so the values stay right for the docks
    // judged.
    for (int d = 0; d < m_nDocks; ++d) {
        if (!m_Totals[d])
            outcomes[d] = kNobody;
        else if (!m_FlatMemo.empty() && m_FlatMemo[m_DockCodes[d]] != kUnknown)
            outcomes[d] = m_FlatMemo[m_DockCodes[d]];
        else
            outcomes[d] = Outcome(d);
    }
    const bool hopeful = m_Mode == CountMode::kHopeful;
    // A group's turn after a move, as the play loop takes it: emits the state with the group
    // come in or not; where that depends on the gaps of dock 0, the hopeful search takes both
    // and the wary one neither.
    auto groupStep = [&](int boatman, bool force, bool groupSolved, uint32_t move, uint32_t cost) {
        switch (GroupStep(work, force, groupSolved)) {
        case kGroupStays:
            emit(work, {move, cost, BoundWith(boatman, 0), false});
            return;
        case kGroupComes:
            emit(work, {move, cost, BoundWith(boatman, Bring(work)), false});
            return;
        default:
            MetPlaces("whether a group may come in depends on where the gaps on dock 0 are");
            if (!hopeful)
                return;
            emit(work, {move, cost, BoundWith(boatman, 0), false});
            emit(work, {move, cost, BoundWith(boatman, Bring(work)), false});
        }
    };
    // The end of a sail or walk: one eating at most, on the first dock but the boatman's;
    // else the group's turn.
    auto afterMove = [&](int boatman, int emptied, uint32_t move, uint32_t cost) {
        // Docks are tried in order, and the first with an eater decides; a dock whose every
        // arrangement loses emits nothing, which prunes that move.
        for (int d = 0; d < m_nDocks; ++d) {
            if (d == boatman || d == emptied || outcomes[d] == kNobody)
                continue;
            if (outcomes[d] == kLost)
                return;
            if (outcomes[d] < kEats + static_cast<uint32_t>(m_nClasses)) {
                // A certain victim goes to gone, and one state is emitted.
                Move(work, static_cast<int>(outcomes[d] - kEats), d, m_nGone);
                emit(work, {move, cost, BoundWith(boatman, 0), false});
                return;
            }
            MetPlaces("which unit eats on a dock depends on where the units stand");
            if (!hopeful)
                return;
            // Each possible victim starts from the same key.
            std::vector<uint64_t> before(work, work + Words());
            for (int victim : m_Ambiguities[outcomes[d] - kEats - static_cast<uint32_t>(m_nClasses)]) {
                std::copy(before.begin(), before.end(), work);
                Move(work, victim, d, m_nGone);
                emit(work, {move, cost, BoundWith(boatman, 0), false});
            }
            return;
        }
        // No dock has an eater, so the group takes its turn.
        groupStep(boatman, false, solved, move, cost);
    };

    int other = m_Level.OtherEnd(dock);
    if (other >= 0 && boatTotal == 0) {
        // When the ends hold more units than one dock has places, the wary search skips the walk,
        // while the hopeful expansion stops and returns false.
        if (m_Totals[dock] + m_Totals[other] > kMaxPlaces) {
            // Which units stay on the far end depends on their places.
            MetPlaces("an island walk does not fit every unit on one end");
            if (hopeful)
                return false;
        } else {
            copy();
            SetField(work, m_Dock, static_cast<uint64_t>(other));
            for (int c = 0; c < m_nClasses; ++c)
                for (int i = CountOf(c, dock); i > 0; --i)
                    Move(work, c, dock, other);
            // The eating search sees the merged island under the boatman: only the other docks.
            afterMove(other, dock, PackMove(static_cast<int>(SolveMoveKind::Walk), 0), 0);
        }
    }

    copy();
    int facing = m_Level.Facing(dock);
    SetField(work, m_Dock, static_cast<uint64_t>(facing));
    // A sail costs one crossing and a walk none. The count is capped at the limit, as in Encode.
    SetField(work, m_Crossings, std::min<uint64_t>(GetField(work, m_Crossings) + 1, static_cast<uint64_t>(m_Level.m_nCrossingLimit)));
    afterMove(facing, -1, PackMove(static_cast<int>(SolveMoveKind::Sail), 0), 1);

    // Dismissing sends only the required units of the last dock to gone. A group may follow only
    // when the state was solved, as in ApplyMove.
    if (m_Level.m_bSurvival && m_Totals[last] >= m_Level.m_nDismissCount) {
        copy();
        for (int c = 0; c < m_nClasses; ++c)
            if (m_Level.m_Classes[static_cast<size_t>(c)].bRequired)
                for (int i = CountOf(c, last); i > 0; --i)
                    Move(work, c, last, m_nGone);
        uint32_t move = PackMove(static_cast<int>(SolveMoveKind::Dismiss), 0);
        if (solved)
            groupStep(dock, false, true, move, 0);
        else
            emit(work, {move, 0, bound, false});
    }
    // Spawning forces the group past the crossing limit; room on dock 0 still decides whether it
    // comes.
    if (m_Level.m_bSurvival && remaining > 0) {
        copy();
        groupStep(dock, true, solved, PackMove(static_cast<int>(SolveMoveKind::Spawn), 0), 0);
    }
    return true;
}

} // namespace solver
