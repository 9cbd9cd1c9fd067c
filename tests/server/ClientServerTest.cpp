// The game's own exchange client against the exchange server over loopback, on the database the
// environment names (TIDEWICK_EXCHANGE_STORAGE "--data" or "--postgres" with its value in
// TIDEWICK_EXCHANGE_STORAGE_VALUE; tests/server/test_client.py runs it once for each): upload a
// puzzle whose texts hold quotes, comment slashes and token markers, read it back exactly in all
// three lists, download it, load it into a level and solve it, rate it, e-mail it and find it in
// the server's outbox, and upload high scores and read them back ranked.
#include "core/Files.h"
#include "core/gfx_meta.h"
#include "net/ExchangeRequests.h"
#include "net/RatedPuzzles.h"
#include "puzzle/LevelCheck.h"
#include "puzzle/LevelFile.h"
#include "puzzle/PuzzelManager.h"
#include "solver/PuzzleSolver.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <regex>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;
namespace fs = std::filesystem;

namespace {

// The exchange server as a child process; its log is read (and kept) by a thread of its own.
class CServerProcess {
public:
    bool Start(const std::string& storageKind, const std::string& storage)
    {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0)
            return false;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
        std::vector<std::string> args = {TIDEWICK_EXCHANGE_PROGRAM, "--port", "0", "--game", TIDEWICK_GAME_DIR,
                                         storageKind, storage};
        std::vector<char*> argv;
        for (std::string& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        const int rc = posix_spawn(&m_nPid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        if (rc != 0) {
            ::close(fds[0]);
            return false;
        }
        m_nFd = fds[0];
        m_Reader = std::thread([this] {
            char buffer[512];
            for (;;) {
                ssize_t n = ::read(m_nFd, buffer, sizeof(buffer));
                if (n <= 0)
                    break;
                std::lock_guard lock(m_Mutex);
                m_strLog.append(buffer, static_cast<size_t>(n));
            }
        });
        const std::regex listening("listening on \\S+ port (\\d+)");
        for (int i = 0; i < 300; ++i) {
            std::smatch match;
            const std::string log = Log();
            if (std::regex_search(log, match, listening)) {
                m_nPort = std::stoi(match[1]);
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    }
    ~CServerProcess()
    {
        if (m_nPid > 0) {
            ::kill(m_nPid, SIGTERM);
            int status = 0;
            ::waitpid(m_nPid, &status, 0);
        }
        if (m_Reader.joinable())
            m_Reader.join();
        if (m_nFd >= 0)
            ::close(m_nFd);
    }
    int Port() const { return m_nPort; }
    std::string Log()
    {
        std::lock_guard lock(m_Mutex);
        return m_strLog;
    }

private:
    pid_t m_nPid = -1;
    int m_nFd = -1;
    int m_nPort = 0;
    std::thread m_Reader;
    std::mutex m_Mutex;
    std::string m_strLog;
};

// Runs a request to its end the way a page polls it.
void WaitForEnd(const CHttpRequest& request)
{
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (request.GetStatus() < kHttpDone && std::chrono::steady_clock::now() < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

std::vector<exchange::EXCHANGE_ENTRY> List(CHttpConnection& connection, int kind)
{
    std::unique_ptr<CHttpRequest> request = exchange::StartPuzzleList(connection, kind);
    EXPECT_TRUE(request);
    if (!request)
        return {};
    WaitForEnd(*request);
    EXPECT_EQ(request->GetStatus(), kHttpDone) << request->FailureText();
    std::unique_ptr<CTokenReader> tokens = request->GetReplyTokens();
    return exchange::ReadPuzzleList(*tokens);
}

std::vector<std::pair<std::string, int>> Scores(CHttpConnection& connection, const char* name, int score, bool combo)
{
    std::unique_ptr<CHttpRequest> request = exchange::StartHighScoreUpload(connection, name, score, combo);
    EXPECT_TRUE(request);
    if (!request)
        return {};
    WaitForEnd(*request);
    EXPECT_EQ(request->GetStatus(), kHttpDone) << request->FailureText();
    std::unique_ptr<CTokenReader> tokens = request->GetReplyTokens();
    std::vector<std::pair<std::string, int>> rows;
    for (const exchange::SCORE_ROW& row : exchange::ReadScoreTable(*tokens))
        rows.emplace_back(row.m_strName, row.m_nScore);
    return rows;
}

// The outbox as the server stored it: recipient, sender, subject and the puzzle's bytes.
std::vector<std::vector<std::string>> Outbox(const std::string& kind, const std::string& storage)
{
    const char* sql = "SELECT recipient, sender, subject, puzzle FROM outbox ORDER BY id";
    std::vector<std::vector<std::string>> rows;
    if (kind == "--data") {
        sqlite3* db = nullptr;
        if (sqlite3_open_v2((storage + "/exchange.sqlite").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt* statement = nullptr;
            sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
            while (statement && sqlite3_step(statement) == SQLITE_ROW) {
                std::vector<std::string> row;
                for (int c = 0; c < 4; ++c)
                    row.emplace_back(static_cast<const char*>(sqlite3_column_blob(statement, c)),
                                     static_cast<size_t>(sqlite3_column_bytes(statement, c)));
                rows.push_back(row);
            }
            sqlite3_finalize(statement);
        }
        sqlite3_close(db);
        return rows;
    }
    PGconn* connection = PQconnectdb(storage.c_str());
    // Binary results: the puzzle comes back as its bytes.
    PGresult* result = PQexecParams(connection, sql, 0, nullptr, nullptr, nullptr, nullptr, 1);
    for (int r = 0; PQresultStatus(result) == PGRES_TUPLES_OK && r < PQntuples(result); ++r) {
        std::vector<std::string> row;
        for (int c = 0; c < 4; ++c)
            row.emplace_back(PQgetvalue(result, r, c), static_cast<size_t>(PQgetlength(result, r, c)));
        rows.push_back(row);
    }
    PQclear(result);
    PQfinish(connection);
    return rows;
}

class ClientServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* kind = std::getenv("TIDEWICK_EXCHANGE_STORAGE");
        const char* storage = std::getenv("TIDEWICK_EXCHANGE_STORAGE_VALUE");
        m_strKind = kind ? kind : "--data";
        m_strStorage = storage ? storage : (m_Folder.Path() / "server").string();
        m_strProgram = ProgramFolder();
        m_strData = DataFolder();
        m_bWritable = IsProgramFolderWritable();
        // The game reads its shipped files from the built game folder and writes to a folder of
        // the test's own, as an installed game does.
        SetFolders(TIDEWICK_GAME_DIR, (m_Folder.Path() / "player").string(), false);
        ASSERT_TRUE(m_Server.Start(m_strKind, m_strStorage));
        ASSERT_TRUE(m_Connection.Open("127.0.0.1", m_Server.Port()));
        m_strPuzzle = testsupport::ReadFile(fs::path(TIDEWICK_GAME_DIR) / "Puzzle" / "04_fox_hen_grain.puz");
        ASSERT_FALSE(m_strPuzzle.empty());
        // The creator saves the puzzle here just before the upload and e-mail dialogs open.
        testsupport::WriteFile(m_Folder.Path() / "player" / "Puzzle" / "cache.tmp", m_strPuzzle);
    }
    void TearDown() override
    {
        m_Connection.Close();
        SetFolders(m_strProgram, m_strData, m_bWritable);
    }

    testsupport::TempFolder m_Folder;
    std::string m_strKind, m_strStorage, m_strPuzzle;
    CServerProcess m_Server;
    CHttpConnection m_Connection;

private:
    std::string m_strProgram, m_strData;
    bool m_bWritable = true;
};

TEST_F(ClientServerTest, UploadListDownloadPlayRateMailAndScores)
{
    // Upload.
    std::unique_ptr<CHttpRequest> upload =
        exchange::StartPuzzleUpload(m_Connection, "Ann \"the fox\"", "Fox, hen /* and */ grain[/TOKEN] 7 \"8\"");
    ASSERT_TRUE(upload);
    WaitForEnd(*upload);
    ASSERT_EQ(upload->GetStatus(), kHttpDone) << upload->FailureText();
    EXPECT_EQ(upload->HttpStatus(), 200) << upload->Reply();

    // Listed in all three kinds, with the solver's line.
    int32_t id = 0;
    for (int kind = 0; kind < 3; ++kind) {
        SCOPED_TRACE(kind);
        std::vector<exchange::EXCHANGE_ENTRY> entries = List(m_Connection, kind);
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_GT(entries[0].m_nId, 0);
        id = entries[0].m_nId;
        // What was stored (quotes and the marker taken out) reads back exactly, in eight tokens.
        EXPECT_EQ(entries[0].m_strFirstText, "Ann the fox");
        EXPECT_EQ(entries[0].m_strDescription, "Fox, hen /* and */ grain 7 8");
        EXPECT_EQ(entries[0].m_strFourthText, "Solvable in 7 crossings");
        EXPECT_EQ(entries[0].m_strEighthText, "Ann the fox");
        EXPECT_EQ(entries[0].m_nRatingCount, 0);
    }

    // Downloaded, kept as the player's puzzle file, loaded and played by the solver.
    EXPECT_FALSE(exchange::IsPuzzleDownloaded(id));
    std::unique_ptr<CHttpRequest> download = exchange::StartPuzzleDownload(m_Connection, id, kMaxLevelFileBytes);
    ASSERT_TRUE(download);
    WaitForEnd(*download);
    const exchange::DOWNLOAD_RESULT saved = exchange::FinishPuzzleDownload(
        *download, id, [](const char* path) { return static_cast<int>(CheckLevelFile(path)); });
    ASSERT_EQ(saved.m_nOutcome, exchange::kDownloadSaved);
    EXPECT_TRUE(exchange::IsPuzzleDownloaded(id));
    EXPECT_EQ(testsupport::ReadFile(m_Folder.Path() / "player" / "Puzzle" / "Download" /
                                    ("f_" + std::to_string(id) + ".puz")),
              m_strPuzzle);
    {
        PuzzelManager level;
        level.LoadLevel(saved.m_strPath.c_str());
        EXPECT_EQ(level.CountOnDock(0), 3);
        SOLVE_RESULT solved = SolveLevel(level);
        EXPECT_TRUE(solved.bSolvable);
        EXPECT_EQ(solved.nCrossings, 7);
    }
    EXPECT_EQ(List(m_Connection, 2).at(0).m_nThirdNumber, 1) << "the download is counted";

    // Rated: fire and forget; the server counts it, the game remembers it.
    exchange::StartPuzzleRating(m_Connection, id, 4, saved.m_strPath.c_str());
    int count = 0;
    for (int i = 0; i < 200 && count == 0; ++i) {
        count = List(m_Connection, 1).at(0).m_nRatingCount;
        if (count == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    std::vector<exchange::EXCHANGE_ENTRY> rated = List(m_Connection, 1);
    EXPECT_EQ(rated.at(0).m_nRatingCount, 1);
    EXPECT_EQ(rated.at(0).m_nRatingSum, 4);
    EXPECT_EQ(rated.at(0).AverageRating(), 4);
    EXPECT_TRUE(CRatedPuzzles().Contains(saved.m_strPath.c_str()));

    // E-mailed: it lands in the server's outbox with the puzzle.
    std::unique_ptr<CHttpRequest> mail =
        exchange::StartPuzzleEmail(m_Connection, "friend@example.org", "Ann", "", "A puzzle for you", "Try it");
    ASSERT_TRUE(mail);
    WaitForEnd(*mail);
    ASSERT_EQ(mail->GetStatus(), kHttpDone) << mail->FailureText();
    EXPECT_EQ(mail->HttpStatus(), 200) << mail->Reply();
    const std::vector<std::vector<std::string>> outbox = Outbox(m_strKind, m_strStorage);
    ASSERT_EQ(outbox.size(), 1u);
    EXPECT_EQ(outbox[0][0], "friend@example.org");
    EXPECT_EQ(outbox[0][1], "Ann");
    EXPECT_EQ(outbox[0][2], "A puzzle for you");
    EXPECT_TRUE(outbox[0][3] == m_strPuzzle);

    // High scores, best first, each table of its own.
    using Rows = std::vector<std::pair<std::string, int>>;
    EXPECT_EQ(Scores(m_Connection, "Ann", 120, false), (Rows{{"Ann", 120}}));
    EXPECT_EQ(Scores(m_Connection, "Bob", 150, false), (Rows{{"Bob", 150}, {"Ann", 120}}));
    EXPECT_EQ(Scores(m_Connection, "Ann", 90, false), (Rows{{"Bob", 150}, {"Ann", 120}}));
    EXPECT_EQ(Scores(m_Connection, "Cy", 130, false), (Rows{{"Bob", 150}, {"Cy", 130}, {"Ann", 120}}));
    EXPECT_EQ(Scores(m_Connection, "Ann", 30, true), (Rows{{"Ann", 30}}));
}

} // namespace
