// The exchange's requests: their forms, and what the game takes from their replies.
#include "net/ExchangeRequests.h"

#include "core/Files.h"
#include "net/HttpForm.h"
#include "net/RatedPuzzles.h"
#include "platform/FileSystem.h"

#include <cstdio>
#include <cstring>
#include <string_view>

namespace exchange {

namespace {

// Null and "" both count as empty, so a caller may pass either for an unfilled field.
bool IsEmpty(const char* text) { return !text || !*text; }

// Lets optional fields be sent as empty strings when a dialog passes null.
const char* OrEmpty(const char* text) { return text ? text : ""; }

} // namespace

int UploadFormProblem(const char* owner) { return IsEmpty(owner) ? 905 : 0; }

bool KeepsOneAddress(const char* text, int character)
{
    // Blank, tab, comma, semicolon, angle brackets and the double quote are refused wherever they
    // appear.
    static constexpr std::string_view kSeparators = " \t,;<>\"";
    if (kSeparators.find(static_cast<char>(character)) != std::string_view::npos)
        return false;
    // An '@' passes only while text holds none yet; a null text counts as holding none.
    return character != '@' || !text || std::strchr(text, '@') == nullptr;
}

int CopyAddressProblem(const char* cc)
{
    std::string text;
    // Each character is judged against the text before it, as if typed one by one: "a@b,c" stops
    // at the comma and "a@b@c" at the second '@'; a null or empty cc gives 0.
    for (const char* c = cc ? cc : ""; *c; ++c) {
        if (!KeepsOneAddress(text.c_str(), static_cast<unsigned char>(*c)))
            return kStringOneCopyAddress;
        text += *c;
    }
    return 0;
}

int EmailFormProblem(const char* sendBy, const char* address)
{
    if (IsEmpty(sendBy))
        return 901;
    if (IsEmpty(address))
        return 902;
    return 0;
}

std::unique_ptr<CHttpRequest> StartPuzzleUpload(CHttpConnection& connection, const char* owner,
                                                const char* description)
{
    // Checked again here, so a caller that skipped the dialog's check gets null instead of a
    // request with no owner.
    if (UploadFormProblem(owner) != 0)
        return nullptr;
    CHttpForm form;
    form.SetField("owner", owner);
    form.SetField("owner_desc", OrEmpty(description));
    // If the cached puzzle cannot be added as the file part, no request is started and the caller
    // gets null.
    if (!form.AddFileField("file", kCachedPuzzle))
        return nullptr;
    return connection.StartRequest(kUploadPath, kKindTokens, &form);
}

std::unique_ptr<CHttpRequest> StartPuzzleEmail(CHttpConnection& connection, const char* address, const char* sendBy,
                                               const char* cc, const char* subject, const char* message)
{
    if (EmailFormProblem(sendBy, address) != 0)
        return nullptr;
    CHttpForm form;
    form.SetField("email", address);
    form.SetField("sendby", sendBy);
    form.SetField("cc", OrEmpty(cc));
    form.SetField("subject", OrEmpty(subject));
    form.SetField("msg", OrEmpty(message));
    if (!form.AddFileField("file", kCachedPuzzle))
        return nullptr;
    return connection.StartRequest(kEmailPath, kKindTokens, &form);
}

void StartPuzzleRating(CHttpConnection& connection, int32_t fileId, int32_t rating, const char* puzzlePath)
{
    CHttpForm form;
    form.SetIntField("fileid", fileId);
    form.SetIntField("rate", rating);
    // Dropping the request leaves its worker to the connection, which joins it once it ends.
    connection.StartRequest(kRatePath, kKindRating, &form);
    // Recorded straight after the request starts, without waiting for its outcome.
    CRatedPuzzles rated;
    rated.Add(puzzlePath);
    rated.Save();
}

std::unique_ptr<CHttpRequest> StartPuzzleList(CHttpConnection& connection, int32_t listType)
{
    CHttpForm form;
    form.SetIntField("type", listType);
    form.SetIntField("offset", 0);
    // Asks for exactly as many entries as ReadPuzzleList keeps.
    form.SetIntField("count", kMaxListEntries);
    return connection.StartRequest(kListPath, kKindTokens, &form);
}

std::unique_ptr<CHttpRequest> StartPuzzleDownload(CHttpConnection& connection, int32_t fileId, size_t maxBytes)
{
    CHttpForm form;
    form.SetIntField("file", fileId);
    // The connection lowers maxBytes to CHttpConnection::kMaxReplyBytes when it is larger.
    return connection.StartRequest(kDownloadPath, kKindDownload, &form, maxBytes);
}

std::unique_ptr<CHttpRequest> StartHighScoreUpload(CHttpConnection& connection, const char* name, int32_t score,
                                                   bool combo)
{
    CHttpForm form;
    form.SetField("name", OrEmpty(name));
    form.SetIntField("scores", score);
    form.SetField("type", combo ? "combo" : "classic");
    return connection.StartRequest(kHighScoresPath, kKindTokens, &form);
}

std::string DownloadedPuzzlePath(int32_t fileId)
{
    // 64 bytes is ample: the 18-character prefix, at most 11 characters for a 32-bit id such as
    // -2147483648, and ".puz" make 33.
    char path[64];
    std::snprintf(path, sizeof path, "Puzzle\\Download\\f_%d.puz", static_cast<int>(fileId));
    return path;
}

bool IsPuzzleDownloaded(int32_t fileId) { return FileExists(DownloadedPuzzlePath(fileId).c_str()); }

DOWNLOAD_RESULT FinishPuzzleDownload(const CHttpRequest& request, int32_t fileId, const LevelFileCheck& check)
{
    DOWNLOAD_RESULT result;
    result.m_strPath = DownloadedPuzzlePath(fileId);
    // Nothing is written to disk until the reply is known to be finished with status 200; any
    // other status, 204 included, is kDownloadRefused.
    if (!request.HasReply()) {
        result.m_nOutcome = kDownloadNoReply;
        return result;
    }
    if (request.HttpStatus() != 200) {
        result.m_nOutcome = kDownloadRefused;
        return result;
    }
    // The reply goes to a .part file first, so a half-written or rejected file never sits at the
    // .puz path, where IsPuzzleDownloaded would take it as a finished download.
    char temporary[64];
    std::snprintf(temporary, sizeof temporary, "Puzzle\\Download\\f_%d.part", static_cast<int>(fileId));
    // Writes go to the data folder; the check and the rename use the file's path there.
    const std::string onDisk = plat::ResolveExisting(DataFolder(), temporary);
    if (!request.SaveReply(temporary)) {
        std::remove(onDisk.c_str());
        result.m_nOutcome = kDownloadNotWritten;
        return result;
    }
    // Without a check nothing is trusted.
    const int problem = check ? check(onDisk.c_str()) : -1;
    if (problem != 0) {
        std::remove(onDisk.c_str());
        result.m_nOutcome = kDownloadNotLevel;
        result.m_nLevelProblem = problem;
        return result;
    }
    const std::string target = plat::ResolveExisting(DataFolder(), result.m_strPath);
    // Only a file that passed the check is moved to the .puz path; if the rename fails the
    // temporary file is removed and the outcome is kDownloadNotWritten.
    if (std::rename(onDisk.c_str(), target.c_str()) != 0) {
        std::remove(onDisk.c_str());
        result.m_nOutcome = kDownloadNotWritten;
        return result;
    }
    result.m_nOutcome = kDownloadSaved;
    return result;
}

} // namespace exchange
