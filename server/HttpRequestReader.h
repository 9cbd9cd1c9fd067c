// Reads HTTP/1.x requests from the bytes of a connection as they arrive, holding no more than
// the limits allow: the header block is capped in size and line count, and the body (given by
// Content-Length or sent in chunks) is refused as soon as it would pass the body limit, before
// more of it is kept.
#pragma once

#include "HttpMessage.h"

#include <cstddef>
#include <string>

namespace exchange_server {

struct HTTP_LIMITS {
    size_t nMaxBodyBytes = 64 * 1024;
    size_t nMaxHeaderBytes = 16 * 1024; // request line and header lines together
    size_t nMaxHeaderLines = 100;
};

class CHttpRequestReader {
public:
    enum class Result { NeedMore, Complete, Failed };

    explicit CHttpRequestReader(HTTP_LIMITS limits) : m_Limits(limits) {}
    // Takes the next bytes; reads on as far as they go. After Complete the request is in
    // Request() and bytes after it wait for Next(); after Failed, Status() and Error() say why.
    Result Feed(const char* bytes, size_t count);
    // Starts on the next request of the connection with the bytes already received.
    Result Next();
    HTTP_REQUEST& Request() { return m_Request; }
    int Status() const { return m_nStatus; }
    const std::string& Error() const { return m_strError; }
    // Some bytes of a request (not only of finished ones) have arrived.
    bool Started() const { return m_eState != State::Headers || !m_strPending.empty(); }
    // The client waits for "100 Continue" before it sends the body; true once, after the headers.
    bool TakeContinue();

private:
    enum class State { Headers, Body, ChunkSize, ChunkData, ChunkEnd, Trailers, Done, Failed };

    Result Run();
    Result Fail(int status, std::string error);
    bool ParseHead(const std::string& head);

    HTTP_LIMITS m_Limits;
    State m_eState = State::Headers;
    std::string m_strPending; // received, not yet taken into the request
    HTTP_REQUEST m_Request;
    size_t m_nRemaining = 0; // of the body or of the current chunk
    size_t m_nTrailerBytes = 0;
    bool m_bContinue = false;
    int m_nStatus = 0;
    std::string m_strError;
};

} // namespace exchange_server
