// The exchange's requests as SQL transactions over a pool of database sessions.
#include "SqlStorage.h"

#include <cstdlib>

namespace exchange_server {

// Runs the exchange's storage operations as SQL over a pool of ISqlSession objects. The backend's
// Connect and LockOutbox supply the connections and the outbox lock. Each operation builds its
// statements with SqlInt, SqlText and SqlBytes parameters and runs them in InRead (separate
// statements) or InWrite (one BEGIN–COMMIT transaction). Both take a session with Take, give it
// back with Give on every path, and try once more on a session whose connection broke. StartPool
// must fill the pool before any operation, since Take waits until a session is free.
SQL_VALUE SqlInt(int64_t value)
{
    SQL_VALUE v;
    v.kind = SQL_VALUE::Integer;
    v.nValue = value;
    return v;
}

SQL_VALUE SqlText(std::string value)
{
    SQL_VALUE v;
    v.kind = SQL_VALUE::Text;
    v.strValue = std::move(value);
    return v;
}

SQL_VALUE SqlBytes(std::string value)
{
    SQL_VALUE v;
    v.kind = SQL_VALUE::Bytes;
    v.strValue = std::move(value);
    return v;
}

namespace {

int64_t ToInt(const std::optional<std::string>& cell)
{
    // A NULL cell reads as 0, and so does text that strtoll cannot parse.
    return cell ? std::strtoll(cell->c_str(), nullptr, 10) : 0;
}

std::string ToText(const std::optional<std::string>& cell) { return cell ? *cell : std::string(); }

// The trailing space lets the ORDER BY clauses be appended directly. The column order matches the
// row indexes that ListPuzzles reads.
constexpr const char* kListColumns =
    "SELECT id, owner, description, note, rating_sum, rating_count, downloads FROM puzzles ";

} // namespace

void CSqlStorage::StartPool(int count)
{
    // If Connect throws, the sessions made before it stay in the pool.
    for (int i = 0; i < count; ++i)
        m_Pool.push_back(Connect());
}

std::unique_ptr<ISqlSession> CSqlStorage::Take()
{
    std::unique_lock lock(m_Mutex);
    // Blocks while every session is lent out, with no timeout, so the pool's size caps how many
    // operations run at once.
    m_Free.wait(lock, [this] { return !m_Pool.empty(); });
    std::unique_ptr<ISqlSession> session = std::move(m_Pool.back());
    m_Pool.pop_back();
    return session;
}

void CSqlStorage::Give(std::unique_ptr<ISqlSession> session)
{
    {
        std::lock_guard lock(m_Mutex);
        m_Pool.push_back(std::move(session));
    }
    // The waiter is notified after the lock is dropped, so it does not wake only to block on the
    // mutex.
    m_Free.notify_one();
}

// A pooled session whose connection went stale (the database restarted since it was last used)
// fails its first statement; the work is then done once more on the connection made again.
// A write is tried again only when its COMMIT was never sent, so that nothing is done twice.
template <typename Work> auto CSqlStorage::InWrite(Work&& work)
{
    // Trace: if the database restarted, the first statement throws StorageError and Broken turns
    // true. Attempt 0 then rolls back and loops, and BeginWrite connects again before the work
    // runs a second time.
    std::unique_ptr<ISqlSession> session = Take();
    for (int attempt = 0;; ++attempt) {
        bool committing = false;
        try {
            session->BeginWrite();
            auto result = work(*session);
            // Set before Commit: if Commit itself fails, the transaction may already have been
            // applied, so it is never run again.
            committing = true;
            session->Commit();
            Give(std::move(session));
            return result;
        } catch (const StorageError&) {
            // The work is retried at most once, and only for a StorageError before commit on a
            // session that reports its connection broken. Anything else goes back to the caller.
            const bool again = attempt == 0 && !committing && session->Broken();
            try {
                // Rollback failures are swallowed, so the original error is the one rethrown.
                session->Rollback();
            } catch (...) {
            }
            if (again)
                continue;
            Give(std::move(session));
            throw;
        } catch (...) {
            try {
                session->Rollback();
            } catch (...) {
            }
            Give(std::move(session));
            throw;
        }
    }
}

// No transaction here: each statement stands alone. A broken session gets one more attempt, and
// the next statement connects again.
template <typename Work> auto CSqlStorage::InRead(Work&& work)
{
    std::unique_ptr<ISqlSession> session = Take();
    for (int attempt = 0;; ++attempt) {
        try {
            auto result = work(*session);
            Give(std::move(session));
            return result;
        } catch (const StorageError&) {
            if (attempt == 0 && session->Broken())
                continue;
            Give(std::move(session));
            throw;
        } catch (...) {
            Give(std::move(session));
            throw;
        }
    }
}

int64_t CSqlStorage::AddPuzzle(const NEW_PUZZLE& p)
{
    return InWrite([&](ISqlSession& s) {
        auto rows = s.Query("INSERT INTO puzzles (owner, description, note, crossings, data, client, created) "
                            "VALUES (?, ?, ?, ?, ?, ?, ?) RETURNING id",
                            {SqlText(p.strOwner), SqlText(p.strDescription), SqlText(p.strNote),
                             SqlInt(p.nCrossings), SqlBytes(p.strData), SqlText(p.strClient), SqlInt(p.nCreated)});
        // RETURNING id gives one row. An empty result is turned into an error, so the insert rolls
        // back.
        if (rows.empty())
            throw StorageError("the new puzzle got no number");
        return ToInt(rows[0][0]);
    });
}

int64_t CSqlStorage::CountUploads(const std::string& client, int64_t since)
{
    return InRead([&](ISqlSession& s) {
        // Only uploads created strictly after since are counted.
        auto rows = s.Query("SELECT COUNT(*) FROM puzzles WHERE client = ? AND created > ?",
                            {SqlText(client), SqlInt(since)});
        return rows.empty() ? int64_t(0) : ToInt(rows[0][0]);
    });
}

std::vector<PUZZLE_ENTRY> CSqlStorage::ListPuzzles(ListOrder order, int offset, int count)
{
    std::string sql = kListColumns;
    switch (order) {
    case ListOrder::BestRated:
        // Ranks by average rating, using real division, and unrated puzzles rank as if their
        // average were 0. Ties go to more ratings, then to the higher id. For example, 9 from 2
        // ratings (4.5) comes before 4 from 1 (4.0).
        sql += "ORDER BY CASE WHEN rating_count > 0 THEN CAST(rating_sum AS REAL) / rating_count ELSE 0 END DESC, "
               "rating_count DESC, id DESC ";
        break;
    case ListOrder::MostDownloaded:
        sql += "ORDER BY downloads DESC, id DESC ";
        break;
    case ListOrder::Newest:
        sql += "ORDER BY id DESC ";
        break;
    }
    // For example, the third page of 10 is count 10 with offset 20.
    sql += "LIMIT ? OFFSET ?";
    return InRead([&](ISqlSession& s) {
        std::vector<PUZZLE_ENTRY> entries;
        for (const SQL_ROW& row : s.Query(sql, {SqlInt(count), SqlInt(offset)})) {
            PUZZLE_ENTRY e;
            e.nId = ToInt(row[0]);
            e.strOwner = ToText(row[1]);
            e.strDescription = ToText(row[2]);
            e.strNote = ToText(row[3]);
            e.nRatingSum = ToInt(row[4]);
            e.nRatingCount = ToInt(row[5]);
            e.nDownloads = ToInt(row[6]);
            entries.push_back(std::move(e));
        }
        return entries;
    });
}

int64_t CSqlStorage::CountPuzzles()
{
    return InRead([&](ISqlSession& s) {
        auto rows = s.Query("SELECT COUNT(*) FROM puzzles");
        return rows.empty() ? int64_t(0) : ToInt(rows[0][0]);
    });
}

std::optional<PUZZLE_DETAIL> CSqlStorage::FindPuzzle(int64_t id)
{
    return InRead([&](ISqlSession& s) -> std::optional<PUZZLE_DETAIL> {
        auto rows = s.Query("SELECT id, owner, description, note, rating_sum, rating_count, downloads, crossings, "
                            "created, data FROM puzzles WHERE id = ?",
                            {SqlInt(id)});
        if (rows.empty())
            return std::nullopt;
        const SQL_ROW& row = rows[0];
        PUZZLE_DETAIL d;
        d.Entry.nId = ToInt(row[0]);
        d.Entry.strOwner = ToText(row[1]);
        d.Entry.strDescription = ToText(row[2]);
        d.Entry.strNote = ToText(row[3]);
        d.Entry.nRatingSum = ToInt(row[4]);
        d.Entry.nRatingCount = ToInt(row[5]);
        d.Entry.nDownloads = ToInt(row[6]);
        // -1 tells a NULL crossings column apart from any stored count.
        d.nCrossings = row[7] ? static_cast<int>(ToInt(row[7])) : -1;
        d.nCreated = ToInt(row[8]);
        // data comes through a bytea column and so arrives as raw bytes.
        d.strData = ToText(row[9]);
        return d;
    });
}

std::optional<std::string> CSqlStorage::FetchPuzzle(int64_t id)
{
    return InWrite([&](ISqlSession& s) -> std::optional<std::string> {
        // The count goes up and the data comes back in one statement. An unknown id updates
        // nothing and returns no row.
        auto rows = s.Query("UPDATE puzzles SET downloads = downloads + 1 WHERE id = ? RETURNING data", {SqlInt(id)});
        if (rows.empty() || !rows[0][0])
            return std::nullopt;
        return *rows[0][0];
    });
}

RateOutcome CSqlStorage::Rate(int64_t id, const std::string& client, int rating, int64_t now)
{
    return InWrite([&](ISqlSession& s) {
        // Checked first, so an unknown id gives NoPuzzle instead of a foreign-key error from the
        // insert.
        if (s.Query("SELECT id FROM puzzles WHERE id = ?", {SqlInt(id)}).empty())
            return RateOutcome::NoPuzzle;
        // ON CONFLICT DO NOTHING returns no row when this client has already rated the puzzle, so
        // each client counts once per puzzle.
        auto added = s.Query("INSERT INTO ratings (puzzle_id, client, rating, created) VALUES (?, ?, ?, ?) "
                             "ON CONFLICT (puzzle_id, client) DO NOTHING RETURNING puzzle_id",
                             {SqlInt(id), SqlText(client), SqlInt(rating), SqlInt(now)});
        if (added.empty())
            return RateOutcome::Repeated;
        // The sum and count change in the same transaction as the rating row, so either all of
        // them land or none does.
        s.Query("UPDATE puzzles SET rating_sum = rating_sum + ?, rating_count = rating_count + 1 WHERE id = ?",
                {SqlInt(rating), SqlInt(id)});
        return RateOutcome::Counted;
    });
}

std::vector<SCORE_ENTRY> CSqlStorage::TopScores(const std::string& kind, int top)
{
    return InRead([&](ISqlSession& s) {
        std::vector<SCORE_ENTRY> table;
        // Equal scores are ordered by who reached them first, then by name.
        for (const SQL_ROW& row : s.Query("SELECT name, score FROM scores WHERE kind = ? "
                                          "ORDER BY score DESC, reached ASC, name ASC LIMIT ?",
                                          {SqlText(kind), SqlInt(top)}))
            table.push_back({ToText(row[0]), ToInt(row[1])});
        return table;
    });
}

std::vector<SCORE_ENTRY> CSqlStorage::SubmitScore(const std::string& kind, const std::string& name, int64_t score,
                                                  int64_t nowMilliseconds, int top)
{
    return InWrite([&](ISqlSession& s) {
        // The WHERE clause keeps each name's best: a lower or equal score leaves the row and its
        // reached time unchanged. For example, with a best of 120, submitting 100 changes nothing,
        // while 150 replaces both values.
        s.Query("INSERT INTO scores (kind, name, score, reached) VALUES (?, ?, ?, ?) "
                "ON CONFLICT (kind, name) DO UPDATE SET score = excluded.score, reached = excluded.reached "
                "WHERE excluded.score > scores.score",
                {SqlText(kind), SqlText(name), SqlInt(score), SqlInt(nowMilliseconds)});
        std::vector<SCORE_ENTRY> table;
        // Read in the same transaction, so the table includes the score just written.
        for (const SQL_ROW& row : s.Query("SELECT name, score FROM scores WHERE kind = ? "
                                          "ORDER BY score DESC, reached ASC, name ASC LIMIT ?",
                                          {SqlText(kind), SqlInt(top)}))
            table.push_back({ToText(row[0]), ToInt(row[1])});
        return table;
    });
}

std::optional<int64_t> CSqlStorage::QueueMail(const MAIL& m, const MAIL_LIMIT& limit)
{
    return InWrite([&](ISqlSession& s) -> std::optional<int64_t> {
        // Taken first so the counts below and the insert cannot interleave with another mail being
        // queued. Without it, two requests could each count under the limit and both insert.
        LockOutbox(s);
        // For example, with a window of 3600 and created at 10000, mails created from 6401 on
        // count.
        const int64_t since = m.nCreated - limit.nWindowSeconds;
        // A copy counts for its address as much as a mail to it: cc cannot get round the limit.
        for (const std::string* address : {&m.strRecipient, &m.strCc}) {
            if (address->empty())
                continue;
            auto toAddress = s.Query("SELECT COUNT(*) FROM outbox WHERE (recipient = ? OR cc = ?) AND created > ?",
                                     {SqlText(*address), SqlText(*address), SqlInt(since)});
            // Refused once the count reaches the limit. With nPerRecipient 5 and 5 mails already
            // sent or copied to the address in the window, the next one is refused.
            if (ToInt(toAddress.at(0).at(0)) >= limit.nPerRecipient)
                return std::nullopt;
        }
        auto fromClient = s.Query("SELECT COUNT(*) FROM outbox WHERE client = ? AND created > ?",
                                  {SqlText(m.strClient), SqlInt(since)});
        // The same rule applies per client, over the same window.
        if (ToInt(fromClient.at(0).at(0)) >= limit.nPerClient)
            return std::nullopt;
        auto rows = s.Query("INSERT INTO outbox (recipient, sender, cc, subject, message, puzzle, client, created) "
                            "VALUES (?, ?, ?, ?, ?, ?, ?, ?) RETURNING id",
                            {SqlText(m.strRecipient), SqlText(m.strSender), SqlText(m.strCc), SqlText(m.strSubject),
                             SqlText(m.strMessage), SqlBytes(m.strPuzzle), SqlText(m.strClient), SqlInt(m.nCreated)});
        // An empty RETURNING result becomes an error, so the mail rolls back instead of being
        // counted without a number.
        if (rows.empty())
            throw StorageError("the new e-mail got no number");
        return ToInt(rows[0][0]);
    });
}

void CSqlStorage::SetMailStatus(int64_t id, int status)
{
    // Returns a dummy 0 because InWrite keeps the result in an auto variable, which cannot be
    // void.
    InWrite([&](ISqlSession& s) {
        // An unknown id updates no row and raises no error.
        s.Query("UPDATE outbox SET hook_status = ? WHERE id = ?", {SqlInt(status), SqlInt(id)});
        return 0;
    });
}

} // namespace exchange_server
