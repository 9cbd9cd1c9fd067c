// The exchange connection and the request workers.
#include "net/HttpConnection.h"

#include "core/SystemOptions.h"
#include "net/HttpForm.h"
#include "platform/desktop/HttpTransport.h"

#include <algorithm>
#include <chrono>

namespace {

// Host names, IPv4 addresses and IPv6 addresses only: nothing that could change the address's
// path, user or port.
bool IsPlainHost(const std::string& host)
{
    // 253 characters is the longest DNS name; an empty host is refused as well.
    if (host.empty() || host.size() > 253)
        return false;
    // Colons are allowed only when the host holds one, which marks it as IPv6; any character other
    // than letters, digits, dots and hyphens is refused.
    const bool ipv6 = host.find(':') != std::string::npos;
    for (char c : host) {
        const bool letterOrDigit = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!letterOrDigit && c != '.' && c != '-' && !(ipv6 && c == ':'))
            return false;
    }
    return true;
}

// Carries the transfer's events into the shared request state.
class WorkerEvents : public plat::HttpTransferEvents {
public:
    explicit WorkerEvents(HTTP_REQUEST_STATE& state) : m_State(state) {}

    // Polled by the transfer; Close sets the flag with release order, which this acquire load
    // pairs with.
    bool StopRequested() override { return m_State.m_bCancelRequested.load(std::memory_order_acquire); }
    void RequestSent() override { m_State.Advance(kHttpReading); }
    // Each chunk is kept as its own string, so a long reply never reallocates one growing buffer;
    // the running count is published with relaxed order for progress only.
    void ReplyBytes(const char* bytes, size_t count) override
    {
        m_Chunks.emplace_back(bytes, count);
        m_nTotal += count;
        m_State.m_nBytesRead.store(static_cast<int64_t>(m_nTotal), std::memory_order_relaxed);
    }

    // The chunks joined once into one zero-terminated buffer.
    void Assemble()
    {
        // One extra byte holds the terminator, so an empty reply becomes a single zero byte with
        // length 0.
        m_State.m_Reply.resize(m_nTotal + 1);
        size_t at = 0;
        for (const std::string& chunk : m_Chunks) {
            std::copy(chunk.begin(), chunk.end(), m_State.m_Reply.begin() + static_cast<ptrdiff_t>(at));
            at += chunk.size();
        }
        m_State.m_Reply[m_nTotal] = '\0';
        m_State.m_nReplyLength = static_cast<int64_t>(m_nTotal);
        m_Chunks.clear();
    }

private:
    HTTP_REQUEST_STATE& m_State;
    std::list<std::string> m_Chunks;
    size_t m_nTotal = 0;
};

