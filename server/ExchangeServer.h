// The exchange server: the six requests of the game under "tidewick/", over HTTP.
#pragma once

#include "PuzzleJudge.h"
#include "Storage.h"

#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
struct Request;
struct Response;
} // namespace httplib

namespace exchange_server {

class CForm;

struct SERVER_OPTIONS {
    std::string strListen = "127.0.0.1";
    int nPort = 8080;
    std::string strDataDir;  // SQLite database folder (when no PostgreSQL connection is given)
    std::string strPostgres; // libpq connection string
    std::string strGameDir;  // the game folder with the backdrops and unit types
    std::string strMailHook; // program started for every queued e-mail; empty: none
    std::string strTrustedProxy; // a proxy whose X-Forwarded-For names the client; empty: none
    int nThreads = 16;         // requests handled at once
    int nMaxConnections = 128; // connections handled or waiting; more are refused at once
    size_t nMaxRequestBytes = 64 * 1024;
    int nTimeoutSeconds = 10; // reading a request, and an idle kept-alive connection
    int nScoreRows = 10;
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
    bool BindPort();
    void Route();
    void Upload(const httplib::Request& req, httplib::Response& res, const CForm& form);
    void Email(const httplib::Request& req, httplib::Response& res, const CForm& form);
    void Rate(const httplib::Request& req, httplib::Response& res, const CForm& form);
    void List(const httplib::Request& req, httplib::Response& res, const CForm& form);
    void Download(const httplib::Request& req, httplib::Response& res, const CForm& form);
    void Scores(const httplib::Request& req, httplib::Response& res, const CForm& form);
    void RunMailHook(int64_t id, const MAIL& mail);
    bool GameFileExists(const std::string& path) const;
    std::string ClientAddress(const httplib::Request& req) const;

    SERVER_OPTIONS m_Options;
    std::unique_ptr<IStorage> m_pStorage;
    std::unique_ptr<httplib::Server> m_pHttp;
    std::unique_ptr<CPuzzleJudge> m_pJudge;
    std::string m_strScratchDir;
    int m_nBoundPort = 0;
    std::mutex m_HookMutex;
    std::vector<std::thread> m_Hooks;
};

// The one-line log: a time stamp in UTC, then the text; lines of different threads never mix.
void LogLine(const std::string& text);

} // namespace exchange_server
