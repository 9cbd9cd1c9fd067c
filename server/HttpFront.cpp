// The epoll front reader and the request thread pool of the exchange server.
#include "HttpFront.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace exchange_server {

namespace {

// Epoll user data tells the listening socket and the wake eventfd apart from connections; Serve
// compares a tag with these two values before looking it up as a connection id.
constexpr uint64_t kListenTag = 0;
constexpr uint64_t kWakeTag = ~uint64_t(0);
constexpr int kListenBacklog = 1024;
constexpr size_t kReadBytes = 16 * 1024;
constexpr int kReadsPerTurn = 8; // so that one fast client cannot keep the others waiting
// A closing connection may discard at most 1 MiB (1,048,576 bytes) of late input within 2 s before
// it is closed outright.
constexpr size_t kMaxDrainBytes = 1 << 20;
constexpr auto kDrainTime = std::chrono::seconds(2);
// Over the connection limit, new clients are still accepted to get a 503, but only while fewer
// than this many connections are draining; past that they are closed without any reply.
constexpr int kMaxDraining = 1024;
// CheckDeadlines runs at most this often, so a deadline can be acted on up to about 100 ms plus
// one 50 ms epoll wait late.
constexpr auto kScanInterval = std::chrono::milliseconds(100);
constexpr auto kAcceptPause = std::chrono::milliseconds(100);

// An IPv4-mapped IPv6 peer is shown in IPv4 form from the last four address bytes at offset 12;
// any other family gives an empty text.
std::string PeerAddress(const sockaddr_storage& peer)
{
    char text[INET6_ADDRSTRLEN] = {};
    if (peer.ss_family == AF_INET) {
        ::inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in&>(peer).sin_addr, text, sizeof(text));
    } else if (peer.ss_family == AF_INET6) {
        const auto& six = reinterpret_cast<const sockaddr_in6&>(peer);
        if (IN6_IS_ADDR_V4MAPPED(&six.sin6_addr))
            ::inet_ntop(AF_INET, &six.sin6_addr.s6_addr[12], text, sizeof(text));
        else
            ::inet_ntop(AF_INET6, &six.sin6_addr, text, sizeof(text));
    }
    return text;
}

} // namespace

// One client, owned by m_Connections under nId, which is also its epoll tag. Reading gathers a
// request; Working means a worker holds it, unwatched and without a deadline; Writing sends strOut
// from nSent; Draining follows a closing reply.
struct CHttpFront::CONNECTION {
    enum class State { Reading, Working, Writing, Draining };

    CONNECTION(uint64_t id, int fd, std::string address, HTTP_LIMITS limits)
        : nId(id), nFd(fd), strAddress(std::move(address)), Reader(limits)
    {
    }
    uint64_t nId;
    int nFd;
    std::string strAddress;
    CHttpRequestReader Reader;
    State eState = State::Reading;
    Clock::time_point Deadline;
    bool bRequestTimed = false; // the deadline is the one of a request under way
    // Whether the connection counts in m_nOpen; overflow connections never do, and a connection
    // stops counting once it drains.
    bool bCounted = true;
    bool bWatched = false;
    bool bCloseAfter = false;
    std::string strOut;
    size_t nSent = 0;
    size_t nDrained = 0;
};

// Both Stop and the workers write to the eventfd so that epoll_wait returns at once; Bind has to
// succeed before Serve.
CHttpFront::CHttpFront(FRONT_OPTIONS options, Handler handler, Refusal refusal, Logger logger)
    : m_Options(options), m_Handler(std::move(handler)), m_Refusal(std::move(refusal)), m_Logger(std::move(logger))
{
    m_nEpoll = ::epoll_create1(EPOLL_CLOEXEC);
    m_nWake = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.u64 = kWakeTag;
    ::epoll_ctl(m_nEpoll, EPOLL_CTL_ADD, m_nWake, &event);
}

// Workers are stopped and joined before the descriptors close, so no worker writes to a closed
// eventfd.
CHttpFront::~CHttpFront()
{
    {
        std::lock_guard lock(m_Mutex);
        m_bWorkersStop = true;
    }
    m_JobReady.notify_all();
    for (std::thread& worker : m_Workers)
        worker.join();
    for (auto& [id, connection] : m_Connections)
        ::close(connection->nFd);
    if (m_nListen >= 0)
        ::close(m_nListen);
    ::close(m_nWake);
    ::close(m_nEpoll);
}

