// Routes, checks and replies of the exchange server.
#include "ExchangeServer.h"

#include "FormData.h"
#include "LevelUpload.h"
#include "ReplyText.h"
#include "platform/FileSystem.h"

#include <httplib.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <deque>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace exchange_server {

namespace {

constexpr const char* kFormTypeHeader = "X-Tidewick-Form-Type";

// Field sizes in bytes as the game sends them.
constexpr size_t kMaxNameBytes = 64;
constexpr size_t kMaxDescriptionBytes = 2000;
constexpr size_t kMaxAddressBytes = 254;
constexpr size_t kMaxSubjectBytes = 200;
constexpr size_t kMaxMessageBytes = 4000;
constexpr size_t kMaxNumberBytes = 20;
constexpr int kMaxListCount = 20;
constexpr int kMaxListOffset = 1000000;
constexpr int kHookSeconds = 60;
constexpr int kListenBacklog = 1024;

// What the request did, for its log line; set by the handler, read by the logger on the same thread.
thread_local std::string t_strNote;
// The connection was taken beyond the limit: every request on it is refused.
thread_local bool t_bOverflow = false;

int64_t NowSeconds()
{
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

int64_t NowMilliseconds()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// A decimal integer as the game writes it: an optional minus sign and digits, nothing else.
bool ParseInteger(const std::string& text, int64_t& value)
{
    if (text.empty() || text.size() > kMaxNumberBytes)
        return false;
    size_t i = text[0] == '-' ? 1 : 0;
    if (i == text.size())
        return false;
    for (size_t k = i; k < text.size(); ++k)
        if (text[k] < '0' || text[k] > '9')
            return false;
    errno = 0;
    long long parsed = std::strtoll(text.c_str(), nullptr, 10);
    if (errno == ERANGE)
        return false;
    value = parsed;
    return true;
}

void Reply(httplib::Response& res, int status, const std::string& message, const std::string& tokens = {})
{
    res.status = status;
    res.set_content(MakeReply(message, tokens), "text/plain; charset=windows-1252");
}

void Refuse(httplib::Response& res, int status, const std::string& message)
{
    t_strNote = message;
    Reply(res, status, message);
}

// A text field: present (unless optional), within its size, as stored (UTF-8, cleaned).
bool TextField(const CForm& form, httplib::Response& res, const char* name, size_t maxBytes, bool required,
               std::string& out)
{
    const FORM_FIELD* field = form.Find(name);
    if (!field) {
        if (!required) {
            out.clear();
            return true;
        }
        Refuse(res, 400, std::string("The form has no \"") + name + "\" field.");
        return false;
    }
    if (field->strValue.size() > maxBytes) {
        Refuse(res, 413, std::string("The \"") + name + "\" field is longer than " + std::to_string(maxBytes) +
                             " bytes.");
        return false;
    }
    out = CleanText(Cp1252ToUtf8(field->strValue));
    return true;
}

bool IntegerField(const CForm& form, httplib::Response& res, const char* name, int64_t& out)
{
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
    if (address.empty() || address.size() > kMaxAddressBytes || address[0] == '-')
        return false;
    size_t at = address.find('@');
    if (at == std::string::npos || at == 0 || at + 1 == address.size() || address.find('@', at + 1) != std::string::npos)
        return false;
    for (char c : address) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7F || c == ',' || c == ';' || c == '<' || c == '>' || c == '"' || c == '\\')
            return false;
    }
    return true;
}

bool HasLineBreak(const std::string& text) { return text.find_first_of("\r\n") != std::string::npos; }

std::string CrossingsNote(int crossings)
{
    return "Solvable in " + std::to_string(crossings) + (crossings == 1 ? " crossing" : " crossings");
}

// Connections beyond the limit are answered by one extra thread, at once, with "busy"; the
// handler threads stay free for the connections within the limit.
class CLimitedQueue : public httplib::TaskQueue {
public:
    CLimitedQueue(int threads, int maxConnections) : m_nMax(static_cast<size_t>(maxConnections))
    {
        for (int i = 0; i < threads; ++i)
            m_Threads.emplace_back([this] { Work(m_Jobs, false); });
        m_Threads.emplace_back([this] { Work(m_Overflow, true); });
    }
    void enqueue(std::function<void()> fn) override
    {
        {
            std::lock_guard lock(m_Mutex);
            if (m_nTaken < m_nMax) {
                ++m_nTaken;
                m_Jobs.push_back(std::move(fn));
            } else {
                m_Overflow.push_back(std::move(fn));
            }
        }
        m_Ready.notify_all();
    }
    void shutdown() override
    {
        {
            std::lock_guard lock(m_Mutex);
            m_bStop = true;
        }
        m_Ready.notify_all();
        for (std::thread& thread : m_Threads)
            thread.join();
    }

private:
    void Work(std::deque<std::function<void()>>& jobs, bool overflow)
    {
        t_bOverflow = overflow;
        for (;;) {
            std::function<void()> job;
            {
                std::unique_lock lock(m_Mutex);
                m_Ready.wait(lock, [&] { return m_bStop || !jobs.empty(); });
                // Connections already accepted are served before the threads end.
                if (jobs.empty())
                    return;
                job = std::move(jobs.front());
                jobs.pop_front();
            }
            job();
            if (!overflow) {
                std::lock_guard lock(m_Mutex);
                --m_nTaken;
            }
        }
    }

