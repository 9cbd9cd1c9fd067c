// PuzzelManager: one level: its dock layout, its units on docks and seats, the boatman, the
// rules that judge a state, survival bookkeeping, and the level file reader and writer.
#pragma once

#include "core/Timer.h"
#include "core/type.h"
#include "puzzle/PuzzleLayout.h"

#include <list>
#include <utility>
#include <vector>

class CAnimal;
class CBoatman;
class CSprite;
class CTokenReader;
class ILevelControls;
struct EatRule;

// Level states (the play loop drives them; the model reads and sets a few).
constexpr int kStateIdle = 0;
constexpr int kStateAfterLanding = 15;
constexpr int kStateWon = 18;
constexpr int kStateLost = 19;

// A score text rising over a delivered unit.
struct FLOAT_TEXT {
    int nValue = 0;
    int nCount = 0;
    float fX = 0.0f;
    float fY = 0.0f;
    int nLife = 255;
    bool bShown = false;
};

struct DOCK_PLACE {
    int nDock = -1;
    int nPlace = -1;
};

class PuzzelManager : public Singleton<PuzzelManager> {
public:
    PuzzelManager();
    ~PuzzelManager();

    // ---- Model ----
    void SetLayout(int index);
    DOCK_PLACE FindUnit(const CAnimal* unit) const;
    int SeatOf(const CAnimal* unit) const;
    std::pair<float, float> PlacePosition(int dock, int place) const;
    void PlaceUnit(CAnimal* unit, int dock, int place);
    int CountOnDock(int dock) const;
    int CountType(int dock, const char* name) const;
    int CountTypeEverywhere(const char* name) const;
    CAnimal* FindType(int dock, const char* name) const;
    CAnimal* FindTypeInLevel(const char* name) const;
    // FindType leaving one unit out of the search.
    CAnimal* FindTypeExcept(int dock, const char* name, const CAnimal* left) const;
    // Null, with nothing created, when the dock has no free place or the type cannot be loaded.
    CAnimal* CreateUnit(const char* typeFile, int dock);
    void RemoveUnit(CAnimal* unit);
    void MoveIslandUnits();
    CAnimal* HitTest(float x, float y) const;
    void Clear();
    void SetBackdrop(const char* path);
    // First free place below the places per dock, or -1.
    int FirstFreePlace(int dock) const;
    int FirstFreeSeat() const;
    void CenterOn(float x);

    // ---- Rules and outcome ----
    bool RuleFires(const EatRule& rule, int dock) const;
    CAnimal* FindVictim(CAnimal* eater, int dock);
    bool FindEating();
    bool IsSolved() const;
    // The win test after a unit leaves the boat: state 18 (won) or 0.
    void AfterLanding();
    void ScoreLastDock(bool atOnce);
    int ComputeParScore() const;

    // ---- Files ----
    void LoadLevel(const char* path);
    void SaveLevel(const char* path) const;
    void SetupSurvival(CTokenReader& reader);

    // ---- Links ----
    void SetControls(ILevelControls* controls) { m_pControls = controls; }

    int DockCount() const { return m_Layout.nDocks; }
    int SeatCount() const { return m_Layout.nSeats; }
    int PlacesPerDock() const { return m_Layout.nPlaces; }
    int LastDock() const { return m_Layout.nDocks - 1; }
    int LevelWidth() const { return m_Layout.nWidth; }
    const DOCK_INFO& Dock(int dock) const { return m_Layout.Docks[dock]; }

    std::list<CAnimal*> m_Units;
    PUZZLE_LAYOUT m_Layout{};
    int m_nLayoutIndex = 0;
    int m_nStandIcon = -1;
    int m_nDockIcon = -1;
    char m_szBackdrop[512] = {};
    CBoatman* m_pBoatman = nullptr;
    CAnimal* m_Docks[kMaxDocks][kMaxPlaces] = {};
    CAnimal* m_Boat[kMaxSeats] = {};
    CAnimal* m_pHovered = nullptr;
    CAnimal* m_pActor = nullptr;
    CAnimal* m_pVictim = nullptr;
    int m_nState = kStateIdle;
    CTimer m_IdleTimer;
    CSprite* m_pSmoke = nullptr;
    float m_fSmokeX = 0.0f;
    float m_fSmokeY = 0.0f;
    int m_nBobDirection = 1;
    float m_fBob = 0.0f;
    std::vector<CAnimal*> m_Waiting;
    std::list<CAnimal*> m_Arriving;
    std::list<FLOAT_TEXT> m_ScoreTexts;
    std::vector<std::pair<float, float>> m_HintPoints;
    int m_nCalloutState = 3;
    int m_nCalloutAlpha = 0;
    CTimer m_CalloutTimer;
    int m_nPointerImage = -1;
    CAnimal* m_pLastUnloaded = nullptr;
    int m_nFileVersion = 1000;
    int m_nGroupSize = 3;
    int m_nDismissCount = 1;
    bool m_bSurvival = false;
    int m_nCrossingLimit = 5;
    int m_nCrossings = 0;
    int m_nParScore = 0;
    int m_nCurrentDock = 0;
    std::vector<CAnimal*> m_Types;

private:
    void ClearPlace(const CAnimal* unit);
    void DestroyUnits();
    ILevelControls* m_pControls = nullptr;
};
