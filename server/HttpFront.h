// The exchange's HTTP front: one thread reads every connection through epoll and hands only
// complete requests to a fixed pool of request threads, so that idle, slow or oversized clients
// never hold a request thread. Each request has one deadline for its header and body together;
// connections beyond the limit, and requests beyond what the pool can queue, are answered
// "busy" at once; a request over a limit is answered (413, 431, 408) at once and its connection
// closed.
#pragma once

#include "HttpMessage.h"
#include "HttpRequestReader.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace exchange_server {

struct FRONT_OPTIONS {
    int nThreads = 16;          // request threads
    int nMaxConnections = 2048; // open connections; more are answered "busy" at once
    int nMaxQueued = 1024;      // complete requests waiting for a thread; more are answered "busy"
    int nTimeoutSeconds = 10;   // for a whole request, for an idle connection and for a reply to be taken
    HTTP_LIMITS Limits;
};

class CHttpFront {
public:
    using Handler = std::function<void(const HTTP_REQUEST&, HTTP_REPLY&)>;
    // Called on the front's thread for a reply it makes itself (busy, over a limit, too slow).
    using Logger = std::function<void(const std::string& address, const HTTP_REPLY&, const std::string& why)>;
    // Makes the reply of a refusal the front gives itself, in the server's reply format.
    using Refusal = std::function<HTTP_REPLY(int status, const std::string& message)>;

    CHttpFront(FRONT_OPTIONS options, Handler handler, Refusal refusal, Logger logger);
    ~CHttpFront();
    // Listens on the address and port (0: any free port); false with the reason in error.
    bool Bind(const std::string& address, int port, std::string& error);
    int Port() const { return m_nPort; }
    // Serves until Stop; requests already read are answered before it returns.
    void Serve();
    // From any thread, also from a signal thread.
    void Stop();

private:
    struct CONNECTION;
    struct JOB {
        uint64_t nId;
        HTTP_REQUEST Request;
    };
    struct DONE {
        uint64_t nId;
        HTTP_REPLY Reply;
        bool bKeepAlive;
    };
    using Clock = std::chrono::steady_clock;

    void Accept();
    void OnReadable(CONNECTION& connection);
    void Advance(CONNECTION& connection, CHttpRequestReader::Result result);
    void StartReply(CONNECTION& connection, const HTTP_REPLY& reply, bool keepAlive);
    void OnWritable(CONNECTION& connection);
    void AnswerAndClose(CONNECTION& connection, int status, const std::string& message, const std::string& why);
    void Drain(CONNECTION& connection);
    void Close(uint64_t id);
    void Watch(CONNECTION& connection, uint32_t events);
    void TakeFinished();
    void CheckDeadlines();
    void Work();

    FRONT_OPTIONS m_Options;
    Handler m_Handler;
    Refusal m_Refusal;
    Logger m_Logger;
    int m_nListen = -1;
    int m_nEpoll = -1;
    int m_nWake = -1;
    int m_nPort = 0;
    bool m_bListening = false;
    Clock::time_point m_AcceptPause{};
    std::atomic<bool> m_bStop{false};
    uint64_t m_nNextId = 1;
    std::map<uint64_t, std::unique_ptr<CONNECTION>> m_Connections;
    int m_nOpen = 0;     // connections counted against the limit (not those being drained)
    int m_nDraining = 0; // answered and closing: their last bytes are read and dropped

    std::mutex m_Mutex;
    std::condition_variable m_JobReady;
    std::deque<JOB> m_Jobs;
    std::vector<DONE> m_Done;
    bool m_bWorkersStop = false;
    std::vector<std::thread> m_Workers;
};

} // namespace exchange_server
