// EnvSounds: ambient sounds played at random intervals during play, from a list of common
// sound slots. The game adds none, so it stays silent unless slots are added.
#pragma once

#include "core/Timer.h"
#include "core/type.h"

#include <vector>

class EnvSounds : public Singleton<EnvSounds> {
public:
    EnvSounds();
    ~EnvSounds();

    void AddSound(int slot) { m_Slots.push_back(slot); }
    // Each frame: in game mode, once the current sound is over and the timer has run out, a random
    // sound of the list plays and the next wait is 5 to 35 seconds; in menu mode the sound stops.
    void Update();

    int Current() const { return m_nCurrent; }

private:
    // The sound manager's index of the current position's sound, -1 when none.
    int CurrentIndex() const;

    std::vector<int> m_Slots;
    int m_nCurrent = -1;
    CTimer m_Timer;
};
