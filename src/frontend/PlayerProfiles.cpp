// Player profiles and their file.
#include "frontend/PlayerProfiles.h"

#include "core/FileLock.h"
#include "core/Files.h"
#include "core/StringTable.h"
#include "core/common.h"
#include "core/gfx_meta.h"
#include "frontend/ProfileMerge.h"
#include "frontend/ProfileSections.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>
#include <unordered_map>
#include <vector>
#include <cerrno>
#include <csignal>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kDefaultNameString = 99;

// The states are stored as 32-bit little-endian words, whatever the machine.
template <size_t N>
void PackStates(const int32_t (&states)[N], unsigned char (&bytes)[N * 4])
{
    for (size_t i = 0; i < N; ++i) {
        const auto v = static_cast<uint32_t>(states[i]);
        for (size_t b = 0; b < 4; ++b)
            bytes[i * 4 + b] = static_cast<unsigned char>(v >> (8 * b));
    }
}

template <size_t N>
void UnpackStates(const unsigned char (&bytes)[N * 4], int32_t (&states)[N])
{
    for (size_t i = 0; i < N; ++i) {
        uint32_t v = 0;
        for (size_t b = 0; b < 4; ++b)
            v |= static_cast<uint32_t>(bytes[i * 4 + b]) << (8 * b);
        states[i] = static_cast<int32_t>(v);
    }
}

// Values the rest of the game can trust: states 0 to 2, tips 0 to 4. True when something changed.
bool Sanitise(PLAYER_PROFILE& profile)
{
    bool changed = false;
    for (int series = 0; series < 2; ++series) {
        int32_t* states = profile.States(series);
        for (int i = 0; i < PLAYER_PROFILE::MissionCount(series); ++i)
            if (states[i] < kMissionLocked || states[i] > kMissionCompleted) {
                states[i] = kMissionLocked;
                changed = true;
            }
    }
    if (profile.m_nTipsSeen < 0 || profile.m_nTipsSeen > PLAYER_PROFILE::kMaxTips) {
        profile.m_nTipsSeen = std::clamp(profile.m_nTipsSeen, 0, PLAYER_PROFILE::kMaxTips);
        changed = true;
    }
    return changed;
}

// Where the file lives: the data folder, where it is also written (the game folder when writable).
std::string DataPath(const char* name) { return DataFolder() + "/" + name; }

} // namespace

// ---------------------------------------------------------------------------------------------
// PLAYER_PROFILE

void PLAYER_PROFILE::SetName(const char* name) { std::snprintf(m_szName, sizeof m_szName, "%s", name ? name : ""); }

int32_t* PLAYER_PROFILE::States(int series)
{
    return series == 0 ? m_nStandard : series == 1 ? m_nSurvival : nullptr;
}

const int32_t* PLAYER_PROFILE::States(int series) const
{
    return series == 0 ? m_nStandard : series == 1 ? m_nSurvival : nullptr;
}

int PLAYER_PROFILE::MissionCount(int series)
{
    return series == 0 ? kStandardMissions : series == 1 ? kSurvivalMissions : 0;
}

int32_t PLAYER_PROFILE::State(int series, int mission) const
{
    const int32_t* states = States(series);
    if (!states || mission < 0 || mission >= MissionCount(series))
        return kMissionLocked;
    return states[mission];
}

// ---------------------------------------------------------------------------------------------
// PlayerProfiles

PlayerProfiles::PlayerProfiles() : Singleton<PlayerProfiles>(this) {}

PlayerProfiles::~PlayerProfiles() = default;

void PlayerProfiles::Load()
{
    const std::string path = DataPath(kFileName);
    RemoveStaleTemporaries();
    const ReadResult result = Read(path.c_str());
    bool repaired = false;
    if (m_nCurrent != 0 && !IsValid(m_nCurrent)) {
        // Wins would go to no player: the first one is current, and the log says so.
        const std::string what = "The current player's number " + std::to_string(m_nCurrent) + " in " + path +
                                 " is outside its " + std::to_string(m_nCount) +
                                 " players; the first player is current now.";
        std::fprintf(stderr, "%s\n", what.c_str());
        WriteErrorLog(Exception(what.c_str(), "PlayerProfiles", nullptr, __LINE__, __FILE__),
                      DataPath("ErrorLog.html").c_str());
        m_nCurrent = 0;
        repaired = true;
    }
    if (result == kReadWhole && !repaired)
        return;
    if (result == kReadDamaged)
        KeepDamagedFile();
    Save();
}

