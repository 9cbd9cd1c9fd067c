// The SQLite backend: one database file in the data folder, in WAL mode so that readers never
// wait for the writer; every commit is synced before the request is answered.
#include "SqlStorage.h"

#include <sqlite3.h>

#include <sys/stat.h>

namespace exchange_server {

namespace {

// Run once per start through the first session's Exec, which lets sqlite3_exec carry out every
// statement in the text; IF NOT EXISTS makes a rerun on an existing file change nothing. Each
// index puts its lookup column before created, so rows of one client, recipient or cc after a time
// form one index range. The primary keys allow one ratings row per puzzle and client and one
// scores row per kind and name.
constexpr const char* kSchema = R"SQL(
CREATE TABLE IF NOT EXISTS puzzles (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  owner TEXT NOT NULL, description TEXT NOT NULL, note TEXT NOT NULL, crossings INTEGER,
  data BLOB NOT NULL, client TEXT NOT NULL, created INTEGER NOT NULL,
  rating_sum INTEGER NOT NULL DEFAULT 0, rating_count INTEGER NOT NULL DEFAULT 0,
  downloads INTEGER NOT NULL DEFAULT 0);
CREATE INDEX IF NOT EXISTS puzzles_downloads ON puzzles (downloads DESC, id DESC);
CREATE INDEX IF NOT EXISTS puzzles_client ON puzzles (client, created);
CREATE TABLE IF NOT EXISTS ratings (
  puzzle_id INTEGER NOT NULL REFERENCES puzzles (id), client TEXT NOT NULL,
  rating INTEGER NOT NULL, created INTEGER NOT NULL, PRIMARY KEY (puzzle_id, client));
CREATE TABLE IF NOT EXISTS scores (
  kind TEXT NOT NULL, name TEXT NOT NULL, score INTEGER NOT NULL, reached INTEGER NOT NULL,
  PRIMARY KEY (kind, name));
CREATE INDEX IF NOT EXISTS scores_rank ON scores (kind, score DESC, reached);
CREATE TABLE IF NOT EXISTS outbox (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  recipient TEXT NOT NULL, sender TEXT NOT NULL, cc TEXT NOT NULL, subject TEXT NOT NULL,
  message TEXT NOT NULL, puzzle BLOB NOT NULL, client TEXT NOT NULL, created INTEGER NOT NULL,
  hook_status INTEGER);
CREATE INDEX IF NOT EXISTS outbox_recipient ON outbox (recipient, created);
CREATE INDEX IF NOT EXISTS outbox_cc ON outbox (cc, created);
CREATE INDEX IF NOT EXISTS outbox_client ON outbox (client, created);
)SQL";

// One SQLite connection with its own cache of prepared statements. It is opened without SQLite's
// own mutex, so only one thread may use a session at a time.
class CSqliteSession : public ISqlSession {
public:
    explicit CSqliteSession(const std::string& path)
    {
        // CREATE makes the file when it is absent.
        if (sqlite3_open_v2(path.c_str(), &m_pDb, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                            nullptr) != SQLITE_OK) {
            // A failed open can still return a handle that holds the error text; the handle is
            // null only when memory ran out. Closing a null handle does nothing.
            std::string message = m_pDb ? sqlite3_errmsg(m_pDb) : "out of memory";
            sqlite3_close(m_pDb);
            m_pDb = nullptr;
            throw StorageError("cannot open " + path + ": " + message);
        }
        // A statement that meets a lock retries for up to 10 seconds before it fails as busy.
        sqlite3_busy_timeout(m_pDb, 10000);
        Exec("PRAGMA journal_mode=WAL");
        // journal_mode is kept in the file, but synchronous and foreign_keys hold only for this
        // connection, so every session sets them again.
        Exec("PRAGMA synchronous=FULL");
        Exec("PRAGMA foreign_keys=ON");
    }
    // Statements are finalized first, because SQLite refuses to close a connection that still has
    // unfinalized statements.
    ~CSqliteSession() override
    {
        for (auto& [sql, statement] : m_Statements)
            sqlite3_finalize(statement);
        sqlite3_close(m_pDb);
    }

    // Runs statements that take no parameters and return no rows. SQLite's own error text is
    // preferred, with the connection's message as the fallback.
    void Exec(const char* sql)
    {
        char* error = nullptr;
        if (sqlite3_exec(m_pDb, sql, nullptr, nullptr, &error) != SQLITE_OK) {
            std::string message = error ? error : sqlite3_errmsg(m_pDb);
            sqlite3_free(error);
            throw StorageError("sqlite: " + message);
        }
    }

