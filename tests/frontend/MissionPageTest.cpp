// The mission map: buttons from the campaign file, what each button shows for the player's
// states, and a win kept in the profile at once while the animation shows it step by step.
#include "frontend/MissionPage.h"

#include "core/Files.h"
#include "core/StringTable.h"
#include "frontend/MissionRules.h"
#include "frontend/PlayerProfiles.h"
#include "support/TestSupport.h"
#include "ui/UIButton.h"
#include "ui/UITestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace fs = std::filesystem;
using testsupport::TempFolder;
using testsupport::WriteFile;

namespace {

class MissionPageTest : public UITest {
protected:
    void SetUp() override
    {
        UITest::SetUp();
        m_strOldProgram = ProgramFolder();
        m_strOldData = DataFolder();
        m_bOldWritable = IsProgramFolderWritable();
        SetFolders(m_Temp.Str(), m_Temp.Str(), true);
        // Mission buttons are strips of four 48 x 48 frames.
        m_Backend.m_PathSizes["Resource\\mission_item.pic"] = {192, 48};
        m_Backend.m_PathSizes["Resource\\mission_item2.pic"] = {192, 48};
        m_Backend.m_PathSizes["Resource\\DockPointer.pic"] = {40, 52};
        m_Profiles.SetCurrent(m_Profiles.Add("Tester"));
    }
    void TearDown() override
    {
        StringTable::Instance().Clear();
        SetFolders(m_strOldProgram, m_strOldData, m_bOldWritable);
        UITest::TearDown();
    }

    // A standard campaign file placing the given number of missions in a row.
    void WriteCampaign(int placed, int pairs)
    {
        std::string text = "/ test map / " + std::to_string(placed) + "\n";
        for (int i = 0; i < pairs; ++i)
            text += std::to_string(100 + 10 * i) + " " + std::to_string(200 + i) + "\n";
        WriteFile(m_Temp.Path() / "Campaign" / "standard.ini", text);
    }

    // The looks of the first n buttons: L locked, O open, C completed, - none.
    static std::string Looks(const CMissionPage& page, int n)
    {
        std::string out;
        for (int i = 0; i < n; ++i)
            out += "-LOC"[page.Look(i)];
        return out;
    }

    // Frames of the virtual clock until the animation is at rest (at most ten seconds).
    static int RunAnimation(CMissionPage& page, std::string* trace = nullptr)
    {
        int frames = 0;
        for (; frames < 600 && page.Animation() != 0; ++frames) {
            page.Update();
            if (trace && (trace->empty() || trace->back() != static_cast<char>('0' + page.Animation())))
                *trace += static_cast<char>('0' + page.Animation());
            plat::Clock::Instance().AdvanceFrame();
        }
        return frames;
    }

    TempFolder m_Temp;
    PlayerProfiles m_Profiles;
    std::string m_strOldProgram, m_strOldData;
    bool m_bOldWritable = true;
};

} // namespace

TEST_F(MissionPageTest, ButtonsComeFromTheCampaignFileAndStopAtTheSeriesCount)
{
    struct Case {
        const char* what;
        int placed, pairs;
        int buttons;
    };
    const Case cases[] = {
        {"three missions placed", 3, 3, 3},
        {"more places than missions: the first 61", 70, 70, 61},
        {"no missions placed", 0, 5, 0},
        {"a negative count", -4, 5, 0},
        {"a count beyond the pairs given: only the pairs", 10, 4, 4},
    };
    for (const Case& c : cases) {
        WriteCampaign(c.placed, c.pairs);
        CMissionPage page(0);
        page.Build();
        int made = 0;
        for (int i = 0; i < CMissionPage::kMaxButtons; ++i)
            made += page.Button(i) != nullptr;
        EXPECT_EQ(made, c.buttons) << c.what;
        if (c.buttons > 0) {
            // Each button is centred on its place.
            const plat::Rect r = page.Button(c.buttons - 1)->m_Rect;
            EXPECT_EQ((r.left + r.right) / 2, 100 + 10 * (c.buttons - 1)) << c.what;
            EXPECT_EQ((r.top + r.bottom) / 2, 200 + c.buttons - 1) << c.what;
        }
    }
}

TEST_F(MissionPageTest, ButtonsFollowTheStatesAndMissionZeroIsAlwaysOpen)
{
    WriteCampaign(61, 61);
    CMissionPage page(0);
    page.Build();
    page.Show(true);
    EXPECT_EQ(Looks(page, 5), "OLLLL") << "a new player sees only mission 0 open";
    EXPECT_TRUE(page.ArrowShown());

    int32_t* states = m_Profiles.Current().States(0);
    states[0] = 2;
    states[1] = 2;
    states[2] = 1;
    states[3] = 1;
    page.RefreshButtons();
    EXPECT_EQ(Looks(page, 5), "CCOOL");
    EXPECT_FALSE(page.ArrowShown()) << "the pointer goes once a mission is completed";

    // The survival map reads its own states.
    WriteFile(m_Temp.Path() / "Campaign" / "survival.ini", "3 10 10 20 20 30 30");
    CMissionPage survival(1);
    survival.Build();
    survival.Show(true);
    EXPECT_EQ(Looks(survival, 4), "OLL-");
    EXPECT_TRUE(survival.ArrowShown());
}

