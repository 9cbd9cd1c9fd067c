// File system helpers: path spelling, case-insensitive lookup, executable folder, XDG folders.
#include "platform/FileSystem.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace plat {
namespace {

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (LowerAscii(a[i]) != LowerAscii(b[i]))
            return false;
    return true;
}

bool Exists(const std::string& path)
{
    struct stat info;
    return ::lstat(path.c_str(), &info) == 0;
}

// The entry of folder whose name matches name ignoring case; the smallest such name when several
// match, so the choice does not depend on the order the directory lists them in.
std::string FindIgnoringCase(const std::string& folder, std::string_view name)
{
    std::error_code error;
    fs::directory_iterator entries(folder.empty() ? fs::path(".") : fs::path(folder), error);
    std::string best;
    if (error)
        return best;
    for (auto it = entries; it != fs::directory_iterator(); it.increment(error)) {
        if (error)
            break;
        std::string candidate = it->path().filename().string();
        if (EqualIgnoringCase(candidate, name) && (best.empty() || candidate < best))
            best = candidate;
    }
    return best;
}

std::string Append(const std::string& base, std::string_view part)
{
    if (base.empty())
        return std::string(part);
    if (base.back() == '/')
        return base + std::string(part);
    return base + "/" + std::string(part);
}

std::string HomeFolder()
{
    const char* home = std::getenv("HOME");
    if (home && *home)
        return home;
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir && *entry->pw_dir)
        return entry->pw_dir;
    return ".";
}

// An XDG base folder: the variable when it holds an absolute path, else the default below home.
std::string XdgFolder(const char* variable, const char* fallbackBelowHome)
{
    const char* value = std::getenv(variable);
    if (value && value[0] == '/')
        return value;
    return HomeFolder() + "/" + fallbackBelowHome;
}

} // namespace

std::string ToNativePath(std::string_view path)
{
    std::string native(path);
    for (char& c : native)
        if (c == '\\')
            c = '/';
    return native;
}

bool IsAbsolutePath(std::string_view path) { return !path.empty() && (path[0] == '/' || path[0] == '\\'); }

std::string JoinPath(const std::string& base, std::string_view path)
{
    std::string native = ToNativePath(path);
    if (IsAbsolutePath(native) || base.empty())
        return native;
    if (native.empty())
        return base;
    return Append(base, native);
}

std::string ResolveExisting(const std::string& base, std::string_view path)
{
    // An absolute path that exists as spelled (a file the dialog listed, whose name may hold a
    // backslash) is that file.
    if (!path.empty() && path[0] == '/' && path.find('\\') != std::string_view::npos && Exists(std::string(path)))
        return std::string(path);
    std::string joined = JoinPath(base, path);
    if (Exists(joined))
        return joined;

    // Walk the relative part component by component, keeping what exists and looking up the
    // first missing one ignoring case; the rest stays as spelled once nothing matches.
    std::string native = ToNativePath(path);
    std::string current = IsAbsolutePath(native) ? std::string("/") : base;
    std::vector<std::string_view> parts;
    std::string_view rest = native;
    while (!rest.empty()) {
        size_t slash = rest.find('/');
        std::string_view part = rest.substr(0, slash);
        if (!part.empty())
            parts.push_back(part);
        if (slash == std::string_view::npos)
            break;
        rest.remove_prefix(slash + 1);
    }
    bool lookingUp = true;
    for (std::string_view part : parts) {
        std::string next = Append(current, part);
        if (lookingUp && part != "." && part != ".." && !Exists(next)) {
            std::string found = FindIgnoringCase(current, part);
            if (found.empty())
                lookingUp = false;
            else
                next = Append(current, found);
        }
        current = next;
    }
    if (!native.empty() && native.back() == '/' && !current.empty() && current.back() != '/')
        current += '/';
    return current.empty() ? joined : current;
}

std::string CurrentFolder()
{
    std::error_code error;
    fs::path current = fs::current_path(error);
    return error ? std::string() : current.string();
}

bool SetCurrentFolder(const std::string& folder) { return ::chdir(folder.c_str()) == 0; }

std::string ExecutableFolder()
{
    std::error_code error;
    fs::path exe = fs::read_symlink("/proc/self/exe", error);
    return error ? std::string() : exe.parent_path().string();
}

