// PuzzleStartInfo: the record that starts a game (which puzzle, in which mode).
#pragma once

#include <cstdint>
#include <cstring>

// The modes a game starts in.
enum GameStartMode : int32_t {
    kModeStandardMission = 0,
    kModeSurvivalMission = 1,
    kModeBackdropEditor = 2,
    kModeCreator = 3,
    kModeSinglePuzzle = 4,
};

// A puzzle the generator drew up: the daily puzzle or a rung of the endless ladder.
enum GeneratedKind : uint8_t { kGeneratedNone = 0, kGeneratedDaily = 1 };

struct PuzzleStartInfo {
    char m_szPath[260] = {};    // the puzzle file; empty for a new puzzle in the creator
    char m_szText[52] = {};     // always empty
    GameStartMode m_nMode = kModeStandardMission;
    uint8_t m_bTestPlay = 0;    // the creator test-plays its puzzle
    uint8_t m_bFlag = 0;        // the game controller's restart flag
    int32_t m_nNumber = 0;      // mission number, or the exchange id of a downloaded puzzle
    uint8_t m_bDownloaded = 0;  // the puzzle comes from the download browser
    uint8_t m_nGenerated = kGeneratedNone;
    int32_t m_nDay = 0;         // the daily puzzle's day (calendar::Today's numbering)
    int32_t m_nShortest = 0;    // a generated puzzle's least crossings

    // Copies path, cut to the field's size and always terminated.
    void SetPath(const char* path)
    {
        std::memset(m_szPath, 0, sizeof m_szPath);
        if (path)
            std::strncpy(m_szPath, path, sizeof m_szPath - 1);
    }
};