// The worker owns a share of the state, so that it outlives a request dropped by the game.
void RunWorker(std::shared_ptr<HTTP_REQUEST_STATE> state) // NOLINT(performance-unnecessary-value-param)
{
    state->m_nBytesRead.store(0, std::memory_order_relaxed);
    state->Advance(kHttpStarted);
    // Stays kHttpFailed unless a complete transfer with a 2xx status sets kHttpDone.
    int32_t outcome = kHttpFailed;
    // The open flag was copied into the state when the request started, so a later Close does not
    // change it here.
    if (!state->m_bConnectionOpen) {
        state->m_strError = "the exchange connection is not open";
        state->m_Failure = TransportFailure::NotOpen;
    } else {
        plat::HttpTransferOrder order;
        order.strUrl = state->m_strUrl;
        order.strAgent = CHttpConnection::kAgent;
        order.Headers.push_back("Accept: */*");
        if (state->m_bHasBody) {
            order.Headers.push_back(state->m_strContentType);
            order.pBody = state->m_Body.data();
            order.nBodyLength = state->m_Body.size();
        }
        order.nMaxReplyBytes = state->m_nMaxReplyBytes;
        // The events object lives on this stack frame and refers into the state, which the
        // shared_ptr argument keeps alive for the whole transfer.
        WorkerEvents events(*state);
        state->Advance(kHttpSending);
        plat::HttpTransferResult result = plat::PerformHttpTransfer(order, events);
        state->Advance(kHttpClosing);
        // The status is kept even for a refused answer, so ClassifyProblem can judge the refusal
        // by its code.
        state->m_nHttpStatus = result.nHttpStatus;
        if (result.outcome == plat::HttpOutcome::Complete) {
            // Only a complete transfer joins the chunks; a failed or cut-off one leaves the reply
            // as it was.
            events.Assemble();
            // An error page is not an answer: a request the server refused must not pass for done.
            if (result.nHttpStatus >= 200 && result.nHttpStatus < 300)
                outcome = kHttpDone;
            else
                state->m_strError = "the exchange answered with HTTP status " + std::to_string(result.nHttpStatus);
        } else if (result.outcome == plat::HttpOutcome::TooLarge) {
            state->m_strError = "the reply is larger than " + std::to_string(state->m_nMaxReplyBytes) + " bytes";
            state->m_Failure = TransportFailure::TooLarge;
        } else {
            state->m_strError = result.strError;
            // The library's trouble is folded into the transport failures ClassifyProblem knows;
            // any other trouble counts as Broken.
            state->m_Failure = result.trouble == plat::HttpTrouble::NoServer   ? TransportFailure::NoServer
                               : result.trouble == plat::HttpTrouble::TimedOut ? TransportFailure::TimedOut
                                                                               : TransportFailure::Broken;
        }
    }
    // The outcome is stored with release order, so a reader that loads it with acquire also sees
    // the error text and reply written before it.
    state->m_nOutcome.store(outcome, std::memory_order_release);
    state->Advance(outcome);
    // m_bWorkerEnded is set and signalled under the lock that Close and ReapWorkers hold while
    // they read it, so their wait cannot miss the signal.
    std::lock_guard<std::mutex> lock(state->m_Lock);
    state->m_bWorkerEnded = true;
    state->m_Finished.notify_all();
}

std::unique_ptr<CHttpConnection>& TheExchangeConnection()
{
    static std::unique_ptr<CHttpConnection> connection;
    return connection;
}

} // namespace

CHttpConnection::~CHttpConnection() { Close(); }

bool CHttpConnection::Open(const char* host, int port)
{
    // A second Open keeps the first host and port; Close must come first to change them.
    if (m_bOpen)
        return true;
    const std::string name = host ? host : "";
    if (!IsPlainHost(name))
        return false;
    // The library is started once; after a Close that left a worker running, m_bLibraryStarted is
    // still true, so a later Open does not start it again.
    if (!m_bLibraryStarted) {
        if (!plat::HttpStartup())
            return false;
        m_bLibraryStarted = true;
    }
    if (port < 1 || port > 65535)
        port = kDefaultPort;
    const bool ipv6 = name.find(':') != std::string::npos;
    m_strBaseUrl = "http://" + (ipv6 ? "[" + name + "]" : name) + ":" + std::to_string(port) + "/";
    m_bOpen = true;
    return true;
}

void CHttpConnection::Close()
{
    // Every worker is flagged first, so all of them wind down at once during the single shared
    // wait below.
    for (WORKER& worker : m_Workers)
        worker.m_pState->m_bCancelRequested.store(true, std::memory_order_release);
    // One wait for all of them: each stops within about a second of seeing the flag.
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(CHttpRequest::kCancelWaitMilliseconds);
    bool allEnded = true;
    for (WORKER& worker : m_Workers) {
        HTTP_REQUEST_STATE& state = *worker.m_pState;
        std::unique_lock<std::mutex> lock(state.m_Lock);
        // The predicate also covers a worker that ended before the wait began, and spurious
        // wake-ups.
        if (state.m_Finished.wait_until(lock, deadline, [&state] { return state.m_bWorkerEnded; })) {
            lock.unlock();
            worker.m_Thread.join();
        } else {
            // Still inside the library: leave it running on its shared state rather than pull
            // the library away under it.
            lock.unlock();
            worker.m_Thread.detach();
            allEnded = false;
        }
    }
    m_Workers.clear();
    // The library is released only when every worker was joined; otherwise m_bLibraryStarted stays
    // true.
    if (m_bLibraryStarted && allEnded) {
        plat::HttpShutdown();
        m_bLibraryStarted = false;
    }
    m_bOpen = false;
}