bool CanWriteInFolder(const std::string& folder)
{
    // A file of our own that did not exist before, so no file of the user's is touched.
    std::string pattern = Append(folder.empty() ? std::string(".") : folder, "temp.a.XXXXXX");
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    int fd = ::mkstemp(name.data());
    if (fd < 0)
        return false;
    ::close(fd);
    ::unlink(name.data());
    return true;
}

bool CreateFolderTree(const std::string& folder)
{
    if (folder.empty())
        return false;
    // Each missing folder is made in turn; 0755 keeps them from being writable by others.
    std::string path;
    size_t start = 0;
    while (start <= folder.size()) {
        size_t slash = folder.find('/', start);
        size_t end = slash == std::string::npos ? folder.size() : slash;
        path = folder.substr(0, end);
        if (!path.empty() && !MakeFolder(path))
            return false;
        if (slash == std::string::npos)
            break;
        start = slash + 1;
    }
    struct stat info;
    return ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool MakeFolder(const std::string& folder)
{
    if (::mkdir(folder.c_str(), 0755) == 0) {
        // The umask may have taken bits away; folders of the game are 0755 whatever it is.
        ::chmod(folder.c_str(), 0755);
        return true;
    }
    // Some file systems report other errors than EEXIST for folders that exist already.
    struct stat info;
    return ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

int OpenRegularFile(const std::string& path)
{
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return -1;
    struct stat info;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return -1;
    }
    int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

bool ReadRegularFile(const std::string& path, std::string& bytes, size_t maxBytes)
{
    bytes.clear();
    int fd = OpenRegularFile(path);
    if (fd < 0)
        return false;
    struct stat info;
    if (::fstat(fd, &info) != 0 || info.st_size < 0 || static_cast<uint64_t>(info.st_size) > maxBytes) {
        ::close(fd);
        return false;
    }
    bytes.reserve(static_cast<size_t>(info.st_size));
    char chunk[65536];
    bool ok = true;
    while (true) {
        ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            ok = false;
            break;
        }
        if (got == 0)
            break;
        // A file that grows while it is read is held to the same limit.
        if (bytes.size() + static_cast<size_t>(got) > maxBytes) {
            ok = false;
            break;
        }
        bytes.append(chunk, static_cast<size_t>(got));
    }
    ::close(fd);
    if (!ok)
        bytes.clear();
    return ok;
}

FileReplacer::FileReplacer(std::string target) : m_strTarget(std::move(target)) {}

FileReplacer::~FileReplacer() { Abort(); }

bool FileReplacer::Open()
{
    Abort();
    m_bFailed = false;
    std::string pattern = m_strTarget + ".tmp.XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    // mkostemp makes a new file of its own (never a link), readable and writable by us only.
    int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0)
        return false;
    ::fchmod(fd, 0644);
    m_nFd = fd;
    m_strTemporary.assign(name.data());
    return true;
}

bool FileReplacer::Write(const void* bytes, size_t size)
{
    if (m_nFd < 0) {
        m_bFailed = true;
        return false;
    }
    const char* p = static_cast<const char*>(bytes);
    while (size > 0) {
        ssize_t written = ::write(m_nFd, p, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            m_bFailed = true;
            return false;
        }
        p += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

bool FileReplacer::Commit()
{
    if (m_nFd < 0)
        return false;
    // The bytes reach the disk before the name moves, so a full disk or a crash never leaves a
    // cut-off file in place of a whole one.
    bool ok = !m_bFailed && ::fsync(m_nFd) == 0;
    ok = ::close(m_nFd) == 0 && ok;
    m_nFd = -1;
    if (ok)
        ok = ::rename(m_strTemporary.c_str(), m_strTarget.c_str()) == 0;
    if (!ok)
        ::unlink(m_strTemporary.c_str());
    m_strTemporary.clear();
    return ok;
}

void FileReplacer::Abort()
{
    if (m_nFd >= 0) {
        ::close(m_nFd);
        m_nFd = -1;
    }
    if (!m_strTemporary.empty()) {
        ::unlink(m_strTemporary.c_str());
        m_strTemporary.clear();
    }
}

bool ReplaceFile(const std::string& path, std::string_view bytes)
{
    FileReplacer file(path);
    if (!file.Open())
        return false;
    file.Write(bytes.data(), bytes.size());
    return file.Commit();
}

std::string ConfigHome() { return XdgFolder("XDG_CONFIG_HOME", ".config"); }

std::string DataHome() { return XdgFolder("XDG_DATA_HOME", ".local/share"); }

} // namespace plat
