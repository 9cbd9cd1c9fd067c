// PlayerProfiles: every player's profile (name, campaign mission states, tips seen, score totals)
// and the current player, kept in the typed data file "profile.dat".
#pragma once

#include "core/type.h"

#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <string>
#include <utility>
#include <vector>

// Mission states kept per profile.
enum MissionState : int32_t { kMissionLocked = 0, kMissionAvailable = 1, kMissionCompleted = 2 };

// One player's record; a new one is all zeros except its name.
struct PLAYER_PROFILE {
    static constexpr int kNameSize = 512; // with the terminator
    static constexpr int kStandardMissions = 61;
    static constexpr int kSurvivalMissions = 28;
    static constexpr int kMaxTips = 4;

    char m_szName[kNameSize] = {};
    int32_t m_nStandard[kStandardMissions] = {};
    int32_t m_nSurvival[kSurvivalMissions] = {};
    int32_t m_nTipsSeen = 0;
    int32_t m_nClassicTotal = 0; // standard-mission score total
    int32_t m_nComboTotal = 0;   // survival score total
    // Daily puzzles solved: the day (calendar::Today's numbering) and the best time in seconds.
    std::map<int32_t, int32_t> m_DailyBest;
    // Sections of the file a newer game wrote that this one does not know: the section's name and
    // this player's bytes, written back as they were.
    std::vector<std::pair<std::string, std::string>> m_UnknownSections;

    // Copies the name, cut to 511 characters; null gives an empty name.
    void SetName(const char* name);
    // The states of a series (0 standard, 1 survival), or null for another number.
    int32_t* States(int series);
    const int32_t* States(int series) const;
    // Missions in a series: 61, 28, or 0 for another number.
    static int MissionCount(int series);
    // The mission's state; locked when the series or mission is out of range.
    int32_t State(int series, int mission) const;
};

// profile.dat holds, after the current index, sections that older games never read: a name, the
// number of players and one binary block per player. Files without them still load.
struct PROFILE_SECTIONS {
    static constexpr const char* kDaily = "DAILY"; // per day: the day and the best seconds
    // A player's block of any section is at most this long (a century of daily puzzles fits).
    static constexpr int32_t kMaxBlock = 512 * 1024;
    static constexpr int32_t kMaxSections = 64;
};

class PlayerProfiles : public Singleton<PlayerProfiles> {
public:
    static constexpr const char* kFileName = "profile.dat";
    static constexpr const char* kDamagedName = "profile.dat.bad";
    // The lock file games sharing the data folder take turns through when they save.
    static constexpr const char* kLockName = "profile.dat.lock";
    static constexpr const char* kTag = "PLYPF";
    // Far above the players of one machine; a file holding more is damaged and keeps the first.
    static constexpr int32_t kMaxProfiles = 10000;
    // What NextGroup answers when the series is finished.
    static constexpr int kSeriesFinished = 0xFFFF;

    enum ReadResult { kReadWhole = 0, kReadMissing = 1, kReadDamaged = 2 };

    PlayerProfiles();
    ~PlayerProfiles();

    // Start-up: removes what killed saves left, then reads "profile.dat". A missing file gives no
    // profiles; a damaged one keeps the profiles read before the damage and is kept as
    // "profile.dat.bad". A current index outside the list becomes 0 (and the error log says so).
    // Unless the file was read whole and right, a new file is written at once. Never throws.
    void Load();
    // Drops every profile, then reads the file: the profiles before any damage are kept and the
    // current index is read last. Writes nothing; never throws.
    ReadResult Read(const char* path);
    // Writes every profile to a temporary file and moves it over "profile.dat", so a failure
    // midway leaves the old file whole. Games sharing the data folder take turns through a lock
    // file, and each first joins in what the others saved since it last read or wrote the file:
    // players they added, the ones they removed (unless this game has news of them), and per
    // player the missions completed and opened, tips and score gains. False (reported through
    // the failure hook) when the file cannot be written.
    bool Save();

    // Appends a profile with that name and returns its index.
    int Add(const char* name);
    // Removes the profile at index (nothing when out of range). The current player stays the
    // same person: removing an earlier profile lowers the current index by one; removing the
    // current one makes profile 0 current.
    void Remove(int index);
    // The profile at index; out of range, the default record (named by string 99, all zero),
    // whose changes are not kept.
    PLAYER_PROFILE& Get(int index);
    PLAYER_PROFILE& Current() { return Get(m_nCurrent); }
    bool IsValid(int index) const { return index >= 0 && index < m_nCount; }

    int Count() const { return m_nCount; }
    int CurrentIndex() const { return m_nCurrent; }
    void SetCurrent(int index) { m_nCurrent = index; }

    // The current player's mission state (locked for the default record).
    int32_t MissionState(int series, int mission) { return Current().State(series, mission); }
    // A won mission, in one step and one save: the mission becomes completed and, when next is a
    // mission of the series (not -1 nor kSeriesFinished), missions next to next + 2 that are
    // still locked become available.
    void CompleteMission(int series, int mission, int next);

    // Receives a clear message when Save fails (the game shows it to the player).
    void SetFailureHook(std::function<void(const std::string&)> hook) { m_FailureHook = std::move(hook); }
    // The temporary file a save writes first, "profile.dat.tmp": one name, as saves take turns
    // through the lock file. Left by a game killed while saving, it is removed at the next start.
    static std::string TempName();
    // Why the last Save failed, empty after a good one.
    const std::string& LastError() const { return m_strLastError; }

    std::list<PLAYER_PROFILE> m_Profiles;
    int m_nCount = 0;
    PLAYER_PROFILE m_Default;
    int m_nCurrent = 0;

private:
    // Reads the profiles and the current index of a file into profiles and current.
    static ReadResult ReadFile(const char* path, std::list<PLAYER_PROFILE>& profiles, int& current);
    // Joins what the file now holds into the profiles in memory (see Save).
    void MergeFromFile();
    // Removes temporary files of saves that never ended (a game killed while saving).
    static void RemoveStaleTemporaries();
    // Indexes m_Profiles anew after it changed as a whole.
    void RebuildIndex();
    // Keeps the damaged file beside the new one as "profile.dat.bad".
    void KeepDamagedFile();
    bool Fail(const std::string& message);

    std::function<void(const std::string&)> m_FailureHook;
    std::string m_strLastError;
    // The profiles as this game last read or wrote the file: what changed since, on either side.
    std::vector<PLAYER_PROFILE> m_Known;
    // m_Profiles by index, so that Get takes constant time.
    std::vector<std::list<PLAYER_PROFILE>::iterator> m_Index;
};
