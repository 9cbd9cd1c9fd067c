// Player profiles: the file's exact layout, round trips, damaged files, deletion, campaign
// progress and the daily puzzles solved.
#include "frontend/PlayerProfiles.h"

#include "frontend/DailyRecord.h"

#include "core/Files.h"
#include "core/StringTable.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using testsupport::ReadFile;
using testsupport::TempFolder;
using testsupport::WriteFile;
namespace fs = std::filesystem;

namespace {

// Encodes a 32-bit value as four bytes, lowest first. Word(0x01020304) yields the bytes 04 03 02
// 01, so the expected files are little-endian on any host.
std::string Word(uint32_t v)
{
    return std::string{static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                       static_cast<char>(v >> 24)};
}
// Every field opens with a one-letter tag padded by three zero bytes to a full word. An integer
// field then adds one word, eight bytes in all, so IntField(7) is 'n', 0, 0, 0, 7, 0, 0, 0.
std::string IntField(int32_t v) { return "n" + std::string(3, '\0') + Word(static_cast<uint32_t>(v)); }
// The length word is followed by the characters with no terminator, so StringField("Bo") is ten
// bytes.
std::string StringField(const std::string& s) { return "s" + std::string(3, '\0') + Word(static_cast<uint32_t>(s.size())) + s; }
// The byte count is followed by a second padded tag before the raw bytes, so a block of n bytes
// takes n + 16 bytes in the file.
std::string BlockField(const std::string& bytes)
{
    return "b" + std::string(3, '\0') + Word(static_cast<uint32_t>(bytes.size())) + "b" + std::string(3, '\0') + bytes;
}

// One profile as the file holds it, written by hand from the layout.
struct StoredProfile {
    std::string name;
    std::vector<int32_t> standard; // first states; the rest 0
    std::vector<int32_t> survival;
    // Written as plain integer fields after the two state blocks, in the order tips, classic,
    // combo.
    int32_t tips = 0, classic = 0, combo = 0;

    // Always writes 61 standard and 28 survival words, padding with zero past the given vectors.
    // Every profile's blocks therefore have a fixed size whatever the vectors hold.
    std::string Bytes() const
    {
        std::string s, v;
        for (int i = 0; i < 61; ++i)
            s += Word(static_cast<uint32_t>(i < static_cast<int>(standard.size()) ? standard[i] : 0));
        for (int i = 0; i < 28; ++i)
            v += Word(static_cast<uint32_t>(i < static_cast<int>(survival.size()) ? survival[i] : 0));
        return StringField(name) + BlockField(s) + BlockField(v) + IntField(tips) + IntField(classic) + IntField(combo);
    }
};

// The current index comes last, after every profile. Cutting the final eight bytes therefore drops
// only that index.
std::string StoredFile(const std::vector<StoredProfile>& profiles, int current)
{
    std::string bytes = "GFXPLYPF" + IntField(static_cast<int32_t>(profiles.size()));
    for (const StoredProfile& p : profiles)
        bytes += p.Bytes();
    return bytes + IntField(current);
}

// States with the given values at the given missions, locked before them.
std::vector<int32_t> Spread(std::initializer_list<std::pair<int, int32_t>> states)
{
    std::vector<int32_t> out;
    for (auto [mission, state] : states) {
        // Grows the vector to reach each mission and never shrinks it, so the pairs may come in
        // any order. Spread({{25, 2}, {26, 1}, {27, 1}}) gives 28 entries, with entries 0 through
        // 24 left zero.
        out.resize(std::max<size_t>(out.size(), static_cast<size_t>(mission) + 1));
        out[static_cast<size_t>(mission)] = state;
    }
    return out;
}

// The three players differ in name length and progress, and one has an empty survival list, so
// round trips exercise the padding and each counter. Cy at index 2 serves as the current player in
// most tests.
const std::vector<StoredProfile> kThree = {
    {"Ann", {2, 2, 1, 1}, {2}, 4, 1500, 0},
    {"Bartholomew Q.", {2, 1, 1, 1}, {}, 1, 0, 320},
    {"Cy", {2, 2, 2, 2, 1, 1, 1}, {2, 1, 1, 1}, 2, 8700, 12},
};

// Each test points both the program and data folders at a fresh temporary data folder, and the
// earlier folders are restored afterwards. The profile file, its lock, the temporaries and the
// error log all land where a test can list them.
class PlayerProfilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_strOldProgram = ProgramFolder();
        m_strOldData = DataFolder();
        m_bOldWritable = IsProgramFolderWritable();
        SetFolders(Data().string(), Data().string(), true);
        // The default record handed out for an index out of range takes its name from this entry.
        // Clear in TearDown keeps the entry from reaching other tests.
        StringTable::Instance().Parse("99 \"Player\"");
    }
    void TearDown() override
    {
        StringTable::Instance().Clear();
        SetFolders(m_strOldProgram, m_strOldData, m_bOldWritable);
    }
    fs::path Data() const { return m_Temp.Path() / "data"; }
    fs::path FileOf(const char* name) const { return Data() / name; }

    TempFolder m_Temp;
    std::string m_strOldProgram, m_strOldData;
    bool m_bOldWritable = true;
};

