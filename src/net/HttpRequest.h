// One exchange request, running on a worker thread of its own; the page that started it polls
// its status once per frame and reads the reply once it is done.
#pragma once

#include <atomic>
#include <cstddef>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class CHttpConnection;
class CTokenReader;

// Request status values.
enum HttpRequestStatus : int32_t {
    kHttpCreated = 0,
    kHttpStarted = 1,
    kHttpSending = 2,
    kHttpReading = 3,
    kHttpClosing = 4,
    kHttpDone = 5,
    kHttpCancelled = 6,
    kHttpFailed = 7,
};

// Why a transfer that reached no answer failed.
enum class TransportFailure : int32_t {
    None = 0,
    NotOpen,  // the exchange connection could not be opened (no usable host)
    NoServer, // nothing answers at the exchange's address
    TimedOut, // the server did not answer in time
    Broken,   // the connection broke
    TooLarge, // the reply was larger than the request takes
};

// What the worker and the page share. The worker holds it too, so a request that is destroyed
// or abandoned while its worker still runs never has memory freed under that worker.
struct HTTP_REQUEST_STATE {
    std::atomic<int32_t> m_nStatus{kHttpCreated};
    std::atomic<bool> m_bCancelRequested{false};
    std::atomic<int64_t> m_nBytesRead{0};
    // The worker's own end: kHttpDone or kHttpFailed, published after the reply is complete.
    std::atomic<int32_t> m_nOutcome{kHttpCreated};

    // Written by the worker; read by the page only once m_nOutcome says kHttpDone.
    std::vector<char> m_Reply; // the reply followed by one zero byte
    int64_t m_nReplyLength = 0;
    long m_nHttpStatus = 0;
    std::string m_strError;
    TransportFailure m_Failure = TransportFailure::None;

    // Request data, fixed before the worker starts.
    std::string m_strUrl;
    std::string m_strContentType;
    std::string m_Body;
    bool m_bHasBody = false;
    bool m_bConnectionOpen = false;
    // A longer reply fails the request as it arrives, before it is kept whole.
    size_t m_nMaxReplyBytes = 16u << 20;

    // Set, under the lock, as the worker's last act.
    std::mutex m_Lock;
    std::condition_variable m_Finished;
    bool m_bWorkerEnded = false;

    // Moves the status forward unless Cancel has set it already.
    void Advance(int32_t status);
};

class CHttpRequest {
public:
    // Kinds: 1 download, 2 rating, 3 a reply that is read, 4 the same with a token list.
    static constexpr int32_t kMaxPath = 511;
    // How long closing the connection waits for its workers before leaving them to end alone.
    static constexpr int kCancelWaitMilliseconds = 7000;

    ~CHttpRequest();
    CHttpRequest(const CHttpRequest&) = delete;
    CHttpRequest& operator=(const CHttpRequest&) = delete;

    int32_t Kind() const { return m_nKind; }
    const std::string& Path() const { return m_strPath; }
    const char* Verb() const { return m_pState->m_bHasBody ? "POST" : "GET"; }
    // 0 to 7 (HttpRequestStatus), read with acquire.
    int32_t GetStatus() const { return m_pState->m_nStatus.load(std::memory_order_acquire); }
    int64_t BytesRead() const { return m_pState->m_nBytesRead.load(std::memory_order_relaxed); }

    // True once the worker read a whole reply (even when Cancel came afterwards).
    bool HasReply() const { return m_pState->m_nOutcome.load(std::memory_order_acquire) == kHttpDone; }
    // The reply bytes (zero-terminated) and their count; empty until HasReply.
    const char* Reply() const;
    int64_t ReplyLength() const;
    // The HTTP status code of the reply (0 when none arrived); valid once the worker ended.
    long HttpStatus() const;
    // Why the request failed, for logs; valid once the worker ended.
    std::string FailureText() const;
    // Why no answer arrived (None when one did); valid once the worker ended.
    TransportFailure Failure() const;
    // The reason word a refusing server put in its reply's token section ("too_long", "busy",
    // ...); empty for an accepted request, one without an answer, or a reply without a word.
    std::string RefusalReason() const;

    // Stops the transfer: sets the flag the transfer polls and status 6, and returns at once.
    // The worker ends on its own within about a second; it no longer touches this request, and
    // the connection joins it when it has ended (or waits for it at shut-down).
    void Cancel();

    // The text between "[TOKEN]" and "[/TOKEN]" of the reply (to its end when the closing marker
    // is missing; empty without "[TOKEN]" or without a reply). Cached.
    const std::string& GetReplyToken();
    // A new token reader holding the first maxTokens tokens of GetReplyToken (the rest of the
    // reply is not read: callers ask for what they keep).
    std::unique_ptr<CTokenReader> GetReplyTokens(size_t maxTokens = SIZE_MAX);
    // Writes the reply to path (created or replaced in the data folder). False when there is no
    // reply or the file cannot be written whole.
    bool SaveReply(const char* path) const;

private:
    friend class CHttpConnection;
    CHttpRequest(int32_t kind, std::string path, std::shared_ptr<HTTP_REQUEST_STATE> state);

    int32_t m_nKind;
    std::string m_strPath;
    std::shared_ptr<HTTP_REQUEST_STATE> m_pState;
    std::string m_strToken;
    bool m_bTokenCached = false;
};

// The token section of a reply: between the first "[TOKEN]" and the first "[/TOKEN]" after it,
// to the end when the closing marker is missing, empty without "[TOKEN]".
std::string ExtractReplyToken(const char* reply, size_t length);
