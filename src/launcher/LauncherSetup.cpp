// Command line, texts, settings, web addresses and the closing window's layout.
#include "launcher/LauncherSetup.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <sstream>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

// Turns the launcher's inputs into ready values: arguments into flags, size-capped regular files
// into a string table and settings, a site base into checked page addresses, and table texts into
// closing-window captions. ReadRegularFile is the one reader under both ReadStringTable and
// ReadSettings, so both share its refusals and caps. BuildClosingWindow wires its buttons to
// OpenPage through the caller's LinkActions and to the host's quit. It returns the empty countdown
// label for the caller to fill.
extern char** environ;

namespace launcher {

// Unknown arguments are an error only after a leading "-end"; otherwise they are ignored. A
// trailing "--script" with no file counts as unknown. When there are several unknown arguments,
// the error names the last one.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments)
{
    CommandLine line;
    line.closingWindow = !arguments.empty() && arguments[0] == "-end";
    for (size_t i = line.closingWindow ? 1 : 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--headless") {
            line.headless = true;
        } else if (argument == "--trace") {
            line.trace = true;
        } else if (argument == "--script" && i + 1 < arguments.size()) {
            line.script = arguments[++i];
        } else if (line.closingWindow) {
            line.error = "unknown argument: " + argument;
        }
    }
    return line;
}

bool ReadRegularFile(const std::string& path, std::string& bytes, size_t maxBytes)
{
    bytes.clear();
    // Opened without blocking, so that a pipe in the file's place cannot stall the launcher.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return false;
    struct stat info {};
    // The size is checked before any read, and the loop checks again because the file can grow
    // after fstat. With maxBytes 65536, a file that reaches 65537 bytes is refused, not truncated.
    bool good = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && static_cast<uint64_t>(info.st_size) <= maxBytes;
    if (good) {
        char buffer[8192];
        while (true) {
            const ssize_t got = ::read(fd, buffer, sizeof buffer);
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0 || bytes.size() + static_cast<size_t>(got) > maxBytes) {
                good = false;
                break;
            }
            if (got == 0)
                break;
            bytes.append(buffer, static_cast<size_t>(got));
        }
    }
    ::close(fd);
    // Partial appends are dropped so that bytes is empty whenever false is returned.
    if (!good)
        bytes.clear();
    return good;
}

bool IsLanguageFileName(const std::string& name)
{
    constexpr size_t kEnding = 5; // ".lang"
    // The shortest accepted name is three characters plus the ending, as "eng.lang" at 8. The
    // ending is matched without regard to case, so "ENG.LANG" passes too.
    if (name.size() < 3 + kEnding || name.size() > 255 || name[0] == '.')
        return false;
    for (char c : name)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F || c == '/' || c == '\\' || c == ':')
            return false;
    return strcasecmp(name.c_str() + name.size() - kEnding, ".lang") == 0;
}

bool ReadStringTable(const std::string& path, std::map<int, std::string>& out)
{
    std::string text;
    if (!ReadRegularFile(path, text, kMaxStringTableBytes))
        return false;
    auto white = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    size_t pos = 0;
    const size_t n = text.size();
    // Each pass parses one entry: optional whitespace, 1 to 9 digits, one space, optional
    // whitespace, then a quoted text. Reaching the end at an entry boundary is success.
    while (true) {
        while (pos < n && white(text[pos]))
            ++pos;
        if (pos >= n)
            return true;
        const size_t blank = text.find(' ', pos);
        // Capping the number at 9 digits keeps atoi within int: the largest, 999999999, is below
        // 2147483647.
        if (blank == std::string::npos || blank == pos || blank - pos > 9)
            return false;
        for (size_t i = pos; i < blank; ++i)
            if (text[i] < '0' || text[i] > '9')
                return false;
        const int number = std::atoi(text.substr(pos, blank - pos).c_str());
        pos = blank + 1;
        while (pos < n && white(text[pos]))
            ++pos;
        if (pos >= n || text[pos] != '"')
            return false;
        const size_t close = text.find('"', pos + 1);
        if (close == std::string::npos)
            return false;
        // The text runs to the next double quote, so it cannot hold one but may span lines.
        // emplace keeps the first entry for a repeated number, and entries already in out win too.
        // On a later format error, the entries added so far stay in out.
        out.emplace(number, text.substr(pos + 1, close - pos - 1));
        pos = close + 1;
    }
}

