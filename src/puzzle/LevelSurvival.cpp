// Survival play: bringing in the next group of waiting units, and dismissing the units
// delivered to the last dock, who walk off the level.
#include "puzzle/PuzzelManager.h"

#include "puzzle/Animal.h"
#include "puzzle/LevelControls.h"

#include <algorithm>

void PuzzelManager::BringGroup(bool force)
{
    m_nCalloutState = kCalloutFadingOut;
    if (!m_bSurvival)
        return;
    const int first = FirstFreePlace(0);
    if (first < 0 || std::min(m_Layout.nPlaces, kMaxPlaces) - first < m_nGroupSize)
        return;
    if (!force && m_nCrossings < m_nCrossingLimit && !IsSolved())
        return;
    BeginMove();
    m_nCrossings = 0;
    for (int i = 0; i < m_nGroupSize && !m_Waiting.empty(); ++i) {
        const int place = FirstFreePlace(0);
        if (place < 0)
            break;
        CAnimal* unit = m_Waiting.back();
        m_Waiting.pop_back();
        PlaceUnit(unit, 0, place);
        unit->SetTarget(unit->m_fX, unit->m_fY);
        // It starts off the left edge and walks in.
        unit->m_fX -= static_cast<float>(Dock(0).nX);
        m_Arriving.push_back(unit);
    }
    m_nState = kStateGroupArriving;
    if (m_Waiting.empty() && m_pControls)
        m_pControls->HideSpawnButton();
}

void PuzzelManager::Dismiss()
{
    m_nCalloutState = kCalloutFadingOut;
    if (!m_bSurvival || m_nState != kStateIdle)
        return;
    if (CountOnDock(LastDock()) < m_nDismissCount)
        return;
    BeginMove();
    ScoreLastDock(false);
    m_nState = kStateGroupLeaving;
}

void PuzzelManager::Leaving()
{
    const int last = LastDock();
    bool walking = false;
    for (CAnimal*& unit : m_Docks[last]) {
        if (!unit || !unit->m_bRequired)
            continue;
        unit->SetTarget(static_cast<float>(m_Layout.nWidth + 100), static_cast<float>(Dock(last).nY));
        if (unit->WalkStep())
            unit = nullptr;
        else
            walking = true;
    }
    if (walking)
        return;
    for (const CAnimal* unit : m_Docks[last])
        if (unit && unit->m_bRequired)
            return;
    if (IsSolved()) {
        BringGroup(false);
        // Dock 0 without room for the next group: play goes on rather than waiting here forever.
        if (m_nState == kStateGroupLeaving)
            m_nState = kStateIdle;
    } else {
        m_nState = kStateIdle;
    }
}
