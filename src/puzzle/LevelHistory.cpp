// CLevelHistory: the list of level states with the current one marked.
#include "puzzle/LevelHistory.h"

#include <utility>

void CLevelHistory::Clear()
{
    m_States.clear();
    m_nCurrent = -1;
}

// Suppose there are 5 states and the current one is 2. The list is cut to 3 states and the new one
// is appended, leaving 4 states with the current at 3.
bool CLevelHistory::Record(LEVEL_SNAPSHOT state)
{
    if (m_nCurrent >= 0 && m_States[static_cast<size_t>(m_nCurrent)] == state)
        return false;
    // With no current state (−1), the list is emptied before the push.
    m_States.resize(m_nCurrent < 0 ? 0 : static_cast<size_t>(m_nCurrent) + 1);
    m_States.push_back(std::move(state));
    m_nCurrent = static_cast<int>(m_States.size()) - 1;
    return true;
}

const LEVEL_SNAPSHOT* CLevelHistory::StepBack()
{
    // Returns null at the first state and also when the history is empty.
    if (m_nCurrent <= 0)
        return nullptr;
    --m_nCurrent;
    return &m_States[static_cast<size_t>(m_nCurrent)];
}

const LEVEL_SNAPSHOT* CLevelHistory::StepForward()
{
    // Returns null when empty or already at the newest state.
    if (m_nCurrent < 0 || m_nCurrent + 1 >= static_cast<int>(m_States.size()))
        return nullptr;
    ++m_nCurrent;
    return &m_States[static_cast<size_t>(m_nCurrent)];
}