void PlayerProfiles::RemoveStaleTemporaries()
{
    // Only while no other game can be saving: every save holds the lock.
    CFileLock lock(DataPath(kLockName), 0);
    if (!lock.Held())
        return;
    const std::string prefix = std::string(kFileName) + ".";
    DIR* folder = ::opendir(DataFolder().c_str());
    if (!folder)
        return;
    std::vector<std::string> stale;
    while (const dirent* entry = ::readdir(folder)) {
        const std::string name = entry->d_name;
        if (name.rfind(prefix, 0) != 0)
            continue;
        // "profile.dat.tmp" and its writer's "profile.dat.tmp.tmp.XXXXXX", or the per-process
        // names of earlier versions, "profile.dat.<pid>.tmp[.tmp.XXXXXX]", of a process gone.
        const std::string rest = name.substr(prefix.size());
        if (rest == "tmp" || rest.rfind("tmp.tmp.", 0) == 0) {
            stale.push_back(name);
            continue;
        }
        size_t digits = 0;
        while (digits < rest.size() && rest[digits] >= '0' && rest[digits] <= '9')
            ++digits;
        if (digits == 0 || digits > 9 || rest.compare(digits, 4, ".tmp") != 0)
            continue;
        const pid_t pid = static_cast<pid_t>(std::stol(rest.substr(0, digits)));
        if (::kill(pid, 0) != 0 && errno == ESRCH)
            stale.push_back(name);
    }
    ::closedir(folder);
    for (const std::string& name : stale)
        ::unlink(DataPath(name.c_str()).c_str());
}

PlayerProfiles::ReadResult PlayerProfiles::Read(const char* path)
{
    const ReadResult result = ReadFile(path, m_Profiles, m_nCurrent);
    RebuildIndex();
    m_Known.assign(m_Profiles.begin(), m_Profiles.end());
    return result;
}

PlayerProfiles::ReadResult PlayerProfiles::ReadFile(const char* path, std::list<PLAYER_PROFILE>& profiles, int& current)
{
    profiles.clear();
    current = 0;

    CGFXFileLoader loader;
    try {
        loader.Open(path, kTag);
    } catch (Exception* e) {
        delete e;
        // A file that is there but cannot be opened or is of another kind counts as damaged.
        return path && FileExists(path) ? kReadDamaged : kReadMissing;
    }

    bool damaged = false;
    try {
        const int32_t count = loader.ReadInteger();
        if (count < 0)
            damaged = true;
        // Beyond the limit the first profiles are kept and the file counts as damaged.
        const int32_t toRead = std::min(count, kMaxProfiles);
        for (int32_t i = 0; i < toRead && !damaged; ++i) {
            PLAYER_PROFILE profile;
            const std::string name = loader.ReadStdString();
            if (name.size() >= sizeof profile.m_szName) {
                damaged = true;
                break;
            }
            profile.SetName(name.c_str());
            unsigned char standard[PLAYER_PROFILE::kStandardMissions * 4];
            unsigned char survival[PLAYER_PROFILE::kSurvivalMissions * 4];
            loader.ReadBinary(standard, sizeof standard);
            loader.ReadBinary(survival, sizeof survival);
            UnpackStates(standard, profile.m_nStandard);
            UnpackStates(survival, profile.m_nSurvival);
            profile.m_nTipsSeen = loader.ReadInteger();
            profile.m_nClassicTotal = loader.ReadInteger();
            profile.m_nComboTotal = loader.ReadInteger();
            // A profile with impossible values is kept with them mended; the file still counts
            // as damaged so that the original is kept aside.
            if (Sanitise(profile))
                damaged = true;
            profiles.push_back(profile);
        }
        if (count > kMaxProfiles)
            damaged = true;
        if (!damaged) {
            current = loader.ReadInteger();
            // The sections older games never read: what a damaged one holds is lost, the rest kept.
            if (!ReadProfileSections(loader, profiles))
                damaged = true;
        }
    } catch (Exception* e) {
        delete e;
        damaged = true;
    }
    return damaged ? kReadDamaged : kReadWhole;
}

