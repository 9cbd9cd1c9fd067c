// PuzzelManager: the level's layout, places, seats and the operations that place, find and
// count units.
#include "puzzle/PuzzelManager.h"

#include "puzzle/Animal.h"
#include "puzzle/BackdropFile.h"
#include "puzzle/BackgroundManager.h"
#include "puzzle/Boatman.h"
#include "puzzle/LevelControls.h"
#include "puzzle/PuzzleArt.h"
#include "puzzle/SceneObject.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr const char* kDefaultBackdrop = "Background\\default.tpl";
// The view's width in world units as CenterOn takes it: the view centre is kept at least half of
// it from either end of the level.
constexpr float kScreenWidth = 1024.0f;
} // namespace

// Registers this object as the singleton instance, loads the two icons, then lets Clear set up an
// empty level; Clear does not touch the icons, so loading them first is enough.
PuzzelManager::PuzzelManager() : Singleton<PuzzelManager>(this)
{
    m_IdleTimer.Start(20000);
    m_CalloutTimer.Start(3000);
    m_nStandIcon = puzzleart::LoadImage("Resource\\StandIcon.pic");
    m_nDockIcon = puzzleart::LoadImage("Resource\\DockIcon.pic");
    Clear();
}

PuzzelManager::~PuzzelManager()
{
    // DestroyUnits deletes the units and nulls every list and pointer to them before the boatman
    // and the smoke sprite go.
    DestroyUnits();
    delete m_pBoatman;
    m_pBoatman = nullptr;
    puzzleart::DestroySprite(m_pSmoke);
    m_pSmoke = nullptr;
}

// Only m_Units is deleted from; the other lists are emptied without deleting, so a unit they share
// with m_Units is freed once.
void PuzzelManager::DestroyUnits()
{
    // Waiting units are also in m_Units (they are created there); destroy each once.
    for (CAnimal* unit : m_Units)
        delete unit;
    m_Units.clear();
    m_Waiting.clear();
    m_Arriving.clear();
    m_Types.clear();
    // Zero bytes leave every dock place and seat null, that is, empty.
    std::memset(m_Docks, 0, sizeof(m_Docks));
    std::memset(m_Boat, 0, sizeof(m_Boat));
    m_pHovered = m_pActor = m_pVictim = m_pLastUnloaded = m_pIdleCandidate = m_pQueuedClick = nullptr;
}

void PuzzelManager::SetLayout(int index)
{
    // An index outside 0..kLayoutCount-1 falls back to layout 0.
    m_nLayoutIndex = (index >= 0 && index < kLayoutCount) ? index : 0;
    m_Layout = GetLayout(m_nLayoutIndex);
    // A layout with fewer docks than the current dock index sends the current dock back to 0.
    if (m_nCurrentDock >= m_Layout.nDocks)
        m_nCurrentDock = 0;
    delete m_pBoatman;
    // The boatman is sized to the new layout's seats and stands at dock 0's stop; units on the
    // docks keep their positions here, and SetBackdrop moves them.
    m_pBoatman = new CBoatman(m_Layout.nSeats);
    m_pBoatman->PlaceAtStop(static_cast<float>(m_Layout.Docks[0].nStopX),
                            static_cast<float>(m_Layout.Docks[0].nStopY));
    if (m_pControls)
        m_pControls->OnLayoutSet();
}

DOCK_PLACE PuzzelManager::FindUnit(const CAnimal* unit) const
{
    // Every dock and place of the arrays is scanned, not only the layout's; a null unit, or one on
    // no dock, gives {-1, -1}, which callers test through nDock.
    if (unit) {
        for (int d = 0; d < kMaxDocks; ++d)
            for (int k = 0; k < kMaxPlaces; ++k)
                if (m_Docks[d][k] == unit)
                    return {d, k};
    }
    return {};
}

int PuzzelManager::SeatOf(const CAnimal* unit) const
{
    // -1 for a null unit or one that holds no seat.
    if (unit)
        for (int s = 0; s < kMaxSeats; ++s)
            if (m_Boat[s] == unit)
                return s;
    return -1;
}

