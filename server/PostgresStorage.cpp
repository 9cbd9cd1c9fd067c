// The PostgreSQL backend, through libpq: for operators who run several exchange servers behind
// a load balancer on one shared database.
#include "ExchangeServer.h"
#include "SqlStorage.h"

#include <libpq-fe.h>

namespace exchange_server {

namespace {

// Keeps the exchange's puzzles, ratings, scores and outgoing mail in PostgreSQL through libpq.
// CPostgresStorage creates the schema once, under an advisory lock, and then fills the pool in
// CSqlStorage with sessions that Connect makes. Each CPostgresSession owns one connection. It runs
// parameterized statements through Query, turning "?" into "$n" and sending bytes in binary, and
// it connects again when its connection has broken. Every statement of this schema uses IF NOT
// EXISTS, so running it against tables that already exist changes nothing.
constexpr const char* kSchema = R"SQL(
CREATE TABLE IF NOT EXISTS puzzles (
  id BIGSERIAL PRIMARY KEY,
  owner TEXT NOT NULL, description TEXT NOT NULL, note TEXT NOT NULL, crossings INTEGER,
  data BYTEA NOT NULL, client TEXT NOT NULL, created BIGINT NOT NULL,
  rating_sum BIGINT NOT NULL DEFAULT 0, rating_count BIGINT NOT NULL DEFAULT 0,
  downloads BIGINT NOT NULL DEFAULT 0);
CREATE INDEX IF NOT EXISTS puzzles_downloads ON puzzles (downloads DESC, id DESC);
CREATE INDEX IF NOT EXISTS puzzles_client ON puzzles (client, created);
CREATE TABLE IF NOT EXISTS ratings (
  puzzle_id BIGINT NOT NULL REFERENCES puzzles (id), client TEXT NOT NULL,
  rating INTEGER NOT NULL, created BIGINT NOT NULL, PRIMARY KEY (puzzle_id, client));
CREATE TABLE IF NOT EXISTS scores (
  kind TEXT NOT NULL, name TEXT NOT NULL, score BIGINT NOT NULL, reached BIGINT NOT NULL,
  PRIMARY KEY (kind, name));
CREATE INDEX IF NOT EXISTS scores_rank ON scores (kind, score DESC, reached);
CREATE TABLE IF NOT EXISTS outbox (
  id BIGSERIAL PRIMARY KEY,
  recipient TEXT NOT NULL, sender TEXT NOT NULL, cc TEXT NOT NULL, subject TEXT NOT NULL,
  message TEXT NOT NULL, puzzle BYTEA NOT NULL, client TEXT NOT NULL, created BIGINT NOT NULL,
  hook_status INTEGER);
CREATE INDEX IF NOT EXISTS outbox_recipient ON outbox (recipient, created);
CREATE INDEX IF NOT EXISTS outbox_cc ON outbox (cc, created);
CREATE INDEX IF NOT EXISTS outbox_client ON outbox (client, created);
)SQL";

// Several servers may start at once on an empty database: they create the tables one at a time.
constexpr const char* kSchemaLock = "SELECT pg_advisory_lock(7305115)";
// This is a session-level advisory lock: PostgreSQL also releases it when the holding connection
// closes.
constexpr const char* kSchemaUnlock = "SELECT pg_advisory_unlock(7305115)";
// The type number that PQftype reports for bytea columns; Query unescapes cells of this type.
constexpr unsigned kByteaType = 17;

// "?" placeholders as PostgreSQL's numbered ones; our statements hold no "?" in literals.
std::string Numbered(const std::string& sql)
{
    std::string out;
    // Placeholders are numbered in order of appearance. "WHERE id = ? AND client = ?" becomes
    // "WHERE id = $1 AND client = $2", so the n-th entry of params fills $n.
    int next = 1;
    for (char c : sql) {
        if (c == '?')
            out += "$" + std::to_string(next++);
        else
            out += c;
    }
    return out;
}

// Owns one libpq connection from construction to destruction. The pool in CSqlStorage lends it to
// one caller at a time.
class CPostgresSession : public ISqlSession {
public:
    explicit CPostgresSession(const std::string& conninfo)
    {
        m_pConn = PQconnectdb(conninfo.c_str());
        // PQconnectdb returns null only when it cannot allocate. Any other failure leaves a
        // connection object in a bad state, and its message is kept before it is freed. Because
        // the constructor then throws, the destructor never runs, so the connection is finished
        // here.
        if (!m_pConn || PQstatus(m_pConn) != CONNECTION_OK) {
            std::string message = m_pConn ? PQerrorMessage(m_pConn) : "out of memory";
            PQfinish(m_pConn);
            m_pConn = nullptr;
            throw StorageError("cannot connect to PostgreSQL: " + Line(message));
        }
        // Notices (from CREATE ... IF NOT EXISTS, say) go to the one-line log, not to standard
        // error in several lines of their own.
        PQsetNoticeProcessor(
            m_pConn, [](void*, const char* message) { LogLine("postgres: " + Line(message)); }, nullptr);
        // With this setting, text columns come back as UTF-8, the form the storage keeps, whatever
        // encoding the database itself uses.
        Command("SET client_encoding = 'UTF8'");
    }
    ~CPostgresSession() override { PQfinish(m_pConn); }

