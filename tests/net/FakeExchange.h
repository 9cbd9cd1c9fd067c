// Small stand-ins for an exchange server on loopback: an HTTP server whose answer a test chooses
// and which records what it received, a port nobody listens on, and a host that accepts
// connections and never answers.
#pragma once

#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace nettest {

// One recorded request. Headers that were not sent stay empty strings. m_Body is filled only by
// RawExchange; FakeExchange leaves it empty.
struct RECEIVED {
    std::string m_strMethod;
    std::string m_strPath;
    std::string m_strAgent;
    std::string m_strAccept;
    std::string m_strContentType;
    std::string m_strExpect;
    std::string m_Body;
    // Every form part in order of the body: name, file name, bytes.
    struct PART {
        std::string m_strName;
        std::string m_strFileName;
        std::string m_Content;
    };
    std::vector<PART> m_Parts;
};

class FakeExchange {
public:
    // Answers a request from what was received.
    using Answer = std::function<void(const RECEIVED&, httplib::Response&)>;

    // The server's own multipart parser reads the parts, in order; the body is not kept.
    FakeExchange()
    {
        // Lets bodies of up to 64 << 20 = 67108864 bytes through.
        m_Server.set_payload_max_length(64u << 20);
        // The reader calls the first callback with each part's headers and the second with its
        // content, possibly in several pieces. So a header starts a new part, content is appended
        // to the last part, and returning true keeps reading.
        m_Server.Post(".*", [this](const httplib::Request& request, httplib::Response& response,
                                   const httplib::ContentReader& reader) {
            RECEIVED got = Describe(request);
            // A POST that is not multipart is not read, and its m_Parts stays empty.
            if (request.is_multipart_form_data()) {
                reader(
                    [&got](const httplib::MultipartFormData& part) {
                        got.m_Parts.push_back({part.name, part.filename, std::string()});
                        return true;
                    },
                    [&got](const char* data, size_t length) {
                        got.m_Parts.back().m_Content.append(data, length);
                        return true;
                    });
            }
            Respond(response, std::move(got));
        });
        m_Server.Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
            Respond(response, Describe(request));
        });
        m_nPort = m_Server.bind_to_any_port("127.0.0.1");
        m_Thread = std::thread([this] { m_Server.listen_after_bind(); });
        while (!m_Server.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ~FakeExchange()
    {
        // Stops the server before joining, so the listen thread returns and the join cannot block
        // forever.
        m_Server.stop();
        m_Thread.join();
    }
    FakeExchange(const FakeExchange&) = delete;
    FakeExchange& operator=(const FakeExchange&) = delete;

    int Port() const { return m_nPort; }
    void SetAnswer(Answer answer)
    {
        // Handlers run on the server's threads, so the answer is swapped under the lock.
        std::lock_guard<std::mutex> lock(m_Lock);
        m_Answer = std::move(answer);
    }
    // A fixed status and body for every request.
    void SetReply(int status, std::string body)
    {
        // The body moves into the answer, and every later request gets it until the answer is
        // replaced.
        SetAnswer([status, body = std::move(body)](const RECEIVED&, httplib::Response& response) {
            response.status = status;
            response.set_content(body, "text/plain");
        });
    }
    std::vector<RECEIVED> Received()
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        // Returns a copy, so the caller reads it without holding the lock.
        return m_Received;
    }

private:
    static RECEIVED Describe(const httplib::Request& request)
    {
        RECEIVED got;
        got.m_strMethod = request.method;
        got.m_strPath = request.path;
        got.m_strAgent = request.get_header_value("User-Agent");
        got.m_strAccept = request.get_header_value("Accept");
        got.m_strContentType = request.get_header_value("Content-Type");
        got.m_strExpect = request.get_header_value("Expect");
        return got;
    }

    // Records the request and copies the answer under the lock, but calls the answer outside it.
    // With no answer set, the reply is an empty token section.
    void Respond(httplib::Response& response, RECEIVED got)
    {
        Answer answer;
        {
            std::lock_guard<std::mutex> lock(m_Lock);
            m_Received.push_back(got);
            answer = m_Answer;
        }
        if (answer)
            answer(got, response);
        else
            response.set_content("[TOKEN][/TOKEN]", "text/plain");
    }

    httplib::Server m_Server;
    std::thread m_Thread;
    int m_nPort = 0;
    std::mutex m_Lock;
    Answer m_Answer;
    std::vector<RECEIVED> m_Received;
};

