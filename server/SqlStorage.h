// The exchange's storage written once in SQL both databases speak; each backend supplies
// sessions (one database connection each) and its own table definitions.
#pragma once

#include "Storage.h"

#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace exchange_server {

// A statement parameter: an integer, a text, or bytes (a blob).
struct SQL_VALUE {
    enum Kind { Integer, Text, Bytes } kind = Integer;
    int64_t nValue = 0;
    std::string strValue;
};
SQL_VALUE SqlInt(int64_t value);
SQL_VALUE SqlText(std::string value);
SQL_VALUE SqlBytes(std::string value);

// Cells as text (integers in decimal, blobs as their bytes); nothing for NULL.
using SQL_ROW = std::vector<std::optional<std::string>>;

class ISqlSession {
public:
    virtual ~ISqlSession() = default;
    // Statements use "?" for their parameters, in order.
    virtual std::vector<SQL_ROW> Query(const std::string& sql, const std::vector<SQL_VALUE>& params = {}) = 0;
    // A transaction that will write: taken so that two writers never deadlock.
    virtual void BeginWrite() = 0;
    virtual void Commit() = 0;
    virtual void Rollback() = 0;
    // The connection is lost (the database restarted): the next statement connects again.
    virtual bool Broken() { return false; }
};

class CSqlStorage : public IStorage {
public:
    std::vector<PUZZLE_ENTRY> ListPuzzles(ListOrder order, int offset, int count) override;
    int64_t CountUploads(const std::string& client, int64_t since) override;
    int64_t AddPuzzle(const NEW_PUZZLE& puzzle) override;
    int64_t CountPuzzles() override;
    std::optional<PUZZLE_DETAIL> FindPuzzle(int64_t id) override;
    std::optional<std::string> FetchPuzzle(int64_t id) override;
    std::vector<SCORE_ENTRY> TopScores(const std::string& kind, int top) override;
    RateOutcome Rate(int64_t id, const std::string& client, int rating, int64_t now) override;
    std::vector<SCORE_ENTRY> SubmitScore(const std::string& kind, const std::string& name, int64_t score,
                                         int64_t nowMilliseconds, int top) override;
    std::optional<int64_t> QueueMail(const MAIL& mail, const MAIL_LIMIT& limit) override;
    void SetMailStatus(int64_t id, int status) override;

protected:
    // Fills the pool with count sessions, each made by Connect.
    void StartPool(int count);
    virtual std::unique_ptr<ISqlSession> Connect() = 0;
    // Serialises the rate-limit check of e-mails with the insert (PostgreSQL takes a table lock;
    // SQLite's write transaction already does).
    virtual void LockOutbox(ISqlSession& session) { (void)session; }

private:
    std::unique_ptr<ISqlSession> Take();
    void Give(std::unique_ptr<ISqlSession> session);
    template <typename Work> auto InWrite(Work&& work);
    template <typename Work> auto InRead(Work&& work);

    std::mutex m_Mutex;
    std::condition_variable m_Free;
    std::vector<std::unique_ptr<ISqlSession>> m_Pool;
};

} // namespace exchange_server
