// The incremental HTTP request reader with its limits.
#include "HttpRequestReader.h"

#include <cctype>

namespace exchange_server {

namespace {

// A chunk size line still lacking its CRLF past this many bytes fails with 400, so the pending
// buffer cannot grow without end.
constexpr size_t kMaxChunkLine = 1024;
// This cap covers all trailer lines together, with their CRLFs and the final empty line.
constexpr size_t kMaxTrailerBytes = 4096;

// Letters, digits and the listed symbols only. Method and header names are checked with it, so
// spaces, colons and control bytes in a name fail.
bool IsTokenChar(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    return std::isalnum(byte) || std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

// Only spaces and tabs are stripped; an all-blank text gives an empty string.
std::string Trim(const std::string& text)
{
    size_t begin = text.find_first_not_of(" \t");
    if (begin == std::string::npos)
        return {};
    size_t end = text.find_last_not_of(" \t");
    return text.substr(begin, end - begin + 1);
}

// Takes plain digits only: signs, spaces, commas and the empty string fail, and "007" gives 7. At
// most 18 digits keeps the value below 10^18, which a 64-bit size_t holds.
bool ParseDecimal(const std::string& text, size_t& value)
{
    if (text.empty() || text.size() > 18)
        return false;
    value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + static_cast<size_t>(c - '0');
    }
    return true;
}

} // namespace

// Clearing the pending bytes means later Feed calls keep nothing. Status and error stay for the
// caller to build its reply.
CHttpRequestReader::Result CHttpRequestReader::Fail(int status, std::string error)
{
    m_eState = State::Failed;
    m_nStatus = status;
    m_strError = std::move(error);
    m_strPending.clear();
    return Result::Failed;
}

// Bytes after a complete request are appended but not parsed; Complete is returned again until
// Next starts the following request.
CHttpRequestReader::Result CHttpRequestReader::Feed(const char* bytes, size_t count)
{
    if (m_eState == State::Failed)
        return Result::Failed;
    m_strPending.append(bytes, count);
    if (m_eState == State::Done)
        return Result::Complete;
    return Run();
}

// The pending bytes survive the reset, so a pipelined request already received is parsed at once.
// This call may therefore return Complete with no further Feed.
CHttpRequestReader::Result CHttpRequestReader::Next()
{
    if (m_eState == State::Failed)
        return Result::Failed;
    m_Request = HTTP_REQUEST();
    m_eState = State::Headers;
    m_nRemaining = 0;
    m_nTrailerBytes = 0;
    m_bContinue = false;
    return Run();
}

// True only while a body is still expected and none of it is buffered; a client that already sent
// body bytes gets no 100 Continue. The flag is cleared either way, so a second call returns false.
bool CHttpRequestReader::TakeContinue()
{
    bool wanted = m_bContinue && (m_eState == State::Body || m_eState == State::ChunkSize) && m_strPending.empty();
    m_bContinue = false;
    return wanted;
}

// The head arrives without its closing blank line. The request line must hold exactly two spaces:
// "GET /a?b=1 HTTP/1.1" splits into GET, /a?b=1 and HTTP/1.1. Fewer or more spaces fail with 400.
bool CHttpRequestReader::ParseHead(const std::string& head)
{
    size_t lineEnd = head.find("\r\n");
    const std::string requestLine = head.substr(0, lineEnd);
    size_t first = requestLine.find(' ');
    size_t second = first == std::string::npos ? first : requestLine.find(' ', first + 1);
    if (second == std::string::npos || requestLine.find(' ', second + 1) != std::string::npos) {
        Fail(400, "the request line is not \"METHOD TARGET VERSION\"");
        return false;
    }
    m_Request.strMethod = requestLine.substr(0, first);
    const std::string target = requestLine.substr(first + 1, second - first - 1);
    const std::string version = requestLine.substr(second + 1);
    for (char c : m_Request.strMethod)
        if (!IsTokenChar(c)) {
            Fail(400, "the method is not a word");
            return false;
        }
    // Only targets starting with '/' pass, so "*" and absolute URLs are refused.
    if (target.empty() || target[0] != '/') {
        Fail(400, "the target is not a path");
        return false;
    }
    // Checks bytes as unsigned, so controls, spaces and DEL fail while bytes of 0x80 and above
    // pass.
    for (char c : target)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F) {
            Fail(400, "the target holds a control character");
            return false;
        }
    // An exact, case-sensitive match; "HTTP/2.0" or "http/1.1" gets 505.
    if (version != "HTTP/1.1" && version != "HTTP/1.0") {
        Fail(505, "only HTTP/1.0 and HTTP/1.1 are spoken here");
        return false;
    }
    // Splits at the first '?': "/a?b?c" gives path "/a" and query "b?c".
    size_t question = target.find('?');
    m_Request.strPath = target.substr(0, question);
    m_Request.strQuery = question == std::string::npos ? std::string() : target.substr(question + 1);