// Tries each resolved address in turn and keeps the first that binds and listens, with error
// holding the last failure; getsockname reads back the real port, which matters when port is 0.
bool CHttpFront::Bind(const std::string& address, int port, std::string& error)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    const std::string service = std::to_string(port);
    if (int code = ::getaddrinfo(address.c_str(), service.c_str(), &hints, &found); code != 0) {
        error = "cannot listen on " + address + ": " + ::gai_strerror(code);
        return false;
    }
    for (addrinfo* at = found; at; at = at->ai_next) {
        int fd = ::socket(at->ai_family, at->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, at->ai_protocol);
        if (fd < 0)
            continue;
        int yes = 1;
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
        if (::bind(fd, at->ai_addr, at->ai_addrlen) == 0 && ::listen(fd, kListenBacklog) == 0) {
            m_nListen = fd;
            break;
        }
        error = "cannot listen on " + address + " port " + service + ": " + std::strerror(errno);
        ::close(fd);
    }
    ::freeaddrinfo(found);
    if (m_nListen < 0) {
        if (error.empty())
            error = "cannot listen on " + address + " port " + service;
        return false;
    }
    sockaddr_storage bound{};
    socklen_t length = sizeof(bound);
    ::getsockname(m_nListen, reinterpret_cast<sockaddr*>(&bound), &length);
    m_nPort = ntohs(bound.ss_family == AF_INET6 ? reinterpret_cast<sockaddr_in6&>(bound).sin6_port
                                                : reinterpret_cast<sockaddr_in&>(bound).sin_port);
    return true;
}

// Only sets the flag and wakes the loop; the shutdown itself happens in Serve on its own thread.
void CHttpFront::Stop()
{
    m_bStop = true;
    const uint64_t one = 1;
    [[maybe_unused]] ssize_t written = ::write(m_nWake, &one, sizeof(one));
}

// Takes jobs in queue order and runs the handler outside the lock; after stop it still finishes
// queued jobs, since it returns only when the queue is empty.
void CHttpFront::Work()
{
    for (;;) {
        JOB job;
        {
            std::unique_lock lock(m_Mutex);
            m_JobReady.wait(lock, [this] { return m_bWorkersStop || !m_Jobs.empty(); });
            if (m_Jobs.empty())
                return;
            job = std::move(m_Jobs.front());
            m_Jobs.pop_front();
        }
        DONE done{job.nId, HTTP_REPLY(), job.Request.bKeepAlive};
        // An exception from the handler becomes a 500 reply that closes the connection.
        try {
            m_Handler(job.Request, done.Reply);
        } catch (...) {
            done.Reply = m_Refusal(500, "The exchange could not answer this request.");
            done.Reply.bClose = true;
        }
        {
            std::lock_guard lock(m_Mutex);
            m_Done.push_back(std::move(done));
        }
        // Wakes the loop so TakeFinished sends the reply without waiting out the 50 ms epoll
        // timeout.
        const uint64_t one = 1;
        [[maybe_unused]] ssize_t written = ::write(m_nWake, &one, sizeof(one));
    }
}

// bWatched records whether the fd is in the epoll set, so the right one of ADD, MOD and DEL is
// used.
void CHttpFront::Watch(CONNECTION& connection, uint32_t events)
{
    // A connection whose request is being handled is not watched at all: a hang-up would be
    // reported over and over while nothing is to be done about it.
    if (events == 0) {
        if (connection.bWatched)
            ::epoll_ctl(m_nEpoll, EPOLL_CTL_DEL, connection.nFd, nullptr);
        connection.bWatched = false;
        return;
    }
    epoll_event event{};
    event.events = events;
    event.data.u64 = connection.nId;
    ::epoll_ctl(m_nEpoll, connection.bWatched ? EPOLL_CTL_MOD : EPOLL_CTL_ADD, connection.nFd, &event);
    connection.bWatched = true;
}

// m_nOpen and m_nDraining are lowered according to the connection's own flags, so each counter
// drops once per connection.
void CHttpFront::Close(uint64_t id)
{
    auto found = m_Connections.find(id);
    if (found == m_Connections.end())
        return;
    CONNECTION& connection = *found->second;
    ::close(connection.nFd); // leaves the epoll set with it
    if (connection.bCounted)
        --m_nOpen;
    if (connection.eState == CONNECTION::State::Draining)
        --m_nDraining;
    m_Connections.erase(found);
}

