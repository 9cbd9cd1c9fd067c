// The result panels: the time against the par times, the score of a first win only, the
// profile's total saved at once, and the counting up to it.
#include "frontend/ScorePage.h"

#include "core/Files.h"
#include "core/StringTable.h"
#include "frontend/PlayerProfiles.h"
#include "pages/ExtraInfoRenderer.h"
#include "support/TestSupport.h"
#include "ui/UILabel.h"
#include "ui/UITestSupport.h"
#include "ui/UIWindow.h"

#include <gtest/gtest.h>

#include <string>

using testsupport::TempFolder;

namespace {

// Each test starts from the same state: the program and data folders point at the fixture's
// temporary folder, a small string table supplies the label texts the assertions compare with, and
// the current profile "Tester" holds a classic total of 400 and a combo total of 70.
class ScorePageTest : public UITest {
protected:
    void SetUp() override
    {
        UITest::SetUp();
        // The earlier folders and writable flag are kept so that TearDown can put them back for
        // the tests that follow.
        m_strOldProgram = ProgramFolder();
        m_strOldData = DataFolder();
        m_bOldWritable = IsProgramFolderWritable();
        SetFolders(m_Temp.Str(), m_Temp.Str(), true);
        // Only these texts exist, so the labels come out as formatted here: the par time 2:30
        // reads "02:30" and a score of 1000 reads "score 1000".
        StringTable::Instance().Parse("81 \"%02d:%02d\"\n114 \"- %d -\"\n119 \"inside par\"\n120 \"expert\"\n"
                                      "121 \"to beat\"\n124 \"reached\"\n125 \"missed\"\n"
                                      "171 \"score %d\"\n172 \"total %d\"\n");
        // The expected totals in every test are built on these two starting values, for example 70
        // + 123 for the survival case.
        m_Profiles.SetCurrent(m_Profiles.Add("Tester"));
        m_Profiles.Current().m_nClassicTotal = 400;
        m_Profiles.Current().m_nComboTotal = 70;
    }
    void TearDown() override
    {
        // The string table is cleared so the next test does not see these texts.
        StringTable::Instance().Clear();
        SetFolders(m_strOldProgram, m_strOldData, m_bOldWritable);
        UITest::TearDown();
    }

    // Rows revealed and the window in its place, so that Update counts.
    static void SkipToCounting(CScorePage& page)
    {
        page.m_pWindow->SetPosition(page.m_pWindow->m_Rect.left, page.m_nTargetY);
        // The reveal index is set one past the last row, so no row is left to reveal.
        page.m_nRevealRow = static_cast<int>(page.m_Rows.size());
    }

    TempFolder m_Temp;
    PlayerProfiles m_Profiles;
    // The tests set the elapsed time and the survival counter here before Fill, and the page's
    // results follow them.
    ExtraInfoRenderer m_Overlay;
    std::string m_strOldProgram, m_strOldData;
    bool m_bOldWritable = true;
};

} // namespace

TEST_F(ScorePageTest, TheStandardResultComparesWithTheParTimesAndScoresAFirstWinOnly)
{
    // Each counted case adds a tenth of its score to 400: a score of 1000 gives 500, 500 gives
    // 450, 310 gives 431 and 170 gives 417. The shown par is par A up to par A and par B after it,
    // and a score of -1 marks a win that counts nothing.
    struct Case {
        const char* what;
        missionrules::MinSec elapsed;
        bool counts;
        const char* title;
        const char* shown;
        int score;
        int total;
    };
    // Par A 2:30, par B 6:30.
    const Case cases[] = {
        {"half of par A", {1, 15}, true, "expert", "02:30", 1000, 500},
        {"exactly par A is not later", {2, 30}, true, "expert", "02:30", 500, 450},
        {"between the par times", {4, 0}, true, "inside par", "06:30", 310, 431},
        {"later than par B", {7, 0}, true, "to beat", "06:30", 170, 417},
        {"a second win counts nothing", {1, 15}, false, "expert", "02:30", -1, 400},
    };
    for (const Case& c : cases) {
        // Fill raises and saves the total, so it is reset for each case; otherwise the cases would
        // add up.
        m_Profiles.Current().m_nClassicTotal = 400;
        CMissionResultPage page;
        page.Build();
        page.m_ParA = {2, 30};
        page.m_ParB = {6, 30};
        // m_bCounts is an int, so the flag is stored as 1 or 0.
        page.m_bCounts = c.counts ? 1 : 0;
        m_Overlay.m_nMinutes = c.elapsed.minutes;
        m_Overlay.m_nSeconds = c.elapsed.seconds;
        page.Fill();
        // Row 1 pairs the title label with the par time label it is compared against.
        EXPECT_STREQ(page.m_Rows[1].first->GetText(), c.title) << c.what;
        EXPECT_STREQ(page.m_Rows[1].second->GetText(), c.shown) << c.what;
        EXPECT_EQ(page.m_nScoreTarget, c.score) << c.what;
        EXPECT_EQ(m_Profiles.Current().m_nClassicTotal, c.total) << c.what;
        // Saved at once: the file read back holds the total.
        m_Profiles.Read((m_Temp.Path() / PlayerProfiles::kFileName).c_str());
        // Only a counted win is checked against the file read back.
        if (c.counts) {
            EXPECT_EQ(m_Profiles.Get(0).m_nClassicTotal, c.total) << c.what;
        }
    }
}

