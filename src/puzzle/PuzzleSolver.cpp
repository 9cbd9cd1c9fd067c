// The puzzle solver.
#include "puzzle/PuzzleSolver.h"

#include "puzzle/Animal.h"
#include "puzzle/PuzzelManager.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <unordered_map>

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

// An open-addressing set of fixed-size keys stored one after another in a pool; the index of a
// key is the order in which it was added.
class StateTable {
public:
    explicit StateTable(size_t keySize) : m_nKeySize(keySize) { m_Slots.assign(1 << 16, kEmpty); }

    size_t Size() const { return m_nCount; }
    const uint8_t* Key(uint32_t index) const { return m_Pool.data() + static_cast<size_t>(index) * m_nKeySize; }

    // The index of the key, adding it when new; added tells which.
    uint32_t Insert(const uint8_t* key, bool& added)
    {
        if ((m_nCount + 1) * 2 > m_Slots.size())
            Grow();
        size_t mask = m_Slots.size() - 1;
        for (size_t slot = Hash(key) & mask;; slot = (slot + 1) & mask) {
            uint32_t index = m_Slots[slot];
            if (index == kEmpty) {
                m_Pool.insert(m_Pool.end(), key, key + m_nKeySize);
                m_Slots[slot] = static_cast<uint32_t>(m_nCount);
                added = true;
                return static_cast<uint32_t>(m_nCount++);
            }
            if (std::memcmp(Key(index), key, m_nKeySize) == 0) {
                added = false;
                return index;
            }
        }
    }

private:
    static constexpr uint32_t kEmpty = 0xFFFFFFFFu;

    uint64_t Hash(const uint8_t* key) const
    {
        uint64_t h = 1469598103934665603ull;
        for (size_t i = 0; i < m_nKeySize; ++i)
            h = (h ^ key[i]) * 1099511628211ull;
        return h ^ (h >> 29);
    }

    void Grow()
    {
        std::vector<uint32_t> slots(m_Slots.size() * 2, kEmpty);
        size_t mask = slots.size() - 1;
        for (uint32_t index = 0; index < m_nCount; ++index) {
            size_t slot = Hash(Key(index)) & mask;
            while (slots[slot] != kEmpty)
                slot = (slot + 1) & mask;
            slots[slot] = index;
        }
        m_Slots.swap(slots);
    }

    size_t m_nKeySize;
    size_t m_nCount = 0;
    std::vector<uint8_t> m_Pool;
    std::vector<uint32_t> m_Slots;
};

// A move between classes: the search's own form, turned into places and seats on replay.
struct CLASS_MOVE {
    SolveMoveKind kind;
    int nClass;
};