void CHttpConnection::ReapWorkers()
{
    for (auto it = m_Workers.begin(); it != m_Workers.end();) {
        bool ended;
        {
            std::lock_guard<std::mutex> lock(it->m_pState->m_Lock);
            ended = it->m_pState->m_bWorkerEnded;
        }
        // The flag is read under the lock but the join happens outside it; the worker sets the
        // flag at its very end, so the join only waits for the thread to exit.
        if (ended) {
            it->m_Thread.join();
            it = m_Workers.erase(it);
        } else {
            ++it;
        }
    }
}

std::unique_ptr<CHttpRequest> CHttpConnection::StartRequest(const char* path, int32_t kind, const CHttpForm* form,
                                                           size_t maxReplyBytes)
{
    if (kind < 1 || kind > 4 || !path)
        return nullptr;
    std::string target = path;
    if (target.size() > static_cast<size_t>(CHttpRequest::kMaxPath))
        return nullptr;
    // Joining the ended workers here keeps m_Workers from growing with every request started.
    ReapWorkers();

    auto state = std::make_shared<HTTP_REQUEST_STATE>();
    state->m_bConnectionOpen = m_bOpen;
    state->m_strUrl = m_strBaseUrl + target;
    // A limit above kMaxReplyBytes is lowered to it; the default argument gives exactly
    // kMaxReplyBytes.
    state->m_nMaxReplyBytes = std::min(maxReplyBytes, kMaxReplyBytes);
    if (form) {
        HTTP_BODY body = form->BuildBody();
        state->m_strContentType = body.ContentTypeHeader();
        state->m_Body = std::move(body.m_Bytes);
        state->m_bHasBody = true;
    }
    std::unique_ptr<CHttpRequest> request(new CHttpRequest(kind, std::move(target), state));
    // No thread is made, so the state's fields are set directly, before any other thread can see
    // them.
    if (!m_bOpen) {
        // Without a connection there is nothing to run: the request fails at once.
        state->m_strError = "the exchange connection is not open";
        state->m_nOutcome.store(kHttpFailed, std::memory_order_release);
        state->m_nStatus.store(kHttpFailed, std::memory_order_release);
        state->m_bWorkerEnded = true;
        return request;
    }
    // The entry is added before the thread starts, so Close tracks the thread from its first
    // moment.
    WORKER& worker = m_Workers.emplace_back();
    worker.m_pState = state;
    try {
        worker.m_Thread = std::thread(RunWorker, state);
    } catch (const std::system_error&) {
        // The entry holds no running thread, so it is dropped without a join, and the request
        // reports failure as it would on a closed connection.
        m_Workers.pop_back();
        state->m_strError = "no thread for the request";
        state->m_nOutcome.store(kHttpFailed, std::memory_order_release);
        state->m_nStatus.store(kHttpFailed, std::memory_order_release);
        state->m_bWorkerEnded = true;
    }
    return request;
}

CHttpConnection& GetExchangeConnection()
{
    std::unique_ptr<CHttpConnection>& connection = TheExchangeConnection();
    // The result of Open is not checked: a failed Open leaves this connection closed, and every
    // request on it then fails at once without a thread.
    if (!connection) {
        connection = std::make_unique<CHttpConnection>();
        std::string host = CHttpConnection::kDefaultHost;
        int port = CHttpConnection::kDefaultPort;
        if (SystemOptions::Exists()) {
            host = SystemOptions::Get()->m_strExchangeHost;
            port = SystemOptions::Get()->m_nExchangePort;
        }
        connection->Open(host.c_str(), port);
    }
    return *connection;
}

void CloseExchangeConnection()
{
    std::unique_ptr<CHttpConnection>& connection = TheExchangeConnection();
    if (connection)
        connection->Close();
    connection.reset();
}
