// CMissionPage: the mission map of one campaign series: a button per mission placed by the
// series' campaign file, the start pointer over mission 0 for a player who has completed nothing,
// and the animation that shows a mission completed and the next group opened.
#pragma once

#include "core/Timer.h"
#include "pages/MenuPage.h"

#include <cstddef>
#include <cstdint>

class CParticleSystem;
class CUIButton;
class CUILabel;
class CUIPicture;
class CUITextButton;

class CMissionPage : public CMenuPage {
public:
    static constexpr int kMaxButtons = 64;
    // How a mission's button looks, as the dump reports it.
    enum ButtonLook { kNoButton = 0, kLooksLocked = 1, kLooksOpen = 2, kLooksCompleted = 3 };

    // kind 0: the standard series, 1: the survival series.
    explicit CMissionPage(int kind);
    ~CMissionPage() override;

    void Build() override;
    void Show(bool show) override;
    void Update() override;

    // The buttons as the current profile's states say, except for what the running animation has
    // not shown yet.
    void RefreshButtons();
    // A mission of this series was won; next is what it unlocks (NextGroup). The profile holds
    // the result at once; the animation only shows it.
    void MarkCompleted(int mission, int next);
    // The same win kept in the profile before the map shows it (the level was just won): the map
    // remembers what it showed before, and MarkCompleted animates from there.
    void KeepWin(int mission, int next);
    // The mission buttons' action.
    void StartMission(int mission);
    // The back button's action.
    void Back();

    int Kind() const { return m_nKind; }
    int Count() const { return m_nCount; }
    int Animation() const { return m_nAnim; }
    bool ArrowShown() const { return m_bArrow != 0; }
    ButtonLook Look(int mission) const;
    CUIButton* Button(int mission) const;
    // The puzzle file of mission n of this series.
    void MissionPath(int mission, char* path, size_t size) const;

    int m_nKind = 0;
    int m_nCount = 0;
    char m_szFile[260] = {};
    CUIButton* m_pButtons[kMaxButtons] = {};
    CUITextButton* m_pBack = nullptr;
    CUIPicture* m_pArrow = nullptr;
    CUILabel* m_pStart = nullptr;
    int m_nArrowX = 0;
    int m_nArrowBaseY = 0;
    int m_nArrowDir = 2;
    uint8_t m_bArrow = 0;
    int m_nAnim = 0;
    CTimer m_Timer;
    int m_nCompleting = -1;
    int m_nUnlocking = -1;
    CParticleSystem* m_pCompleteFx = nullptr;
    CParticleSystem* m_pNewFx[3] = {};

private:
    // The mission's stored state in the current profile (0 without a profile).
    int32_t StoredState(int mission) const;
    // The state the map shows: the stored one, except for the missions whose change the
    // animation has not reached yet.
    int32_t ShownState(int mission) const;
    void MakeEffects();
    void StopEffects();
    void PlaceEffect(CParticleSystem* system, int mission);
    void MoveArrow();

    int m_nImage = -1;
    int m_nDoneImage = -1;
    // What the animation still hides: the completed mission's state before the win, and the
    // unlocked group's states before it opened.
    bool m_bCompletionShown = true;
    bool m_bUnlockShown = true;
    int32_t m_nCompletingWas = 0;
    int32_t m_nUnlockingWas[3] = {};
    // A win KeepWin kept (-1 none), with the states the map showed before it.
    int m_nKeptMission = -1;
    int32_t m_nKeptWas = 0;
    int32_t m_nKeptUnlockingWas[3] = {};
    // The arrow's y with its fraction, so that short frames still move it.
    float m_fArrowY = 0.0f;
};