std::pair<float, float> PuzzelManager::PlacePosition(int dock, int place) const
{
    const DOCK_INFO& info = m_Layout.Docks[dock];
    // With kSideRiverLeft the places step towards larger x, otherwise towards smaller x. E.g.
    // anchor x 300, place 2: 300 + 2 * kPlaceSpacing on a left-side dock, 300 - 2 * kPlaceSpacing
    // otherwise; y is the anchor's for every place. The caller keeps dock and place within the
    // arrays.
    float offset = kPlaceSpacing * static_cast<float>(place);
    float x = static_cast<float>(info.nX) + (info.nSide == kSideRiverLeft ? offset : -offset);
    return {x, static_cast<float>(info.nY)};
}

void PuzzelManager::ClearPlace(const CAnimal* unit)
{
    // Only dock places are cleared; seats are left alone.
    DOCK_PLACE at = FindUnit(unit);
    if (at.nDock >= 0)
        m_Docks[at.nDock][at.nPlace] = nullptr;
}

void PuzzelManager::PlaceUnit(CAnimal* unit, int dock, int place)
{
    // The unit leaves the place it held first, so it never stands on two places; the caller
    // chooses an empty target, since whatever holds it is overwritten.
    ClearPlace(unit);
    m_Docks[dock][place] = unit;
    auto [x, y] = PlacePosition(dock, place);
    unit->m_fX = x;
    unit->m_fY = y;
}

int PuzzelManager::CountOnDock(int dock) const
{
    int count = 0;
    for (const CAnimal* unit : m_Docks[dock])
        count += unit != nullptr;
    return count;
}

int PuzzelManager::CountType(int dock, const char* name) const
{
    int count = 0;
    for (const CAnimal* unit : m_Docks[dock])
        count += unit && unit->IsType(name);
    return count;
}

int PuzzelManager::CountTypeEverywhere(const char* name) const
{
    int count = 0;
    // Only the layout's docks are counted; seats are not.
    for (int d = 0; d < m_Layout.nDocks; ++d)
        count += CountType(d, name);
    return count;
}

CAnimal* PuzzelManager::FindType(int dock, const char* name) const { return FindTypeExcept(dock, name, nullptr); }

CAnimal* PuzzelManager::FindTypeExcept(int dock, const char* name, const CAnimal* left) const
{
    // A unit of the type marked m_bRequired wins; without one, the first of the type in place
    // order is returned, left skipped. E.g. places 0 and 3 hold the type and only place 3's unit
    // is required: place 3's unit is returned.
    CAnimal* first = nullptr;
    for (CAnimal* unit : m_Docks[dock]) {
        if (!unit || unit == left || !unit->IsType(name))
            continue;
        if (unit->m_bRequired)
            return unit;
        if (!first)
            first = unit;
    }
    return first;
}

CAnimal* PuzzelManager::FindTypeInLevel(const char* name) const
{
    // First in creation order, wherever the unit stands.
    for (CAnimal* unit : m_Units)
        if (unit->IsType(name))
            return unit;
    return nullptr;
}

int PuzzelManager::FirstFreePlace(int dock) const
{
    // The cap keeps a layout with more places than the array from indexing past it.
    int places = std::min(m_Layout.nPlaces, kMaxPlaces);
    for (int k = 0; k < places; ++k)
        if (!m_Docks[dock][k])
            return k;
    return -1;
}

int PuzzelManager::FirstFreeSeat() const
{
    int seats = std::min(m_Layout.nSeats, kMaxSeats);
    for (int s = 0; s < seats; ++s)
        if (!m_Boat[s])
            return s;
    return -1;
}

CAnimal* PuzzelManager::CreateUnit(const char* typeFile, int dock)
{
    // A negative dock creates a unit placed nowhere. Otherwise the free place is found before
    // allocating, so a full dock or a dock beyond the array creates nothing.
    int place = -1;
    if (dock >= 0) {
        if (dock >= kMaxDocks)
            return nullptr;
        place = FirstFreePlace(dock);
        if (place < 0)
            return nullptr;
    }
    auto* unit = new CAnimal;
    if (!unit->LoadType(typeFile, false)) {
        delete unit;
        return nullptr;
    }
    // Tested before the push, so only the first unit of a type name becomes the type's entry;
    // m_Types and m_Units then hold the same pointer.
    if (!FindTypeInLevel(unit->TypeName()))
        m_Types.push_back(unit);
    m_Units.push_back(unit);
    if (dock >= 0)
        PlaceUnit(unit, dock, place);
    return unit;
}

