// Fuzz target: the player profile reader on any file (or a file of many profiles made from a short
// input, see Expand). Whatever it reads is written again, and the written file must read back
// whole and the same.
#include "core/Files.h"
#include "frontend/PlayerProfiles.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

std::string g_strFolder;

void RemoveFolder()
{
    for (const std::string& name : {std::string("profile.dat"), PlayerProfiles::TempName(), std::string("profile.dat.bad"),
                                    std::string(PlayerProfiles::kLockName), std::string("ErrorLog.html")})
        ::unlink((g_strFolder + "/" + name).c_str());
    ::rmdir(g_strFolder.c_str());
}

// An input starting with 'R' stands for a file of many profiles, so that short inputs reach the
// count limit: a 16-bit repeat count (at most two past the limit), a 32-bit stored count, then
// one profile's fields, written that many times between the header and a current index of 0.
std::string Expand(const uint8_t* data, size_t size)
{
    std::string bytes(reinterpret_cast<const char*>(data), size);
    if (size < 7 || data[0] != 'R')
        return bytes;
    const size_t repeat = std::min<size_t>(data[1] | (data[2] << 8), PlayerProfiles::kMaxProfiles + 2);
    const std::string record = bytes.substr(7, 600);
    auto integer = [](const char* stored) { return std::string("n\0\0\0", 4) + std::string(stored, 4); };
    std::string file = "GFXPLYPF" + integer(reinterpret_cast<const char*>(data) + 3);
    file.reserve(file.size() + repeat * record.size() + 8);
    for (size_t i = 0; i < repeat; ++i)
        file += record;
    return file + std::string("n\0\0\0\0\0\0\0", 8);
}

// The reader goes through the file service, so the input becomes profile.dat in a folder of our own.
void PrepareFile(const uint8_t* input, size_t inputSize)
{
    const std::string bytes = Expand(input, inputSize);
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    const size_t size = bytes.size();
    if (g_strFolder.empty()) {
        std::string base = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        if (const char* given = std::getenv("TIDEWICK_FUZZ_DIR"); given && *given)
            base = given;
        std::string pattern = base + "/profiles-XXXXXX";
        if (!::mkdtemp(pattern.data()))
            std::abort();
        g_strFolder = pattern;
        std::atexit(RemoveFolder);
        SetFolders(g_strFolder, g_strFolder, true);
    }
    std::FILE* file = std::fopen((g_strFolder + "/profile.dat").c_str(), "wb");
    if (!file)
        std::abort();
    if (size && std::fwrite(data, 1, size, file) != size)
        std::abort();
    std::fclose(file);
}

bool SameProfile(const PLAYER_PROFILE& a, const PLAYER_PROFILE& b)
{
    return std::strcmp(a.m_szName, b.m_szName) == 0 && std::memcmp(a.m_nStandard, b.m_nStandard, sizeof a.m_nStandard) == 0 &&
           std::memcmp(a.m_nSurvival, b.m_nSurvival, sizeof a.m_nSurvival) == 0 && a.m_nTipsSeen == b.m_nTipsSeen &&
           a.m_nClassicTotal == b.m_nClassicTotal && a.m_nComboTotal == b.m_nComboTotal &&
           a.m_DailyBest == b.m_DailyBest && a.m_UnknownSections == b.m_UnknownSections;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    PrepareFile(data, size);
    const std::string path = g_strFolder + "/profile.dat";
    PlayerProfiles profiles;
    profiles.Read(path.c_str());
    // What was kept holds only values the game can use, and no more profiles than the limit.
    if (profiles.Count() > PlayerProfiles::kMaxProfiles || static_cast<size_t>(profiles.Count()) != profiles.m_Profiles.size())
        __builtin_trap();
    for (int i = 0; i < profiles.Count(); ++i) {
        const PLAYER_PROFILE& p = profiles.Get(i);
        if (std::memchr(p.m_szName, 0, sizeof p.m_szName) == nullptr || p.m_nTipsSeen < 0 || p.m_nTipsSeen > 4)
            __builtin_trap();
        for (const auto& [day, seconds] : p.m_DailyBest)
            if (seconds < 0)
                __builtin_trap();
        for (int series = 0; series < 2; ++series)
            for (int m = 0; m < PLAYER_PROFILE::MissionCount(series); ++m)
                if (p.State(series, m) < kMissionLocked || p.State(series, m) > kMissionCompleted)
                    __builtin_trap();
    }
    if (!profiles.Save())
        __builtin_trap();
    PlayerProfiles* first = &profiles;
    // The second reader replaces the first's records only after they are compared.
    std::list<PLAYER_PROFILE> kept = first->m_Profiles;
    const int current = first->CurrentIndex();
    if (profiles.Read(path.c_str()) != PlayerProfiles::kReadWhole || profiles.CurrentIndex() != current ||
        profiles.m_Profiles.size() != kept.size())
        __builtin_trap();
    auto it = kept.begin();
    for (const PLAYER_PROFILE& p : profiles.m_Profiles)
        if (!SameProfile(p, *it++))
            __builtin_trap();
    return 0;
}