void PlayerProfiles::MergeFromFile()
{
    std::list<PLAYER_PROFILE> stored;
    int storedCurrent = 0;
    const ReadResult result = ReadFile(DataPath(kFileName).c_str(), stored, storedCurrent);
    if (result == kReadMissing)
        return;

    // Players are matched by name; a name that occurs twice is matched by its occurrence.
    auto keysOf = [](auto begin, auto end) {
        std::vector<std::string> keys;
        std::unordered_map<std::string, int> seen;
        for (auto it = begin; it != end; ++it) {
            std::string key = it->m_szName;
            key += '\0';
            key += std::to_string(seen[it->m_szName]++);
            keys.push_back(std::move(key));
        }
        return keys;
    };
    const std::vector<std::string> mineKeys = keysOf(m_Profiles.begin(), m_Profiles.end());
    const std::vector<std::string> storedKeys = keysOf(stored.begin(), stored.end());
    const std::vector<std::string> knownKeys = keysOf(m_Known.begin(), m_Known.end());
    std::unordered_map<std::string, const PLAYER_PROFILE*> storedByKey, knownByKey;
    {
        size_t i = 0;
        for (const PLAYER_PROFILE& profile : stored)
            storedByKey.emplace(storedKeys[i++], &profile);
        for (size_t k = 0; k < m_Known.size(); ++k)
            knownByKey.emplace(knownKeys[k], &m_Known[k]);
    }
    std::unordered_map<std::string, bool> mineHas;
    for (const std::string& key : mineKeys)
        mineHas.emplace(key, true);

    // Players here: joined with the file's record; one another game removed goes too, unless
    // this game has news of it. Removals are only trusted from a file read whole.
    std::vector<int> removed;
    {
        int index = 0;
        for (auto it = m_Profiles.begin(); it != m_Profiles.end(); ++it, ++index) {
            const std::string& key = mineKeys[static_cast<size_t>(index)];
            auto known = knownByKey.find(key);
            const PLAYER_PROFILE* base = known == knownByKey.end() ? nullptr : known->second;
            auto there = storedByKey.find(key);
            if (there != storedByKey.end())
                MergeProfileRecord(*it, *there->second, base);
            else if (base && result == kReadWhole && !ProfileRecordChanged(*it, *base))
                removed.push_back(index);
        }
    }
    for (auto it = removed.rbegin(); it != removed.rend(); ++it)
        Remove(*it);

    // Players only the file has: added by another game, unless this game removed them.
    size_t i = 0;
    for (const PLAYER_PROFILE& profile : stored) {
        const std::string& key = storedKeys[i++];
        if (mineHas.count(key) || knownByKey.count(key) || m_nCount >= kMaxProfiles)
            continue;
        m_Profiles.push_back(profile);
        m_Index.push_back(std::prev(m_Profiles.end()));
        ++m_nCount;
    }
}

void PlayerProfiles::RebuildIndex()
{
    m_Index.clear();
    m_Index.reserve(m_Profiles.size());
    for (auto it = m_Profiles.begin(); it != m_Profiles.end(); ++it)
        m_Index.push_back(it);
    m_nCount = static_cast<int>(m_Profiles.size());
}

void PlayerProfiles::KeepDamagedFile()
{
    // Moved aside within the data folder; when that fails its bytes are copied instead.
    if (MoveInDataFolder(kFileName, kDamagedName))
        return;
    bool found = false;
    const std::string bytes = ReadWholeFile(DataPath(kFileName).c_str(), &found);
    if (!found)
        return;
    if (FileHandle* out = OpenFile(kDamagedName, FILE_WRITE, true)) {
        WriteBytes(bytes.data(), 1, bytes.size(), out);
        CloseFile(out);
    }
}

std::string PlayerProfiles::TempName() { return std::string(kFileName) + ".tmp"; }