TEST_F(ScorePageTest, TheScoreCountsUpByTensThenTheTotal)
{
    CMissionResultPage page;
    page.Build();
    page.m_ParA = {2, 30};
    page.m_ParB = {6, 30};
    page.m_bCounts = 1;
    m_Overlay.m_nMinutes = 1;
    m_Overlay.m_nSeconds = 15;
    page.Show(false); // the counting lines hide
    page.Fill();
    SkipToCounting(page);
    // Before any Update runs, the score label is still hidden.
    EXPECT_FALSE(page.m_pScoreLabel->IsVisible());
    int frames = 0;
    // The cap of 1000 frames ends the loop even if the count stalls, so the test fails instead of
    // hanging.
    while (page.m_nScoreShown < 1000 && frames < 1000) {
        page.Update();
        ++frames;
    }
    // A score of 1000 at ten points a frame takes 1000 / 10 = 100 frames.
    EXPECT_EQ(frames, 100) << "ten points a frame";
    EXPECT_STREQ(page.m_pScoreLabel->GetText(), "score 1000");
    EXPECT_TRUE(page.m_pScoreLabel->IsVisible());
    EXPECT_FALSE(page.m_pTotalLabel->IsVisible()) << "the total waits for the score";
    // Twenty frames leave the total room to run past its end, so the check shows that it stops at
    // 500.
    for (int i = 0; i < 20; ++i)
        page.Update();
    EXPECT_EQ(page.m_nTotalShown, 500) << "400 and a tenth of 1000, not passed";
    EXPECT_STREQ(page.m_pTotalLabel->GetText(), "total 500");
}

TEST_F(ScorePageTest, TotalsStopAtTheLargestStoredValueAndCountUpToIt)
{
    // This is the largest int. Adding a tenth of 1000 to kLargest - 5 would go past it, so the
    // saved total must stop there.
    constexpr int kLargest = 2147483647;
    m_Profiles.Current().m_nClassicTotal = kLargest - 5;
    m_Profiles.Current().m_nComboTotal = kLargest;
    CMissionResultPage standard;
    standard.Build();
    standard.m_ParA = {2, 30};
    standard.m_ParB = {6, 30};
    standard.m_bCounts = 1;
    m_Overlay.m_nMinutes = 1;
    m_Overlay.m_nSeconds = 15;
    standard.Fill();
    EXPECT_EQ(m_Profiles.Current().m_nClassicTotal, kLargest);
    SkipToCounting(standard);
    // The 110 frames give the score its 100 frames and leave more for the total, which must end on
    // kLargest without wrapping.
    for (int i = 0; i < 110; ++i)
        standard.Update();
    EXPECT_EQ(standard.m_nTotalShown, kLargest);

    CSurvivalResultPage survival;
    survival.Build();
    m_Overlay.m_nCounterTarget = 1234;
    survival.m_bCounts = 1;
    survival.Fill();
    // A combo total already at the largest value stays there when 123 more is added.
    EXPECT_EQ(m_Profiles.Current().m_nComboTotal, kLargest);
}

TEST_F(ScorePageTest, TheSurvivalResultAddsATenthOfTheSurvivalScore)
{
    CSurvivalResultPage page;
    page.Build();
    m_Overlay.m_nCounterTarget = 1234;
    page.m_bCounts = 1;
    page.Fill();
    // Row 1 shows the counter through the "- %d -" text.
    EXPECT_STREQ(page.m_Rows[1].second->GetText(), "- 1234 -");
    EXPECT_STREQ(page.m_Rows[2].first->GetText(), "reached") << "no level: a par score of 0 is reached";
    // A tenth of 1234 in integer arithmetic is 123.
    EXPECT_EQ(m_Profiles.Current().m_nComboTotal, 70 + 123);
    EXPECT_EQ(m_Profiles.Current().m_nClassicTotal, 400) << "the other total stays";
}