// Checks every state slot, not only the given ones, so stray values past the stored progress fail
// the test. The streamed index names the slot that differs.
void ExpectProfile(PLAYER_PROFILE& got, const StoredProfile& want)
{
    EXPECT_STREQ(got.m_szName, want.name.c_str());
    for (int i = 0; i < 61; ++i)
        EXPECT_EQ(got.m_nStandard[i], i < static_cast<int>(want.standard.size()) ? want.standard[i] : 0) << i;
    for (int i = 0; i < 28; ++i)
        EXPECT_EQ(got.m_nSurvival[i], i < static_cast<int>(want.survival.size()) ? want.survival[i] : 0) << i;
    EXPECT_EQ(got.m_nTipsSeen, want.tips);
    EXPECT_EQ(got.m_nClassicTotal, want.classic);
    EXPECT_EQ(got.m_nComboTotal, want.combo);
}

// A well-formed file must load into the same profiles and current index and save back with
// identical bytes. This pins the whole layout that StoredFile writes.
TEST_F(PlayerProfilesTest, ThreeProfilesWithCurrentTwoLoadAndSaveByteForByte)
{
    const std::string stored = StoredFile(kThree, 2);
    WriteFile(FileOf("profile.dat"), stored);
    {
        PlayerProfiles profiles;
        profiles.Load();
        ASSERT_EQ(profiles.Count(), 3);
        EXPECT_EQ(profiles.CurrentIndex(), 2);
        for (int i = 0; i < 3; ++i)
            ExpectProfile(profiles.Get(i), kThree[i]);
        EXPECT_STREQ(profiles.Current().m_szName, "Cy");
        // A whole file is neither rewritten nor kept aside.
        EXPECT_FALSE(fs::exists(FileOf("profile.dat.bad")));
        ASSERT_TRUE(profiles.Save());
    }
    EXPECT_EQ(ReadFile(FileOf("profile.dat")), stored);
    // The temporary file used while saving is gone after a successful save.
    EXPECT_FALSE(fs::exists(FileOf(PlayerProfiles::TempName().c_str())));
}

TEST_F(PlayerProfilesTest, ProfilesMadeInTheGameSurviveARestart)
{
    {
        PlayerProfiles profiles;
        profiles.Load();
        EXPECT_EQ(profiles.Count(), 0);
        // A missing file is written at once, empty.
        EXPECT_EQ(ReadFile(FileOf("profile.dat")), "GFXPLYPF" + IntField(0) + IntField(0));
        // Builds through the public calls the same profiles that kThree describes by hand, so the
        // restart must yield exactly the kThree data.
        for (const StoredProfile& p : kThree) {
            PLAYER_PROFILE& made = profiles.Get(profiles.Add(p.name.c_str()));
            std::copy(p.standard.begin(), p.standard.end(), made.m_nStandard);
            std::copy(p.survival.begin(), p.survival.end(), made.m_nSurvival);
            made.m_nTipsSeen = p.tips;
            made.m_nClassicTotal = p.classic;
            made.m_nComboTotal = p.combo;
        }
        profiles.SetCurrent(2);
        ASSERT_TRUE(profiles.Save());
    }
    PlayerProfiles again;
    again.Load();
    ASSERT_EQ(again.Count(), 3);
    EXPECT_EQ(again.CurrentIndex(), 2);
    for (int i = 0; i < 3; ++i)
        ExpectProfile(again.Get(i), kThree[i]);
}

// A 600-character name keeps its first 511 characters, and a null name gives an empty one instead
// of failing.
TEST_F(PlayerProfilesTest, NamesAreCutToTheField)
{
    PlayerProfiles profiles;
    const std::string longName(600, 'x');
    profiles.Add(longName.c_str());
    profiles.Add(nullptr);
    EXPECT_EQ(std::string(profiles.Get(0).m_szName), longName.substr(0, 511));
    EXPECT_STREQ(profiles.Get(1).m_szName, "");
}

