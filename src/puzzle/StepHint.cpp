// The step hint: which units to take into the boat so that those left behind eat nothing. It
// judges trial arrangements with the level's own eating search and leaves the level as it was.
#include "puzzle/PuzzelManager.h"

#include "puzzle/Animal.h"
#include "puzzle/PuzzleArt.h"

#include <cstring>
#include <utility>

bool PuzzelManager::TrialIsSafe(const std::vector<CAnimal*>& units, int boatmanDock)
{
    // The eating search moves the view, sets actor and victim, aims the eater and starts the
    // victim's "die" animation: all of it is put back afterwards.
    CAnimal* docks[kMaxDocks][kMaxPlaces];
    std::memcpy(docks, m_Docks, sizeof(docks));
    const int current = m_nCurrentDock;
    CAnimal* actor = m_pActor;
    CAnimal* victim = m_pVictim;
    const float view = puzzleart::ViewCentreX();
    struct SAVED {
        float fTargetX, fTargetY;
        int nWalkDir;
        puzzleart::SPRITE_STATE Sprite;
    };
    std::vector<SAVED> saved;
    saved.reserve(units.size());
    for (const CAnimal* unit : units)
        saved.push_back({unit->m_fTargetX, unit->m_fTargetY, unit->m_nWalkDir, puzzleart::SaveSprite(unit->m_pSprite)});

    // The units alone on every dock but the boatman's.
    std::memset(m_Docks, 0, sizeof(m_Docks));
    for (int d = 0; d < DockCount(); ++d)
        if (d != boatmanDock)
            for (size_t i = 0; i < units.size() && i < kMaxPlaces; ++i)
                m_Docks[d][i] = units[i];
    m_nCurrentDock = boatmanDock;
    const bool eats = FindEating();

    std::memcpy(m_Docks, docks, sizeof(docks));
    m_nCurrentDock = current;
    m_pActor = actor;
    m_pVictim = victim;
    puzzleart::SetViewCentreX(view);
    for (size_t i = 0; i < units.size(); ++i) {
        CAnimal* unit = units[i];
        unit->m_fTargetX = saved[i].fTargetX;
        unit->m_fTargetY = saved[i].fTargetY;
        unit->m_nWalkDir = saved[i].nWalkDir;
        puzzleart::RestoreSprite(unit->m_pSprite, saved[i].Sprite);
    }
    return !eats;
}

bool PuzzelManager::FindHintSet(std::vector<CAnimal*>& a, std::vector<CAnimal*>& b, size_t seats, int dock)
{
    if (b.size() == seats)
        return TrialIsSafe(a, dock);
    for (size_t i = 0; i < a.size(); ++i) {
        // Take a[i] out by moving the last unit into its place; undo it after the try.
        CAnimal* member = a[i];
        a[i] = a.back();
        a.pop_back();
        b.push_back(member);
        if (FindHintSet(a, b, seats, dock))
            return true;
        b.pop_back();
        if (i == a.size()) {
            a.push_back(member);
        } else {
            a.push_back(a[i]);
            a[i] = member;
        }
    }
    return false;
}

void PuzzelManager::ShowStepHint()
{
    if (m_nState != kStateIdle)
        return;
    const int current = m_nCurrentDock;
    int dock = -1;
    for (int d = current; d >= 0; --d)
        if ((d == 0 || d % 2 == 1) && CountOnDock(d) > SeatCount()) {
            dock = d;
            break;
        }
    const int free = [&] {
        int count = 0;
        for (int s = 0; s < SeatCount() && s < kMaxSeats; ++s)
            count += m_Boat[s] == nullptr;
        return count;
    }();
    // A full boat has nothing to take on board: no hint.
    if (dock < 0 || free == 0)
        return;

    std::vector<CAnimal*> a;
    for (CAnimal* unit : m_Docks[dock])
        if (unit && unit != m_pLastUnloaded)
            a.push_back(unit);
    if (m_pLastUnloaded && FindUnit(m_pLastUnloaded).nDock == dock)
        a.push_back(m_pLastUnloaded);
    std::vector<CAnimal*> b;
    const bool found = FindHintSet(a, b, static_cast<size_t>(free), dock);
    m_nCurrentDock = current;
    if (!found || b.empty())
        return;
    for (const CAnimal* unit : b)
        m_HintPoints.emplace_back(unit->m_fX, unit->m_fY);
    m_nCalloutState = kCalloutStart;
    CenterOn(b.front()->m_fX);
}