void PuzzelManager::RemoveUnit(CAnimal* unit)
{
    if (!unit)
        return;
    // Taken out of m_Units first, so the search below for a type substitute cannot pick the unit
    // itself.
    m_Units.remove(unit);
    for (auto& dock : m_Docks)
        for (CAnimal*& slot : dock)
            if (slot == unit)
                slot = nullptr;
    // The other lists must not keep a destroyed unit.
    std::erase(m_Waiting, unit);
    m_Arriving.remove(unit);
    // When the unit is its type's entry, the first remaining unit of the same type takes over the
    // slot; with none left the entry is erased.
    auto type = std::find(m_Types.begin(), m_Types.end(), unit);
    if (type != m_Types.end()) {
        // Another unit of the type, if any, stands for it from now on.
        CAnimal* other = nullptr;
        for (CAnimal* candidate : m_Units)
            if (candidate->IsType(unit->TypeName())) {
                other = candidate;
                break;
            }
        if (other)
            *type = other;
        else
            m_Types.erase(type);
    }
    // The six single-unit pointers are nulled so none points at the deleted unit.
    for (CAnimal** pointer : {&m_pHovered, &m_pActor, &m_pVictim, &m_pLastUnloaded, &m_pIdleCandidate, &m_pQueuedClick})
        if (*pointer == unit)
            *pointer = nullptr;
    // Deleted last, after TypeName was needed for the substitute search.
    delete unit;
}

void PuzzelManager::MoveIslandUnits()
{
    int d = m_nCurrentDock;
    // The neighbour is the next dock for a left-side dock, the previous one otherwise; without
    // such a dock in the layout nothing moves. Only the dock arrays change here, not unit
    // positions.
    int n = m_Layout.Docks[d].nSide == kSideRiverLeft ? d + 1 : d - 1;
    if (n < 0 || n >= m_Layout.nDocks)
        return;
    // Place k of the other end stands where place 9 - k of this end stands. A place taken
    // already (both ends held units from the level file) sends the unit to the first free one.
    std::vector<CAnimal*> displaced;
    for (int k = 0; k < kMaxPlaces; ++k) {
        CAnimal* unit = m_Docks[n][k];
        if (!unit)
            continue;
        m_Docks[n][k] = nullptr;
        // Mirror mapping: the neighbour's place 0 lands on place kMaxPlaces - 1 here, place 1 on
        // kMaxPlaces - 2.
        if (!m_Docks[d][kMaxPlaces - 1 - k])
            m_Docks[d][kMaxPlaces - 1 - k] = unit;
        else
            displaced.push_back(unit);
    }
    for (CAnimal* unit : displaced) {
        // A displaced unit takes the current dock's first free place, else goes back to the
        // neighbour's first free place.
        int place = FirstFreePlace(d);
        if (place >= 0)
            m_Docks[d][place] = unit;
        else
            m_Docks[n][FirstFreePlace(n)] = unit; // no room: it stays at the other end
    }
}

CAnimal* PuzzelManager::HitTest(float x, float y) const
{
    // A unit with no mask, as when running headless, is never hit. The frame is taken as centred
    // on m_fX plus its offset and standing on m_fY plus its offset, scaled by m_fScale.
    auto hits = [&](const CAnimal* unit) {
        if (!unit || !unit->m_pMask)
            return false;
        // E.g. a 64 by 80 frame, scale 1, m_fX 200, m_fY 300, offsets 0: left 168, top 220.
        float left = unit->m_fX + unit->m_nOffsetX - puzzleart::FrameWidth(unit->m_pSprite) * unit->m_fScale / 2.0f;
        float top = unit->m_fY + unit->m_nOffsetY - puzzleart::FrameHeight(unit->m_pSprite) * unit->m_fScale;
        return puzzleart::MaskHolds(unit->m_pMask, unit->m_pSprite, left, top, x, y);
    };
    // Docks in index order, then seats; the first hit wins. On right-side docks places are tried
    // from the last down and the actor is passed over; on other docks from place 0 up.
    for (int d = 0; d < kMaxDocks; ++d) {
        if (m_Layout.Docks[d].nSide == kSideRiverRight) {
            for (int k = kMaxPlaces - 1; k >= 0; --k)
                if (m_Docks[d][k] != m_pActor && hits(m_Docks[d][k]))
                    return m_Docks[d][k];
        } else {
            for (int k = 0; k < kMaxPlaces; ++k)
                if (hits(m_Docks[d][k]))
                    return m_Docks[d][k];
        }
    }
    for (CAnimal* unit : m_Boat)
        if (hits(unit))
            return unit;
    return nullptr;
}

