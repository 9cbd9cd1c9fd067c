// The connection to the exchange host: starts requests on worker threads and keeps every worker
// that still runs, so that shut-down can stop and join them before the HTTP library is released.
#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <thread>

#include "net/HttpRequest.h"

class CHttpForm;

class CHttpConnection {
public:
    static constexpr const char* kAgent = "Tidewick v1.0";
    static constexpr const char* kDefaultHost = "localhost";
    static constexpr int kDefaultPort = 8080;
    // Replies longer than this fail the request.
    static constexpr size_t kMaxReplyBytes = 16u << 20;

    CHttpConnection() = default;
    // Closes the connection (stopping and joining its workers).
    ~CHttpConnection();
    CHttpConnection(const CHttpConnection&) = delete;
    CHttpConnection& operator=(const CHttpConnection&) = delete;

    // Prepares the HTTP library and takes the host (a name, an IPv4 address or an IPv6 address)
    // and port. True when already open. False, and closed, when the library cannot start or the
    // host is not a plain host name; requests then end in status 7. A port outside 1 to 65535
    // means the default port.
    bool Open(const char* host, int port);
    // Stops every running worker and waits for it (each at most 7 s), then releases the library.
    // A worker that still has not ended is left running and the library is not released, so it
    // never runs on a released library.
    void Close();
    bool IsOpen() const { return m_bOpen; }
    const std::string& BaseUrl() const { return m_strBaseUrl; }

    // Starts a request for path (relative to the host's root, at most 511 characters) on a new
    // worker thread; a POST of the form's body when a form is given, a GET otherwise. The form may
    // be destroyed as soon as this returns. Null for a kind other than 1 to 4 or an over-long path.
    // A reply longer than maxReplyBytes (at most kMaxReplyBytes) fails the request.
    std::unique_ptr<CHttpRequest> StartRequest(const char* path, int32_t kind, const CHttpForm* form,
                                               size_t maxReplyBytes = kMaxReplyBytes);

    // Workers that have not been joined yet (running, or ended and not yet reaped).
    size_t LiveWorkers() const { return m_Workers.size(); }
    // Joins the workers that have ended.
    void ReapWorkers();

private:
    struct WORKER {
        std::shared_ptr<HTTP_REQUEST_STATE> m_pState;
        std::thread m_Thread;
    };

    bool m_bOpen = false;
    bool m_bLibraryStarted = false;
    std::string m_strBaseUrl;
    std::list<WORKER> m_Workers;
};

// The one connection of the game, opened on first use with the "ExchangeHost" and "ExchangePort"
// settings (their defaults when there are no settings).
CHttpConnection& GetExchangeConnection();
// Closes and destroys it at shut-down (harmless when it was never used).
void CloseExchangeConnection();
