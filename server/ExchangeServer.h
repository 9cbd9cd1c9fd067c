// The exchange server: the six requests of the game under "tidewick/", over HTTP.
#pragma once

#include "HttpMessage.h"
#include "PuzzleJudge.h"
#include "Storage.h"

#include <cstdint>
#include <map>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace exchange_server {

class CForm;
class CExchangeSite;
class CHttpFront;

// An upload is answered within this many seconds of arriving (waiting for a solver and solving);
// the game's client gives up on a reply that stays silent for 8 s.
constexpr int kUploadAnswerSeconds = 6;
// An upload whose answer would come later than this is not stored: the client has left.
constexpr int kUploadStoreSeconds = 7;

struct SERVER_OPTIONS {
    std::string strListen = "127.0.0.1";
    int nPort = 8080;
    std::string strDataDir;  // SQLite database folder (when no PostgreSQL connection is given)
    std::string strPostgres; // libpq connection string
    std::string strGameDir;  // the game folder with the backdrops and unit types
    std::string strMailHook; // program started for every queued e-mail; empty: none
    std::string strTrustedProxy; // a proxy whose X-Forwarded-For names the client; empty: none
    int nThreads = 16;         // requests handled at once
    int nMaxConnections = 2048; // open connections; more are answered "busy" at once
    int nMaxQueued = 1024;      // complete requests waiting for a thread; more are answered "busy"
    size_t nMaxRequestBytes = 64 * 1024;
    int nTimeoutSeconds = 10; // for a whole request, and for an idle kept-alive connection
    int nScoreRows = 10;
    int nUploadsPerClient = 60; // uploads stored from one client address per hour; 0: no limit
    JUDGE_LIMITS Judge;
    MAIL_LIMIT Mail;
};

class CExchangeServer {
public:
    CExchangeServer(SERVER_OPTIONS options, std::unique_ptr<IStorage> storage, std::string program);
    ~CExchangeServer();
    // Binds the listening socket; false with a message on standard error when it cannot.
    bool Bind();
    int Port() const { return m_nBoundPort; }
    // Serves until Stop; requests in progress are finished and answered first.
    void Serve();
    void Stop();

private:
    void Handle(const HTTP_REQUEST& req, HTTP_REPLY& res);
    void Health(HTTP_REPLY& res);
    // The web pages for browsers; false when the address is none of theirs.
    bool ServeSite(const HTTP_REQUEST& req, HTTP_REPLY& res);
    void Upload(const HTTP_REQUEST& req, HTTP_REPLY& res, const CForm& form);
    void Email(const HTTP_REQUEST& req, HTTP_REPLY& res, const CForm& form);
    void Rate(const HTTP_REQUEST& req, HTTP_REPLY& res, const CForm& form);
    void List(const HTTP_REQUEST& req, HTTP_REPLY& res, const CForm& form);
    void Download(const HTTP_REQUEST& req, HTTP_REPLY& res, const CForm& form);
    void Scores(const HTTP_REQUEST& req, HTTP_REPLY& res, const CForm& form);
    void RunMailHook(int64_t id, const MAIL& mail);
    bool GameFileExists(const std::string& path) const;
    std::string ClientAddress(const HTTP_REQUEST& req) const;

    SERVER_OPTIONS m_Options;
    std::unique_ptr<IStorage> m_pStorage;
    std::unique_ptr<CExchangeSite> m_pSite;
    std::unique_ptr<CPuzzleJudge> m_pJudge;
    std::unique_ptr<CHttpFront> m_pFront;
    std::string m_strScratchDir;
    std::string m_strOwnerFile; // holds the server's process id, so that a later start knows the folder is in use
    int m_nBoundPort = 0;
    std::mutex m_HookMutex;
    std::map<uint64_t, std::thread> m_Hooks; // hooks running, by a number of their own
    std::vector<std::thread> m_EndedHooks;    // hooks that have ended, waiting to be joined
    uint64_t m_nNextHook = 0;
    bool m_bHooksClosed = false;
};

// The one-line log: a time stamp in UTC, then the text; lines of different threads never mix.
void LogLine(const std::string& text);

} // namespace exchange_server
