// One HTTP transfer through libcurl, for the exchange's request threads: the transfer runs on
// the calling thread, reports its progress through callbacks, stops when asked, and gives up on
// a host that does not connect or goes silent instead of waiting forever.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace plat {

// The library's process-wide set-up, counted: the first start-up initialises it, the last
// shut-down releases it. Call both on the main thread, start-up before any transfer thread
// exists and shut-down after every transfer thread has ended.
bool HttpStartup();
void HttpShutdown();

struct HttpTransferOrder {
    std::string strUrl;
    std::string strAgent;
    // Extra header lines without line ends ("Content-Type: ...").
    std::vector<std::string> Headers;
    // A POST when body is not null; the bytes may hold zeros.
    const char* pBody = nullptr;
    size_t nBodyLength = 0;
    // Replies longer than this fail the transfer.
    size_t nMaxReplyBytes = 16u << 20;
    long nConnectTimeoutSeconds = 10;
    // The transfer fails when fewer than one byte a second moved for this long (the library
    // averages over the last few seconds, so a silent host fails a few seconds later).
    long nStallSeconds = 8;
    // An upper bound on the whole transfer (0: none).
    long nTotalTimeoutSeconds = 300;
};

// Called on the transfer's thread while it runs.
class HttpTransferEvents {
public:
    virtual ~HttpTransferEvents() = default;
    // Polled at least once a second; true stops the transfer.
    virtual bool StopRequested() = 0;
    // The request has been sent (or the reply began); called once.
    virtual void RequestSent() = 0;
    // The next bytes of the reply body.
    virtual void ReplyBytes(const char* bytes, size_t count) = 0;
};

enum class HttpOutcome {
    Complete,  // the reply was read to its end
    Stopped,   // StopRequested said so
    TooLarge,  // the reply passed nMaxReplyBytes
    Failed,    // no connection, time-out, stall, broken transfer
};

// What kind of trouble ended a Failed transfer, for a message in the game's own words.
enum class HttpTrouble {
    None,
    NoServer, // the host name is unknown or nothing answers at the address
    TimedOut, // connecting took too long, the reply stalled, or the whole transfer ran out of time
    Broken,   // the connection broke while sending or reading
};

struct HttpTransferResult {
    HttpOutcome outcome = HttpOutcome::Failed;
    HttpTrouble trouble = HttpTrouble::None;
    long nHttpStatus = 0; // the status line's code, 0 when none arrived
    std::string strError; // the library's message when the transfer did not complete
};

// Runs the whole transfer on this thread. HttpStartup must have succeeded.
HttpTransferResult PerformHttpTransfer(const HttpTransferOrder& order, HttpTransferEvents& events);

} // namespace plat