TEST_F(MissionPageTest, AWinKeptWhenTheLevelIsWonIsAnimatedFromWhatTheMapShowedBefore)
{
    WriteCampaign(61, 61);
    CMissionPage page(0);
    page.Build();
    page.KeepWin(0, 1);
    // Kept in the profile and its file before the map is shown again.
    EXPECT_EQ(m_Profiles.Current().State(0, 0), kMissionCompleted);
    EXPECT_EQ(m_Profiles.Read((m_Temp.Path() / PlayerProfiles::kFileName).c_str()), PlayerProfiles::kReadWhole);
    EXPECT_EQ(m_Profiles.Get(0).State(0, 3), kMissionAvailable);
    page.Show(true);
    page.MarkCompleted(0, 1);
    EXPECT_EQ(Looks(page, 5), "OLLLL") << "the animation starts from the map before the win";
}

TEST_F(MissionPageTest, AWinIsStoredAtOnceAndTheAnimationOnlyShowsIt)
{
    WriteCampaign(61, 61);
    CMissionPage page(0);
    page.Build();
    page.Show(true);
    page.MarkCompleted(0, 1);
    // The profile and its file hold the win before anything is shown.
    EXPECT_EQ(m_Profiles.Current().State(0, 0), kMissionCompleted);
    EXPECT_EQ(m_Profiles.Current().State(0, 1), kMissionAvailable);
    EXPECT_EQ(m_Profiles.Current().State(0, 3), kMissionAvailable);
    EXPECT_EQ(m_Profiles.Read((m_Temp.Path() / PlayerProfiles::kFileName).c_str()), PlayerProfiles::kReadWhole);
    EXPECT_EQ(m_Profiles.Get(0).State(0, 3), kMissionAvailable) << "the file read back holds the unlock";

    EXPECT_EQ(Looks(page, 5), "OLLLL") << "the map shows the win only as the animation reaches it";
    EXPECT_FALSE(page.ArrowShown()) << "no pointer while the map animates";
    std::string trace;
    page.Update();
    plat::Clock::Instance().AdvanceFrame();
    while (page.Animation() != 0 && Looks(page, 1) != "C") {
        page.Update();
        plat::Clock::Instance().AdvanceFrame();
    }
    EXPECT_EQ(Looks(page, 5), "CLLLL") << "completed first, the group still closed";
    const int frames = RunAnimation(page, &trace);
    EXPECT_EQ(Looks(page, 5), "COOOL");
    EXPECT_EQ(trace, "4560") << "unlock effect, unlock shown, settling, rest";
    EXPECT_GT(frames, 60) << "the group opens after a pause";
    EXPECT_FALSE(page.ArrowShown());
}

TEST_F(MissionPageTest, WinsThatOpenNothingOrFinishTheSeries)
{
    WriteCampaign(61, 61);
    CMissionPage page(0);
    page.Build();
    int32_t* states = m_Profiles.Current().States(0);
    states[0] = 2;
    states[1] = 2;
    states[2] = 1;
    states[3] = 1;
    page.Show(true);

    // An already completed mission skips its completion effect and opens nothing.
    std::string trace;
    page.MarkCompleted(1, missionrules::kNothingUnlocks);
    EXPECT_EQ(page.Animation(), 1);
    RunAnimation(page, &trace);
    EXPECT_EQ(trace, "360") << "completion shown at once, a pause, rest";
    EXPECT_EQ(Looks(page, 5), "CCOOL");

    // The series' end: stored, nothing animated (the win screen follows).
    page.MarkCompleted(2, missionrules::kSeriesFinished);
    EXPECT_EQ(page.Animation(), 0);
    EXPECT_EQ(m_Profiles.Current().State(0, 2), kMissionCompleted);
}

TEST_F(MissionPageTest, AMissionWithoutAPlaceHasNoButtonAndIsSkipped)
{
    // Missions 0 to 4 placed: the group 4-6 has two missions without a button.
    WriteCampaign(5, 5);
    CMissionPage page(0);
    page.Build();
    int32_t* states = m_Profiles.Current().States(0);
    for (int m = 0; m < 4; ++m)
        states[m] = 2;
    states[3] = 1;
    page.Show(true);
    page.MarkCompleted(3, 4);
    RunAnimation(page);
    EXPECT_EQ(Looks(page, 7), "CCCCO--");
    EXPECT_EQ(m_Profiles.Current().State(0, 6), kMissionAvailable) << "the profile still opens the whole group";
    page.StartMission(5); // no button: nothing happens, nothing breaks
}
