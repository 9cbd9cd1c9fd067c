// Routes, checks and replies of the exchange server.
#include "ExchangeServer.h"

#include "FormData.h"
#include "HttpFront.h"
#include "LevelUpload.h"
#include "ReplyText.h"
#include "platform/FileSystem.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace exchange_server {

namespace {

// Field sizes in bytes as the game sends them.
constexpr size_t kMaxNameBytes = 64;
constexpr size_t kMaxDescriptionBytes = 2000;
constexpr size_t kMaxAddressBytes = 254;
constexpr size_t kMaxSubjectBytes = 200;
constexpr size_t kMaxMessageBytes = 4000;
// Twenty bytes is enough for any int64 in decimal with its sign, so ParseInteger refuses longer
// text at once. A value of 19 or 20 digits that is past the int64 range still reaches strtoll and
// is caught there by ERANGE.
constexpr size_t kMaxNumberBytes = 20;
// List sends at most 20 entries and starts at most a million entries in. Values that are larger,
// missing or unreadable are clamped, not refused.
constexpr int kMaxListCount = 20;
constexpr int kMaxListOffset = 1000000;
// A mail hook gets this many seconds. Its watcher polls every 100 ms, so it gives up after 600
// polls and kills the program.
constexpr int kHookSeconds = 60;

// What the request did, for its log line; set by the handler, read by the logger on the same thread.
thread_local std::string t_strNote;

// Unix time in whole seconds. It is stored as nCreated and is also used for the one-hour upload
// window and for ratings.
int64_t NowSeconds()
{
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// Milliseconds since the epoch. Only SubmitScore uses these; everything else uses whole seconds.
int64_t NowMilliseconds()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// A decimal integer as the game writes it: an optional minus sign and digits, nothing else.
bool ParseInteger(const std::string& text, int64_t& value)
{
    // Empty text, or text longer than kMaxNumberBytes, is refused before any digit is looked at.
    if (text.empty() || text.size() > kMaxNumberBytes)
        return false;
    // i skips one leading minus. For example, "-42" passes with i = 1, while "-" alone has no
    // digits and fails. Signs like "+5", blanks like " 5" and suffixes like "5x" all fail the
    // digit loop.
    size_t i = text[0] == '-' ? 1 : 0;
    if (i == text.size())
        return false;
    for (size_t k = i; k < text.size(); ++k)
        if (text[k] < '0' || text[k] > '9')
            return false;
    // errno is cleared first because strtoll only sets it on failure. Text such as
    // "99999999999999999999" passes the digit check, but strtoll clamps it and sets ERANGE, so it
    // is refused rather than read as the maximum.
    errno = 0;
    long long parsed = std::strtoll(text.c_str(), nullptr, 10);
    if (errno == ERANGE)
        return false;
    // value is written only on success, so a caller's default survives a failed parse. List relies
    // on this.
    value = parsed;
    return true;
}

// Every answer, refusal or success, is built by MakeReply from a message and optional tokens. It
// is labelled windows-1252, the encoding that TextField converts incoming fields from.
void Reply(HTTP_REPLY& res, int status, const std::string& message, const std::string& tokens = {})
{
    res.nStatus = status;
    res.SetContent(MakeReply(message, tokens), "text/plain; charset=windows-1252");
}

// A refusal message also becomes the request's log note, so the log line records why the request
// failed.
void Refuse(HTTP_REPLY& res, int status, const std::string& message)
{
    t_strNote = message;
    Reply(res, status, message);
}

// A text field: present (unless optional), within its size, as stored (UTF-8, cleaned).
bool TextField(const CForm& form, HTTP_REPLY& res, const char* name, size_t maxBytes, bool required,
               std::string& out)
{
    // A missing optional field is treated the same as an empty one: out is cleared and the check
    // passes.
    const FORM_FIELD* field = form.Find(name);
    if (!field) {
        if (!required) {
            out.clear();
            return true;
        }
        Refuse(res, 400, std::string("The form has no \"") + name + "\" field.");
        return false;
    }
    // The limit applies to the raw bytes as sent, before conversion to UTF-8. The conversion can
    // lengthen text, since one windows-1252 byte above 0x7F becomes two or three UTF-8 bytes.
    if (field->strValue.size() > maxBytes) {
        Refuse(res, 413, std::string("The \"") + name + "\" field is longer than " + std::to_string(maxBytes) +
                             " bytes.");
        return false;
    }
    out = CleanText(Cp1252ToUtf8(field->strValue));
    return true;
}

bool IntegerField(const CForm& form, HTTP_REPLY& res, const char* name, int64_t& out)
{
    // On failure the refusal is already written to res, so callers only return.
    if (!ParseInteger(form.Text(name), out)) {
        Refuse(res, 400, std::string("The \"") + name + "\" field is not a number.");
        return false;
    }
    return true;
}

// One address, as a mail program takes it: no line breaks or blanks (no second header line and
// no second recipient), exactly one "@" with text on both sides, and not an option of a program.
bool PlainAddress(const std::string& address)
{
    // A leading '-' is refused because a program given the address as an argument would read it as
    // an option.
    if (address.empty() || address.size() > kMaxAddressBytes || address[0] == '-')
        return false;
    // Exactly one '@', with text on both sides. For example, "a@b" passes; "@b", "a@" and "a@b@c"
    // fail.
    size_t at = address.find('@');
    if (at == std::string::npos || at == 0 || at + 1 == address.size() || address.find('@', at + 1) != std::string::npos)
        return false;
    for (char c : address) {
        const auto byte = static_cast<unsigned char>(c);
        // Bytes up to 0x20 cover space, tab, CR, LF and the other control characters. Commas,
        // semicolons, angle brackets, quotes and backslashes are refused because they could add a
        // second recipient or quoting. Bytes above 0x7F pass.
        if (byte <= 0x20 || byte == 0x7F || c == ',' || c == ';' || c == '<' || c == '>' || c == '"' || c == '\\')
            return false;
    }
    return true;
}

bool HasLineBreak(const std::string& text) { return text.find_first_of("\r\n") != std::string::npos; }

// For example, 1 gives "Solvable in 1 crossing" and 7 gives "Solvable in 7 crossings". Upload
// stores this text as the puzzle's note, and List sends it back.
std::string CrossingsNote(int crossings)
{
    return "Solvable in " + std::to_string(crossings) + (crossings == 1 ? " crossing" : " crossings");
}

} // namespace

void LogLine(const std::string& text)
{
    // One mutex is shared by every thread so that lines written at the same time do not interleave
    // on stderr. The stamp and the line are built before locking, so the lock covers only the
    // write and flush.
    static std::mutex mutex;
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    // gmtime_r is the reentrant form, which matters because several request threads log at once.
    // Stamps are UTC in ISO 8601 form with a trailing Z.
    gmtime_r(&now, &parts);
    char stamp[32];
    std::strftime(stamp, sizeof(stamp), "%Y-%m-%dT%H:%M:%SZ", &parts);
    std::string line = std::string(stamp) + " " + text;
    // CR and LF anywhere in the text, including client names copied into notes, become spaces so
    // each entry stays on one line.
    for (char& c : line)
        if (c == '\n' || c == '\r')
            c = ' ';
    line += '\n';
    std::lock_guard lock(mutex);
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

namespace {

// Scratch folders of servers that died without cleaning up (a SIGKILL) are removed at start:
// a folder whose owner process is gone holds nothing anyone waits for.
void RemoveStaleScratch(const std::string& parent)
{
    // If the parent folder cannot be opened, the sweep is skipped silently and the constructor
    // still tries mkdtemp.
    DIR* folder = ::opendir(parent.c_str());
    if (!folder)
        return;
    while (dirent* entry = ::readdir(folder)) {
        const std::string name = entry->d_name;
        const std::string prefix = "tidewick-exchange-";
        // Only entries named like this server's scratch folders are considered.
        if (name.compare(0, prefix.size(), prefix) != 0)
            continue;
        const std::string path = parent + "/" + name;
        std::string pidText;
        // A missing or unreadable owner.pid leaves pidText empty. strtol then gives 0, and the
        // check below skips the folder.
        if (FILE* owner = std::fopen((path + "/owner.pid").c_str(), "r")) {
            char line[32] = {};
            if (std::fgets(line, sizeof(line), owner))
                pidText = line;
            std::fclose(owner);
        }
        const long pid = std::strtol(pidText.c_str(), nullptr, 10);
        struct stat info;
        // lstat is used so that a symbolic link with a scratch-folder name is not followed.
        // Entries that are not folders, and folders of other users, are left alone.
        if (pid <= 0 || ::lstat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid())
            continue;
        // kill with signal 0 only probes the process. Success means the owner still runs, and
        // EPERM means some process with that number exists. Only ESRCH (no such process) lets the
        // folder be removed.
        if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH)
            continue;
        // Only entries directly inside the folder are unlinked. If anything is left, such as a
        // subfolder, rmdir fails quietly and nothing is logged.
        if (DIR* inner = ::opendir(path.c_str())) {
            while (dirent* file = ::readdir(inner))
                if (std::strcmp(file->d_name, ".") != 0 && std::strcmp(file->d_name, "..") != 0)
                    ::unlink((path + "/" + file->d_name).c_str());
            ::closedir(inner);
        }
        if (::rmdir(path.c_str()) == 0)
            LogLine("removed the scratch folder " + path + " of a server that is gone");
    }
    ::closedir(folder);
}

} // namespace

CExchangeServer::CExchangeServer(SERVER_OPTIONS options, std::unique_ptr<IStorage> storage, std::string program)
    : m_Options(std::move(options)), m_pStorage(std::move(storage))
{
    // The solver's levels and the hook's puzzle files live in a private temporary folder.
    const char* temp = std::getenv("TMPDIR");
    // An unset or empty TMPDIR falls back to /tmp.
    const std::string parent = temp && *temp ? temp : "/tmp";
    // Stale folders are cleared before this server makes its own, so the sweep never meets its own
    // folder.
    RemoveStaleScratch(parent);
    std::string pattern = parent + "/tidewick-exchange-XXXXXX";
    // mkdtemp rewrites the X's in place, so it needs a writable, NUL-terminated buffer.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!::mkdtemp(buffer.data()))
        throw StorageError("cannot make a temporary folder from " + pattern);
    m_strScratchDir = buffer.data();
    m_strOwnerFile = m_strScratchDir + "/owner.pid";
    // owner.pid claims the folder for this process when later servers run RemoveStaleScratch. If
    // the file cannot be written, the folder has no readable pid and will never be swept.
    if (FILE* owner = std::fopen(m_strOwnerFile.c_str(), "w")) {
        std::fprintf(owner, "%ld\n", static_cast<long>(::getpid()));
        std::fclose(owner);
    }
    // The judge is made after the scratch folder exists, because it is handed that folder to work
    // in.
    m_pJudge = std::make_unique<CPuzzleJudge>(std::move(program), m_Options.strGameDir, m_strScratchDir, m_Options.Judge);

    FRONT_OPTIONS front;
    front.nThreads = m_Options.nThreads;
    front.nMaxConnections = m_Options.nMaxConnections;
    front.nMaxQueued = m_Options.nMaxQueued;
    front.nTimeoutSeconds = m_Options.nTimeoutSeconds;
    front.Limits.nMaxBodyBytes = m_Options.nMaxRequestBytes;
    // The front gets three callbacks. Handle serves each request. The second builds error replies
    // in the exchange's own format for statuses the front produces itself. The third logs those
    // replies, with dashes where other lines have method and path.
    m_pFront = std::make_unique<CHttpFront>(
        front, [this](const HTTP_REQUEST& req, HTTP_REPLY& res) { Handle(req, res); },
        [](int status, const std::string& message) {
            HTTP_REPLY reply;
            Reply(reply, status, message);
            return reply;
        },
        [](const std::string& address, const HTTP_REPLY& reply, const std::string& why) {
            LogLine(address + " - - " + std::to_string(reply.nStatus) + " " + std::to_string(reply.strBody.size()) +
                    "B " + why);
        });
}

CExchangeServer::~CExchangeServer()
{
    // The front goes first. m_bHooksClosed, set below under the lock, then stops RunMailHook from
    // adding any watcher after the threads are taken.
    m_pFront.reset();
    std::vector<std::thread> hooks;
    {
        std::lock_guard lock(m_HookMutex);
        m_bHooksClosed = true;
        // Running and ended watcher threads are moved out under the lock and joined outside it. A
        // running watcher's last step takes the same mutex; since its key is gone from m_Hooks, it
        // finds nothing and ends. Each join can wait up to the hook's time limit.
        for (auto& [id, hook] : m_Hooks)
            hooks.push_back(std::move(hook));
        m_Hooks.clear();
        for (std::thread& ended : m_EndedHooks)
            hooks.push_back(std::move(ended));
        m_EndedHooks.clear();
    }
    for (std::thread& hook : hooks)
        hook.join();
    ::unlink(m_strOwnerFile.c_str());
    ::rmdir(m_strScratchDir.c_str());
}

std::string CExchangeServer::ClientAddress(const HTTP_REQUEST& req) const
{
    // Behind a proxy or load balancer every request comes from it; it names the client in the
    // last X-Forwarded-For entry, over all lines of the header (a proxy that adds its own line
    // leaves the client's lines above it). Only a configured proxy is believed: anyone can send
    // the header.
    if (m_Options.strTrustedProxy.empty() || req.strRemoteAddress != m_Options.strTrustedProxy)
        return req.strRemoteAddress;
    const std::vector<std::string> lines = req.HeaderLines("X-Forwarded-For");
    if (lines.empty())
        return req.strRemoteAddress;
    const std::string& forwarded = lines.back();
    size_t comma = forwarded.rfind(',');
    std::string last = forwarded.substr(comma == std::string::npos ? 0 : comma + 1);
    while (!last.empty() && (last.front() == ' ' || last.front() == '\t'))
        last.erase(0, 1);
    while (!last.empty() && (last.back() == ' ' || last.back() == '\t'))
        last.pop_back();
    // Anything longer than 64 bytes, or containing more than hex digits, dots and colons, is not
    // taken as an address; the proxy's own address is used instead. This keeps stray text out of
    // the log and out of the per-address counts.
    if (last.empty() || last.size() > 64 || last.find_first_not_of("0123456789abcdefABCDEF.:") != std::string::npos)
        return req.strRemoteAddress;
    return last;
}

bool CExchangeServer::GameFileExists(const std::string& path) const
{
    // The level's path is turned into native form and resolved under the game folder. Only an
    // existing regular file counts, so a folder with that name does not.
    const std::string native = plat::ResolveExisting(m_Options.strGameDir, plat::ToNativePath(path));
    struct stat info;
    return ::stat(native.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

void CExchangeServer::Handle(const HTTP_REQUEST& req, HTTP_REPLY& res)
{
    using Handler = void (CExchangeServer::*)(const HTTP_REQUEST&, HTTP_REPLY&, const CForm&);
    // Each route maps an exact path to a member that receives the parsed form.
    static const std::pair<const char*, Handler> kRoutes[] = {
        {"/tidewick/upload_puzzle.php", &CExchangeServer::Upload},
        {"/tidewick/email_puzzle.php", &CExchangeServer::Email},
        {"/tidewick/rate_puzzle.php", &CExchangeServer::Rate},
        {"/tidewick/download_puzzle.php", &CExchangeServer::List},
        {"/tidewick/getpuzzlefile.php", &CExchangeServer::Download},
        {"/tidewick/upload_highscores.php", &CExchangeServer::Scores},
    };
    // The note is per thread, so it is cleared on entry as well as on exit. Otherwise a thread
    // serving many requests could carry one request's note into the next request's log line.
    t_strNote.clear();
    Handler handler = nullptr;
    for (const auto& [path, route] : kRoutes)
        if (req.strPath == path)
            handler = route;
    // A routed path with any method but POST gets 405. /health answers any method, / answers GET
    // and HEAD, and everything else gets 404.
    if (handler && req.strMethod == "POST") {
        CForm form;
        if (!form.Parse(req.Header("Content-Type"), req.strBody)) {
            Refuse(res, 400, "The request is not a form the exchange reads: " + form.Error() + ".");
        } else {
            // A StorageError from any handler becomes a 503 with a general message; the detail
            // goes only to the log. Other exceptions are not caught here.
            try {
                (this->*handler)(req, res, form);
            } catch (const StorageError& error) {
                LogLine(std::string("storage error: ") + error.what());
                Refuse(res, 503, "The exchange cannot reach its database; please try again later.");
            }
        }
    } else if (handler) {
        Refuse(res, 405, "The exchange takes this request only as a form sent with POST.");
    } else if (req.strPath == "/health") {
        Health(res);
    } else if (req.strPath == "/" && (req.strMethod == "GET" || req.strMethod == "HEAD")) {
        res.SetContent("Tidewick puzzle exchange\n", "text/plain");
    } else {
        Refuse(res, 404, "The exchange has no such page.");
    }
    // Each request handled here gets exactly one log line: client, method, path, status, body size
    // and, when set, the note.
    std::string line = ClientAddress(req) + " " + req.strMethod + " " + req.strPath + " " + std::to_string(res.nStatus) +
                       " " + std::to_string(res.strBody.size()) + "B";
    if (!t_strNote.empty())
        line += " " + t_strNote;
    LogLine(line);
    t_strNote.clear();
}

void CExchangeServer::Health(HTTP_REPLY& res)
{
    // The balancer's check: the database answers a query, so this instance can serve.
    try {
        // Listing one newest puzzle is a small query that proves the database answers. Its result
        // is thrown away.
        m_pStorage->ListPuzzles(ListOrder::Newest, 0, 1);
        res.SetContent("ok\n", "text/plain");
    } catch (const StorageError& error) {
        t_strNote = std::string("health: ") + error.what();
        res.nStatus = 503;
        res.SetContent("database unreachable\n", "text/plain");
    }
}

bool CExchangeServer::Bind()
{
    std::string error;
    // Binding is kept out of the constructor so a failure is logged and reported as false. On
    // success, the port the front reports is kept in m_nBoundPort.
    if (!m_pFront->Bind(m_Options.strListen, m_Options.nPort, error)) {
        LogLine(error);
        return false;
    }
    m_nBoundPort = m_pFront->Port();
    return true;
}

void CExchangeServer::Serve() { m_pFront->Serve(); }

void CExchangeServer::Stop() { m_pFront->Stop(); }

void CExchangeServer::Upload(const HTTP_REQUEST& req, HTTP_REPLY& res, const CForm& form)
{
    NEW_PUZZLE puzzle;
    // The checks run from cheapest to dearest: fields, name, file, the static level check, the
    // per-address hourly limit, the solver, the deadline, then storage. A refused upload therefore
    // stops before the solver when it can.
    if (!TextField(form, res, "owner", kMaxNameBytes, true, puzzle.strOwner) ||
        !TextField(form, res, "owner_desc", kMaxDescriptionBytes, false, puzzle.strDescription))
        return;
    if (puzzle.strOwner.empty())
        return Refuse(res, 400, "Please give the author's name.");
    const FORM_FIELD* file = form.Find("file");
    if (!file)
        return Refuse(res, 400, "The form has no \"file\" field.");
    // CheckUploadedLevel is handed GameFileExists so it can test the files a level names against
    // the game folder.
    LEVEL_CHECK check = CheckUploadedLevel(file->strValue, [this](const std::string& path) { return GameFileExists(path); });
    if (!check.bOk)
        return Refuse(res, 422, "Refused: " + check.strProblem);
    // Checked before the solver runs, so that one address cannot keep the solver to itself.
    if (m_Options.nUploadsPerClient > 0 &&
        m_pStorage->CountUploads(ClientAddress(req), NowSeconds() - 3600) >= m_Options.nUploadsPerClient)
        return Refuse(res, 429, "Refused: the limit of " + std::to_string(m_Options.nUploadsPerClient) +
                                    " uploads an hour from one address is reached; please try again later.");

    // The verdict decides the outcome. Unsolvable, Broken and a win needing zero crossings get
    // 422, and Busy gets 503. Solvable records its crossing count, and Undecided is stored without
    // one.
    JUDGEMENT judgement = m_pJudge->Judge(file->strValue);
    switch (judgement.verdict) {
    case Verdict::Unsolvable:
        return Refuse(res, 422, "Refused: this puzzle cannot be won. No sequence of crossings brings everyone across.");
    case Verdict::Broken:
        return Refuse(res, 422, "Refused: the game cannot load this puzzle (" + judgement.strDetail + ").");
    case Verdict::Busy:
        return Refuse(res, 503, "The exchange is busy checking other puzzles; please try again in a moment.");
    case Verdict::Solvable:
        if (judgement.nCrossings == 0)
            return Refuse(res, 422, "Refused: this puzzle is won before the first crossing.");
        // Only the Solvable case sets nCrossings; the log note below uses nCrossings >= 0 to tell
        // a settled count from an unsettled one.
        puzzle.nCrossings = judgement.nCrossings;
        puzzle.strNote = CrossingsNote(judgement.nCrossings);
        break;
    case Verdict::Undecided:
        break;
    }
    // Stored only while the client still waits for the answer: a puzzle stored after it gave
    // up would be uploaded again by a retry, and the player was told it failed.
    if (std::chrono::steady_clock::now() - req.Received > std::chrono::seconds(kUploadStoreSeconds))
        return Refuse(res, 503, "The exchange took too long checking this puzzle; it is not stored. Please try again.");
    // The raw uploaded bytes are stored, not converted or cleaned text.
    puzzle.strData = file->strValue;
    puzzle.strClient = ClientAddress(req);
    puzzle.nCreated = NowSeconds();
    const int64_t id = m_pStorage->AddPuzzle(puzzle);
    // For example, id 12 solved in 7 crossings logs "puzzle 12 stored; Solvable in 7 crossings".
    t_strNote = "puzzle " + std::to_string(id) + " stored; " +
                (puzzle.nCrossings >= 0 ? puzzle.strNote : "not settled: " + judgement.strDetail);
    std::string tokens;
    AppendInteger(tokens, id);
    AppendText(tokens, puzzle.strNote);
    Reply(res, 200, "Puzzle " + std::to_string(id) + " stored.", tokens);
}

void CExchangeServer::Email(const HTTP_REQUEST& req, HTTP_REPLY& res, const CForm& form)
{
    MAIL mail;
    // All five fields are size-checked and converted first; email and sendby are required, the
    // others optional.
    if (!TextField(form, res, "email", kMaxAddressBytes, true, mail.strRecipient) ||
        !TextField(form, res, "sendby", kMaxNameBytes, true, mail.strSender) ||
        !TextField(form, res, "cc", kMaxAddressBytes, false, mail.strCc) ||
        !TextField(form, res, "subject", kMaxSubjectBytes, false, mail.strSubject) ||
        !TextField(form, res, "msg", kMaxMessageBytes, false, mail.strMessage))
        return;
    // Line breaks are judged on the bytes sent: cleaning would have taken CR out already.
    for (const char* name : {"email", "sendby", "cc", "subject"})
        if (HasLineBreak(form.Text(name)))
            return Refuse(res, 400, std::string("Refused: the \"") + name + "\" field holds a line break.");
    // Addresses are judged on the cleaned UTF-8 text, while line breaks were judged above on the
    // raw bytes.
    if (!PlainAddress(mail.strRecipient))
        return Refuse(res, 400, "Refused: the address to send to is not one e-mail address.");
    if (!mail.strCc.empty() && !PlainAddress(mail.strCc))
        return Refuse(res, 400, "Refused: the copy address is not one e-mail address.");
    if (mail.strSender.empty())
        return Refuse(res, 400, "Please give the sender's name.");
    const FORM_FIELD* file = form.Find("file");
    if (!file)
        return Refuse(res, 400, "The form has no \"file\" field.");
    LEVEL_CHECK check = CheckUploadedLevel(file->strValue, [this](const std::string& path) { return GameFileExists(path); });
    if (!check.bOk)
        return Refuse(res, 422, "Refused: " + check.strProblem);
    mail.strPuzzle = file->strValue;
    mail.strClient = ClientAddress(req);
    mail.nCreated = NowSeconds();
    // QueueMail applies the configured mail limits. When it returns no id, nothing is queued and
    // no hook runs.
    std::optional<int64_t> id = m_pStorage->QueueMail(mail, m_Options.Mail);
    if (!id)
        return Refuse(res, 429, "Too many e-mails for now; please try again later.");
    t_strNote = "e-mail " + std::to_string(*id) + " queued";
    // The hook is optional. Without one, the mail only sits in storage, and no status is set for
    // it here.
    if (!m_Options.strMailHook.empty())
        RunMailHook(*id, mail);
    std::string tokens;
    AppendInteger(tokens, *id);
    Reply(res, 200, "The e-mail is queued.", tokens);
}

void CExchangeServer::RunMailHook(int64_t id, const MAIL& mail)
{
    // The puzzle goes to a file named after the mail's id in the private scratch folder, with mode
    // 0600, so the hook can read it by path. O_CLOEXEC keeps the descriptor from being inherited.
    const std::string puzzlePath = m_strScratchDir + "/outbox-" + std::to_string(id) + ".puz";
    int fd = ::open(puzzlePath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd >= 0) {
        // A failed or short write counts as failure: the partial file is removed and no hook
        // starts.
        ssize_t written = ::write(fd, mail.strPuzzle.data(), mail.strPuzzle.size());
        ::close(fd);
        if (written != static_cast<ssize_t>(mail.strPuzzle.size()))
            fd = -1;
    }
    if (fd < 0) {
        ::unlink(puzzlePath.c_str());
        LogLine("mail hook: cannot write the puzzle of e-mail " + std::to_string(id));
        return;
    }
    // The hook receives, in order: id, recipient, sender, copy address, subject, message and the
    // puzzle file's path.
    const int pid = SpawnProgram(m_Options.strMailHook,
                                 {std::to_string(id), mail.strRecipient, mail.strSender, mail.strCc, mail.strSubject,
                                  mail.strMessage, puzzlePath},
                                 -1);
    // If the hook cannot start, its puzzle file is removed at once, since no watcher will remove
    // it.
    if (pid < 0) {
        ::unlink(puzzlePath.c_str());
        LogLine("mail hook: cannot start " + m_Options.strMailHook);
        return;
    }
    // Threads of hooks that have ended are joined here, so that they do not pile up until shut-down.
    std::vector<std::thread> ended;
    // Ended threads are joined while m_HookMutex is held. This does not block on the mutex,
    // because each ended thread released it after moving itself to m_EndedHooks, so the join only
    // waits for that thread to finish exiting.
    std::lock_guard lock(m_HookMutex);
    ended.swap(m_EndedHooks);
    for (std::thread& done : ended)
        done.join();
    if (m_bHooksClosed)
        return;
    // Each watcher gets a unique key so it can find itself in m_Hooks when it ends.
    const uint64_t key = m_nNextHook++;
    // The watcher captures this. The destructor joins every watcher before the members go away.
    m_Hooks.emplace(key, std::thread([this, id, pid, puzzlePath, key] {
        int status = 0;
        int waited = 0;
        for (;;) {
            // The watcher polls with WNOHANG every 100 ms instead of blocking, so it can enforce
            // the time limit. EINTR just retries, and any other error ends the wait with status
            // -1.
            pid_t done = ::waitpid(pid, &status, WNOHANG);
            if (done == pid)
                break;
            if (done < 0 && errno != EINTR) {
                status = -1;
                break;
            }
            // After 600 polls of 100 ms, about 60 seconds, the child gets SIGKILL and a blocking
            // waitpid reaps it.
            if (++waited > kHookSeconds * 10) {
                ::kill(pid, SIGKILL);
                ::waitpid(pid, &status, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        ::unlink(puzzlePath.c_str());
        // The code follows shell convention: a normal exit gives its exit code, and a signal gives
        // 128 plus its number. For example, a hook killed after the time limit gives 137.
        const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
        LogLine("mail hook: e-mail " + std::to_string(id) + " exit status " + std::to_string(code));
        try {
            m_pStorage->SetMailStatus(id, code);
        } catch (const StorageError& error) {
            LogLine(std::string("storage error: ") + error.what());
        }
        // A thread cannot join itself, so the watcher moves its own thread object to m_EndedHooks.
        // The next RunMailHook or the destructor joins it. If the destructor has already taken it,
        // the key is missing and nothing happens.
        std::lock_guard own(m_HookMutex);
        auto self = m_Hooks.find(key);
        if (self != m_Hooks.end()) {
            m_EndedHooks.push_back(std::move(self->second));
            m_Hooks.erase(self);
        }
    }));
}

void CExchangeServer::Rate(const HTTP_REQUEST& req, HTTP_REPLY& res, const CForm& form)
{
    int64_t id = 0;
    int64_t rating = 0;
    // Both fileid and rate are required numbers.
    if (!IntegerField(form, res, "fileid", id) || !IntegerField(form, res, "rate", rating))
        return;
    // An out-of-range rating gets 200 with the token " 0", meaning not counted, rather than an
    // error status.
    if (rating < 1 || rating > 5) {
        t_strNote = "rating " + std::to_string(rating) + " ignored";
        return Reply(res, 200, "A rating is 1 to 5; this one is not counted.", " 0");
    }
    // Storage decides whether the puzzle exists and whether this address has already rated it. The
    // token is " 1" only when the vote counts.
    switch (m_pStorage->Rate(id, ClientAddress(req), static_cast<int>(rating), NowSeconds())) {
    case RateOutcome::NoPuzzle:
        return Refuse(res, 404, "There is no puzzle " + std::to_string(id) + ".");
    case RateOutcome::Repeated:
        t_strNote = "puzzle " + std::to_string(id) + " already rated from this address";
        return Reply(res, 200, "This puzzle was already rated from this address.", " 0");
    case RateOutcome::Counted:
        t_strNote = "puzzle " + std::to_string(id) + " rated " + std::to_string(rating);
        return Reply(res, 200, "Thank you for rating.", " 1");
    }
}

void CExchangeServer::List(const HTTP_REQUEST&, HTTP_REPLY& res, const CForm& form)
{
    int64_t type = 0;
    int64_t offset = 0;
    int64_t count = kMaxListCount;
    // Missing or unreadable numbers take their defaults: the newest 20 from the start.
    ParseInteger(form.Text("type"), type);
    ParseInteger(form.Text("offset"), offset);
    ParseInteger(form.Text("count"), count);
    // For example, type 7, offset -3 and count 50 become 0, 0 and 20. type chooses the order by
    // its ListOrder number.
    if (type < 0 || type > 2)
        type = 0;
    if (offset < 0)
        offset = 0;
    if (offset > kMaxListOffset)
        offset = kMaxListOffset;
    if (count <= 0 || count > kMaxListCount)
        count = kMaxListCount;
    std::vector<PUZZLE_ENTRY> entries =
        m_pStorage->ListPuzzles(static_cast<ListOrder>(type), static_cast<int>(offset), static_cast<int>(count));
    std::string tokens;
    // Each entry starts with a newline. A final newline closes the list only when it has at least
    // one entry.
    for (const PUZZLE_ENTRY& e : entries) {
        tokens += '\n';
        AppendInteger(tokens, e.nId);
        AppendText(tokens, e.strOwner);
        AppendText(tokens, e.strDescription);
        AppendText(tokens, e.strNote);
        AppendInteger(tokens, e.nRatingSum);
        AppendInteger(tokens, e.nRatingCount);
        AppendInteger(tokens, e.nDownloads);
        AppendText(tokens, e.strOwner);
    }
    if (!entries.empty())
        tokens += '\n';
    t_strNote = std::to_string(entries.size()) + " puzzles listed";
    Reply(res, 200, std::to_string(entries.size()) + " puzzles.", tokens);
}

void CExchangeServer::Download(const HTTP_REQUEST&, HTTP_REPLY& res, const CForm& form)
{
    int64_t id = 0;
    // Here "file" is the puzzle's number, whereas on upload the field of that name holds the
    // level's bytes.
    if (!IntegerField(form, res, "file", id))
        return;
    std::optional<std::string> data = m_pStorage->FetchPuzzle(id);
    if (!data)
        return Refuse(res, 404, "There is no puzzle " + std::to_string(id) + ".");
    t_strNote = "puzzle " + std::to_string(id) + " downloaded";
    // The stored bytes are sent back unchanged as binary content, not through MakeReply.
    res.nStatus = 200;
    res.SetContent(*data, "application/octet-stream");
}

void CExchangeServer::Scores(const HTTP_REQUEST&, HTTP_REPLY& res, const CForm& form)
{
    std::string name;
    int64_t score = 0;
    if (!TextField(form, res, "name", kMaxNameBytes, true, name) || !IntegerField(form, res, "scores", score))
        return;
    // type is compared as raw form text, with no conversion; only "classic" and "combo" pass.
    const std::string type = form.Text("type");
    if (type != "classic" && type != "combo")
        return Refuse(res, 400, "The score type is \"classic\" or \"combo\".");
    if (name.empty())
        return Refuse(res, 400, "Please give the player's name.");
    // The score must fit a non-negative 32-bit int: 0 to 2147483647.
    if (score < 0 || score > 0x7FFFFFFF)
        return Refuse(res, 400, "The score is out of range.");
    // SubmitScore returns the table, which the reply sends as one name and score per line.
    std::vector<SCORE_ENTRY> table = m_pStorage->SubmitScore(type, name, score, NowMilliseconds(), m_Options.nScoreRows);
    std::string tokens;
    for (const SCORE_ENTRY& entry : table) {
        tokens += '\n';
        AppendText(tokens, entry.strName);
        AppendInteger(tokens, entry.nScore);
    }
    if (!table.empty())
        tokens += '\n';
    t_strNote = type + " score " + std::to_string(score) + " for " + name;
    Reply(res, 200, "Best " + type + " scores.", tokens);
}

} // namespace exchange_server