void PuzzelManager::Clear()
{
    DestroyUnits();
    puzzleart::DestroySprite(m_pSmoke);
    m_pSmoke = nullptr;
    m_ScoreTexts.clear();
    m_HintPoints.clear();
    m_nState = kStateIdle;
    m_bSmokePlaying = false;
    m_nCurrentDock = 0;
    m_bSurvival = false;
    m_nGroupSize = 3;
    m_nDismissCount = 1;
    m_nCrossingLimit = 5;
    m_nCrossings = 0;
    m_nParScore = 0;
    m_nScoreAdded = 0;
    m_History.Clear();
    m_bMoveOn = false;
    // The final SetLayout(0) leaves layout 0 whatever layout the default backdrop names.
    SetLayout(0);
    SetBackdrop(kDefaultBackdrop);
    SetLayout(0);
}

void PuzzelManager::SetBackdrop(const char* path)
{
    CopyField(m_szBackdrop, sizeof(m_szBackdrop), path);
    // With a backdrop manager the backdrop is loaded and its layout used; otherwise only the
    // layout number is read from the file.
    if (BackgroundManager::Exists()) {
        BackgroundManager::Get()->LoadBackdrop(m_szBackdrop);
        SetLayout(BackgroundManager::Get()->m_nLayout);
    } else {
        // Without a backdrop manager (the solver) only the layout is taken from the file.
        BACKDROP_FILE file;
        ReadBackdropFile(m_szBackdrop, file);
        SetLayout(file.nLayout);
    }
    // Anchors differ between layouts, so each unit on a dock is moved to its place's new position.
    for (int d = 0; d < kMaxDocks; ++d)
        for (int k = 0; k < kMaxPlaces; ++k)
            if (CAnimal* unit = m_Docks[d][k]) {
                auto [x, y] = PlacePosition(d, k);
                unit->m_fX = x;
                unit->m_fY = y;
            }
}

void PuzzelManager::CenterOn(float x)
{
    float half = kScreenWidth / 2.0f;
    // E.g. level width 3000: x is kept in 512..2488. A level narrower than the screen, say 800,
    // pins the centre at 512.
    float high = std::max(half, static_cast<float>(m_Layout.nWidth) - half);
    puzzleart::SetViewCentreX(std::clamp(x, half, high));
}

void PuzzelManager::SetPointer(bool inWorld, float x, float y)
{
    m_bPointerInWorld = inWorld;
    m_fPointerX = x;
    m_fPointerY = y;
}

void PuzzelManager::PlaceLevelButtons()
{
    // Needs both the controls and the boatman.
    if (!m_pControls || !m_pBoatman)
        return;
    // The next-dock buttons under the boat, the next-river buttons 10 pixels to either side.
    const int x = static_cast<int>(m_pBoatman->m_fX);
    const int y = static_cast<int>(m_pBoatman->m_fY) + 5;
    // Both next-dock buttons are centred on the boatman's x, 5 pixels below his y. E.g. x 500,
    // next-dock width 60, river widths 40: dock buttons span 470..530, river button 1 sits at 420,
    // river button 2 at 540.
    for (int button : {kNextDockButton1, kNextDockButton2}) {
        const int width = m_pControls->LevelButtonWidth(button);
        m_pControls->MoveLevelButton(button, x - width / 2, y);
    }
    const int dockWidth = m_pControls->LevelButtonWidth(kNextDockButton1);
    const int dockLeft = x - dockWidth / 2;
    m_pControls->MoveLevelButton(kNextRiverButton1, dockLeft - 10 - m_pControls->LevelButtonWidth(kNextRiverButton1),
                                 y);
    m_pControls->MoveLevelButton(kNextRiverButton2, dockLeft + dockWidth + 10, y);
}