// Accepts until the listening socket would block or fails.
void CHttpFront::Accept()
{
    for (;;) {
        sockaddr_storage peer{};
        socklen_t length = sizeof(peer);
        int fd = ::accept4(m_nListen, reinterpret_cast<sockaddr*>(&peer), &length, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            // On these errors the listening socket leaves the epoll set, and Serve adds it back
            // once m_AcceptPause has passed.
            if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
                // Out of descriptors: stop taking connections for a moment rather than spin.
                ::epoll_ctl(m_nEpoll, EPOLL_CTL_DEL, m_nListen, nullptr);
                m_bListening = false;
                m_AcceptPause = Clock::now() + kAcceptPause;
            }
            return;
        }
        int yes = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof(yes));
        // Overflow connections are still taken, to tell the client the server is busy.
        const bool overflow = m_nOpen >= m_Options.nMaxConnections;
        if (overflow && m_nDraining >= kMaxDraining) {
            ::close(fd);
            continue;
        }
        const uint64_t id = m_nNextId++;
        auto made = std::make_unique<CONNECTION>(id, fd, PeerAddress(peer), m_Options.Limits);
        CONNECTION& connection = *made;
        m_Connections.emplace(id, std::move(made));
        // This first deadline covers an idle connection with no request started; CheckDeadlines
        // closes it without a reply.
        connection.Deadline = Clock::now() + std::chrono::seconds(m_Options.nTimeoutSeconds);
        Watch(connection, EPOLLIN | EPOLLRDHUP);
        if (overflow) {
            // Answered without reading the request: nothing of it is kept.
            connection.bCounted = false;
            AnswerAndClose(connection, 503, "The server is busy; please try again in a moment.", "connection limit");
        } else {
            ++m_nOpen;
        }
    }
}

// m_Refusal builds the reply and the connection always closes after it; the reason goes to the
// logger only.
void CHttpFront::AnswerAndClose(CONNECTION& connection, int status, const std::string& message, const std::string& why)
{
    HTTP_REPLY reply = m_Refusal(status, message);
    reply.bClose = true;
    if (m_Logger)
        m_Logger(connection.strAddress, reply, why);
    StartReply(connection, reply, false);
}

// Reads at most eight chunks of 16 KiB per event; with level-triggered epoll, data that is still
// waiting is reported again on the next turn.
void CHttpFront::OnReadable(CONNECTION& connection)
{
    if (connection.eState == CONNECTION::State::Draining)
        return Drain(connection);
    if (connection.eState != CONNECTION::State::Reading)
        return;
    char buffer[kReadBytes];
    for (int turn = 0; turn < kReadsPerTurn; ++turn) {
        ssize_t count = ::recv(connection.nFd, buffer, sizeof(buffer), 0);
        if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
            return;
        if (count <= 0)
            return Close(connection.nId); // the client left; nothing of a half request is answered
        CHttpRequestReader::Result result = connection.Reader.Feed(buffer, static_cast<size_t>(count));
        if (result != CHttpRequestReader::Result::NeedMore)
            return Advance(connection, result);
        if (!connection.bRequestTimed && connection.Reader.Started()) {
            // One deadline for the whole request, header and body, however slowly it trickles.
            connection.bRequestTimed = true;
            connection.Deadline = Clock::now() + std::chrono::seconds(m_Options.nTimeoutSeconds);
        }
        // The 100 Continue is sent straight away, outside strOut, and its send result is not
        // checked.
        if (connection.Reader.TakeContinue()) {
            static const char kContinue[] = "HTTP/1.1 100 Continue\r\n\r\n";
            ::send(connection.nFd, kContinue, sizeof(kContinue) - 1, MSG_NOSIGNAL);
        }
    }
}

// NeedMore keeps the connection reading, Failed sends an error reply, and any other result queues
// the finished request for a worker.
void CHttpFront::Advance(CONNECTION& connection, CHttpRequestReader::Result result)
{
    if (result == CHttpRequestReader::Result::NeedMore) {
        if (connection.Reader.Started() && !connection.bRequestTimed) {
            connection.bRequestTimed = true;
            connection.Deadline = Clock::now() + std::chrono::seconds(m_Options.nTimeoutSeconds);
        }
        return Watch(connection, EPOLLIN | EPOLLRDHUP);
    }
    if (result == CHttpRequestReader::Result::Failed) {
        const int status = connection.Reader.Status();
        // 413 and 431 get fixed texts; any other failure status quotes the reader's own error.
        const std::string message = status == 413 ? "The request is larger than the exchange takes."
                                  : status == 431 ? "The request's header is larger than the exchange takes."
                                                  : "The request could not be read: " + connection.Reader.Error() + ".";
        return AnswerAndClose(connection, status, message, connection.Reader.Error());
    }
    size_t queued;
    {
        std::lock_guard lock(m_Mutex);
        queued = m_Jobs.size();
    }
    // When nMaxQueued jobs are already waiting, the client gets a 503 and the connection closes
    // instead of the queue growing.
    if (queued >= static_cast<size_t>(m_Options.nMaxQueued))
        return AnswerAndClose(connection, 503, "The server is busy; please try again in a moment.", "request queue full");
    // The request is moved out of the reader into the job; the connection stays unwatched until
    // its reply comes back.
    HTTP_REQUEST& request = connection.Reader.Request();
    request.strRemoteAddress = connection.strAddress;
    request.Received = Clock::now();
    connection.eState = CONNECTION::State::Working;
    Watch(connection, 0);
    {
        std::lock_guard lock(m_Mutex);
        m_Jobs.push_back(JOB{connection.nId, std::move(request)});
    }
    m_JobReady.notify_one();
}

