// CLevelHistory: the states a level passed through between moves, for undo and redo.
#pragma once

#include <string>
#include <vector>

// One unit as it was: its type file (an eaten unit is made again from it) and where it was.
struct UNIT_SNAPSHOT {
    std::string strTypeFile;
    int nDock = -1;
    int nPlace = -1;
    int nSeat = -1;
    int nWaiting = -1; // index in the survival waiting list
    float fX = 0.0f;
    float fY = 0.0f;
    int nFacing = 1;
    bool operator==(const UNIT_SNAPSHOT&) const = default;
};

// A level at rest: its units in creation order, the unit standing for each type, the boat and
// the counters a move changes.
struct LEVEL_SNAPSHOT {
    std::vector<UNIT_SNAPSHOT> Units;
    std::vector<int> Types; // indices into Units
    int nState = 0;
    int nCurrentDock = 0;
    int nCrossings = 0;
    int nScoreAdded = 0;
    float fBoatX = 0.0f;
    float fBoatY = 0.0f;
    bool operator==(const LEVEL_SNAPSHOT&) const = default;
};

class CLevelHistory {
public:
    void Clear();
    bool Empty() const { return m_States.empty(); }
    // Records the state a move ended in, after the current one; the states that redo would
    // have brought back are dropped. False, with nothing changed, when it equals the current one.
    bool Record(LEVEL_SNAPSHOT state);
    // The state before the current one (it becomes current), or null at the first.
    const LEVEL_SNAPSHOT* StepBack();
    // The state after the current one (it becomes current), or null at the newest.
    const LEVEL_SNAPSHOT* StepForward();
    // How many moves undo and redo can take back or bring again.
    int UndoDepth() const { return m_nCurrent > 0 ? m_nCurrent : 0; }
    int RedoDepth() const { return m_States.empty() ? 0 : static_cast<int>(m_States.size()) - 1 - m_nCurrent; }

private:
    std::vector<LEVEL_SNAPSHOT> m_States;
    int m_nCurrent = -1;
};