    // libpq messages end in a line feed and may span lines. For example, "ERROR: x\nDETAIL: y\n"
    // becomes "ERROR: x DETAIL: y", so that one log line holds it.
    static std::string Line(std::string text)
    {
        while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
            text.pop_back();
        for (char& c : text)
            if (c == '\n')
                c = ' ';
        return text;
    }

    // Runs sql as a simple query without parameters. Unlike PQexecParams, such a query may hold
    // several statements, which is how the whole schema runs in one call. The message is copied
    // before PQclear frees the result that owns it.
    void Command(const char* sql)
    {
        Reconnect();
        PGresult* result = PQexec(m_pConn, sql);
        const ExecStatusType status = PQresultStatus(result);
        std::string message = PQresultErrorMessage(result);
        PQclear(result);
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
            throw StorageError("postgres: " + Line(message));
    }

    std::vector<SQL_ROW> Query(const std::string& sql, const std::vector<SQL_VALUE>& params) override
    {
        Reconnect();
        // texts keeps every parameter's bytes alive until PQexecParams has sent them; values only
        // points into it.
        std::vector<std::string> texts(params.size());
        std::vector<const char*> values(params.size());
        std::vector<int> lengths(params.size());
        std::vector<int> formats(params.size());
        for (size_t i = 0; i < params.size(); ++i) {
            const SQL_VALUE& p = params[i];
            // Integers are sent as decimal text; Text and Bytes both send strValue.
            texts[i] = p.kind == SQL_VALUE::Integer ? std::to_string(p.nValue) : p.strValue;
            values[i] = texts[i].data();
            lengths[i] = static_cast<int>(texts[i].size());
            // Bytes go in binary format with their exact length, so zero bytes and any other
            // values arrive unchanged.
            formats[i] = p.kind == SQL_VALUE::Bytes ? 1 : 0;
        }
        const std::string numbered = Numbered(sql);
        // No parameter types are given, so the server infers each one from the statement. The
        // final 0 asks for every column in text format, which is why bytea cells need unescaping
        // below.
        PGresult* result = PQexecParams(m_pConn, numbered.c_str(), static_cast<int>(params.size()), nullptr,
                                        values.data(), lengths.data(), formats.data(), 0);
        const ExecStatusType status = PQresultStatus(result);
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
            std::string message = PQresultErrorMessage(result);
            PQclear(result);
            throw StorageError("postgres: " + Line(message));
        }
        std::vector<SQL_ROW> rows;
        const int count = PQntuples(result);
        const int columns = PQnfields(result);
        for (int r = 0; r < count; ++r) {
            SQL_ROW row;
            for (int c = 0; c < columns; ++c) {
                // A SQL NULL becomes an empty cell; ToInt and ToText read it as 0 and as the empty
                // string.
                if (PQgetisnull(result, r, c)) {
                    row.emplace_back();
                } else if (PQftype(result, c) == kByteaType) {
                    size_t size = 0;
                    unsigned char* bytes =
                        PQunescapeBytea(reinterpret_cast<const unsigned char*>(PQgetvalue(result, r, c)), &size);
                    if (!bytes) {
                        PQclear(result);
                        throw StorageError("postgres: cannot read a binary column");
                    }
                    row.emplace_back(std::string(reinterpret_cast<const char*>(bytes), size));
                    PQfreemem(bytes);
                } else {
                    // Other columns are copied with their reported length rather than up to the
                    // first zero byte.
                    row.emplace_back(std::string(PQgetvalue(result, r, c), static_cast<size_t>(PQgetlength(result, r, c))));
                }
            }
            rows.push_back(std::move(row));
        }
        PQclear(result);
        return rows;
    }