// Returns the text after the key up to the next quote, or empty when the key is missing. Without a
// closing quote, the rest of the head is returned.
inline std::string QuotedValue(const std::string& head, const std::string& key)
{
    const size_t at = head.find(key);
    if (at == std::string::npos)
        return std::string();
    const size_t begin = at + key.size();
    return head.substr(begin, head.find('"', begin) - begin);
}

// The parts of a multipart body: between the delimiter lines of the announced boundary, each a
// header block, an empty line and the content.
inline std::vector<RECEIVED::PART> SplitParts(const std::string& body, const std::string& contentType)
{
    std::vector<RECEIVED::PART> parts;
    const size_t at = contentType.find("boundary=");
    if (at == std::string::npos)
        return parts;
    // 9 is the length of "boundary=", so the whole rest of the header becomes the boundary. With a
    // boundary of B, the delimiter is --B.
    const std::string delimiter = "--" + contentType.substr(at + 9);
    size_t start = body.find(delimiter);
    // A delimiter followed by CRLF opens a part, while the closing --B-- is not and ends the loop.
    while (start != std::string::npos && body.compare(start + delimiter.size(), 2, "\r\n") == 0) {
        const size_t headStart = start + delimiter.size() + 2;
        const size_t headEnd = body.find("\r\n\r\n", headStart);
        // The CRLF in front of a delimiter belongs to the delimiter, so the content stops before
        // it.
        const size_t next = body.find("\r\n" + delimiter, headStart);
        // A part whose blank line is missing, or comes after the next delimiter, ends the split.
        // The parts found so far are kept.
        if (headEnd == std::string::npos || next == std::string::npos || headEnd > next)
            break;
        const std::string head = body.substr(headStart, headEnd - headStart);
        RECEIVED::PART part;
        part.m_strName = QuotedValue(head, "; name=\"");
        part.m_strFileName = QuotedValue(head, "; filename=\"");
        // Content runs from after the blank line (the 4 bytes of CRLF CRLF) up to the CRLF before
        // the next delimiter.
        part.m_Content = body.substr(headEnd + 4, next - headEnd - 4);
        parts.push_back(std::move(part));
        // Skips that CRLF so start points at the next delimiter again.
        start = next + 2;
    }
    return parts;
}

// A bare HTTP/1.1 server that keeps each request's body byte for byte (one connection at a time,
// closed after the answer) and splits it into parts itself.
class RawExchange {
public:
    explicit RawExchange(std::string reply) : m_strReply(std::move(reply))
    {
        // The address is zeroed, so the port is 0 and the kernel picks one, which getsockname
        // reads back.
        m_nSocket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_nSocket, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(m_nSocket, 8);
        socklen_t length = sizeof address;
        ::getsockname(m_nSocket, reinterpret_cast<sockaddr*>(&address), &length);
        m_nPort = ntohs(address.sin_port);
        m_Thread = std::thread([this] { Serve(); });
    }
    ~RawExchange()
    {
        // Shutting the socket down makes the blocked accept fail, and Serve returns on the
        // negative result.
        m_bStop = true;
        ::shutdown(m_nSocket, SHUT_RDWR);
        m_Thread.join();
        ::close(m_nSocket);
    }
    RawExchange(const RawExchange&) = delete;
    RawExchange& operator=(const RawExchange&) = delete;

    int Port() const { return m_nPort; }
    std::vector<RECEIVED> Received()
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        return m_Received;
    }

