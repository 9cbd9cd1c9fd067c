// The game's requests against the reference exchange server on loopback: a shipped puzzle is
// uploaded, listed in all three kinds, downloaded and checked as a level, rated, e-mailed, and
// high scores come back ranked. Skipped when the build holds no server or no shipped puzzles.
#include "core/Files.h"
#include "core/gfx_meta.h"
#include "net/ExchangeRequests.h"
#include "net/RatedPuzzles.h"
#include "puzzle/LevelCheck.h"

#include "FakeExchange.h"
#include "NetTestSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <spawn.h>
#include <sys/wait.h>

// Lets the spawned server inherit this process's environment through posix_spawn.
extern char** environ;

namespace fs = std::filesystem;

namespace {

// The server of this build, started on a free loopback port with its own data folder.
class ExchangeServer {
public:
    // The server program lies under server/ in the parent of the game folder.
    static fs::path Program() { return fs::path(TIDEWICK_GAME_DIR).parent_path() / "server" / "tidewick-exchange"; }

    ExchangeServer(const fs::path& data)
    {
        m_nPort = nettest::RefusingPort();
        const std::string program = Program().string();
        const std::string port = std::to_string(m_nPort);
        const std::string dataFolder = data.string();
        // The argument strings belong to locals that outlive the spawn call. posix_spawn takes
        // non-const char pointers, hence the casts, and the list must end with nullptr.
        std::vector<char*> argv = {const_cast<char*>(program.c_str()), const_cast<char*>("--port"),
                                   const_cast<char*>(port.c_str()),    const_cast<char*>("--data"),
                                   const_cast<char*>(dataFolder.c_str()), const_cast<char*>("--game"),
                                   const_cast<char*>(TIDEWICK_GAME_DIR), nullptr};
        // On a failed spawn the pid stays 0. The destructor then sends no signal, and
        // WaitUntilListening returns false at once.
        if (posix_spawn(&m_nPid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
            m_nPid = 0;
    }
    ~ExchangeServer()
    {
        // Sends SIGTERM, then waits on the child so the ended process is collected before the test
        // goes on.
        if (m_nPid > 0) {
            ::kill(m_nPid, SIGTERM);
            int status = 0;
            ::waitpid(m_nPid, &status, 0);
        }
    }
    ExchangeServer(const ExchangeServer&) = delete;
    ExchangeServer& operator=(const ExchangeServer&) = delete;

    int Port() const { return m_nPort; }
    // True once the server accepts connections (within 20 s).
    bool WaitUntilListening() const
    {
        // Tries a fresh socket every 50 ms and closes it right away, whether or not the connection
        // succeeded.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (m_nPid > 0 && std::chrono::steady_clock::now() < deadline) {
            const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            address.sin_port = htons(static_cast<uint16_t>(m_nPort));
            const bool connected = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
            ::close(fd);
            if (connected)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

private:
    pid_t m_nPid = 0;
    int m_nPort = 0;
};

// Waits for the request to end and expects it to have finished. The request is handed back so the
// caller can read its reply.
std::unique_ptr<CHttpRequest> Finished(std::unique_ptr<CHttpRequest> request)
{
    EXPECT_TRUE(request);
    if (request) {
        nettest::WaitForEnd(*request, 60);
        EXPECT_EQ(request->GetStatus(), kHttpDone) << request->FailureText();
    }
    return request;
}

class ExchangeServerTest : public nettest::NetFolderTest {};

TEST_F(ExchangeServerTest, APuzzleMakesTheWholeRoundThroughTheServer)
{
    if (!fs::exists(ExchangeServer::Program()))
        GTEST_SKIP() << "no exchange server in this build";
    fs::path puzzle;
    // Takes the smallest .puz path, so the same puzzle is chosen on every run whatever order the
    // directory lists them in.
    if (fs::exists(fs::path(TIDEWICK_GAME_DIR) / "Puzzle")) {
        for (const auto& entry : fs::directory_iterator(fs::path(TIDEWICK_GAME_DIR) / "Puzzle"))
            if (entry.path().extension() == ".puz" && (puzzle.empty() || entry.path() < puzzle))
                puzzle = entry.path();
    }
    if (puzzle.empty())
        GTEST_SKIP() << "the game folder ships no puzzles";
    // The downloaded level is checked against the game's own backdrops and unit types; what the
    // game writes goes to the test's folder.
    SetFolders(TIDEWICK_GAME_DIR, m_Folder.Str(), false);

    // The server keeps its data under the test folder. Each list below is expected to hold only
    // the puzzle this test uploads.
    ExchangeServer server(m_Folder.Path() / "server");
    ASSERT_TRUE(server.WaitUntilListening());
    CHttpConnection connection;
    ASSERT_TRUE(connection.Open("localhost", server.Port()));
    const std::string bytes = testsupport::ReadFile(puzzle);
    testsupport::WriteFile(m_Folder.Path() / "Puzzle" / "cache.tmp", bytes);

    // The owner's description carries quotes and comment marks through the form.
    Finished(exchange::StartPuzzleUpload(connection, "Ann", "A \"first\" try /* with marks */"));
    int32_t id = 0;
    // The one puzzle must show up in every list kind, and the id is taken from the last kind.
    for (int32_t type = 0; type < 3; ++type) {
        std::unique_ptr<CHttpRequest> list = Finished(exchange::StartPuzzleList(connection, type));
        std::vector<exchange::EXCHANGE_ENTRY> entries = exchange::ReadPuzzleList(*list->GetReplyTokens());
        ASSERT_EQ(entries.size(), 1u) << "list kind " << type;
        EXPECT_GT(entries[0].m_nId, 0);
        id = entries[0].m_nId;
    }

    EXPECT_FALSE(exchange::IsPuzzleDownloaded(id));
    std::unique_ptr<CHttpRequest> download = Finished(exchange::StartPuzzleDownload(connection, id));
    const exchange::DOWNLOAD_RESULT saved = exchange::FinishPuzzleDownload(
        *download, id, [](const char* path) { return static_cast<int>(CheckLevelFile(path)); });
    ASSERT_EQ(saved.m_nOutcome, exchange::kDownloadSaved) << saved.m_nLevelProblem;
    EXPECT_TRUE(testsupport::ReadFile(m_Folder.Path() / "Puzzle" / "Download" / ("f_" + std::to_string(id) + ".puz")) ==
                bytes)
        << "the puzzle comes back byte for byte";
    EXPECT_EQ(CheckLevelFile(saved.m_strPath.c_str()), kLevelOk);

    exchange::StartPuzzleRating(connection, id, 4, saved.m_strPath.c_str());
    // The rating is recorded locally at once, even though it is still being sent on a worker.
    EXPECT_TRUE(CRatedPuzzles().Contains(saved.m_strPath.c_str()));
    Finished(exchange::StartPuzzleEmail(connection, "bob@example.org", "Ann", "", "Try this", "Two\r\nlines"));

    Finished(exchange::StartHighScoreUpload(connection, "Ann", 900, false));
    Finished(exchange::StartHighScoreUpload(connection, "Bob", 1500, false));
    // The reply to the last upload carries the score table.
    std::unique_ptr<CHttpRequest> scores = Finished(exchange::StartHighScoreUpload(connection, "Cy", 1200, false));
    std::vector<exchange::SCORE_ROW> rows = exchange::ReadScoreTable(*scores->GetReplyTokens());
    std::vector<std::pair<std::string, int32_t>> ranked;
    for (const exchange::SCORE_ROW& row : rows)
        ranked.emplace_back(row.m_strName, row.m_nScore);
    ASSERT_GE(ranked.size(), 3u);
    // The table may hold more rows than these three, so only the top three are compared, highest
    // score first.
    ranked.resize(3);
    EXPECT_EQ(ranked, (std::vector<std::pair<std::string, int32_t>>{{"Bob", 1500}, {"Cy", 1200}, {"Ann", 900}}));

    // The rating went out on a worker nobody waits for; once it has ended the list counts it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    int32_t count = 0;
    // Lists kind 1 again until the rating has been counted or 20 s have passed. The average is
    // checked only once the count is 1.
    while (count == 0 && std::chrono::steady_clock::now() < deadline) {
        std::unique_ptr<CHttpRequest> list = Finished(exchange::StartPuzzleList(connection, 1));
        std::vector<exchange::EXCHANGE_ENTRY> entries = exchange::ReadPuzzleList(*list->GetReplyTokens());
        ASSERT_EQ(entries.size(), 1u);
        count = entries[0].m_nRatingCount;
        if (count == 1) {
            EXPECT_EQ(entries[0].AverageRating(), 4);
        }
    }
    EXPECT_EQ(count, 1);
}

} // namespace