    size_t m_nMax;
    size_t m_nTaken = 0;
    bool m_bStop = false;
    std::mutex m_Mutex;
    std::condition_variable m_Ready;
    std::deque<std::function<void()>> m_Jobs;
    std::deque<std::function<void()>> m_Overflow;
    std::vector<std::thread> m_Threads;
};

} // namespace

void LogLine(const std::string& text)
{
    static std::mutex mutex;
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    char stamp[32];
    std::strftime(stamp, sizeof(stamp), "%Y-%m-%dT%H:%M:%SZ", &parts);
    std::string line = std::string(stamp) + " " + text;
    for (char& c : line)
        if (c == '\n' || c == '\r')
            c = ' ';
    line += '\n';
    std::lock_guard lock(mutex);
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

CExchangeServer::CExchangeServer(SERVER_OPTIONS options, std::unique_ptr<IStorage> storage, std::string program)
    : m_Options(std::move(options)), m_pStorage(std::move(storage)), m_pHttp(std::make_unique<httplib::Server>())
{
    // The solver's levels and the hook's puzzle files live in a private temporary folder.
    const char* temp = std::getenv("TMPDIR");
    std::string pattern = std::string(temp && *temp ? temp : "/tmp") + "/tidewick-exchange-XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!::mkdtemp(buffer.data()))
        throw StorageError("cannot make a temporary folder from " + pattern);
    m_strScratchDir = buffer.data();
    m_pJudge = std::make_unique<CPuzzleJudge>(std::move(program), m_Options.strGameDir, m_strScratchDir, m_Options.Judge);
    Route();
}

CExchangeServer::~CExchangeServer()
{
    std::vector<std::thread> hooks;
    {
        std::lock_guard lock(m_HookMutex);
        hooks.swap(m_Hooks);
    }
    for (std::thread& hook : hooks)
        hook.join();
    ::rmdir(m_strScratchDir.c_str());
}

std::string CExchangeServer::ClientAddress(const httplib::Request& req) const
{
    // Behind a proxy or load balancer every request comes from it; it names the client in the
    // last X-Forwarded-For entry. Only a configured proxy is believed: anyone can send the header.
    if (m_Options.strTrustedProxy.empty() || req.remote_addr != m_Options.strTrustedProxy)
        return req.remote_addr;
    std::string forwarded = req.get_header_value("X-Forwarded-For");
    size_t comma = forwarded.rfind(',');
    std::string last = forwarded.substr(comma == std::string::npos ? 0 : comma + 1);
    while (!last.empty() && (last.front() == ' ' || last.front() == '\t'))
        last.erase(0, 1);
    while (!last.empty() && (last.back() == ' ' || last.back() == '\t'))
        last.pop_back();
    if (last.empty() || last.size() > 64 || last.find_first_not_of("0123456789abcdefABCDEF.:") != std::string::npos)
        return req.remote_addr;
    return last;
}

bool CExchangeServer::GameFileExists(const std::string& path) const
{
    const std::string native = plat::ResolveExisting(m_Options.strGameDir, plat::ToNativePath(path));
    struct stat info;
    return ::stat(native.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

void CExchangeServer::Route()
{
    httplib::Server& http = *m_pHttp;
    const int threads = m_Options.nThreads;
    const int connections = m_Options.nMaxConnections;
    http.new_task_queue = [threads, connections] { return new CLimitedQueue(threads, connections); };
    http.set_payload_max_length(m_Options.nMaxRequestBytes);
    http.set_read_timeout(m_Options.nTimeoutSeconds, 0);
    http.set_write_timeout(m_Options.nTimeoutSeconds, 0);
    http.set_keep_alive_timeout(m_Options.nTimeoutSeconds);
    http.set_keep_alive_max_count(100);

    // The form is parsed here from the raw body, so the content type is set aside before the
    // library would parse it itself.
    http.set_pre_routing_handler([](const httplib::Request& constReq, httplib::Response& res) {
        t_strNote.clear();
        if (t_bOverflow) {
            Refuse(res, 503, "The server is busy; please try again in a moment.");
            res.set_header("Connection", "close");
            return httplib::Server::HandlerResponse::Handled;
        }
        auto& req = const_cast<httplib::Request&>(constReq);
        auto type = req.headers.find("Content-Type");
        if (type != req.headers.end()) {
            std::string value = type->second;
            req.headers.erase(type);
            req.headers.emplace(kFormTypeHeader, value);
        }
        return httplib::Server::HandlerResponse::Unhandled;
    });

    using Handler = void (CExchangeServer::*)(const httplib::Request&, httplib::Response&, const CForm&);
    const std::pair<const char*, Handler> routes[] = {
        {"/tidewick/upload_puzzle.php", &CExchangeServer::Upload},
        {"/tidewick/email_puzzle.php", &CExchangeServer::Email},
        {"/tidewick/rate_puzzle.php", &CExchangeServer::Rate},
        {"/tidewick/download_puzzle.php", &CExchangeServer::List},
        {"/tidewick/getpuzzlefile.php", &CExchangeServer::Download},
        {"/tidewick/upload_highscores.php", &CExchangeServer::Scores},
    };
    for (const auto& [path, handler] : routes) {
        http.Post(path, [this, handler = handler](const httplib::Request& req, httplib::Response& res) {
            CForm form;
            if (!form.Parse(req.get_header_value(kFormTypeHeader), req.body)) {
                Refuse(res, 400, "The request is not a form the exchange reads: " + form.Error() + ".");
                return;
            }
            try {
                (this->*handler)(req, res, form);
            } catch (const StorageError& error) {
                LogLine(std::string("storage error: ") + error.what());
                Refuse(res, 503, "The exchange cannot reach its database; please try again later.");
            }
        });
    }
    http.Get("/", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("Tidewick puzzle exchange\n", "text/plain");
    });
    http.set_logger([this](const httplib::Request& req, const httplib::Response& res) {
        std::string line = ClientAddress(req) + " " + req.method + " " + req.path + " " + std::to_string(res.status) +
                           " " + std::to_string(res.body.size()) + "B";
        if (!t_strNote.empty())
            line += " " + t_strNote;
        LogLine(line);
        t_strNote.clear();
    });
    http.set_error_handler([](const httplib::Request&, httplib::Response& res) {
        if (res.body.empty()) {
            const char* message = res.status == 413   ? "The request is larger than the exchange takes."
                                  : res.status == 404 ? "The exchange has no such page."
                                                      : "The request could not be read.";
            Reply(res, res.status, message);
        }
    });
}

bool CExchangeServer::Bind()
{
    // The library listens with a backlog of 5, which drops connections that arrive in a burst
    // (the client then waits a second to try again); the socket is kept to listen longer.
    int listening = -1;
    m_pHttp->set_socket_options([&listening](int sock) {
        int yes = 1;
        ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
        listening = sock;
    });
    bool bound = BindPort();
    if (bound && listening >= 0)
        ::listen(listening, kListenBacklog);
    return bound;
}

bool CExchangeServer::BindPort()
{
    if (m_Options.nPort == 0) {
        m_nBoundPort = m_pHttp->bind_to_any_port(m_Options.strListen);
        if (m_nBoundPort <= 0) {
            LogLine("cannot listen on " + m_Options.strListen);
            return false;
        }
        return true;
    }
    if (!m_pHttp->bind_to_port(m_Options.strListen, m_Options.nPort)) {
        LogLine("cannot listen on " + m_Options.strListen + " port " + std::to_string(m_Options.nPort));
        return false;
    }
    m_nBoundPort = m_Options.nPort;
    return true;
}

void CExchangeServer::Serve() { m_pHttp->listen_after_bind(); }

void CExchangeServer::Stop() { m_pHttp->stop(); }

void CExchangeServer::Upload(const httplib::Request& req, httplib::Response& res, const CForm& form)
{
    NEW_PUZZLE puzzle;
    if (!TextField(form, res, "owner", kMaxNameBytes, true, puzzle.strOwner) ||
        !TextField(form, res, "owner_desc", kMaxDescriptionBytes, false, puzzle.strDescription))
        return;
    if (puzzle.strOwner.empty())
        return Refuse(res, 400, "Please give the author's name.");
    const FORM_FIELD* file = form.Find("file");
    if (!file)
        return Refuse(res, 400, "The form has no \"file\" field.");
    LEVEL_CHECK check = CheckUploadedLevel(file->strValue, [this](const std::string& path) { return GameFileExists(path); });
    if (!check.bOk)
        return Refuse(res, 422, "Refused: " + check.strProblem);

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
        puzzle.nCrossings = judgement.nCrossings;
        puzzle.strNote = CrossingsNote(judgement.nCrossings);
        break;
    case Verdict::Undecided:
        break;
    }
    puzzle.strData = file->strValue;
    puzzle.strClient = ClientAddress(req);
    puzzle.nCreated = NowSeconds();
    const int64_t id = m_pStorage->AddPuzzle(puzzle);
    t_strNote = "puzzle " + std::to_string(id) + " stored; " +
                (puzzle.nCrossings >= 0 ? puzzle.strNote : "not settled: " + judgement.strDetail);
    std::string tokens;
    AppendInteger(tokens, id);
    AppendText(tokens, puzzle.strNote);
    Reply(res, 200, "Puzzle " + std::to_string(id) + " stored.", tokens);
}

void CExchangeServer::Email(const httplib::Request& req, httplib::Response& res, const CForm& form)
{
    MAIL mail;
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
    std::optional<int64_t> id = m_pStorage->QueueMail(mail, m_Options.Mail);
    if (!id)
        return Refuse(res, 429, "Too many e-mails for now; please try again later.");
    t_strNote = "e-mail " + std::to_string(*id) + " queued";
    if (!m_Options.strMailHook.empty())
        RunMailHook(*id, mail);
    std::string tokens;
    AppendInteger(tokens, *id);
    Reply(res, 200, "The e-mail is queued.", tokens);
}

void CExchangeServer::RunMailHook(int64_t id, const MAIL& mail)
{
    const std::string puzzlePath = m_strScratchDir + "/outbox-" + std::to_string(id) + ".puz";
    int fd = ::open(puzzlePath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd >= 0) {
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
    const int pid = SpawnProgram(m_Options.strMailHook,
                                 {std::to_string(id), mail.strRecipient, mail.strSender, mail.strCc, mail.strSubject,
                                  mail.strMessage, puzzlePath},
                                 -1);
    if (pid < 0) {
        ::unlink(puzzlePath.c_str());
        LogLine("mail hook: cannot start " + m_Options.strMailHook);
        return;
    }
    std::lock_guard lock(m_HookMutex);
    m_Hooks.emplace_back([this, id, pid, puzzlePath] {
        int status = 0;
        int waited = 0;
        for (;;) {
            pid_t done = ::waitpid(pid, &status, WNOHANG);
            if (done == pid)
                break;
            if (done < 0 && errno != EINTR) {
                status = -1;
                break;
            }
            if (++waited > kHookSeconds * 10) {
                ::kill(pid, SIGKILL);
                ::waitpid(pid, &status, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        ::unlink(puzzlePath.c_str());
        const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
        LogLine("mail hook: e-mail " + std::to_string(id) + " exit status " + std::to_string(code));
        try {
            m_pStorage->SetMailStatus(id, code);
        } catch (const StorageError& error) {
            LogLine(std::string("storage error: ") + error.what());
        }
    });
}

void CExchangeServer::Rate(const httplib::Request& req, httplib::Response& res, const CForm& form)
{
    int64_t id = 0;
    int64_t rating = 0;
    if (!IntegerField(form, res, "fileid", id) || !IntegerField(form, res, "rate", rating))
        return;
    if (rating < 1 || rating > 5) {
        t_strNote = "rating " + std::to_string(rating) + " ignored";
        return Reply(res, 200, "A rating is 1 to 5; this one is not counted.", " 0");
    }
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

void CExchangeServer::List(const httplib::Request&, httplib::Response& res, const CForm& form)
{
    int64_t type = 0;
    int64_t offset = 0;
    int64_t count = kMaxListCount;
    // Missing or unreadable numbers take their defaults: the newest 20 from the start.
    ParseInteger(form.Text("type"), type);
    ParseInteger(form.Text("offset"), offset);
    ParseInteger(form.Text("count"), count);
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

void CExchangeServer::Download(const httplib::Request&, httplib::Response& res, const CForm& form)
{
    int64_t id = 0;
    if (!IntegerField(form, res, "file", id))
        return;
    std::optional<std::string> data = m_pStorage->FetchPuzzle(id);
    if (!data)
        return Refuse(res, 404, "There is no puzzle " + std::to_string(id) + ".");
    t_strNote = "puzzle " + std::to_string(id) + " downloaded";
    res.status = 200;
    res.set_content(*data, "application/octet-stream");
}

void CExchangeServer::Scores(const httplib::Request&, httplib::Response& res, const CForm& form)
{
    std::string name;
    int64_t score = 0;
    if (!TextField(form, res, "name", kMaxNameBytes, true, name) || !IntegerField(form, res, "scores", score))
        return;
    const std::string type = form.Text("type");
    if (type != "classic" && type != "combo")
        return Refuse(res, 400, "The score type is \"classic\" or \"combo\".");
    if (name.empty())
        return Refuse(res, 400, "Please give the player's name.");
    if (score < 0 || score > 0x7FFFFFFF)
        return Refuse(res, 400, "The score is out of range.");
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
