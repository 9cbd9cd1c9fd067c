// Player profiles and their file.
#include "frontend/PlayerProfiles.h"

#include "core/Files.h"
#include "core/StringTable.h"
#include "core/common.h"
#include "core/gfx_meta.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>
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
    const ReadResult result = Read(path.c_str());
    if (result == kReadWhole)
        return;
    if (result == kReadDamaged)
        KeepDamagedFile();
    Save();
}

PlayerProfiles::ReadResult PlayerProfiles::Read(const char* path)
{
    m_Profiles.clear();
    m_nCount = 0;
    m_nCurrent = 0;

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
        for (int32_t i = 0; i < count && !damaged; ++i) {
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
            m_Profiles.push_back(profile);
            ++m_nCount;
        }
        if (!damaged)
            m_nCurrent = loader.ReadInteger();
    } catch (Exception* e) {
        delete e;
        damaged = true;
    }
    return damaged ? kReadDamaged : kReadWhole;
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

std::string PlayerProfiles::TempName() { return std::string(kFileName) + "." + std::to_string(::getpid()) + ".tmp"; }

bool PlayerProfiles::Save()
{
    const std::string temp = TempName();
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
        writer.Close();
    } catch (Exception* e) {
        std::unique_ptr<Exception> owned(e);
        RemoveInDataFolder(temp.c_str());
        return Fail(owned->Description());
    }
    if (!MoveInDataFolder(temp.c_str(), kFileName)) {
        RemoveInDataFolder(temp.c_str());
        return Fail("the new file could not replace the old one");
    }
    m_strLastError.clear();
    return true;
}

bool PlayerProfiles::Fail(const std::string& why)
{
    m_strLastError = "The player profiles could not be saved in " + DataFolder() + " (" + why +
                     "). The profiles saved before are kept.";
    if (m_FailureHook)
        m_FailureHook(m_strLastError);
    return false;
}

int PlayerProfiles::Add(const char* name)
{
    PLAYER_PROFILE profile;
    profile.SetName(name);
    m_Profiles.push_back(profile);
    return m_nCount++;
}

void PlayerProfiles::Remove(int index)
{
    if (!IsValid(index))
        return;
    m_Profiles.erase(std::next(m_Profiles.begin(), index));
    --m_nCount;
    if (index == m_nCurrent)
        m_nCurrent = 0;
    else if (index < m_nCurrent)
        --m_nCurrent;
}

PLAYER_PROFILE& PlayerProfiles::Get(int index)
{
    if (IsValid(index))
        return *std::next(m_Profiles.begin(), index);
    // Fresh for every caller, so that nothing written into it lingers.
    m_Default = PLAYER_PROFILE();
    m_Default.SetName(GetString(kDefaultNameString));
    return m_Default;
}

void PlayerProfiles::SetMissionState(int series, int mission, int32_t state)
{
    if (!IsValid(m_nCurrent) || mission < 0 || mission >= PLAYER_PROFILE::MissionCount(series))
        return;
    Current().States(series)[mission] = state;
    Save();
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
