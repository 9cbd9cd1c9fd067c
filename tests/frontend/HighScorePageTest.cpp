// The high-score page: names as the tables show them, the ranking of the profiles, the rows drawn
// as the player's own, and the exchange's tables against small servers on loopback (answers,
// refusals, a dead port, a host that never answers, replies read only while the page is shown).
#include "frontend/HighScorePage.h"

#include "core/Files.h"
#include "core/StringTable.h"
#include "core/SystemOptions.h"
#include "frontend/PlayerProfiles.h"
#include "net/ExchangeRequests.h"
#include "net/FakeExchange.h"
#include "net/HttpConnection.h"
#include "net/HttpRequest.h"
#include "app/MainMenu.h"
#include "platform/Clock.h"
#include "support/TestSupport.h"
#include "ui/FakeUIBackend.h"
#include "ui/UIButton.h"
#include "ui/UIColourBar.h"
#include "ui/UILabel.h"
#include "ui/UIManager.h"

#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

TEST(HighScoreNameTest, NamesAreCutTo100CharactersAndLoseWhatTheFontWouldTakeForEscapes)
{
    struct Case {
        std::string text;
        std::string want;
    };
    const Case cases[] = {
        {"Ann", "Ann"},
        {"\\c255 0 0Red", "c255 0 0Red"},  // a colour escape
        {"big\\s3.0x", "bigs3.0x"},         // a scale escape
        {"\\\\", ""},                       // a doubled backslash is no literal either
        {"two\nlines\tand\x7F", "two lines and "},
        {"\xC5sa \xE9t\xE9", "\xC5sa \xE9t\xE9"}, // the code page's letters stay
        {std::string(150, 'x'), std::string(100, 'x')},
        // Dropped characters do not count towards the bound.
        {std::string(20, '\\') + std::string(120, 'y'), std::string(100, 'y')},
    };
    for (const Case& c : cases)
        EXPECT_EQ(highscores::PlainName(c.text.c_str()), c.want) << c.text;
    EXPECT_EQ(highscores::PlainName(nullptr), "");
}

PLAYER_PROFILE Profile(const char* name, int32_t classic, int32_t combo)
{
    PLAYER_PROFILE profile;
    profile.SetName(name);
    profile.m_nClassicTotal = classic;
    profile.m_nComboTotal = combo;
    return profile;
}

std::vector<std::string> Names(const std::vector<SCORE_ENTRY>& list)
{
    std::vector<std::string> names;
    for (const SCORE_ENTRY& entry : list)
        names.push_back(entry.m_strName + " " + std::to_string(entry.m_nScore));
    return names;
}

