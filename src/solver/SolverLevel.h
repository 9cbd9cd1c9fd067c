// The level as the solver sees it: classes of identical units (same type file), the docks and
// the units' places, the survival rules, and the judge that asks the level's own eating search
// about one dock's arrangement.
#pragma once

#include "puzzle/PuzzleLayout.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class CAnimal;
class PuzzelManager;

namespace solver {

struct SOLVER_CLASS {
    bool bRequired = true;
    bool bSelectable = true;
    std::vector<CAnimal*> Units; // every unit of the class, placed, seated or waiting
};

// What the level's eating search decides for one dock: the place of the eater and of its victim.
struct EAT_RESULT {
    int nEater = -1; // -1: nobody eats
    int nVictim = -1;
    bool bLost = false; // the victim is required
};

class CSolverLevel {
public:
    // Reads the level as it stands; the level's places are borrowed for the judge's trials
    // until the destructor puts them back.
    explicit CSolverLevel(PuzzelManager& level);
    ~CSolverLevel();
    CSolverLevel(const CSolverLevel&) = delete;
    CSolverLevel& operator=(const CSolverLevel&) = delete;

    int ClassCount() const { return static_cast<int>(m_Classes.size()); }
    int ClassOf(const CAnimal* unit) const;
    // The facing dock across the river, and the island's other end (-1 on a bank).
    int Facing(int dock) const { return m_Facing[dock]; }
    int OtherEnd(int dock) const { return m_OtherEnd[dock]; }
    // Piece of land of a dock: dock 0, each island, the last dock.
    static int LandOf(int dock) { return (dock + 1) / 2; }

    // The level's own eating search on one dock holding these classes (class + 1 per place,
    // 0 for an empty place) while the boatman is elsewhere.
    EAT_RESULT Judge(const uint8_t* places);
    // The level's own re-indexing of an island's units after the boatman walked to a dock:
    // the units of the island's other end join the dock's (places as above, every dock).
    void MoveIsland(int dock, uint8_t (&places)[kMaxDocks][kMaxPlaces]);
    // Puts the level's units back where they stood (once; the destructor does it otherwise).
    void Restore();

    int m_nDocks = 2;
    int m_nSeats = 1;
    int m_nPlaces = 8;
    std::vector<SOLVER_CLASS> m_Classes;
    uint8_t m_Places[kMaxDocks][kMaxPlaces] = {}; // class + 1, 0 for an empty place
    std::vector<int> m_Boat;                      // units seated, per class
    int m_nBoatman = 0;
    bool m_bSurvival = false;
    int m_nGroupSize = 3;
    int m_nDismissCount = 1;
    int m_nCrossingLimit = 0;
    int m_nCrossings = 0;
    std::vector<int> m_Queue; // classes of the waiting units in the order they come in
    // A required unit stands on a dock the layout does not have: the level cannot be won.
    bool m_bStranded = false;
    // A unit stands on a place at or beyond the places per dock, where landings never go.
    bool m_bBeyondPlaces = false;

private:
    PuzzelManager& m_Level;
    bool m_bBorrowed = false;
    std::map<std::string, int> m_ClassIndex;
    CAnimal* m_SavedDocks[kMaxDocks][kMaxPlaces] = {};
    CAnimal* m_SavedBoat[kMaxSeats] = {};
    int m_nSavedDock = 0;
    int m_Facing[kMaxDocks] = {};
    int m_OtherEnd[kMaxDocks] = {};
};

} // namespace solver