    // CSqlStorage asks this after a StorageError to decide whether the work may be tried once
    // more.
    bool Broken() override { return !m_pConn || PQstatus(m_pConn) != CONNECTION_OK; }
    // BEGIN and COMMIT go through Command, so a broken connection is reset before the transaction
    // starts.
    void BeginWrite() override { Command("BEGIN"); }
    void Commit() override { Command("COMMIT"); }
    void Rollback() override
    {
        // Calls PQexec directly rather than Command: it neither reconnects nor throws. It sends
        // ROLLBACK only when a transaction is open, including one that an error has already
        // aborted.
        if (m_pConn && PQstatus(m_pConn) == CONNECTION_OK && PQtransactionStatus(m_pConn) != PQTRANS_IDLE) {
            PGresult* result = PQexec(m_pConn, "ROLLBACK");
            PQclear(result);
        }
    }

private:
    // A session whose connection broke (the database restarted) connects again before use.
    void Reconnect()
    {
        // PQreset reconnects with the parameters the connection was first made with. If that fails
        // too, the caller gets a StorageError.
        if (PQstatus(m_pConn) == CONNECTION_OK)
            return;
        PQreset(m_pConn);
        if (PQstatus(m_pConn) != CONNECTION_OK)
            throw StorageError("postgres: " + Line(PQerrorMessage(m_pConn)));
    }

    PGconn* m_pConn = nullptr;
};

class CPostgresStorage : public CSqlStorage {
public:
    CPostgresStorage(const std::string& conninfo, int connections) : m_strConninfo(conninfo)
    {
        // A temporary session creates the schema and is closed when the constructor ends. The
        // pooled sessions are opened only afterwards, so each of them finds the tables in place.
        CPostgresSession first(m_strConninfo);
        first.Command(kSchemaLock);
        try {
            first.Command(kSchema);
        } catch (...) {
            // The lock is released before rethrowing, so that another server waiting on it can try
            // the schema in turn.
            first.Command(kSchemaUnlock);
            throw;
        }
        first.Command(kSchemaUnlock);
        StartPool(connections);
    }
    const char* Name() const override { return "postgres"; }

protected:
    std::unique_ptr<ISqlSession> Connect() override { return std::make_unique<CPostgresSession>(m_strConninfo); }
    void LockOutbox(ISqlSession& session) override
    {
        // SHARE ROW EXCLUSIVE conflicts with itself. Two QueueMail transactions, on this server or
        // another, therefore take turns until one commits, while plain reads of outbox go on. The
        // lock ends with the transaction.
        session.Query("LOCK TABLE outbox IN SHARE ROW EXCLUSIVE MODE");
    }

private:
    std::string m_strConninfo;
};

} // namespace

// Throws StorageError when the first connection or the schema fails.
std::unique_ptr<IStorage> OpenPostgresStorage(const std::string& conninfo, int connections)
{
    return std::make_unique<CPostgresStorage>(conninfo, connections);
}

} // namespace exchange_server
