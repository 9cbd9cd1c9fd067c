// The six requests of the puzzle exchange as the game's pages start them, and the readers of
// their replies.
#pragma once

#include "net/ExchangeReplies.h"
#include "net/HttpConnection.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace exchange {

constexpr const char* kUploadPath = "tidewick/upload_puzzle.php";
constexpr const char* kEmailPath = "tidewick/email_puzzle.php";
constexpr const char* kRatePath = "tidewick/rate_puzzle.php";
constexpr const char* kListPath = "tidewick/download_puzzle.php";
constexpr const char* kDownloadPath = "tidewick/getpuzzlefile.php";
constexpr const char* kHighScoresPath = "tidewick/upload_highscores.php";

// The puzzle the creator saved just before the upload or e-mail dialog opened.
constexpr const char* kCachedPuzzle = "Puzzle\\cache.tmp";

// Request kinds.
constexpr int32_t kKindDownload = 1;
constexpr int32_t kKindRating = 2;
constexpr int32_t kKindTokens = 3;

// The most bytes of each text the exchange takes; the dialogs take no more while typing.
constexpr int kMaxNameBytes = 64;
constexpr int kMaxDescriptionBytes = 2000;
constexpr int kMaxAddressBytes = 254;
constexpr int kMaxSubjectBytes = 200;
constexpr int kMaxMessageBytes = 4000;
constexpr int kStringOneCopyAddress = 931;

// True when typing the character after text keeps an address field one e-mail address: no
// blanks or list separators, and a single "@".
bool KeepsOneAddress(const char* text, int character);
// 931 when the copy address holds more than one address (or the marks of a list), else 0.
int CopyAddressProblem(const char* cc);

// The string-table message for a dialog whose required fields are empty, or 0 when the form may
// be sent: 905 (no name) for the upload; 901 (no sender) before 902 (no address) for the e-mail.
int UploadFormProblem(const char* owner);
int EmailFormProblem(const char* sendBy, const char* address);

// Upload: "owner", "owner_desc", then the cached puzzle as "file". Null when the owner is empty
// or the cached puzzle cannot be read.
std::unique_ptr<CHttpRequest> StartPuzzleUpload(CHttpConnection& connection, const char* owner,
                                                const char* description);
// E-mail: "email", "sendby", "cc", "subject", "msg", then the cached puzzle as "file". Null when
// the sender or the address is empty or the cached puzzle cannot be read.
std::unique_ptr<CHttpRequest> StartPuzzleEmail(CHttpConnection& connection, const char* address, const char* sendBy,
                                               const char* cc, const char* subject, const char* message);
// Rating: "fileid", "rate" (1 to 5, 0 when none was chosen). Nobody waits for the reply: the
// connection keeps the worker until it ends. The puzzle's path is recorded in the rated-puzzles
// list (and saved) whether or not the request gets through.
void StartPuzzleRating(CHttpConnection& connection, int32_t fileId, int32_t rating, const char* puzzlePath);
// List: "type" (0 newest, 1 best rated, 2 most downloaded), "offset" 0, "count" 20.
std::unique_ptr<CHttpRequest> StartPuzzleList(CHttpConnection& connection, int32_t listType);
// Download: "file" = the exchange id. The reply is the puzzle file; see FinishPuzzleDownload. A
// reply longer than maxBytes (the largest level the game accepts) fails the request.
std::unique_ptr<CHttpRequest> StartPuzzleDownload(CHttpConnection& connection, int32_t fileId, size_t maxBytes);
// High scores: "name", "scores", "type" ("classic" or "combo").
std::unique_ptr<CHttpRequest> StartHighScoreUpload(CHttpConnection& connection, const char* name, int32_t score,
                                                   bool combo);

// "Puzzle\Download\f_<id>.puz": where a downloaded puzzle is kept.
std::string DownloadedPuzzlePath(int32_t fileId);
// True when that file exists already; the game then opens it without a request.
bool IsPuzzleDownloaded(int32_t fileId);

enum DownloadOutcome {
    kDownloadSaved = 0,      // the puzzle file is in place
    kDownloadNoReply = 1,    // the request holds no finished reply
    kDownloadRefused = 2,    // the HTTP status was not 200
    kDownloadNotLevel = 3,   // the bytes are not a level the game can play
    kDownloadNotWritten = 4, // the disk refused the file
};

struct DOWNLOAD_RESULT {
    DownloadOutcome m_nOutcome = kDownloadNoReply;
    // The level check's answer when it refused the bytes, else 0.
    int m_nLevelProblem = 0;
    // The puzzle's path (DownloadedPuzzlePath), for the game to start.
    std::string m_strPath;
};

// Checks a level file at a path on disk; 0 when it can be played, else a problem code of the
// caller's (the puzzle layer's level check sits above this one and is handed in). Without a
// check every download is refused.
using LevelFileCheck = std::function<int(const char* pathOnDisk)>;

// Writes a finished download's reply to a temporary file and renames it to the puzzle's path only
// when the HTTP status was 200 and the level check accepts the bytes; otherwise the temporary
// file is deleted and nothing is left behind that would block a later download.
DOWNLOAD_RESULT FinishPuzzleDownload(const CHttpRequest& request, int32_t fileId, const LevelFileCheck& check);

} // namespace exchange