// The connection is kept alive only if the client asked for it, the reply does not close, and the
// server is not stopping; sending starts at once.
void CHttpFront::StartReply(CONNECTION& connection, const HTTP_REPLY& reply, bool keepAlive)
{
    keepAlive = keepAlive && !reply.bClose && !m_bStop;
    connection.strOut = FormatReply(reply, keepAlive);
    connection.nSent = 0;
    connection.bCloseAfter = !keepAlive;
    connection.eState = CONNECTION::State::Writing;
    connection.Deadline = Clock::now() + std::chrono::seconds(m_Options.nTimeoutSeconds);
    OnWritable(connection);
}

void CHttpFront::OnWritable(CONNECTION& connection)
{
    if (connection.eState != CONNECTION::State::Writing)
        return;
    // Sends until all of strOut is out; on EAGAIN it waits for EPOLLOUT and later resumes from
    // nSent.
    while (connection.nSent < connection.strOut.size()) {
        ssize_t count = ::send(connection.nFd, connection.strOut.data() + connection.nSent,
                               connection.strOut.size() - connection.nSent, MSG_NOSIGNAL);
        if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return Watch(connection, EPOLLOUT);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return Close(connection.nId);
        connection.nSent += static_cast<size_t>(count);
    }
    connection.strOut.clear();
    if (connection.bCloseAfter) {
        // The reply is out; what the client still sends is read and dropped for a moment, so
        // that closing does not reset the connection before the client has read the reply.
        ::shutdown(connection.nFd, SHUT_WR);
        // A draining connection leaves m_nOpen, so its slot is free for a new client.
        connection.eState = CONNECTION::State::Draining;
        ++m_nDraining;
        if (connection.bCounted) {
            connection.bCounted = false;
            --m_nOpen;
        }
        connection.Deadline = Clock::now() + kDrainTime;
        Watch(connection, EPOLLIN | EPOLLRDHUP);
        return Drain(connection);
    }
    // A fresh idle deadline, and bRequestTimed cleared so that the next request gets its own
    // deadline.
    connection.eState = CONNECTION::State::Reading;
    connection.bRequestTimed = false;
    connection.Deadline = Clock::now() + std::chrono::seconds(m_Options.nTimeoutSeconds);
    // A request sent right behind the last one may be there already.
    Advance(connection, connection.Reader.Next());
}

// Discards input until the client closes, an error occurs, or more than kMaxDrainBytes arrive;
// otherwise CheckDeadlines closes the connection after kDrainTime.
void CHttpFront::Drain(CONNECTION& connection)
{
    char buffer[kReadBytes];
    for (int turn = 0; turn < kReadsPerTurn; ++turn) {
        ssize_t count = ::recv(connection.nFd, buffer, sizeof(buffer), 0);
        if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
            return;
        if (count <= 0)
            return Close(connection.nId);
        connection.nDrained += static_cast<size_t>(count);
        if (connection.nDrained > kMaxDrainBytes)
            return Close(connection.nId);
    }
}

// Swapping keeps the lock brief; a reply whose connection is no longer in the map is dropped.
void CHttpFront::TakeFinished()
{
    std::vector<DONE> done;
    {
        std::lock_guard lock(m_Mutex);
        done.swap(m_Done);
    }
    for (DONE& finished : done) {
        auto found = m_Connections.find(finished.nId);
        if (found == m_Connections.end())
            continue;
        StartReply(*found->second, finished.Reply, finished.bKeepAlive);
    }
}