std::string SettingsPath()
{
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::string base;
    // Only an absolute XDG_CONFIG_HOME counts. If HOME is also unset or empty, the path becomes
    // relative to the working directory.
    if (config && config[0] == '/') {
        base = config;
    } else {
        const char* home = std::getenv("HOME");
        base = std::string(home && *home ? home : ".") + "/.config";
    }
    return base + "/tidewick/settings.ini";
}

Settings ReadSettings(const std::string& path)
{
    Settings settings;
    std::string bytes;
    if (!ReadRegularFile(path, bytes, kMaxSettingsBytes))
        return settings;
    std::istringstream in(bytes);
    std::string line;
    // Lines take the form Name=string:value; lines without "=" or without the "string:" prefix are
    // skipped. No whitespace is trimmed, so "SiteBase = string:x" is ignored. A later line for the
    // same name replaces an earlier one, and a trailing carriage return is dropped first.
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const size_t equals = line.find('=');
        if (equals == std::string::npos)
            continue;
        const std::string name = line.substr(0, equals);
        const std::string value = line.substr(equals + 1);
        if (value.rfind("string:", 0) != 0)
            continue;
        const std::string text = value.substr(7);
        if (name == "SiteBase")
            settings.siteBase = text;
        else if (name == "SupportAddress")
            settings.supportAddress = text;
        else if (name == "Language" && IsLanguageFileName(text))
            settings.language = text;
    }
    return settings;
}

namespace {

// Characters of a URL's host and path that need no quoting and mean nothing to a shell or to
// xdg-open's own option parsing.
bool UrlCharacter(char c)
{
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
        return true;
    for (char allowed : std::string("-._~:/%@!$&()*+,;=[]"))
        if (c == allowed)
            return true;
    return false;
}

WebAddress PageOn(const std::string& siteBase, const std::string& page)
{
    WebAddress result;
    std::string base = siteBase;
    size_t schemeEnd = 0;
    if (base.rfind("https://", 0) == 0)
        schemeEnd = 8;
    else if (base.rfind("http://", 0) == 0)
        schemeEnd = 7;
    if (!schemeEnd) {
        result.problem = "the site base \"" + siteBase + "\" is not an http:// or https:// address";
        return result;
    }
    if (!base.empty() && base.back() == '/')
        base.pop_back();
    if (base.size() <= schemeEnd || base[schemeEnd] == '/' || base[schemeEnd] == '-') {
        result.problem = "the site base \"" + siteBase + "\" names no host";
        return result;
    }
    for (char c : base) {
        if (!UrlCharacter(c)) {
            result.problem = "the site base \"" + siteBase + "\" holds a character that does not belong in an address";
            return result;
        }
    }
    result.address = base + page;
    return result;
}

// Example: "Write to %s (100%%)" with "a@b" gives "Write to a@b (100%)". A second %s is copied as
// written, as is a lone '%' at the end.
std::string Format(const std::string& format, const std::string& value)
{
    // Only the first %s is filled; "%%" is one percent sign.
    std::string text;
    bool filled = false;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '%' && i + 1 < format.size()) {
            if (format[i + 1] == 's' && !filled) {
                text += value;
                filled = true;
                ++i;
                continue;
            }
            if (format[i + 1] == '%') {
                text += '%';
                ++i;
                continue;
            }
        }
        text += format[i];
    }
    return text;
}