class Search {
public:
    explicit Search(PuzzelManager& level) : m_Level(level)
    {
        for (CAnimal* unit : level.m_Units)
            ClassOf(unit);
        m_nClasses = static_cast<int>(m_Classes.size());
        m_nLands = LandOf(level.LastDock()) + 1;
        m_nKeySize = 1 + static_cast<size_t>(m_nClasses) * static_cast<size_t>(m_nLands + 1);
        m_nLastLand = m_nLands - 1;
        m_nPlaces = std::min(level.PlacesPerDock(), kMaxPlaces);
        m_nSeats = std::min(level.SeatCount(), kMaxSeats);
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

    uint8_t& Count(uint8_t* key, int land, int c) const { return key[1 + static_cast<size_t>(land) * m_nClasses + c]; }
    uint8_t& Boat(uint8_t* key, int c) const { return key[1 + static_cast<size_t>(m_nLands) * m_nClasses + c]; }

    std::vector<uint8_t> StartKey() const;
    int LandTotal(const uint8_t* key, int land) const;
    int BoatTotal(const uint8_t* key) const;
    bool Won(const uint8_t* key) const;
    const EATING& EatingOn(const uint8_t* key, int land);
    // Plays out the eating after a move; false when a required unit was eaten (the level is lost).
    bool ResolveEating(uint8_t* key);

    PuzzelManager& m_Level;
    std::map<std::string, int> m_ClassIndex;
    std::vector<CAnimal*> m_Classes; // first unit of each class, standing for it
    int m_nClasses = 0;
    int m_nLands = 0;
    int m_nLastLand = 0;
    int m_nPlaces = 0;
    int m_nSeats = 0;
    size_t m_nKeySize = 0;
    std::unordered_map<std::string, EATING> m_EatCache;
};

std::vector<uint8_t> Search::StartKey() const
{
    std::vector<uint8_t> key(m_nKeySize, 0);
    key[0] = static_cast<uint8_t>(m_Level.m_nCurrentDock);
    auto classOf = [&](const CAnimal* unit) { return m_ClassIndex.at(unit->m_szTypeFile); };
    for (int d = 0; d < m_Level.DockCount(); ++d)
        for (const CAnimal* unit : m_Level.m_Docks[d])
            if (unit)
                ++Count(key.data(), LandOf(d), classOf(unit));
    for (int s = 0; s < kMaxSeats; ++s)
        if (const CAnimal* unit = m_Level.m_Boat[s])
            ++Boat(key.data(), classOf(unit));
    return key;
}

int Search::LandTotal(const uint8_t* key, int land) const
{
    int total = 0;
    for (int c = 0; c < m_nClasses; ++c)
        total += key[1 + static_cast<size_t>(land) * m_nClasses + c];
    return total;
}

int Search::BoatTotal(const uint8_t* key) const
{
    int total = 0;
    for (int c = 0; c < m_nClasses; ++c)
        total += key[1 + static_cast<size_t>(m_nLands) * m_nClasses + c];
    return total;
}

bool Search::Won(const uint8_t* key) const
{
    if (BoatTotal(key) != 0)
        return false;
    for (int land = 0; land < m_nLastLand; ++land)
        for (int c = 0; c < m_nClasses; ++c)
            if (key[1 + static_cast<size_t>(land) * m_nClasses + c] && m_Classes[c]->m_bRequired)
                return false;
    return true;
}

const Search::EATING& Search::EatingOn(const uint8_t* key, int land)
{
    std::string counts(reinterpret_cast<const char*>(key) + 1 + static_cast<size_t>(land) * m_nClasses, m_nClasses);
    auto found = m_EatCache.find(counts);
    if (found != m_EatCache.end())
        return found->second;
    // Ask the level's own eating search: the land's units on dock 0 (class by class, in the
    // order the level first listed them), the boatman away on dock 1, every other place empty.
    std::vector<std::vector<CAnimal*>> pool(static_cast<size_t>(m_nClasses));
    for (CAnimal* unit : m_Level.m_Units)
        pool[m_ClassIndex.at(unit->m_szTypeFile)].push_back(unit);
    std::memset(m_Level.m_Docks, 0, sizeof(m_Level.m_Docks));
    std::memset(m_Level.m_Boat, 0, sizeof(m_Level.m_Boat));
    int place = 0;
    for (int c = 0; c < m_nClasses; ++c)
        for (int i = 0; i < static_cast<uint8_t>(counts[c]); ++i)
            m_Level.m_Docks[0][place++] = pool[c][i];
    m_Level.m_nCurrentDock = 1;
    EATING eating;
    if (m_Level.FindEating()) {
        eating.nEater = m_ClassIndex.at(m_Level.m_pActor->m_szTypeFile);
        eating.nVictim = m_ClassIndex.at(m_Level.m_pVictim->m_szTypeFile);
    }
    m_Level.m_pActor = m_Level.m_pVictim = nullptr;
    return m_EatCache.emplace(std::move(counts), eating).first->second;
}

bool Search::ResolveEating(uint8_t* key)
{
    int boatmanLand = LandOf(key[0]);
    for (int land = 0; land < m_nLands; ++land) {
        if (land == boatmanLand)
            continue;
        const EATING& eating = EatingOn(key, land);
        if (eating.nEater < 0)
            continue;
        if (m_Classes[eating.nVictim]->m_bRequired)
            return false;
        --Count(key, land, eating.nVictim);
        return true; // one eating per move
    }
    return true;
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

    StateTable table(m_nKeySize);
    std::vector<uint32_t> parent;
    std::vector<CLASS_MOVE> via;
    std::vector<uint8_t> start = StartKey();
    bool added = false;
    table.Insert(start.data(), added);
    parent.push_back(0xFFFFFFFFu);
    via.push_back({SolveMoveKind::Sail, -1});

    std::vector<uint32_t> layer{0};
    std::vector<uint8_t> next(m_nKeySize);
    // The win is tested when a unit leaves the boat, so the goal is a landing, kept as the state
    // it starts from and the landing itself.
    int64_t goal = -1;
    CLASS_MOVE goalMove{SolveMoveKind::Land, -1};
    auto visit = [&](uint32_t from, const CLASS_MOVE& move, std::vector<uint32_t>& into) {
        if (move.kind == SolveMoveKind::Land && goal < 0 && Won(next.data())) {
            goal = from;
            goalMove = move;
            return;
        }
        uint32_t index = table.Insert(next.data(), added);
        if (!added)
            return;
        parent.push_back(from);
        via.push_back(move);
        into.push_back(index);
    };

    while (!layer.empty() && goal < 0) {
        // Every state this number of crossings reaches: boarding, landing and walking are free.
        for (size_t i = 0; i < layer.size() && goal < 0; ++i) {
            uint32_t from = layer[i];
            const uint8_t* key = table.Key(from);
            int dock = key[0];
            int land = LandOf(dock);
            int inBoat = BoatTotal(key);
            for (int c = 0; c < m_nClasses && goal < 0; ++c) {
                if (inBoat < m_nSeats && key[1 + static_cast<size_t>(land) * m_nClasses + c] &&
                    m_Classes[c]->m_bSelectable) {
                    std::memcpy(next.data(), key, m_nKeySize);
                    --Count(next.data(), land, c);
                    ++Boat(next.data(), c);
                    visit(from, {SolveMoveKind::Board, c}, layer);
                    key = table.Key(from);
                }
                if (key[1 + static_cast<size_t>(m_nLands) * m_nClasses + c] && LandTotal(key, land) < m_nPlaces &&
                    m_Classes[c]->m_bSelectable) {
                    std::memcpy(next.data(), key, m_nKeySize);
                    ++Count(next.data(), land, c);
                    --Boat(next.data(), c);
                    visit(from, {SolveMoveKind::Land, c}, layer);
                    key = table.Key(from);
                }
            }
            int other = OtherEnd(m_Level, dock);
            if (goal < 0 && other >= 0 && inBoat == 0) {
                std::memcpy(next.data(), key, m_nKeySize);
                next[0] = static_cast<uint8_t>(other);
                if (ResolveEating(next.data()))
                    visit(from, {SolveMoveKind::Walk, -1}, layer);
            }
        }
        if (goal >= 0)
            break;
        // Then one crossing more.
        std::vector<uint32_t> following;
        for (uint32_t from : layer) {
            std::memcpy(next.data(), table.Key(from), m_nKeySize);
            next[0] = static_cast<uint8_t>(FacingDock(m_Level, next[0]));
            if (ResolveEating(next.data()))
                visit(from, {SolveMoveKind::Sail, -1}, following);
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
        path.push_back(via[at]);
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
    }
    return {};
}

bool ApplyMove(PuzzelManager& level, const SOLVE_MOVE& move)
{
    if (level.m_nState != kStateIdle)
        return false;
    int dock = level.m_nCurrentDock;
    auto playEating = [&level]() {
        if (!level.FindEating())
            return;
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
    }
    return false;
}

SOLVE_RESULT SolveLevel(PuzzelManager& level) { return Search(level).Run(); }
