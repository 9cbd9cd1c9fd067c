// Helpers for the level play tests: a recording stand-in for the level pages and a runner that
// steps the level frame by frame.
#pragma once

#include "puzzle/LevelControls.h"
#include "puzzle/PuzzelManager.h"

#include <array>

namespace puzzletest {

class FakeControls : public ILevelControls {
public:
    void OnLayoutSet() override {}
    void OnLevelLoaded(float, float) override {}
    void OnSurvivalSetUp() override {}
    void SetDismissEnabled(bool enabled) override { m_bDismissEnabled = enabled; }
    void AddScore(int score, bool) override { m_nScore += score; }
    void ShowLevelButton(int button, bool shown) override { m_Shown.at(static_cast<size_t>(button)) = shown; }
    void MoveLevelButton(int button, int x, int y) override { m_Places.at(static_cast<size_t>(button)) = {x, y}; }
    int LevelButtonWidth(int button) const override { return m_Widths.at(static_cast<size_t>(button)); }
    void HideSpawnButton() override { m_bSpawnHidden = true; }

    std::array<bool, kLevelButtonCount> m_Shown{};
    std::array<std::array<int, 2>, kLevelButtonCount> m_Places{};
    std::array<int, kLevelButtonCount> m_Widths{60, 60, 40, 40};
    bool m_bDismissEnabled = true;
    bool m_bSpawnHidden = false;
    int m_nScore = 0;
};

// Steps the level until it is idle, won or lost; the number of frames, or -1 past the bound.
inline int RunUntilSettled(PuzzelManager& level, int bound = 10000)
{
    for (int frame = 1; frame <= bound; ++frame) {
        level.Update();
        if (level.m_nState == kStateIdle || level.m_nState == kStateWon || level.m_nState == kStateLost)
            return frame;
    }
    return -1;
}

} // namespace puzzletest