std::string Lookup(const std::map<int, std::string>& table, int number)
{
    auto found = table.find(number);
    return found == table.end() ? "<string not loaded>" : found->second;
}

void OpenPage(const WebAddress& page, const LinkActions& links)
{
    // A refused address is reported and never passed to open. Either callback may be empty, in
    // which case that step is skipped silently.
    if (!page.problem.empty()) {
        if (links.report)
            links.report("launcher: no web page opened: " + page.problem);
        return;
    }
    if (links.open && !links.open(page.address) && links.report)
        links.report("launcher: cannot start xdg-open for " + page.address);
}

} // namespace

WebAddress GamesPage(const std::string& siteBase) { return PageOn(siteBase, "/index.php?genre=casual"); }

WebAddress ExtrasPage(const std::string& siteBase) { return PageOn(siteBase, "/index.php?page=stuff.htm"); }

ClosingTexts TextsFrom(const std::map<int, std::string>& table, const Settings& settings)
{
    ClosingTexts texts;
    // Only the thanks text is formatted here; the countdown string keeps its %d unfilled, since
    // CCountdown::Text is what fills a %d.
    texts.thanks = Format(Lookup(table, kThanksString), settings.supportAddress);
    texts.otherGames = Lookup(table, kOtherGamesString);
    texts.countdown = Lookup(table, kCountdownString);
    texts.games = Lookup(table, kGamesCaption);
    texts.extras = Lookup(table, kExtrasCaption);
    texts.close = Lookup(table, kCloseCaption);
    return texts;
}

// Item order matters: the background is added first so it is drawn under everything, and hit
// testing returns the first hit-testable item in list order.
CLauncherLabel* BuildClosingWindow(CLauncherWindow& window, const ClosingTexts& texts, const Settings& settings,
                                   const LinkActions& links, LauncherHost& host)
{
    window.AddBackground("vcart/bk.jpg", 0, 0);
    CLauncherButton* games = window.AddButton("vcart/games2_normal.jpg", "vcart/games2_hot.jpg",
                                              "vcart/games2_press.jpg", 440, 425, texts.games);
    games->m_strName = "games";
    const std::string site = settings.siteBase;
    // The lambdas copy the site base and the link actions, so they stay valid after this call
    // returns. The host is captured by reference and must outlive the buttons.
    games->m_Action = [site, links] { OpenPage(GamesPage(site), links); };
    CLauncherButton* extras = window.AddButton("vcart/cheat_normal.jpg", "vcart/cheat_hot.jpg",
                                               "vcart/cheat_press.jpg", 560, 425, texts.extras);
    extras->m_strName = "extras";
    extras->m_Action = [site, links] { OpenPage(ExtrasPage(site), links); };
    CLauncherButton* close = window.AddButton("vcart/close_normal.jpg", "vcart/close_hot.jpg",
                                              "vcart/close_press.jpg", 440, 470, texts.close);
    close->m_strName = "close";
    close->m_Action = [&host] { host.PostQuit(0); };
    window.AddLabel(texts.thanks, 430, 60, 265, 0);
    window.AddLabel(texts.otherGames, 430, 205, 265, 0);
    CLauncherLabel* countdown = window.AddLabel(std::string(), 430, 360, 265, 0);
    countdown->m_strName = "countdown";
    return countdown;
}

bool Spawn(const std::string& program, const std::vector<std::string>& arguments)
{
    // argv points into program and arguments, which must outlive the spawn call; program doubles
    // as argv[0], and the list ends with the required null pointer. A name without '/' is searched
    // on PATH by posix_spawnp. The child is not waited for.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t child = 0;
    const int result = program.find('/') == std::string::npos
                           ? posix_spawnp(&child, program.c_str(), nullptr, nullptr, argv.data(), environ)
                           : posix_spawn(&child, program.c_str(), nullptr, nullptr, argv.data(), environ);
    return result == 0;
}

} // namespace launcher
