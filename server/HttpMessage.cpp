// HTTP request header look-up and reply formatting.
#include "HttpMessage.h"

#include <cctype>

namespace exchange_server {

// Lengths are compared first, so strings of different sizes fail without a byte loop. Each byte
// goes through unsigned char before tolower, because a negative char value from a byte of 0x80 or
// above would be out of tolower's allowed range.
bool EqualNoCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Returns the first line whose name matches. A missing header and a header sent with an empty
// value both give an empty string, so callers cannot tell them apart.
std::string HTTP_REQUEST::Header(const std::string& name) const
{
    for (const auto& [key, value] : Headers)
        if (EqualNoCase(key, name))
            return value;
    return {};
}

std::vector<std::string> HTTP_REQUEST::HeaderLines(const std::string& name) const
{
    std::vector<std::string> lines;
    for (const auto& [key, value] : Headers)
        if (EqualNoCase(key, name))
            lines.push_back(value);
    return lines;
}

// Any code not listed still gets a status line, ending in "Unknown".
const char* StatusText(int status)
{
    switch (status) {
    case 100: return "Continue";
    case 200: return "OK";
    case 400: return "Bad Request";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 408: return "Request Timeout";
    case 411: return "Length Required";
    case 413: return "Payload Too Large";
    case 422: return "Unprocessable Entity";
    case 429: return "Too Many Requests";
    case 431: return "Request Header Fields Too Large";
    case 500: return "Internal Server Error";
    case 501: return "Not Implemented";
    case 503: return "Service Unavailable";
    case 505: return "HTTP Version Not Supported";
    default: return "Unknown";
    }
}

// Content-Type and Content-Length always come first, built from the reply's own fields. Keep-alive
// is announced only when the caller allows it and the reply does not set bClose. For example, a
// 404 with body "no" and keepAlive false gives "HTTP/1.1 404 Not Found", the two headers with
// "Content-Length: 2", "Connection: close", a blank line and "no".
std::string FormatReply(const HTTP_REPLY& reply, bool keepAlive)
{
    std::string out = "HTTP/1.1 " + std::to_string(reply.nStatus) + " " + StatusText(reply.nStatus) + "\r\n";
    out += "Content-Type: " + reply.strContentType + "\r\n";
    out += "Content-Length: " + std::to_string(reply.strBody.size()) + "\r\n";
    for (const auto& [key, value] : reply.Headers)
        out += key + ": " + value + "\r\n";
    out += keepAlive && !reply.bClose ? "Connection: keep-alive\r\n\r\n" : "Connection: close\r\n\r\n";
    out += reply.strBody;
    return out;
}

} // namespace exchange_server