    size_t lines = 0;
    // With no CRLF the head was only the request line, so the header loop is skipped.
    size_t pos = lineEnd == std::string::npos ? head.size() : lineEnd + 2;
    while (pos < head.size()) {
        size_t end = head.find("\r\n", pos);
        if (end == std::string::npos)
            end = head.size();
        const std::string line = head.substr(pos, end - pos);
        pos = end + 2;
        // This count is the final one on the whole head; Run already counts lines while the head
        // is incomplete.
        if (++lines > m_Limits.nMaxHeaderLines) {
            Fail(431, "the request has more than " + std::to_string(m_Limits.nMaxHeaderLines) + " header lines");
            return false;
        }
        size_t colon = line.find(':');
        // A missing colon or an empty name fails. Because names must be token characters, "Host :"
        // with a space before the colon is also refused.
        if (colon == std::string::npos || colon == 0) {
            Fail(400, "a header line has no name");
            return false;
        }
        const std::string name = line.substr(0, colon);
        for (char c : name)
            if (!IsTokenChar(c)) {
                Fail(400, "a header name holds a character names cannot hold");
                return false;
            }
        // Tabs may stay inside a value; every other control byte and DEL are refused.
        const std::string value = Trim(line.substr(colon + 1));
        for (char c : value)
            if ((static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7F) {
                Fail(400, "a header value holds a control character");
                return false;
            }
        // Repeated names are all kept, in arrival order, for HeaderLines.
        m_Request.Headers.emplace_back(name, value);
    }

    // The whole value must equal the word. HTTP/1.0 stays open only on "keep-alive"; HTTP/1.1
    // closes only on "close". A list such as "close, Upgrade" matches neither word.
    const std::string connection = m_Request.Header("Connection");
    if (version == "HTTP/1.0")
        m_Request.bKeepAlive = EqualNoCase(connection, "keep-alive");
    else
        m_Request.bKeepAlive = !EqualNoCase(connection, "close");

    const std::vector<std::string> lengths = m_Request.HeaderLines("Content-Length");
    const std::vector<std::string> encodings = m_Request.HeaderLines("Transfer-Encoding");
    // Either framing, never both and never two different lengths: a proxy in front and this
    // server must agree where a request ends.
    if (!encodings.empty()) {
        if (!lengths.empty()) {
            Fail(400, "the request gives both Content-Length and Transfer-Encoding");
            return false;
        }
        if (encodings.size() != 1 || !EqualNoCase(encodings[0], "chunked")) {
            Fail(501, "the only transfer encoding taken is \"chunked\"");
            return false;
        }
        m_eState = State::ChunkSize;
    } else if (!lengths.empty()) {
        // Repeated Content-Length lines pass only when all hold the same number: "5" and "5" give
        // 5, while "5" and "6" give 400. A single "5, 5" also fails, since ParseDecimal rejects
        // the comma.
        size_t length = 0;
        for (const std::string& text : lengths) {
            size_t parsed = 0;
            // Comparing addresses picks out the first line, whose value sets the length the rest
            // must match.
            if (!ParseDecimal(text, parsed) || (&text != &lengths[0] && parsed != length)) {
                Fail(400, "the Content-Length is not one number");
                return false;
            }
            length = parsed;
        }
        // The declared length is refused before any body byte is kept.
        if (length > m_Limits.nMaxBodyBytes) {
            Fail(413, "the body is longer than " + std::to_string(m_Limits.nMaxBodyBytes) + " bytes");
            return false;
        }
        m_nRemaining = length;
        m_eState = State::Body;
    } else {
        // With neither framing header the request has no body. Any bytes after the head stay
        // pending as the start of the next request.
        m_eState = State::Done;
    }
    // 100-continue is honoured only when a body is still to come.
    m_bContinue = m_eState != State::Done && EqualNoCase(m_Request.Header("Expect"), "100-continue");
    return true;
}

// Each step moves to the next state while the buffer allows. The loop returns NeedMore when bytes
// run out, Complete at Done, and Failed once a check fails.
CHttpRequestReader::Result CHttpRequestReader::Run()
{
    for (;;) {
        switch (m_eState) {
        case State::Headers: {
            // Empty lines before a request are skipped, as clients may send them after a body.
            while (m_strPending.compare(0, 2, "\r\n") == 0)
                m_strPending.erase(0, 2);
            size_t end = m_strPending.find("\r\n\r\n");
            if (end == std::string::npos) {
                if (m_strPending.size() > m_Limits.nMaxHeaderBytes)
                    return Fail(431, "the request's header is longer than " +
                                         std::to_string(m_Limits.nMaxHeaderBytes) + " bytes");
                // Lines counted as they come, so that a flood of short lines ends early.
                size_t lines = 0;
                // The request line plus nMaxHeaderLines header lines are allowed, hence the +1.
                // With the default limit of 100, a 102nd CRLF fails before the blank line arrives.
                for (size_t p = m_strPending.find("\r\n"); p != std::string::npos; p = m_strPending.find("\r\n", p + 2))
                    ++lines;
                if (lines > m_Limits.nMaxHeaderLines + 1)
                    return Fail(431, "the request has more than " + std::to_string(m_Limits.nMaxHeaderLines) +
                                         " header lines");
                return Result::NeedMore;
            }
            // A head of exactly nMaxHeaderBytes, not counting the blank line, still passes.
            if (end > m_Limits.nMaxHeaderBytes)
                return Fail(431, "the request's header is longer than " + std::to_string(m_Limits.nMaxHeaderBytes) +
                                     " bytes");
            const std::string head = m_strPending.substr(0, end);
            // Removes the head and its four-byte terminator; whatever follows is body or the next
            // request.
            m_strPending.erase(0, end + 4);
            if (!ParseHead(head))
                return Result::Failed;
            break;
        }
        case State::Body: {
            // Never takes more than the declared length, so bytes of a pipelined request stay
            // pending.
            const size_t take = std::min(m_nRemaining, m_strPending.size());
            m_Request.strBody.append(m_strPending, 0, take);
            m_strPending.erase(0, take);
            m_nRemaining -= take;
            if (m_nRemaining > 0)
                return Result::NeedMore;
            m_eState = State::Done;
            break;
        }
        case State::ChunkSize: {
            size_t end = m_strPending.find("\r\n");
            if (end == std::string::npos) {
                if (m_strPending.size() > kMaxChunkLine)
                    return Fail(400, "a chunk size line is too long");
                return Result::NeedMore;
            }
            std::string line = m_strPending.substr(0, end);
            m_strPending.erase(0, end + 2);
            // "1a;name=x" becomes "1a", which is 26.
            line = Trim(line.substr(0, line.find(';'))); // extensions are ignored
            size_t size = 0;
            // The checked characters and at most 15 hex digits mean stoull below cannot throw or
            // overflow.
            if (line.empty() || line.size() > 15 || line.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
                return Fail(400, "a chunk size is not a hexadecimal number");
            size = std::stoull(line, nullptr, 16);
            // Compares against the room left rather than adding, and the body never passes the
            // limit, so nothing wraps. With a limit of 65536, a body of 65530 and a chunk of 10:
            // 10 > 6 gives 413.
            if (size > m_Limits.nMaxBodyBytes - m_Request.strBody.size())
                return Fail(413, "the body is longer than " + std::to_string(m_Limits.nMaxBodyBytes) + " bytes");
            if (size == 0) {
                m_eState = State::Trailers;
            } else {
                m_nRemaining = size;
                m_eState = State::ChunkData;
            }
            break;
        }
        case State::ChunkData: {
            const size_t take = std::min(m_nRemaining, m_strPending.size());
            m_Request.strBody.append(m_strPending, 0, take);
            m_strPending.erase(0, take);
            m_nRemaining -= take;
            if (m_nRemaining > 0)
                return Result::NeedMore;
            m_eState = State::ChunkEnd;
            break;
        }
        // The two bytes after the chunk data must be CRLF; anything else means the size line was
        // wrong.
        case State::ChunkEnd:
            if (m_strPending.size() < 2)
                return Result::NeedMore;
            if (m_strPending.compare(0, 2, "\r\n") != 0)
                return Fail(400, "a chunk does not end where its size says");
            m_strPending.erase(0, 2);
            m_eState = State::ChunkSize;
            break;
        case State::Trailers: {
            // Trailer lines are read and dropped, up to an empty line.
            size_t end = m_strPending.find("\r\n");
            if (end == std::string::npos) {
                // Counts the unfinished line together with the trailer lines already dropped.
                if (m_nTrailerBytes + m_strPending.size() > kMaxTrailerBytes)
                    return Fail(431, "the request's trailer is too long");
                return Result::NeedMore;
            }
            m_nTrailerBytes += end + 2;
            if (m_nTrailerBytes > kMaxTrailerBytes)
                return Fail(431, "the request's trailer is too long");
            m_strPending.erase(0, end + 2);
            // An empty line ends the trailers and the request.
            if (end == 0)
                m_eState = State::Done;
            break;
        }
        case State::Done:
            return Result::Complete;
        case State::Failed:
            return Result::Failed;
        }
    }
}

} // namespace exchange_server