bool PlayerProfiles::Save()
{
    // Held until the new file is in place, so that no other game reads or writes in between.
    CFileLock lock(DataPath(kLockName));
    // Without the lock another game may be writing the shared temporary file: one of this
    // process's own is used instead.
    const std::string temp =
        lock.Held() ? TempName() : std::string(kFileName) + "." + std::to_string(::getpid()) + ".tmp";
    MergeFromFile();
    errno = 0;
    try {
        CGFXFileWriter writer;
        writer.Create(temp.c_str(), kTag);
        writer.WriteInteger(m_nCount);
        for (const PLAYER_PROFILE& profile : m_Profiles) {
            writer.WriteString(profile.m_szName);
            unsigned char standard[PLAYER_PROFILE::kStandardMissions * 4];
            unsigned char survival[PLAYER_PROFILE::kSurvivalMissions * 4];
            PackStates(profile.m_nStandard, standard);
            PackStates(profile.m_nSurvival, survival);
            writer.WriteBinary(standard, sizeof standard);
            writer.WriteBinary(survival, sizeof survival);
            writer.WriteInteger(profile.m_nTipsSeen);
            writer.WriteInteger(profile.m_nClassicTotal);
            writer.WriteInteger(profile.m_nComboTotal);
        }
        writer.WriteInteger(m_nCurrent);
        WriteProfileSections(writer, m_Profiles);
        writer.Close();
    } catch (Exception* e) {
        const int cause = errno;
        std::unique_ptr<Exception> owned(e);
        RemoveInDataFolder(temp.c_str());
        return Fail("the new file " + DataPath(temp.c_str()) + " could not be written" +
                    (cause ? std::string(": ") + std::strerror(cause) : std::string()));
    }
    errno = 0;
    if (!MoveInDataFolder(temp.c_str(), kFileName)) {
        const int cause = errno;
        RemoveInDataFolder(temp.c_str());
        return Fail("the new file could not take the place of " + DataPath(kFileName) +
                    (cause ? std::string(": ") + std::strerror(cause) : std::string()));
    }
    m_Known.assign(m_Profiles.begin(), m_Profiles.end());
    m_strLastError.clear();
    return true;
}

bool PlayerProfiles::Fail(const std::string& why)
{
    // Only a file in its place holds the profiles saved before.
    struct stat info {};
    const bool kept = ::lstat(DataPath(kFileName).c_str(), &info) == 0 && S_ISREG(info.st_mode);
    m_strLastError = "The player profiles could not be saved (" + why + ")." +
                     (kept ? " The profiles saved before are kept." : "");
    if (m_FailureHook)
        m_FailureHook(m_strLastError);
    return false;
}

int PlayerProfiles::Add(const char* name)
{
    PLAYER_PROFILE profile;
    profile.SetName(name);
    m_Profiles.push_back(profile);
    m_Index.push_back(std::prev(m_Profiles.end()));
    return m_nCount++;
}

void PlayerProfiles::Remove(int index)
{
    if (!IsValid(index))
        return;
    m_Profiles.erase(m_Index[static_cast<size_t>(index)]);
    m_Index.erase(m_Index.begin() + index);
    --m_nCount;
    if (index == m_nCurrent)
        m_nCurrent = 0;
    else if (index < m_nCurrent)
        --m_nCurrent;
}

PLAYER_PROFILE& PlayerProfiles::Get(int index)
{
    if (IsValid(index))
        return *m_Index[static_cast<size_t>(index)];
    // Fresh for every caller, so that nothing written into it lingers.
    m_Default = PLAYER_PROFILE();
    m_Default.SetName(GetString(kDefaultNameString));
    return m_Default;
}

void PlayerProfiles::CompleteMission(int series, int mission, int next)
{
    if (!IsValid(m_nCurrent) || mission < 0 || mission >= PLAYER_PROFILE::MissionCount(series))
        return;
    int32_t* states = Current().States(series);
    const int count = PLAYER_PROFILE::MissionCount(series);
    states[mission] = kMissionCompleted;
    if (next >= 0 && next != kSeriesFinished)
        for (int i = next; i < next + 3 && i < count; ++i)
            if (states[i] == kMissionLocked)
                states[i] = kMissionAvailable;
    Save();
}