// Working connections are skipped; ids are collected first because Close and AnswerAndClose can
// erase entries from the map.
void CHttpFront::CheckDeadlines()
{
    const Clock::time_point now = Clock::now();
    std::vector<uint64_t> late;
    for (auto& [id, connection] : m_Connections)
        if (connection->eState != CONNECTION::State::Working && connection->Deadline <= now)
            late.push_back(id);
    for (uint64_t id : late) {
        auto found = m_Connections.find(id);
        if (found == m_Connections.end())
            continue;
        CONNECTION& connection = *found->second;
        // A started but unfinished request gets a 408, which AnswerAndClose gives a new Writing
        // deadline.
        if (connection.eState == CONNECTION::State::Reading && connection.Reader.Started())
            AnswerAndClose(connection, 408, "The request took too long to arrive.",
                           "request not complete within " + std::to_string(m_Options.nTimeoutSeconds) + " s");
        else
            Close(id); // idle, or a reply or closing the client does not take
    }
}

// Starts nThreads workers, then runs the event loop on the calling thread until Stop has been
// called and no connection is Working or Writing.
void CHttpFront::Serve()
{
    for (int i = 0; i < m_Options.nThreads; ++i)
        m_Workers.emplace_back([this] { Work(); });
    epoll_event listen{};
    listen.events = EPOLLIN;
    listen.data.u64 = kListenTag;
    ::epoll_ctl(m_nEpoll, EPOLL_CTL_ADD, m_nListen, &listen);
    m_bListening = true;
    Clock::time_point lastScan = Clock::now();
    bool stopping = false;
    std::vector<epoll_event> events(256);
    for (;;) {
        // On the first turn after Stop, listening ends and Reading and Draining connections close;
        // Working and Writing ones are left to finish.
        if (m_bStop && !stopping) {
            // Stop taking connections and requests; answer those already read.
            stopping = true;
            if (m_bListening)
                ::epoll_ctl(m_nEpoll, EPOLL_CTL_DEL, m_nListen, nullptr);
            m_bListening = false;
            std::vector<uint64_t> idle;
            for (auto& [id, connection] : m_Connections)
                if (connection->eState == CONNECTION::State::Reading || connection->eState == CONNECTION::State::Draining)
                    idle.push_back(id);
            for (uint64_t id : idle)
                Close(id);
        }
        // Replies still being handled are sent before the loop exits, with keep-alive turned off
        // by StartReply.
        if (stopping) {
            bool busy = false;
            for (auto& [id, connection] : m_Connections)
                busy = busy || connection->eState == CONNECTION::State::Working ||
                       connection->eState == CONNECTION::State::Writing;
            if (!busy)
                break;
        }
        // Resumes accepting after an out-of-descriptors pause, but never while stopping.
        if (!m_bListening && !stopping && Clock::now() >= m_AcceptPause) {
            ::epoll_ctl(m_nEpoll, EPOLL_CTL_ADD, m_nListen, &listen);
            m_bListening = true;
        }
        // The 50 ms timeout keeps deadlines and the stop flag checked even when no event arrives.
        const int count = ::epoll_wait(m_nEpoll, events.data(), static_cast<int>(events.size()), 50);
        for (int i = 0; i < count; ++i) {
            const uint64_t tag = events[i].data.u64;
            if (tag == kListenTag) {
                if (!stopping)
                    Accept();
                continue;
            }
            // Reading the counter resets the eventfd; otherwise level-triggered epoll would keep
            // reporting it.
            if (tag == kWakeTag) {
                uint64_t value;
                [[maybe_unused]] ssize_t got = ::read(m_nWake, &value, sizeof(value));
                continue;
            }
            // An event for a connection closed earlier in the same batch is skipped.
            auto found = m_Connections.find(tag);
            if (found == m_Connections.end())
                continue;
            CONNECTION& connection = *found->second;
            if (connection.eState == CONNECTION::State::Writing)
                OnWritable(connection);
            else if (connection.eState == CONNECTION::State::Reading || connection.eState == CONNECTION::State::Draining)
                OnReadable(connection);
        }
        TakeFinished();
        if (Clock::now() - lastScan >= kScanInterval) {
            lastScan = Clock::now();
            CheckDeadlines();
        }
    }
    // Connections left at the end are closed before the workers are told to stop and joined.
    for (auto& [id, connection] : m_Connections)
        ::close(connection->nFd);
    m_Connections.clear();
    {
        std::lock_guard lock(m_Mutex);
        m_bWorkersStop = true;
    }
    m_JobReady.notify_all();
    for (std::thread& worker : m_Workers)
        worker.join();
    m_Workers.clear();
}

} // namespace exchange_server