TEST_F(PlayerProfilesTest, DeletingKeepsTheSamePlayerCurrent)
{
    struct Case {
        const char* what;
        int current;
        int removed;
        int wantCurrent;
        int wantCount;
    };
    // For example, with current 2, removing index 0 shifts Cy down to index 1. Removing the
    // current player falls back to index 0, and an index outside 0 to 2 changes nothing.
    const Case cases[] = {
        {"before the current one", 2, 0, 1, 2},
        {"just before the current one", 2, 1, 1, 2},
        {"the current one", 1, 1, 0, 2},
        {"the last, current one", 2, 2, 0, 2},
        {"after the current one", 0, 2, 0, 2},
        {"out of range", 1, 3, 1, 3},
        {"negative index", 1, -1, 1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerProfiles profiles;
        for (const StoredProfile& p : kThree)
            profiles.Add(p.name.c_str());
        profiles.SetCurrent(c.current);
        const std::string currentName = profiles.Current().m_szName;
        profiles.Remove(c.removed);
        EXPECT_EQ(profiles.Count(), c.wantCount);
        EXPECT_EQ(profiles.CurrentIndex(), c.wantCurrent);
        // When the current player itself is removed, no player keeps its name, so only the other
        // cases compare names.
        if (c.removed != c.current) {
            EXPECT_EQ(profiles.Current().m_szName, currentName);
        }
    }
}

TEST_F(PlayerProfilesTest, AnIndexOutOfRangeGivesAFreshDefaultRecord)
{
    PlayerProfiles profiles;
    profiles.Add("Ann");
    // With one profile, index 4 is out of range, so Current hands out the default record named
    // from the string table.
    profiles.SetCurrent(4);
    PLAYER_PROFILE& fallback = profiles.Current();
    EXPECT_STREQ(fallback.m_szName, "Player");
    fallback.m_nTipsSeen = 3;
    fallback.m_nStandard[0] = kMissionCompleted;
    // Nothing written into the default record lingers, and nothing is saved for it.
    EXPECT_EQ(profiles.Get(-1).m_nTipsSeen, 0);
    EXPECT_EQ(profiles.Get(7).m_nStandard[0], kMissionLocked);
    // Completing a mission while the current index is out of range must leave the stored profile 0
    // untouched.
    profiles.CompleteMission(0, 0, 1);
    EXPECT_EQ(profiles.Get(0).m_nStandard[0], kMissionLocked);
    EXPECT_EQ(profiles.MissionState(0, 0), kMissionLocked);
}

TEST_F(PlayerProfilesTest, DamagedFilesKeepWhatCouldBeReadAndTheOriginalAside)
{
    // For each damaged file, the profiles read before the damage are kept and the current index is
    // reset to 0. The original is kept as profile.dat.bad, and profile.dat is rewritten so that it
    // reads whole.
    const std::string whole = StoredFile(kThree, 2);
    const std::string header = "GFXPLYPF";
    // States 7 and -3 and tips 9 are loaded in mended form, not rejected: the states become locked
    // and the tips 4, while later fields still load.
    StoredProfile badState = kThree[1];
    badState.standard = {2, 7, -3};
    badState.tips = 9;
    StoredProfile longName = kThree[1];
    // 512 characters, one more than a name keeps, so this whole profile is dropped.
    longName.name = std::string(512, 'n');
    // The second profile's standard block is one word short.
    std::string shortBlock = header + IntField(2) + kThree[0].Bytes() + StringField("Bo") +
                             BlockField(std::string(240, '\0'));
    // mendedSecond marks the one case whose second profile loads with changed values instead of as
    // in kThree.
    struct Case {
        const char* what;
        std::string bytes;
        int wantCount; // profiles kept, in order from kThree (or the mended one)
        bool mendedSecond;
    };
    // The cut lands 24 bytes into the second profile. Its name field is 8 + 14 = 22 bytes, so
    // reading stops 2 bytes into the standard block and only Ann is kept. The short block is 240
    // bytes, 60 words, where 61 are read.
    const std::vector<Case> cases = {
        {"empty file", "", 0, false},
        {"other tag", "GFXRATED" + IntField(0) + IntField(0), 0, false},
        {"cut inside the second profile", whole.substr(0, header.size() + 12 + kThree[0].Bytes().size() + 20), 1, false},
        {"current index missing", whole.substr(0, whole.size() - 8), 3, false},
        {"negative count", header + IntField(-2) + IntField(0), 0, false},
        {"count larger than the profiles", header + IntField(5) + kThree[0].Bytes() + IntField(0), 1, false},
        {"block of the wrong size", shortBlock, 1, false},
        {"name longer than the field", header + IntField(2) + kThree[0].Bytes() + longName.Bytes() + IntField(0), 1, false},
        {"impossible states and tips", header + IntField(2) + kThree[0].Bytes() + badState.Bytes() + IntField(1), 2, true},
        {"integer where the name belongs", header + IntField(1) + IntField(4), 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removing the previous .bad first makes each case prove that its own load wrote one.
        fs::remove(FileOf("profile.dat.bad"));
        WriteFile(FileOf("profile.dat"), c.bytes);
        {
            PlayerProfiles profiles;
            profiles.Load();
            ASSERT_EQ(profiles.Count(), c.wantCount);
            // The mended profile is skipped here and checked field by field below.
            for (int i = 0; i < c.wantCount && !(c.mendedSecond && i == 1); ++i)
                ExpectProfile(profiles.Get(i), kThree[i]);
            if (c.mendedSecond) {
                PLAYER_PROFILE& mended = profiles.Get(1);
                EXPECT_EQ(mended.m_nStandard[0], kMissionCompleted);
                EXPECT_EQ(mended.m_nStandard[1], kMissionLocked);
                EXPECT_EQ(mended.m_nStandard[2], kMissionLocked);
                EXPECT_EQ(mended.m_nTipsSeen, 4);
            }
            // Even where the file stored current index 1, a damaged file leaves index 0 current.
            EXPECT_EQ(profiles.CurrentIndex(), 0);
        }
        // The damaged original is kept byte for byte; the new file reads whole.
        ASSERT_TRUE(fs::exists(FileOf("profile.dat.bad")));
        EXPECT_EQ(ReadFile(FileOf("profile.dat.bad")), c.bytes);
        PlayerProfiles reread;
        // kReadWhole shows the rewritten file parses to its end with nothing damaged.
        EXPECT_EQ(reread.Read(FileOf("profile.dat").c_str()), PlayerProfiles::kReadWhole);
        EXPECT_EQ(reread.Count(), c.wantCount);
    }
}

TEST_F(PlayerProfilesTest, AFileWithMoreProfilesThanTheLimitKeepsTheFirstOnesAndIsKeptAside)
{
    // One profile over the limit. Each profile's classic total equals its index, so the last one
    // kept can be told apart from its neighbours.
    const int32_t count = PlayerProfiles::kMaxProfiles + 1;
    std::string bytes = "GFXPLYPF" + IntField(count);
    for (int32_t i = 0; i < count; ++i)
        bytes += StoredProfile{"P" + std::to_string(i), {2}, {}, 0, i, 0}.Bytes();
    // The stored current index, count - 1, names a profile that is not kept, so the current index
    // falls back to 0.
    WriteFile(FileOf("profile.dat"), bytes + IntField(count - 1));
    PlayerProfiles profiles;
    profiles.Load();
    ASSERT_EQ(profiles.Count(), PlayerProfiles::kMaxProfiles);
    EXPECT_STREQ(profiles.Get(0).m_szName, "P0");
    EXPECT_STREQ(profiles.Get(PlayerProfiles::kMaxProfiles - 1).m_szName,
                 ("P" + std::to_string(PlayerProfiles::kMaxProfiles - 1)).c_str());
    EXPECT_EQ(profiles.Get(PlayerProfiles::kMaxProfiles - 1).m_nClassicTotal, PlayerProfiles::kMaxProfiles - 1);
    EXPECT_EQ(profiles.CurrentIndex(), 0);
    EXPECT_TRUE(ReadFile(FileOf("profile.dat.bad")) == bytes + IntField(count - 1));
    // Removing from the middle keeps every index on its player.
    profiles.Remove(5);
    EXPECT_STREQ(profiles.Get(5).m_szName, "P6");
    EXPECT_STREQ(profiles.Get(PlayerProfiles::kMaxProfiles - 2).m_szName,
                 ("P" + std::to_string(PlayerProfiles::kMaxProfiles - 1)).c_str());
}

TEST_F(PlayerProfilesTest, StartRemovesWhatKilledSavesLeftAndRepairsTheCurrentIndex)
{
    // This name carries the test process's own id, which is live, so start-up must leave it. The
    // files with the plain .tmp suffixes and those with 999999999 are expected to go.
    const std::string own = "profile.dat." + std::to_string(getpid()) + ".tmp.tmp.Q1w2E3";
    for (const std::string name : {"profile.dat.tmp", "profile.dat.tmp.tmp.Ab12Cd", "profile.dat.999999999.tmp",
                                   "profile.dat.999999999.tmp.tmp.zz9Y8x", own.c_str(), "profile.dat.bad"})
        WriteFile(FileOf(name.c_str()), "left over");
    // Current index 7 with only three profiles.
    WriteFile(FileOf("profile.dat"), StoredFile(kThree, 7));
    {
        PlayerProfiles profiles;
        profiles.Load();
        ASSERT_EQ(profiles.Count(), 3);
        EXPECT_EQ(profiles.CurrentIndex(), 0);
        EXPECT_STREQ(profiles.Current().m_szName, "Ann");
    }
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(Data()))
        left.push_back(entry.path().filename().string());
    // Sorting makes the comparison independent of directory order. The file named with this
    // process's id sits between profile.dat and profile.dat.bad because digits sort before
    // letters, and ErrorLog.html comes first as uppercase sorts before lowercase.
    std::sort(left.begin(), left.end());
    // A live process's file and everything that is no temporary stay.
    EXPECT_EQ(left, (std::vector<std::string>{"ErrorLog.html", "profile.dat", own, "profile.dat.bad",
                                              "profile.dat.lock"}));
    // The bad index is reported in the error log by its number.
    EXPECT_NE(ReadFile(FileOf("ErrorLog.html")).find("number 7"), std::string::npos);
    // The repaired index is written back.
    EXPECT_EQ(ReadFile(FileOf("profile.dat")), StoredFile(kThree, 0));
}

TEST_F(PlayerProfilesTest, AFailedSaveSaysWhatFailedAndWhetherEarlierProfilesAreKept)
{
    PlayerProfiles profiles;
    profiles.Add("Ann");
    // A folder with an entry in it now stands where the file belongs, so it cannot be replaced.
    // The message must name the file and the text for EISDIR. It must not claim that earlier
    // profiles are kept, since no profile file exists.
    fs::create_directories(FileOf("profile.dat") / "inside");
    EXPECT_FALSE(profiles.Save());
    EXPECT_NE(profiles.LastError().find("could not be saved"), std::string::npos) << profiles.LastError();
    EXPECT_NE(profiles.LastError().find(FileOf("profile.dat").string()), std::string::npos) << profiles.LastError();
    EXPECT_NE(profiles.LastError().find(std::strerror(EISDIR)), std::string::npos) << profiles.LastError();
    EXPECT_EQ(profiles.LastError().find("saved before are kept"), std::string::npos) << profiles.LastError();
    EXPECT_FALSE(fs::exists(FileOf(PlayerProfiles::TempName().c_str())));
}

TEST_F(PlayerProfilesTest, AFailedSaveLeavesTheOldFileAndSaysSo)
{
    WriteFile(FileOf("profile.dat"), StoredFile(kThree, 2));
    PlayerProfiles profiles;
    profiles.Load();
    std::string told;
    // The hook receives the same message that LastError returns.
    profiles.SetFailureHook([&](const std::string& message) { told = message; });
    // The temporary file's place is taken by a folder, so it cannot be created.
    fs::create_directories(FileOf(PlayerProfiles::TempName().c_str()));
    // After Remove(0), memory differs from disk, so any partial write would show up as a changed
    // file.
    profiles.Remove(0);
    EXPECT_FALSE(profiles.Save());
    EXPECT_NE(told.find("could not be saved"), std::string::npos) << told;
    EXPECT_NE(told.find("saved before are kept"), std::string::npos) << told;
    EXPECT_EQ(told, profiles.LastError());
    EXPECT_EQ(ReadFile(FileOf("profile.dat")), StoredFile(kThree, 2));
    // Once the temporary name is free, saving succeeds and clears the error. The file then holds
    // the two remaining players, with Cy, now at index 1, current.
    fs::remove(FileOf(PlayerProfiles::TempName().c_str()));
    EXPECT_TRUE(profiles.Save());
    EXPECT_TRUE(profiles.LastError().empty());
    EXPECT_EQ(ReadFile(FileOf("profile.dat")), StoredFile({kThree[1], kThree[2]}, 1));
}

TEST_F(PlayerProfilesTest, CompletingAMissionStoresTheUnlockedGroupAtOnce)
{
    struct Case {
        const char* what;
        int series;
        std::vector<int32_t> before;
        int mission;
        int next;
        std::vector<int32_t> after; // first states after; the rest stay locked
    };
    // next -1 opens nothing, and another index opens three missions from there. For example,
    // completing 3 with next 4 turns {2, 2, 2, 1} into {2, 2, 2, 2, 1, 1, 1}, and completing 25
    // with next 26 opens only 26 and 27. kSeriesFinished only completes the mission.
    const std::vector<Case> cases = {
        {"mission 0 opens the first group", 0, {}, 0, 1, {2, 1, 1, 1}},
        {"nothing opens", 0, {2, 1, 1, 1}, 2, -1, {2, 1, 2, 1}},
        {"a completed mission opens nothing again", 0, {2, 2, 1, 2, 1, 1, 1}, 1, -1, {2, 2, 1, 2, 1, 1, 1}},
        {"a group opens beside completed missions", 0, {2, 2, 2, 1}, 3, 4, {2, 2, 2, 2, 1, 1, 1}},
        {"the series is finished", 1, {2, 2, 2, 2}, 3, PlayerProfiles::kSeriesFinished, {2, 2, 2, 2}},
        {"a group past the series' end is cut", 1, {}, 25, 26, Spread({{25, 2}, {26, 1}, {27, 1}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The file is removed and Save is never called, so a reread that works shows that
        // CompleteMission itself wrote the file.
        fs::remove(FileOf("profile.dat"));
        {
            PlayerProfiles profiles;
            profiles.Add("Ann");
            std::copy(c.before.begin(), c.before.end(), profiles.Current().States(c.series));
            profiles.CompleteMission(c.series, c.mission, c.next);
        }
        const std::vector<int32_t>& want = c.after;
        // The change is on disk at once.
        PlayerProfiles reread;
        ASSERT_EQ(reread.Read(FileOf("profile.dat").c_str()), PlayerProfiles::kReadWhole);
        // Every slot of the series is checked, so missions beyond the opened group must still read
        // zero.
        const int count = PLAYER_PROFILE::MissionCount(c.series);
        for (int i = 0; i < count; ++i)
            EXPECT_EQ(reread.Get(0).State(c.series, i), i < static_cast<int>(want.size()) ? want[i] : 0) << i;
    }
}

// Two games on one data folder: both read the file at their start, the other game changes and
// saves first (a forked copy of this one, as a second process would), then this one does.
TEST_F(PlayerProfilesTest, TwoGamesOnOneFolderKeepWhatEachOtherSaved)
{
    using Action = std::function<void(PlayerProfiles&)>;
    // The action switches the current player, adds points and completes a mission, which saves at
    // once. The add and remove actions save explicitly, so each action leaves its result on disk.
    auto win = [](int player, int mission, int next, int32_t points) {
        return [=](PlayerProfiles& p) {
            p.SetCurrent(player);
            p.Current().m_nClassicTotal += points;
            p.CompleteMission(0, mission, next);
        };
    };
    auto add = [](const char* name) {
        return [=](PlayerProfiles& p) {
            p.Add(name);
            p.Save();
        };
    };
    auto remove = [](int index) {
        return [=](PlayerProfiles& p) {
            p.Remove(index);
            p.Save();
        };
    };
    // The other game completes mission 2, opening 4 to 6, and adds 100. This game completes 3 and
    // adds 50. The result {2, 2, 2, 2, 1, 1, 1} with 1500 + 100 + 50 = 1650 shows both games'
    // gains are combined.
    StoredProfile annWonBoth = kThree[0];
    annWonBoth.standard = {2, 2, 2, 2, 1, 1, 1};
    annWonBoth.classic = 1500 + 100 + 50;
    StoredProfile cyWon = kThree[2];
    cyWon.standard = {2, 2, 2, 2, 2, 1, 1};
    cyWon.classic = 8700 + 40;
    StoredProfile annWon = kThree[0];
    annWon.standard = {2, 2, 2, 1};
    annWon.classic = 1530;
    // The other game adds INT32_MAX - 8710, lifting Cy's 8700 to INT32_MAX - 10. This game's 40
    // more would pass the limit, so the stored total stops at INT32_MAX.
    StoredProfile cyHuge = kThree[2];
    cyHuge.standard = {2, 2, 2, 2, 2, 2, 1};
    cyHuge.classic = INT32_MAX;
    struct Case {
        const char* what;
        Action other;
        Action mine;
        std::vector<StoredProfile> want;
        const char* wantCurrent;
    };
    // When each adds a player, this game's Eve lands at index 3 and the other's Dee after it.
    // Removing a player the other game is playing keeps that player with its win, while removing
    // an untouched player stands.
    const std::vector<Case> cases = {
        {"each wins a different mission of one player", win(0, 2, 4, 100), win(0, 3, -1, 50),
         {annWonBoth, kThree[1], kThree[2]}, "Ann"},
        {"each wins with another player", win(0, 2, -1, 30), win(2, 4, -1, 40),
         {annWon, kThree[1], cyWon}, "Cy"},
        {"each adds a player", add("Dee"), add("Eve"),
         {kThree[0], kThree[1], kThree[2], {"Eve", {}, {}, 0, 0, 0}, {"Dee", {}, {}, 0, 0, 0}}, "Cy"},
        {"one removes a player the other did not touch", remove(1), win(2, 4, -1, 40), {kThree[0], cyWon}, "Cy"},
        {"one removes a player the other is playing", remove(2), win(2, 4, -1, 40),
         {kThree[0], kThree[1], cyWon}, "Cy"},
        {"totals stop at the largest stored value", win(2, 5, -1, INT32_MAX - 8700 - 10), win(2, 4, -1, 40),
         {kThree[0], kThree[1], cyHuge}, "Cy"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case starts from the same file, with Cy current.
        WriteFile(FileOf("profile.dat"), StoredFile(kThree, 2));
        int kept = 0;
        {
            PlayerProfiles profiles;
            profiles.Load();
            // The child is a copy of this loaded game. It applies its action, then reports through
            // its exit status whether an error was recorded. _exit skips static destructors and
            // exit handlers in the child.
            const pid_t other = fork();
            ASSERT_GE(other, 0);
            if (other == 0) {
                c.other(profiles);
                _exit(profiles.LastError().empty() ? 0 : 1);
            }
            int status = 0;
            ASSERT_EQ(waitpid(other, &status, 0), other);
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
            // This game still holds what it loaded before the child saved, so its save must merge
            // the file's newer state instead of overwriting it.
            c.mine(profiles);
            ASSERT_TRUE(profiles.LastError().empty()) << profiles.LastError();
            kept = profiles.Count();
        }
        PlayerProfiles reread;
        ASSERT_EQ(reread.Read(FileOf("profile.dat").c_str()), PlayerProfiles::kReadWhole);
        ASSERT_EQ(reread.Count(), static_cast<int>(c.want.size()));
        for (size_t i = 0; i < c.want.size(); ++i)
            ExpectProfile(reread.Get(static_cast<int>(i)), c.want[i]);
        EXPECT_STREQ(reread.Current().m_szName, c.wantCurrent);
        // The game that saved last holds the same players as its file.
        EXPECT_EQ(kept, reread.Count());
    }
}

// Days solved with their best seconds, as a player's block of the DAILY section.
using Days = std::map<int32_t, int32_t>;
// Each solved day is two words, the day and then its best seconds, in ascending day order as the
// map iterates. {{5, 9}} gives 16 bytes.
std::string DailyBlock(const Days& days)
{
    std::string bytes;
    for (auto [day, seconds] : days)
        bytes += Word(static_cast<uint32_t>(day)) + Word(static_cast<uint32_t>(seconds));
    return bytes;
}
// A section is its name, the number of player blocks, then one block field per player in profile
// order.
std::string Section(const std::string& name, const std::vector<std::string>& blocks)
{
    std::string bytes = StringField(name) + IntField(static_cast<int32_t>(blocks.size()));
    for (const std::string& block : blocks)
        bytes += BlockField(block);
    return bytes;
}

TEST_F(PlayerProfilesTest, DailyPuzzlesSolvedFollowTheOldLayoutAndSurviveARestart)
{
    const std::string old = StoredFile(kThree, 2);
    WriteFile(FileOf("profile.dat"), old);
    const Days ann = {{20799, 125}, {20800, 61}}, cy = {{20801, 300}};
    {
        PlayerProfiles profiles;
        profiles.Load();
        ASSERT_EQ(profiles.Count(), 3);
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(profiles.Get(i).m_DailyBest.empty()) << i;
        profiles.Get(0).m_DailyBest = ann;
        profiles.Get(2).m_DailyBest = cy;
        ASSERT_TRUE(profiles.Save());
    }
    // What older games read comes first, unchanged; the days follow in their own section.
    const std::string stored = ReadFile(FileOf("profile.dat"));
    // The second player's empty map is still written as an empty block, so the section keeps one
    // block per player.
    EXPECT_EQ(stored, old + Section("DAILY", {DailyBlock(ann), "", DailyBlock(cy)}));
    PlayerProfiles again;
    ASSERT_EQ(again.Read(FileOf("profile.dat").c_str()), PlayerProfiles::kReadWhole);
    ASSERT_EQ(again.Count(), 3);
    EXPECT_EQ(again.Get(0).m_DailyBest, ann);
    EXPECT_TRUE(again.Get(1).m_DailyBest.empty());
    EXPECT_EQ(again.Get(2).m_DailyBest, cy);
    EXPECT_EQ(again.CurrentIndex(), 2);
}

TEST_F(PlayerProfilesTest, ANewerGamesSectionsAreWrittenBackAsTheyCame)
{
    // An unknown section is kept as raw blocks and written back after DAILY byte for byte, even
    // after another player's days change. Loading it is not treated as damage.
    const std::string newer = Section("BADGE", {"\x01\x02", "", "\x03"});
    WriteFile(FileOf("profile.dat"), StoredFile(kThree, 2) + Section("DAILY", {DailyBlock({{5, 9}}), "", ""}) + newer);
    {
        PlayerProfiles profiles;
        profiles.Load();
        ASSERT_EQ(profiles.Count(), 3);
        EXPECT_FALSE(fs::exists(FileOf("profile.dat.bad")));
        // Records day 6 in 70 seconds for the second player, whose block was empty.
        daily::KeepWin(profiles.Get(1), 6, 70);
        ASSERT_TRUE(profiles.Save());
    }
    EXPECT_EQ(ReadFile(FileOf("profile.dat")),
              StoredFile(kThree, 2) + Section("DAILY", {DailyBlock({{5, 9}}), DailyBlock({{6, 70}}), ""}) + newer);
}

TEST_F(PlayerProfilesTest, ADamagedSectionKeepsThePlayersAndTheFileAside)
{
    const std::string old = StoredFile(kThree, 2);
    // Each tail follows an intact profile part. All three players and current index 2 survive, the
    // whole original goes to .bad, and the rewritten file begins with the old part unchanged.
    const struct {
        const char* what;
        std::string tail;
    } cases[] = {
        {"a block for another number of players", Section("DAILY", {"", ""})},
        {"days out of order", Section("DAILY", {DailyBlock({{9, 1}}) + DailyBlock({{8, 1}}), "", ""})},
        {"a negative time", Section("DAILY", {DailyBlock({{9, -1}}), "", ""})},
        {"a block that is no pairs", Section("DAILY", {"\x01\x02\x03", "", ""})},
        {"cut short", Section("DAILY", {DailyBlock({{9, 1}}), "", ""}).substr(0, 30)},
        {"no section name", IntField(3)},
        {"an empty section name", Section("", {"", "", ""})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(FileOf("profile.dat.bad"));
        // In the cut-short case, 30 bytes stop past the 13-byte name field and the 8-byte count, 9
        // bytes into the first block field's 16-byte header.
        WriteFile(FileOf("profile.dat"), old + c.tail);
        PlayerProfiles profiles;
        profiles.Load();
        ASSERT_EQ(profiles.Count(), 3);
        for (int i = 0; i < 3; ++i)
            ExpectProfile(profiles.Get(i), kThree[i]);
        EXPECT_EQ(profiles.CurrentIndex(), 2);
        EXPECT_EQ(ReadFile(FileOf("profile.dat.bad")), old + c.tail);
        EXPECT_EQ(ReadFile(FileOf("profile.dat")).substr(0, old.size()), old);
    }
}

TEST_F(PlayerProfilesTest, TwoGamesOnOneFolderOnlyAddSolvedDays)
{
    // Player 0 starts with day 10 solved in 90 seconds.
    WriteFile(FileOf("profile.dat"), StoredFile(kThree, 0) + Section("DAILY", {DailyBlock({{10, 90}}), "", ""}));
    {
        PlayerProfiles profiles;
        profiles.Load();
        const pid_t other = fork();
        ASSERT_GE(other, 0);
        if (other == 0) {
            daily::KeepWin(profiles.Get(0), 11, 50);
            daily::KeepWin(profiles.Get(0), 12, 30);
            daily::KeepWin(profiles.Get(2), 12, 44);
            _exit(profiles.Save() ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(other, &status, 0), other);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        // This game never saw those wins: it solves day 12 slower and day 13, and keeps day 10.
        daily::KeepWin(profiles.Get(0), 12, 45);
        daily::KeepWin(profiles.Get(0), 13, 20);
        ASSERT_TRUE(profiles.Save());
        // A streak of 4 matches days 10 to 13 in a row. Day 11 was solved only by the other game,
        // so this game's copy holds the merged days after Save.
        EXPECT_EQ(daily::Streak(profiles.Get(0), 13), 4);
    }
    PlayerProfiles reread;
    ASSERT_EQ(reread.Read(FileOf("profile.dat").c_str()), PlayerProfiles::kReadWhole);
    // Day 12 keeps the other game's faster 30 seconds over this game's 45, and day 10 from before
    // stays.
    EXPECT_EQ(reread.Get(0).m_DailyBest, (Days{{10, 90}, {11, 50}, {12, 30}, {13, 20}}));
    EXPECT_TRUE(reread.Get(1).m_DailyBest.empty());
    EXPECT_EQ(reread.Get(2).m_DailyBest, (Days{{12, 44}}));
}

} // namespace
