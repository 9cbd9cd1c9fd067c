// Where the exchange keeps its puzzles, ratings, high scores and e-mail outbox. One interface,
// two databases: SQLite (one file, the default) and PostgreSQL (for several servers sharing
// one database). Every statement is parameterised; texts are stored as UTF-8.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace exchange_server {

// A database failure the request cannot get past (the server answers 503 and logs it).
class StorageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct NEW_PUZZLE {
    std::string strOwner;
    std::string strDescription;
    std::string strNote; // the free text line shown on the detail page
    int nCrossings = -1; // -1: the search could not settle it
    std::string strData; // the level file's bytes
    std::string strClient;
    int64_t nCreated = 0; // seconds since 1970
};

struct PUZZLE_ENTRY {
    int64_t nId = 0;
    std::string strOwner;
    std::string strDescription;
    std::string strNote;
    int64_t nRatingSum = 0;
    int64_t nRatingCount = 0;
    int64_t nDownloads = 0;
};

// One puzzle as its web page shows it.
struct PUZZLE_DETAIL {
    PUZZLE_ENTRY Entry;
    int nCrossings = -1; // -1: not settled
    int64_t nCreated = 0;
    std::string strData; // the level file's bytes
};

enum class ListOrder { Newest = 0, BestRated = 1, MostDownloaded = 2 };

enum class RateOutcome { Counted, Repeated, NoPuzzle };

struct SCORE_ENTRY {
    std::string strName;
    int64_t nScore = 0;
};

struct MAIL {
    std::string strRecipient;
    std::string strSender;
    std::string strCc;
    std::string strSubject;
    std::string strMessage;
    std::string strPuzzle; // the level file's bytes
    std::string strClient;
    int64_t nCreated = 0;
};

struct MAIL_LIMIT {
    int nPerRecipient = 5; // e-mails to one address within the window
    int nPerClient = 20;   // e-mails from one client address within the window
    int64_t nWindowSeconds = 3600;
};

class IStorage {
public:
    virtual ~IStorage() = default;
    virtual const char* Name() const = 0;

    virtual int64_t AddPuzzle(const NEW_PUZZLE& puzzle) = 0;
    // Puzzles stored from the client address after the given time.
    virtual int64_t CountUploads(const std::string& client, int64_t since) = 0;
    virtual std::vector<PUZZLE_ENTRY> ListPuzzles(ListOrder order, int offset, int count) = 0;
    virtual int64_t CountPuzzles() = 0;
    // A puzzle without counting a download; nothing for an unknown id.
    virtual std::optional<PUZZLE_DETAIL> FindPuzzle(int64_t id) = 0;
    // The level file's bytes, counting the download; nothing for an unknown id.
    virtual std::optional<std::string> FetchPuzzle(int64_t id) = 0;
    // A rating of 1 to 5 counts once per client address and puzzle.
    virtual RateOutcome Rate(int64_t id, const std::string& client, int rating, int64_t now) = 0;
    // Keeps the better of the stored and the given score for the name, then the best scores of
    // the kind, best first (equal scores: the one reached first).
    virtual std::vector<SCORE_ENTRY> SubmitScore(const std::string& kind, const std::string& name, int64_t score,
                                                 int64_t nowMilliseconds, int top) = 0;
    // The best scores of the kind, as SubmitScore orders them, without changing any.
    virtual std::vector<SCORE_ENTRY> TopScores(const std::string& kind, int top) = 0;
    // Puts the e-mail into the outbox and returns its number, or nothing when the limit for its
    // recipient or its sender's address is reached.
    virtual std::optional<int64_t> QueueMail(const MAIL& mail, const MAIL_LIMIT& limit) = 0;
    // Records what the hook command said about an outbox entry (its exit status).
    virtual void SetMailStatus(int64_t id, int status) = 0;
};

// Opens (creating when needed) the database file in folder dataDir.
std::unique_ptr<IStorage> OpenSqliteStorage(const std::string& dataDir, int connections);
// Connects with a libpq connection string ("host=... dbname=... user=...").
std::unique_ptr<IStorage> OpenPostgresStorage(const std::string& conninfo, int connections);

} // namespace exchange_server
