// Exchange requests: status, cancelling, and reading the reply.
#include "net/HttpRequest.h"

#include "core/Files.h"
#include "core/gfx_meta.h"

#include <chrono>
#include <string_view>

void HTTP_REQUEST_STATE::Advance(int32_t status)
{
    int32_t current = m_nStatus.load(std::memory_order_relaxed);
    while (current != kHttpCancelled && current < status &&
           !m_nStatus.compare_exchange_weak(current, status, std::memory_order_release, std::memory_order_relaxed)) {
    }
}

std::string ExtractReplyToken(const char* reply, size_t length)
{
    static constexpr std::string_view kOpen = "[TOKEN]";
    static constexpr std::string_view kClose = "[/TOKEN]";
    if (!reply)
        return std::string();
    const std::string_view text(reply, length);
    const size_t open = text.find(kOpen);
    if (open == std::string_view::npos)
        return std::string();
    const size_t start = open + kOpen.size();
    const size_t close = text.find(kClose, start);
    return std::string(text.substr(start, close == std::string_view::npos ? std::string_view::npos : close - start));
}

CHttpRequest::CHttpRequest(int32_t kind, std::string path, std::shared_ptr<HTTP_REQUEST_STATE> state)
    : m_nKind(kind), m_strPath(std::move(path)), m_pState(std::move(state))
{
}

// The worker, if it still runs, keeps the shared state alive and the connection joins it.
CHttpRequest::~CHttpRequest() = default;

const char* CHttpRequest::Reply() const
{
    return HasReply() ? m_pState->m_Reply.data() : "";
}

int64_t CHttpRequest::ReplyLength() const
{
    return HasReply() ? m_pState->m_nReplyLength : 0;
}

long CHttpRequest::HttpStatus() const
{
    // The worker writes the code before it publishes its outcome, and the page sees status 5 or
    // 7 only after that: from then on the code is there, even before the worker's last act.
    if (m_pState->m_nOutcome.load(std::memory_order_acquire) != kHttpCreated)
        return m_pState->m_nHttpStatus;
    std::lock_guard<std::mutex> lock(m_pState->m_Lock);
    return m_pState->m_bWorkerEnded ? m_pState->m_nHttpStatus : 0;
}

std::string CHttpRequest::FailureText() const
{
    std::lock_guard<std::mutex> lock(m_pState->m_Lock);
    return m_pState->m_bWorkerEnded ? m_pState->m_strError : std::string();
}

TransportFailure CHttpRequest::Failure() const
{
    std::lock_guard<std::mutex> lock(m_pState->m_Lock);
    return m_pState->m_bWorkerEnded ? m_pState->m_Failure : TransportFailure::None;
}

std::string CHttpRequest::RefusalReason() const
{
    // The worker keeps a refusal's body (a whole reply with a status other than 2xx) before it
    // publishes its failure; it is read only after that.
    if (m_pState->m_nOutcome.load(std::memory_order_acquire) != kHttpFailed || m_pState->m_nHttpStatus == 0 ||
        m_pState->m_Reply.empty())
        return std::string();
    CTokenReader reader;
    reader.Tokenize(
        ExtractReplyToken(m_pState->m_Reply.data(), static_cast<size_t>(m_pState->m_nReplyLength)).c_str(), 1);
    std::string word = reader.NextStdString();
    // A word of the exchange's own: lower-case letters and underscores, short.
    if (word.size() > 32 || word.find_first_not_of("abcdefghijklmnopqrstuvwxyz_") != std::string::npos)
        return std::string();
    return word;
}

void CHttpRequest::Cancel()
{
    // No waiting for the worker: it sees the flag within a second and ends on the state it
    // shares, which outlives this request; the connection joins it later. A page that cancels
    // therefore never holds up a frame.
    HTTP_REQUEST_STATE& state = *m_pState;
    state.m_bCancelRequested.store(true, std::memory_order_release);
    state.m_nStatus.store(kHttpCancelled, std::memory_order_release);
}

const std::string& CHttpRequest::GetReplyToken()
{
    if (!m_bTokenCached && HasReply()) {
        m_strToken = ExtractReplyToken(m_pState->m_Reply.data(), static_cast<size_t>(m_pState->m_nReplyLength));
        m_bTokenCached = true;
    }
    return m_strToken;
}

std::unique_ptr<CTokenReader> CHttpRequest::GetReplyTokens(size_t maxTokens)
{
    auto reader = std::make_unique<CTokenReader>();
    reader->Tokenize(GetReplyToken().c_str(), maxTokens);
    return reader;
}

bool CHttpRequest::SaveReply(const char* path) const
{
    if (!HasReply() || !path)
        return false;
    FileHandle* file = OpenFile(path, FILE_WRITE, true);
    if (!file)
        return false;
    const size_t length = static_cast<size_t>(m_pState->m_nReplyLength);
    const bool whole = length == 0 || WriteBytes(m_pState->m_Reply.data(), 1, length, file) == length;
    CloseFile(file);
    return whole;
}