    std::vector<SQL_ROW> Query(const std::string& sql, const std::vector<SQL_VALUE>& params) override
    {
        sqlite3_stmt* statement = Prepared(sql);
        // A cached statement may still hold the state and values of its last use. Clearing sets
        // every parameter to NULL, so any "?" without a value in params binds NULL.
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        for (size_t i = 0; i < params.size(); ++i) {
            const SQL_VALUE& p = params[i];
            const int index = static_cast<int>(i) + 1;
            int rc = SQLITE_OK;
            // SQLITE_STATIC does not copy the value, so params must stay alive until the stepping
            // below ends; the next Query clears these bindings before it steps again.
            if (p.kind == SQL_VALUE::Integer)
                rc = sqlite3_bind_int64(statement, index, p.nValue);
            else if (p.kind == SQL_VALUE::Text)
                rc = sqlite3_bind_text64(statement, index, p.strValue.data(), p.strValue.size(), SQLITE_STATIC,
                                         SQLITE_UTF8);
            else
                rc = sqlite3_bind_blob64(statement, index, p.strValue.data(), p.strValue.size(), SQLITE_STATIC);
            if (rc != SQLITE_OK)
                throw StorageError(std::string("sqlite bind: ") + sqlite3_errmsg(m_pDb));
        }
        std::vector<SQL_ROW> rows;
        for (;;) {
            // Any result other than DONE or ROW is an error, for example busy after the timeout or
            // a broken constraint.
            int rc = sqlite3_step(statement);
            if (rc == SQLITE_DONE)
                break;
            if (rc != SQLITE_ROW) {
                std::string message = sqlite3_errmsg(m_pDb);
                // The statement is reset before the throw, so the cached copy starts fresh on its
                // next use.
                sqlite3_reset(statement);
                throw StorageError("sqlite: " + message);
            }
            SQL_ROW row;
            const int columns = sqlite3_column_count(statement);
            for (int c = 0; c < columns; ++c) {
                // The type must be read before any conversion. Integers and reals come back
                // through sqlite3_column_text as text, so 42 becomes "42".
                const int type = sqlite3_column_type(statement, c);
                if (type == SQLITE_NULL) {
                    row.emplace_back();
                } else if (type == SQLITE_BLOB) {
                    const void* bytes = sqlite3_column_blob(statement, c);
                    // The byte count is read after the pointer, in the order SQLite needs for a
                    // correct size.
                    const int size = sqlite3_column_bytes(statement, c);
                    row.emplace_back(std::string(static_cast<const char*>(bytes), static_cast<size_t>(size)));
                } else {
                    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, c));
                    const int size = sqlite3_column_bytes(statement, c);
                    row.emplace_back(std::string(text ? text : "", static_cast<size_t>(size)));
                }
            }
            rows.push_back(std::move(row));
        }
        // Resets after the last row, so the cached statement keeps no open state between calls.
        sqlite3_reset(statement);
        return rows;
    }

    // IMMEDIATE takes the write lock at once: two transactions that both read first and then
    // write would otherwise fail with a busy error instead of waiting.
    void BeginWrite() override { Exec("BEGIN IMMEDIATE"); }
    void Commit() override { Exec("COMMIT"); }
    // A nonzero autocommit means no transaction is open: none was begun, or SQLite already ended
    // it. A ROLLBACK there would itself fail, so skipping it keeps error handling from throwing
    // again.
    void Rollback() override
    {
        if (!sqlite3_get_autocommit(m_pDb))
            Exec("ROLLBACK");
    }

private:
    // Finds the cached statement by exact SQL text with a linear search, or compiles a new one.
    // Only the first statement of the text is compiled. A failed compile adds nothing to the
    // cache. Cached statements live until the session is destroyed.
    sqlite3_stmt* Prepared(const std::string& sql)
    {
        for (auto& [text, statement] : m_Statements)
            if (text == sql)
                return statement;
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(m_pDb, sql.c_str(), static_cast<int>(sql.size()), &statement, nullptr) != SQLITE_OK)
            throw StorageError(std::string("sqlite prepare: ") + sqlite3_errmsg(m_pDb));
        m_Statements.emplace_back(sql, statement);
        return statement;
    }

    sqlite3* m_pDb = nullptr;
    std::vector<std::pair<std::string, sqlite3_stmt*>> m_Statements;
};

class CSqliteStorage : public CSqlStorage {
public:
    CSqliteStorage(const std::string& dataDir, int connections) : m_strPath(dataDir + "/exchange.sqlite")
    {
        ::mkdir(dataDir.c_str(), 0750);
        // The schema is created before the pool opens, so every pooled session sees the tables.
        CSqliteSession first(m_strPath);
        first.Exec(kSchema);
        StartPool(connections);
    }
    const char* Name() const override { return "sqlite"; }

protected:
    // Called by StartPool once for each session in the pool.
    std::unique_ptr<ISqlSession> Connect() override { return std::make_unique<CSqliteSession>(m_strPath); }

private:
    std::string m_strPath;
};

} // namespace

std::unique_ptr<IStorage> OpenSqliteStorage(const std::string& dataDir, int connections)
{
    return std::make_unique<CSqliteStorage>(dataDir, connections);
}

} // namespace exchange_server
