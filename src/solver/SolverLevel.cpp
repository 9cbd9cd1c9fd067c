// The level as the solver sees it.
#include "solver/SolverLevel.h"

#include "puzzle/Animal.h"
#include "puzzle/PuzzelManager.h"

#include <algorithm>
#include <cstring>

namespace solver {

// The level's docks, seats and current dock are copied first, because Judge and MoveIsland
// overwrite them and Restore copies these saved values back.
CSolverLevel::CSolverLevel(PuzzelManager& level) : m_Level(level)
{
    std::memcpy(m_SavedDocks, level.m_Docks, sizeof(m_SavedDocks));
    std::memcpy(m_SavedBoat, level.m_Boat, sizeof(m_SavedBoat));
    m_nSavedDock = level.m_nCurrentDock;

    // At least two docks, so every dock has a facing dock within the layout.
    m_nDocks = std::clamp(level.DockCount(), 2, kMaxDocks);
    m_nSeats = std::clamp(level.SeatCount(), 0, kMaxSeats);
    m_nPlaces = std::clamp(level.PlacesPerDock(), 0, kMaxPlaces);
    for (int d = 0; d < m_nDocks; ++d) {
        // A dock on kSideRiverLeft faces the dock below it, any other the dock above; the clamp
        // keeps the result inside the layout, so dock 0 on the left side faces itself.
        m_Facing[d] = level.Dock(d).nSide == kSideRiverLeft ? d - 1 : d + 1;
        m_Facing[d] = std::clamp(m_Facing[d], 0, m_nDocks - 1);
        // A kSideRiverRight dock's other end is the dock below, any other's the dock above; the
        // first and last docks, and any result outside the layout, get -1.
        int end = level.Dock(d).nSide == kSideRiverRight ? d - 1 : d + 1;
        m_OtherEnd[d] = (end < 0 || end >= m_nDocks || d == 0 || d == m_nDocks - 1) ? -1 : end;
    }

    // Units are grouped by type file: the first unit of a type creates its class and fixes its
    // required and selectable flags, later ones only join its Units, and a unit met in several
    // lists is kept once.
    auto addUnit = [this](CAnimal* unit) {
        // When the type is new, its index is the current class count, which the push_back below
        // makes valid.
        auto [it, added] = m_ClassIndex.emplace(unit->m_szTypeFile, static_cast<int>(m_Classes.size()));
        if (added) {
            SOLVER_CLASS type;
            type.bRequired = unit->m_bRequired;
            type.bSelectable = unit->m_bSelectable;
            m_Classes.push_back(type);
        }
        std::vector<CAnimal*>& units = m_Classes[static_cast<size_t>(it->second)].Units;
        if (std::find(units.begin(), units.end(), unit) == units.end())
            units.push_back(unit);
    };
    // Every unit the level lists, wherever it stands, joins its class, so the judge's trials can
    // place as many of a class as the level holds.
    for (CAnimal* unit : level.m_Units)
        addUnit(unit);
    for (CAnimal* unit : level.m_Waiting)
        addUnit(unit);
    for (CAnimal* unit : level.m_Boat)
        if (unit)
            addUnit(unit);
    for (auto& dock : level.m_Docks)
        for (CAnimal* unit : dock)
            if (unit)
                addUnit(unit);

    m_Boat.assign(m_Classes.size(), 0);
    // All kMaxDocks docks are scanned, not only the layout's, so units beyond the layout are
    // noticed.
    for (int d = 0; d < kMaxDocks; ++d)
        for (int k = 0; k < kMaxPlaces; ++k) {
            const CAnimal* unit = level.m_Docks[d][k];
            if (!unit)
                continue;
            // A dock beyond the layout's is never visited nor searched, yet the win test sees it.
            if (d >= m_nDocks) {
                // Only a required unit makes the level unwinnable; an optional one beyond the
                // layout is ignored.
                m_bStranded = m_bStranded || unit->m_bRequired;
                continue;
            }
            // Class plus one keeps 0 free for an empty place.
            m_Places[d][k] = static_cast<uint8_t>(ClassOf(unit) + 1);
            m_bBeyondPlaces = m_bBeyondPlaces || k >= m_nPlaces;
        }
    for (const CAnimal* unit : level.m_Boat)
        if (unit)
            ++m_Boat[static_cast<size_t>(ClassOf(unit))];
    m_nBoatman = std::clamp(level.m_nCurrentDock, 0, m_nDocks - 1);

    m_bSurvival = level.m_bSurvival;
    if (m_bSurvival) {
        m_nGroupSize = level.m_nGroupSize;
        m_nDismissCount = level.m_nDismissCount;
        // Negative limits or counts are read as 0.
        m_nCrossingLimit = std::max(0, level.m_nCrossingLimit);
        m_nCrossings = std::max(0, level.m_nCrossings);
        // Waiting units come in from the back of the list.
        for (auto it = level.m_Waiting.rbegin(); it != level.m_Waiting.rend(); ++it)
            m_Queue.push_back(ClassOf(*it));
    }
}

CSolverLevel::~CSolverLevel() { Restore(); }

// at throws for a unit whose type file was never added, so only units the constructor saw may be
// asked about.
int CSolverLevel::ClassOf(const CAnimal* unit) const { return m_ClassIndex.at(unit->m_szTypeFile); }

void CSolverLevel::Restore()
{
    // Nothing is copied until a trial has borrowed the level; clearing the flag makes a second
    // call, or the destructor after an explicit call, copy nothing.
    if (!m_bBorrowed)
        return;
    m_bBorrowed = false;
    std::memcpy(m_Level.m_Docks, m_SavedDocks, sizeof(m_SavedDocks));
    std::memcpy(m_Level.m_Boat, m_SavedBoat, sizeof(m_SavedBoat));
    m_Level.m_nCurrentDock = m_nSavedDock;
    m_Level.m_pActor = m_Level.m_pVictim = nullptr;
}

EAT_RESULT CSolverLevel::Judge(const uint8_t* places)
{
    // The trial: this arrangement on dock 0, the boatman on dock 1, every other place empty.
    m_bBorrowed = true;
    // Every dock and seat is emptied so the trial sees only this arrangement.
    std::memset(m_Level.m_Docks, 0, sizeof(m_Level.m_Docks));
    std::memset(m_Level.m_Boat, 0, sizeof(m_Level.m_Boat));
    // used counts the units already taken per class, so each place gets a distinct unit; a dock
    // may hold at most as many of a class as its Units list.
    std::vector<size_t> used(m_Classes.size(), 0);
    for (int k = 0; k < kMaxPlaces; ++k)
        if (places[k]) {
            size_t c = places[k] - 1u;
            m_Level.m_Docks[0][k] = m_Classes[c].Units[used[c]++];
        }
    // With the boatman on dock 1, dock 0 is unattended.
    m_Level.m_nCurrentDock = 1;
    EAT_RESULT result;
    if (m_Level.FindEating()) {
        // The places of eater and victim are read back from the level; bLost is set when the
        // victim is required.
        result.nEater = m_Level.FindUnit(m_Level.m_pActor).nPlace;
        result.nVictim = m_Level.FindUnit(m_Level.m_pVictim).nPlace;
        result.bLost = m_Level.m_pVictim->m_bRequired;
    }
    m_Level.m_pActor = m_Level.m_pVictim = nullptr;
    // Only dock 0 was filled, so only it is emptied; the level stays borrowed until Restore.
    std::memset(m_Level.m_Docks[0], 0, sizeof(m_Level.m_Docks[0]));
    return result;
}

void CSolverLevel::MoveIsland(int dock, uint8_t (&places)[kMaxDocks][kMaxPlaces])
{
    m_bBorrowed = true;
    std::memset(m_Level.m_Docks, 0, sizeof(m_Level.m_Docks));
    std::memset(m_Level.m_Boat, 0, sizeof(m_Level.m_Boat));
    std::vector<size_t> used(m_Classes.size(), 0);
    // classOf maps each placed unit back to its class, since MoveIslandUnits moves the unit
    // pointers between places.
    std::map<const CAnimal*, int> classOf;
    for (int d = 0; d < m_nDocks; ++d)
        for (int k = 0; k < kMaxPlaces; ++k)
            if (places[d][k]) {
                size_t c = places[d][k] - 1u;
                CAnimal* unit = m_Classes[c].Units[used[c]++];
                m_Level.m_Docks[d][k] = unit;
                classOf[unit] = static_cast<int>(c);
            }
    m_Level.m_nCurrentDock = dock;
    m_Level.MoveIslandUnits();
    for (int d = 0; d < m_nDocks; ++d)
        for (int k = 0; k < kMaxPlaces; ++k) {
            const CAnimal* unit = m_Level.m_Docks[d][k];
            // Places are read back as class plus one, 0 where the level left a place empty.
            places[d][k] = unit ? static_cast<uint8_t>(classOf.at(unit) + 1) : 0;
        }
    // All docks are emptied again; the level stays borrowed until Restore.
    std::memset(m_Level.m_Docks, 0, sizeof(m_Level.m_Docks));
}

} // namespace solver