TEST(HighScoreRankingTest, ProfilesRankHighestFirstAndEqualScoresKeepProfileOrder)
{
    struct Case {
        const char* what;
        std::list<PLAYER_PROFILE> profiles;
        std::vector<std::string> classic;
        std::vector<std::string> combo;
    };
    const Case cases[] = {
        {"no profiles", {}, {}, {}},
        {"ties in profile order",
         {Profile("Ann", 50, 0), Profile("Bob", 80, 0), Profile("Cy", 50, 0), Profile("Di", 50, 0)},
         {"Bob 80", "Ann 50", "Cy 50", "Di 50"},
         {"Ann 0", "Bob 0", "Cy 0", "Di 0"}},
        {"the columns rank apart",
         {Profile("Ann", 10, 90), Profile("Bob", 30, 20), Profile("Cy", 20, 90)},
         {"Bob 30", "Cy 20", "Ann 10"},
         {"Ann 90", "Cy 90", "Bob 20"}},
        {"a negative total last", {Profile("Ann", -5, 0), Profile("Bob", 0, -1)}, {"Bob 0", "Ann -5"}, {"Ann 0", "Bob -1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Earlier contents are dropped.
        std::vector<SCORE_ENTRY> classic{{"stale", 1}}, combo{{"stale", 1}};
        highscores::RankProfiles(c.profiles, classic, combo);
        EXPECT_EQ(Names(classic), c.classic);
        EXPECT_EQ(Names(combo), c.combo);
    }
}

TEST(HighScoreRankingTest, AnOwnEntryHasThePlayersNameInAnyCaseAndExactlyThePlayersTotal)
{
    struct Case {
        const char* entry;
        int32_t score;
        const char* player;
        int32_t total;
        bool own;
    };
    const Case cases[] = {
        {"Ann", 120, "Ann", 120, true},   {"ANN", 120, "ann", 120, true},  {"Ann", 121, "Ann", 120, false},
        {"Anna", 120, "Ann", 120, false}, {"Ann", -1, "Ann", -1, true},    {"", 0, "", 0, true},
        // The server shows a name with its escapes taken out; the player's own name is compared
        // as the table shows it.
        {"AB", 7, "A\\B", 7, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(highscores::IsOwnEntry(SCORE_ENTRY{c.entry, c.score}, c.player, c.total), c.own)
            << c.entry << " " << c.score << " / " << c.player << " " << c.total;
}

// One row as the page shows it.
struct ROW {
    std::string name;
    std::string score;
    bool green;
    bool operator==(const ROW&) const = default;
};
std::ostream& operator<<(std::ostream& out, const ROW& row)
{
    return out << "(" << row.name << ", " << row.score << (row.green ? ", green)" : ")");
}

class HighScorePageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_strProgram = ProgramFolder();
        m_strData = DataFolder();
        m_bWritable = IsProgramFolderWritable();
        SetFolders(m_Temp.Str(), m_Temp.Str(), true);
        plat::Clock::Instance().UseVirtualTime(true);
        StringTable::Instance().Clear();
        StringTable::Instance().Parse("99 \"Player\" 173 \"Asking\" 174 \"Unreachable\" 175 \"Back\" 176 \"Online\" "
                                      "177 \"%d points\" 178 \"Total:\" 179 \"Local\" 180 \"World\" 181 \"Classic\" "
                                      "182 \"Combo\"");
        m_pManager = std::make_unique<UIManager>(&m_Backend);
        m_pProfiles = std::make_unique<PlayerProfiles>();
        m_pMenu = std::make_unique<MainMenu>();
        m_pMenu->CreatePages();
        m_pPage = dynamic_cast<CHighScorePage*>(m_pMenu->Page(MainMenu::kHighScorePage));
        ASSERT_NE(m_pPage, nullptr);
        PointAt(m_Server.Port());
    }
    void TearDown() override
    {
        m_pMenu.reset();
        CloseExchangeConnection();
        m_pProfiles.reset();
        m_pManager.reset();
        StringTable::Instance().Clear();
        SetFolders(m_strProgram, m_strData, m_bWritable);
    }
    // The game's connection goes to this loopback port from the next request on.
    void PointAt(int port)
    {
        CloseExchangeConnection();
        m_Options.m_strExchangeHost = "127.0.0.1";
        m_Options.m_nExchangePort = port;
    }
    // Profiles (name, classic, combo); the current one by index.
    void SetProfiles(std::initializer_list<PLAYER_PROFILE> profiles, int current)
    {
        for (const PLAYER_PROFILE& p : profiles) {
            const int index = m_pProfiles->Add(p.m_szName);
            m_pProfiles->Get(index).m_nClassicTotal = p.m_nClassicTotal;
            m_pProfiles->Get(index).m_nComboTotal = p.m_nComboTotal;
        }
        m_pProfiles->SetCurrent(current);
    }
    std::vector<ROW> Rows(int column) const
    {
        std::vector<ROW> rows;
        for (int row = 0; row < CHighScorePage::kRows; ++row) {
            CUILabel* name = m_pPage->NameLabel(column, row);
            CUILabel* score = m_pPage->ScoreLabel(column, row);
            EXPECT_EQ(name->TextColour(), score->TextColour()) << "row " << row;
            EXPECT_TRUE(name->TextColour() == CHighScorePage::kOwnColour ||
                        name->TextColour() == CHighScorePage::kOtherColour);
            const bool own = name->TextColour() == CHighScorePage::kOwnColour;
            EXPECT_EQ(m_pPage->OwnRowBar(column, row)->IsVisible(), own) << "the own rows stand on a bar, row " << row;
            rows.push_back({name->GetText(), score->GetText(), own});
        }
        return rows;
    }
    // The rows given, then empty ones up to ten.
    static std::vector<ROW> Padded(std::vector<ROW> rows)
    {
        rows.resize(CHighScorePage::kRows, ROW{"", "", false});
        return rows;
    }
    // Steps the page table once per "frame" until the page holds no request or the limit passes.
    void RunUntilAnswered(double limitSeconds = 20)
    {
        const auto start = std::chrono::steady_clock::now();
        while ((m_pPage->Request(0) || m_pPage->Request(1)) &&
               std::chrono::steady_clock::now() - start < std::chrono::duration<double>(limitSeconds)) {
            m_pMenu->UpdatePages();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    // What the server answers for each score type.
    void Answer(int classicStatus, const std::string& classicTokens, int comboStatus, const std::string& comboTokens)
    {
        m_Server.SetAnswer([=](const nettest::RECEIVED& got, httplib::Response& response) {
            bool combo = false;
            for (const auto& part : got.m_Parts)
                if (part.m_strName == "type")
                    combo = part.m_Content == "combo";
            response.status = combo ? comboStatus : classicStatus;
            response.set_content("Best scores.\n[TOKEN]" + (combo ? comboTokens : classicTokens) + "[/TOKEN]\n",
                                 "text/plain");
        });
    }

    testsupport::TempFolder m_Temp;
    std::string m_strProgram, m_strData;
    bool m_bWritable = true;
    SystemOptions m_Options;
    FakeUIBackend m_Backend;
    std::unique_ptr<UIManager> m_pManager;
    std::unique_ptr<PlayerProfiles> m_pProfiles;
    std::unique_ptr<MainMenu> m_pMenu;
    CHighScorePage* m_pPage = nullptr;
    nettest::FakeExchange m_Server;
};

TEST_F(HighScorePageTest, ShowingRanksTheProfilesAndDrawsThePlayersOwnRowsGreen)
{
    // The current player is Cy; Ann shares Cy's classic total, "cy" Cy's name and combo total.
    SetProfiles({Profile("Ann", 50, 5), Profile("Bob", 80, 30), Profile("Cy", 50, 10), Profile("cy", 20, 10)}, 2);
    m_pPage->Show(true);
    EXPECT_EQ(Rows(CHighScorePage::kClassic),
              Padded({{"Bob", "80", false}, {"Ann", "50", false}, {"Cy", "50", true}, {"cy", "20", false}}));
    EXPECT_EQ(Rows(CHighScorePage::kCombo),
              Padded({{"Bob", "30", false}, {"Cy", "10", true}, {"cy", "10", true}, {"Ann", "5", false}}));
    EXPECT_STREQ(m_pPage->TotalLabel(CHighScorePage::kClassic)->GetText(), "50 points");
    EXPECT_STREQ(m_pPage->TotalLabel(CHighScorePage::kCombo)->GetText(), "10 points");
    EXPECT_STREQ(m_pPage->Title()->GetText(), "Local");
    EXPECT_FALSE(m_pPage->ShowsOnline());
    // The play menu's button leads here now that the slot is filled.
    EXPECT_EQ(m_pMenu->Page(MainMenu::kHighScorePage), m_pPage);
}

TEST_F(HighScorePageTest, OnlineUploadsBothTotalsAndShowsTheServersTables)
{
    SetProfiles({Profile("Bob", 7, 7), Profile("Ann", 120, 40)}, 1);
    m_pPage->Show(true);
    // Classic: twelve entries, another player named like Ann with Ann's score, Ann with another
    // score, a negative score, a name with a colour escape, one longer than the room before the
    // score column (225 pixels, 28 characters of the recording backend). Combo: the server
    // refuses.
    Answer(200,
           "\"Zed\" 900 \"ANN\" 120 \"Ann\" 120 \"Ann\" 119 \"\\c255 0 0Eve\" 100 \"Neg\" -4 \"" +
               std::string(40, 'G') + "\" 6 \"H\" 5 "
           "\"I\" 4 \"J\" 3 \"K\" 2 \"L\" 1",
           500, "\"Ann\" 40");
    m_pPage->GoOnline();
    EXPECT_EQ(Rows(CHighScorePage::kClassic), Padded({{"Asking", "", false}}));
    EXPECT_EQ(Rows(CHighScorePage::kCombo), Padded({{"Asking", "", false}}));
    EXPECT_STREQ(m_pPage->Title()->GetText(), "World");
    RunUntilAnswered();
    ASSERT_EQ(m_pPage->Request(0), nullptr);
    ASSERT_EQ(m_pPage->Request(1), nullptr);

    EXPECT_EQ(Rows(CHighScorePage::kClassic),
              (std::vector<ROW>{{"Zed", "900", false},
                                {"ANN", "120", true},
                                {"Ann", "120", true},
                                {"Ann", "119", false},
                                {"c255 0 0Eve", "100", false},
                                {"Neg", "", false},
                                {std::string(28, 'G'), "6", false},
                                {"H", "5", false},
                                {"I", "4", false},
                                {"J", "3", false}}));
    // The reply held twelve rows; only the ten shown are read.
    EXPECT_EQ(m_pPage->Online(CHighScorePage::kClassic).size(), 10u);
    // An error status is a failure, whatever the body holds.
    EXPECT_EQ(Rows(CHighScorePage::kCombo), Padded({{"Unreachable", "", false}}));
    EXPECT_STREQ(m_pPage->Title()->GetText(), "World");

    // Both uploads carried the current player's name and totals, classic first.
    const std::vector<nettest::RECEIVED> received = m_Server.Received();
    ASSERT_EQ(received.size(), 2u);
    std::vector<std::string> forms;
    for (const nettest::RECEIVED& got : received) {
        EXPECT_EQ(got.m_strPath, "/tidewick/upload_highscores.php");
        std::string form;
        for (const auto& part : got.m_Parts)
            form += part.m_strName + "=" + part.m_Content + " ";
        forms.push_back(form);
    }
    std::sort(forms.begin(), forms.end()); // the two run at once and may arrive in either order
    EXPECT_EQ(forms, (std::vector<std::string>{"name=Ann scores=120 type=classic ", "name=Ann scores=40 type=combo "}));
}

TEST_F(HighScorePageTest, AServerThatRefusesOrCannotBeReachedGivesTheFailureRowInBothColumns)
{
    SetProfiles({Profile("Ann", 120, 40)}, 0);
    struct Case {
        const char* what;
        int status; // 0: nobody listens
    };
    // Any answer but 200 carries no table, even a body that looks like one.
    for (const Case& c : {Case{"HTTP 500", 500}, Case{"HTTP 203", 203}, Case{"HTTP 404", 404}, Case{"no server", 0}}) {
        SCOPED_TRACE(c.what);
        PointAt(c.status ? m_Server.Port() : nettest::RefusingPort());
        Answer(c.status, "\"Ann\" 120", c.status, "\"Ann\" 40");
        m_pPage->Show(true);
        m_pPage->GoOnline();
        RunUntilAnswered();
        EXPECT_EQ(Rows(CHighScorePage::kClassic), Padded({{"Unreachable", "", false}}));
        EXPECT_EQ(Rows(CHighScorePage::kCombo), Padded({{"Unreachable", "", false}}));
        EXPECT_STREQ(m_pPage->Title()->GetText(), "World");
    }
}

TEST_F(HighScorePageTest, AnUploadThatCannotStartFailsItsColumnAtOnceWhileTheOtherWaits)
{
    SetProfiles({Profile("Ann", 120, 40)}, 0);
    nettest::SilentHost silent;
    PointAt(silent.Port());
    std::vector<std::string> asked;
    m_pPage->SetScoreUpload([&asked](const char* name, int32_t score, bool combo) -> std::unique_ptr<CHttpRequest> {
        asked.push_back(std::string(name) + " " + std::to_string(score) + (combo ? " combo" : " classic"));
        return combo ? nullptr : exchange::StartHighScoreUpload(GetExchangeConnection(), name, score, combo);
    });
    m_pPage->Show(true);
    m_pPage->GoOnline();
    EXPECT_EQ(asked, (std::vector<std::string>{"Ann 120 classic", "Ann 40 combo"}));
    EXPECT_NE(m_pPage->Request(CHighScorePage::kClassic), nullptr);
    EXPECT_EQ(m_pPage->Request(CHighScorePage::kCombo), nullptr);
    m_pMenu->UpdatePages();
    EXPECT_EQ(Rows(CHighScorePage::kClassic), Padded({{"Asking", "", false}}));
    EXPECT_EQ(Rows(CHighScorePage::kCombo), Padded({{"Unreachable", "", false}}));
}

TEST_F(HighScorePageTest, RepliesAreReadOnlyWhileThePageIsShown)
{
    SetProfiles({Profile("Ann", 120, 40)}, 0);
    Answer(200, "\"Ann\" 120", 200, "\"Ann\" 40 \"Bob\" 10");
    m_pPage->Show(true);
    m_pPage->GoOnline();
    m_pPage->Show(false);
    // Both requests end while the page is hidden; the page table does not step it.
    const auto start = std::chrono::steady_clock::now();
    while ((m_pPage->Request(0)->GetStatus() < kHttpDone || m_pPage->Request(1)->GetStatus() < kHttpDone) &&
           std::chrono::steady_clock::now() - start < std::chrono::seconds(20)) {
        m_pMenu->UpdatePages();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    m_pMenu->UpdatePages();
    ASSERT_NE(m_pPage->Request(0), nullptr);
    ASSERT_NE(m_pPage->Request(1), nullptr);
    EXPECT_EQ(Rows(CHighScorePage::kClassic), Padded({{"Asking", "", false}}));

    // Shown again: the local tables first, then the replies replace them.
    m_pPage->Show(true);
    EXPECT_STREQ(m_pPage->Title()->GetText(), "Local");
    EXPECT_EQ(Rows(CHighScorePage::kCombo), Padded({{"Ann", "40", true}}));
    m_pMenu->UpdatePages();
    EXPECT_EQ(m_pPage->Request(0), nullptr);
    EXPECT_EQ(m_pPage->Request(1), nullptr);
    EXPECT_STREQ(m_pPage->Title()->GetText(), "World");
    EXPECT_EQ(Rows(CHighScorePage::kCombo), Padded({{"Ann", "40", true}, {"Bob", "10", false}}));
}

TEST_F(HighScorePageTest, PressingOnlineAgainWhileThePairRunsStopsTheOldPair)
{
    SetProfiles({Profile("Ann", 120, 40)}, 0);
    nettest::SilentHost silent;
    PointAt(silent.Port());
    m_pPage->Show(true);
    m_pPage->GoOnline();
    const CHttpRequest* first[2] = {m_pPage->Request(0), m_pPage->Request(1)};
    ASSERT_TRUE(first[0] && first[1]);
    EXPECT_EQ(GetExchangeConnection().LiveWorkers(), 2u);

    m_pPage->GoOnline();
    // The new pair runs; the old pair's workers have ended, so only two are left once the
    // ended ones are joined (left running, the old ones would wait for the host's time limit).
    ASSERT_TRUE(m_pPage->Request(0) && m_pPage->Request(1));
    EXPECT_LT(m_pPage->Request(0)->GetStatus(), kHttpDone);
    EXPECT_LT(m_pPage->Request(1)->GetStatus(), kHttpDone);
    // Cancelling returns at once; the old workers end soon after, long before the silent host's
    // time limit.
    for (int tries = 0; tries < 300 && GetExchangeConnection().LiveWorkers() > 2u; ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        GetExchangeConnection().ReapWorkers();
    }
    EXPECT_EQ(GetExchangeConnection().LiveWorkers(), 2u);
    m_pMenu->UpdatePages();
    EXPECT_EQ(Rows(CHighScorePage::kClassic), Padded({{"Asking", "", false}}));
    EXPECT_EQ(Rows(CHighScorePage::kCombo), Padded({{"Asking", "", false}}));
}

} // namespace
