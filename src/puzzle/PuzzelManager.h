// PuzzelManager: one level: its dock layout, its units on docks and seats, the boatman, the
// rules that judge a state, survival bookkeeping, and the level file reader and writer.
#pragma once

#include "core/Timer.h"
#include "core/type.h"
#include "puzzle/LevelHistory.h"
#include "puzzle/PuzzleLayout.h"

#include <list>
#include <string>
#include <utility>
#include <vector>

class CAnimal;
class CBoatman;
class CSprite;
class CTokenReader;
class ILevelControls;
struct EatRule;

// Level states: the play loop advances one step per frame; the player acts only in state 0.
constexpr int kStateIdle = 0;
constexpr int kStateBoarding = 1;       // the actor is given a seat (or the boat is full)
constexpr int kStateWalkToSeat = 2;
constexpr int kStateSeating = 3;        // the actor takes the seat
constexpr int kStateLanding = 4;        // the actor is given a free place on the boatman's dock
constexpr int kStateWalkToPlace = 5;
constexpr int kStatePlacing = 6;        // the actor takes the place
constexpr int kStateBoatFull = 7;       // message 162
constexpr int kStateSailing = 8;
constexpr int kStateEaterWalking = 9;   // the eater walks to the victim
constexpr int kStateAfterMove = 10;     // the eating search
constexpr int kStateFight = 11;         // the smoke plays; the victim disappears
constexpr int kStateWalkingOver = 12;   // the boatman walks over the island
constexpr int kStateAfterWalk = 13;     // the island's units are re-indexed
constexpr int kStateBoatNotEmpty = 14;  // message 161
constexpr int kStateAfterLanding = 15;  // the win test
constexpr int kStateGroupArriving = 16; // survival: new units walk in
constexpr int kStateGroupLeaving = 17;  // survival: delivered units walk out
constexpr int kStateWon = 18;
constexpr int kStateLost = 19;

// Callout states: the "infoptr" label and its pointers fade in, hold, fade out.
constexpr int kCalloutStart = 0;
constexpr int kCalloutFadingIn = 1;
constexpr int kCalloutFadingOut = 2;
constexpr int kCalloutHidden = 3;
constexpr int kCalloutHolding = 4;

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

    // ---- Play (one step per frame; the player's commands act only in state 0) ----
    void Update();
    // At rest the click boards or lands the unit; while a move is on, the newest click on
    // another unit waits and is tried once the level is at rest again.
    void OnUnitClick(CAnimal* unit);
    void SailAcross();
    void WalkOver();
    void Dismiss();
    void BringGroup(bool force);
    void ShowStepHint();
    // One frame of sailing / of the island walk; true on arrival.
    bool SailStep();
    bool WalkOverStep();
    // Shows the boat buttons that fit the boatman's dock.
    void ShowButtons();
    // The callout: the text over the hint points, fading in (callout state 0).
    void ShowCallout(const char* text);
    // Where the pointer is in the world, for the hover mark; the controller sets it every frame.
    void SetPointer(bool inWorld, float x, float y);
    // Moves the four boat buttons to the boatman (the view calls it as it draws him).
    void PlaceLevelButtons();

    // ---- Undo and redo (the level at rest, idle or lost; false when nothing changed) ----
    bool Undo();
    bool Redo();
    int UndoDepth() const { return m_History.UndoDepth(); }
    int RedoDepth() const { return m_History.RedoDepth(); }
    LEVEL_SNAPSHOT TakeSnapshot() const;
    // Puts the level in the state: units eaten since are made again from their type files.
    void RestoreSnapshot(const LEVEL_SNAPSHOT& state);

    // ---- Files ----
    void LoadLevel(const char* path);
    // False when the file could not be written completely.
    bool SaveLevel(const char* path) const;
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
    std::string m_strCallout;
    bool m_bSmokePlaying = false;
    bool m_bVictimRequired = false;
    CAnimal* m_pIdleCandidate = nullptr;
    // A click on a unit made while a move was on.
    CAnimal* m_pQueuedClick = nullptr;
    // Score handed to the controls so far (undo gives back the difference).
    int m_nScoreAdded = 0;

private:
    // A move starts: the state before the first one is the start of the history.
    void BeginMove();
    // After each frame: a move that came to rest is recorded, then a waiting click is tried.
    void AfterStep();
    bool CanUndo() const { return m_nState == kStateIdle || m_nState == kStateLost; }
    CLevelHistory m_History;
    bool m_bMoveOn = false;
    // Play steps (level play).
    void UpdateUnits();
    void UpdateIdle();
    void UpdateCallout();
    void UpdateBob();
    void UpdateScoreTexts();
    void UpdateHover();
    void StepState();
    void StartSmoke();
    void Fight();
    void Leaving();
    void ShowBoatMessage(int message);
    bool m_bPointerInWorld = false;
    float m_fPointerX = 0.0f;
    float m_fPointerY = 0.0f;
    void HideLevelButtons();
    // The step hint's search: true when the units of a, without the boatman, eat nothing.
    bool TrialIsSafe(const std::vector<CAnimal*>& units, int boatmanDock);
    bool FindHintSet(std::vector<CAnimal*>& a, std::vector<CAnimal*>& b, size_t seats, int dock);

    void ClearPlace(const CAnimal* unit);
    void DestroyUnits();
    ILevelControls* m_pControls = nullptr;
};
