// One HTTP request as the front reader hands it to a request thread, and the reply made for it.
#pragma once

#include <chrono>
#include <string>
#include <utility>
#include <vector>

namespace exchange_server {

struct HTTP_REQUEST {
    std::string strMethod;
    std::string strPath;  // the target before any "?"
    std::string strQuery; // after the "?", without it
    std::vector<std::pair<std::string, std::string>> Headers; // every line, in order
    std::string strBody;
    std::string strRemoteAddress;
    bool bKeepAlive = true;
    std::chrono::steady_clock::time_point Received; // when its last byte arrived

    // The value of the first line with this name (names compared ignoring case); empty when none.
    std::string Header(const std::string& name) const;
    // Every line with this name, in order.
    std::vector<std::string> HeaderLines(const std::string& name) const;
};

struct HTTP_REPLY {
    int nStatus = 200;
    std::string strContentType = "text/plain; charset=utf-8";
    std::vector<std::pair<std::string, std::string>> Headers;
    std::string strBody;
    bool bClose = false; // the connection ends after this reply

    void SetContent(std::string body, std::string contentType)
    {
        strBody = std::move(body);
        strContentType = std::move(contentType);
    }
};

const char* StatusText(int status);
// The whole reply as sent: status line, headers with the body's length, the body.
std::string FormatReply(const HTTP_REPLY& reply, bool keepAlive);
bool EqualNoCase(const std::string& a, const std::string& b);

} // namespace exchange_server
