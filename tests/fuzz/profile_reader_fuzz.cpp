// Fuzz target: the player profile reader on any file. Whatever it reads is written again, and the
// written file must read back whole and the same.
#include "core/Files.h"
#include "frontend/PlayerProfiles.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

std::string g_strFolder;

void RemoveFolder()
{
    for (const std::string& name : {std::string("profile.dat"), PlayerProfiles::TempName(), std::string("profile.dat.bad")})
        ::unlink((g_strFolder + "/" + name).c_str());
    ::rmdir(g_strFolder.c_str());
}

// The reader goes through the file service, so the input becomes profile.dat in a folder of our own.
void PrepareFile(const uint8_t* data, size_t size)
{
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
           a.m_nClassicTotal == b.m_nClassicTotal && a.m_nComboTotal == b.m_nComboTotal;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    PrepareFile(data, size);
    const std::string path = g_strFolder + "/profile.dat";
    PlayerProfiles profiles;
    profiles.Read(path.c_str());
    // What was kept holds only values the game can use.
    for (int i = 0; i < profiles.Count(); ++i) {
        const PLAYER_PROFILE& p = profiles.Get(i);
        if (std::memchr(p.m_szName, 0, sizeof p.m_szName) == nullptr || p.m_nTipsSeen < 0 || p.m_nTipsSeen > 4)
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
