// ExtraInfoRenderer: the HUD drawn over the level every frame: pulsing scroll pointers at the
// screen edges where there is more world, the bobbing dock pointer, the elapsed time and the
// survival score counting up to its target.
#pragma once

#include "core/Timer.h"
#include "core/type.h"
#include "play/GamePages.h"

class ExtraInfoRenderer : public Singleton<ExtraInfoRenderer>, public ILevelHud {
public:
    // Loads the two pointer images when a renderer exists.
    ExtraInfoRenderer();
    ~ExtraInfoRenderer() override;
    ExtraInfoRenderer(const ExtraInfoRenderer&) = delete;
    ExtraInfoRenderer& operator=(const ExtraInfoRenderer&) = delete;

    // A fresh level: no pointers, time 0:00 hidden and paused, counters 0; the counter is shown
    // in a survival mission.
    void Reset() override;
    void Update() override;
    void Draw();

    void SetPaused(bool paused) override { m_bPaused = paused; }
    void ShowTimeRunning() override
    {
        m_bShowTime = true;
        m_bPaused = false;
    }
    void SetVisible(bool visible) override { m_bVisible = visible; }
    void SetDock(int dock) override { m_nDock = dock; }
    void AddMinutes(int minutes) override { m_nMinutes += minutes; }

    int m_nScrollPointer = -1;
    int m_nScrollPointerLeft = -1; // the mirrored copy, pointing left
    int m_nPointerAlpha = 0;
    int m_nDockPointer = -1;
    int m_nDock = -1;
    int m_nPulseDir = 1;
    int m_nBobDir = 1;
    int m_nBob = 0;
    bool m_bShowTime = false;
    CTimer m_Second;
    bool m_bVisible = true;
    bool m_bShowCounter = false;
    int m_nMinutes = 0;
    int m_nSeconds = 0;
    int m_nCounterTarget = 0;
    int m_nCounter = 0;
    bool m_bPaused = false;

private:
    // The pulse and bob move by whole steps; the fractions are carried here so that a fast
    // frame rate still moves them.
    float m_fPulse = 0.0f;
    float m_fBob = 0.0f;
};