private:
    static std::string Header(const std::string& head, const std::string& name)
    {
        // Searches a lowercased copy, so header names match in any case, but cuts the value from
        // the original head, so the value keeps its case. The leading CRLF keeps the request line
        // from matching. name.size() + 3 skips the CRLF and the colon.
        std::string lower = head;
        for (char& c : lower)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        const size_t at = lower.find("\r\n" + name + ":");
        if (at == std::string::npos)
            return std::string();
        size_t begin = at + name.size() + 3;
        while (begin < head.size() && head[begin] == ' ')
            ++begin;
        return head.substr(begin, head.find("\r\n", begin) - begin);
    }

    void Serve()
    {
        while (!m_bStop) {
            const int client = ::accept(m_nSocket, nullptr, nullptr);
            if (client < 0)
                return;
            std::string data;
            char chunk[65536];
            size_t headEnd = std::string::npos;
            ssize_t got;
            // Reads until the blank line ending the headers has arrived or the peer stops sending.
            while (headEnd == std::string::npos && (got = ::recv(client, chunk, sizeof chunk, 0)) > 0) {
                data.append(chunk, static_cast<size_t>(got));
                headEnd = data.find("\r\n\r\n");
            }
            if (headEnd != std::string::npos) {
                // Keeps the last header's CRLF, so Header can find where that line ends.
                const std::string head = data.substr(0, headEnd + 2);
                // The leading "0" turns a missing Content-Length into "0" instead of an empty
                // string that stoul would reject. So "15" reads as 15 through "015".
                const size_t length = std::stoul("0" + Header(head, "content-length"));
                // Reads until the announced body is complete or the peer closes. Bytes beyond the
                // announced length stay in m_Body.
                while (data.size() < headEnd + 4 + length && (got = ::recv(client, chunk, sizeof chunk, 0)) > 0)
                    data.append(chunk, static_cast<size_t>(got));
                RECEIVED request;
                request.m_strMethod = head.substr(0, head.find(' '));
                const size_t pathStart = head.find(' ') + 1;
                request.m_strPath = head.substr(pathStart, head.find(' ', pathStart) - pathStart);
                request.m_strAgent = Header(head, "user-agent");
                request.m_strAccept = Header(head, "accept");
                request.m_strContentType = Header(head, "content-type");
                request.m_strExpect = Header(head, "expect");
                request.m_Body = data.substr(headEnd + 4);
                request.m_Parts = SplitParts(request.m_Body, request.m_strContentType);
                {
                    std::lock_guard<std::mutex> lock(m_Lock);
                    m_Received.push_back(std::move(request));
                }
                // Every request gets the same fixed reply. The connection closes after it because
                // only one request is read per connection.
                const std::string answer = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: " +
                                           std::to_string(m_strReply.size()) + "\r\nConnection: close\r\n\r\n" +
                                           m_strReply;
                ::send(client, answer.data(), answer.size(), MSG_NOSIGNAL);
            }
            ::close(client);
        }
    }

    std::string m_strReply;
    int m_nSocket = -1;
    int m_nPort = 0;
    // Set by the destructor's thread and read by Serve's, hence atomic.
    std::atomic<bool> m_bStop{false};
    std::thread m_Thread;
    std::mutex m_Lock;
    std::vector<RECEIVED> m_Received;
};

// A loopback port that was free a moment ago and has nobody listening: connecting is refused.
inline int RefusingPort()
{
    // Binds to port 0 to learn a free port from the kernel, then closes the socket, so the port
    // has no listener.
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

// Listens on loopback and never accepts: the kernel completes the connection, nothing answers.
class SilentHost {
public:
    SilentHost()
    {
        // Nothing ever calls accept, so clients stay connected and wait for an answer that never
        // comes. The kernel-chosen port is read back as in RawExchange.
        m_nSocket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_nSocket, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(m_nSocket, 16);
        socklen_t length = sizeof address;
        ::getsockname(m_nSocket, reinterpret_cast<sockaddr*>(&address), &length);
        m_nPort = ntohs(address.sin_port);
    }
    ~SilentHost() { ::close(m_nSocket); }
    SilentHost(const SilentHost&) = delete;
    SilentHost& operator=(const SilentHost&) = delete;
    int Port() const { return m_nPort; }

private:
    int m_nSocket = -1;
    int m_nPort = 0;
};

} // namespace nettest
