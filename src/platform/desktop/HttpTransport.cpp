// libcurl transfers: one easy handle per transfer, cancelled through the progress callback.
#include "platform/desktop/HttpTransport.h"

#include <curl/curl.h>

namespace plat {

namespace {

// How many successful HttpStartup calls are still unmatched by HttpShutdown; libcurl is
// initialised only on the step from 0 to 1 and cleaned up only on the step back to 0.
int g_nStartups = 0;

// Per-transfer state that the three callbacks share through their user pointer; it lives on
// PerformHttpTransfer's stack for the whole of curl_easy_perform.
struct TransferContext {
    HttpTransferEvents* pEvents = nullptr;
    size_t nMaxReply = 0;
    size_t nReceived = 0;
    bool bTooLarge = false;
    bool bSentReported = false;

    // The first of the header, body or upload-finished callbacks raises RequestSent; the flag
    // keeps the later ones from raising it again.
    void ReportSent()
    {
        if (!bSentReported) {
            bSentReported = true;
            pEvents->RequestSent();
        }
    }
};

size_t OnBody(char* data, size_t size, size_t count, void* user)
{
    auto* context = static_cast<TransferContext*>(user);
    const size_t bytes = size * count;
    context->ReportSent();
    // This compares against the room left rather than nReceived + bytes, so the sum cannot wrap;
    // nReceived never passes nMaxReply, so the subtraction cannot wrap either. With nMaxReply 100
    // and 90 received, a 20-byte piece exceeds the 10 left.
    if (bytes > context->nMaxReply - context->nReceived) {
        context->bTooLarge = true;
        // Returning this makes curl_easy_perform fail with a write error; bTooLarge is what lets
        // the caller report TooLarge instead of Failed.
        return CURL_WRITEFUNC_ERROR;
    }
    context->nReceived += bytes;
    context->pEvents->ReplyBytes(data, bytes);
    return bytes;
}

size_t OnHeader(char* data, size_t size, size_t count, void* user)
{
    // Headers count as the reply beginning; returning any size other than the one given would
    // abort the transfer.
    static_cast<TransferContext*>(user)->ReportSent();
    return size * count;
}

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t uploadTotal, curl_off_t uploaded)
{
    auto* context = static_cast<TransferContext*>(user);
    // uploadTotal is 0 for a GET, so only a POST reports here, once its whole body has gone out.
    if (uploadTotal > 0 && uploaded >= uploadTotal)
        context->ReportSent();
    // A non-zero return makes libcurl abort with CURLE_ABORTED_BY_CALLBACK, which maps to Stopped.
    return context->pEvents->StopRequested() ? 1 : 0;
}

} // namespace

bool HttpStartup()
{
    // Only the first start-up calls the global init; a failure leaves the count at 0, so a later
    // call tries again.
    if (g_nStartups == 0 && curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
        return false;
    ++g_nStartups;
    return true;
}

void HttpShutdown()
{
    // Shut-downs beyond the start-ups are ignored rather than driving the count negative.
    if (g_nStartups > 0 && --g_nStartups == 0)
        curl_global_cleanup();
}

HttpTransferResult PerformHttpTransfer(const HttpTransferOrder& order, HttpTransferEvents& events)
{
    HttpTransferResult result;
    CURL* curl = curl_easy_init();
    if (!curl) {
        result.strError = "the HTTP library could not start a transfer";
        return result;
    }
    TransferContext context;
    context.pEvents = &events;
    context.nMaxReply = order.nMaxReplyBytes;

    curl_slist* headers = nullptr;
    bool headersOk = true;
    for (const std::string& line : order.Headers) {
        // On failure curl_slist_append returns null and leaves the old list intact, so headers
        // still holds every line appended so far for curl_slist_free_all.
        curl_slist* grown = curl_slist_append(headers, line.c_str());
        if (!grown) {
            headersOk = false;
            break;
        }
        headers = grown;
    }
    // No "Expect: 100-continue" round trip before larger bodies.
    if (headersOk && order.pBody) {
        // A header with an empty value makes libcurl drop that header entirely.
        curl_slist* grown = curl_slist_append(headers, "Expect:");
        headersOk = grown != nullptr;
        if (grown)
            headers = grown;
    }
    // Zeroed so an empty message can be told apart from one libcurl filled in; libcurl writes to
    // it during curl_easy_perform.
    char errorText[CURL_ERROR_SIZE] = {};

    if (headersOk) {
        curl_easy_setopt(curl, CURLOPT_URL, order.strUrl.c_str());
        curl_easy_setopt(curl, CURLOPT_USERAGENT, order.strAgent.c_str());
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
        curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
        // Transfers run on worker threads: no signals, no redirects to other hosts, plain HTTP.
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
        // The loopback host is never reached through a proxy.
        curl_easy_setopt(curl, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, order.nConnectTimeoutSeconds);
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
        // With a limit of 1 byte a second, a host that sends nothing for nStallSeconds fails with
        // CURLE_OPERATION_TIMEDOUT, which counts as TimedOut.
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, order.nStallSeconds);
        curl_easy_setopt(curl, CURLOPT_TIMEOUT, order.nTotalTimeoutSeconds);
        if (order.pBody) {
            curl_easy_setopt(curl, CURLOPT_POST, 1L);
            // The explicit length makes libcurl send nBodyLength bytes instead of measuring the
            // body with strlen, so zero bytes in it are kept.
            curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(order.nBodyLength));
            curl_easy_setopt(curl, CURLOPT_POSTFIELDS, order.pBody);
        } else {
            curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
        }
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnBody);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &context);
        curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, OnHeader);
        curl_easy_setopt(curl, CURLOPT_HEADERDATA, &context);
        // The progress callback, which polls StopRequested, runs only while progress is enabled.
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &context);

        const CURLcode code = curl_easy_perform(curl);
        long status = 0;
        // Read even after a failure, so a reply whose status line arrived before the transfer
        // broke still reports its code; otherwise it is 0.
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        result.nHttpStatus = status;
        if (code == CURLE_OK) {
            result.outcome = HttpOutcome::Complete;
        } else if (code == CURLE_ABORTED_BY_CALLBACK) {
            result.outcome = HttpOutcome::Stopped;
        } else if (context.bTooLarge) {
            result.outcome = HttpOutcome::TooLarge;
        } else {
            result.outcome = HttpOutcome::Failed;
            switch (code) {
            case CURLE_COULDNT_RESOLVE_HOST:
            case CURLE_COULDNT_RESOLVE_PROXY:
            case CURLE_COULDNT_CONNECT: result.trouble = HttpTrouble::NoServer; break;
            case CURLE_OPERATION_TIMEDOUT: result.trouble = HttpTrouble::TimedOut; break;
            default: result.trouble = HttpTrouble::Broken; break;
            }
        }
        if (code != CURLE_OK)
            result.strError = errorText[0] ? errorText : curl_easy_strerror(code);
    } else {
        result.strError = "out of memory for the request headers";
    }
    // Freed only after the transfer is done with the list; a null list is accepted.
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return result;
}

} // namespace plat
