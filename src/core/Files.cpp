// Folders and files: where the game reads and writes, and the small file service on top.
#include "core/Files.h"

#include "platform/FileSystem.h"
#include "platform/Resources.h"

#include <cstdio>
#include <fcntl.h>
#include <limits>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

struct FileHandle {
    std::FILE* m_pFile = nullptr;
    std::string m_strPath;
    bool m_bDeleteOnClose = false;
    // A file written whole goes to a temporary file that replaces the target on close.
    std::unique_ptr<plat::FileReplacer> m_pReplacer;
    // Streams that read and write need a flush or seek between the two kinds of access.
    enum class LastAccess { None, Read, Write } m_LastAccess = LastAccess::None;
};

namespace {

// The publisher's folder below the user's data home; the game's own folder inside it is named by
// string resource 105.
constexpr const char* kPublisherFolder = "Vellumcraft";
constexpr int kGameFolderResource = 105;

struct Folders {
    std::string m_strProgram;
    std::string m_strData;
    bool m_bProgramWritable = true;
};

Folders& TheFolders()
{
    static Folders folders;
    return folders;
}

// Folders, pipes and devices are not files here; they are opened without blocking so that a
// pipe cannot stall the game.
std::FILE* OpenExistingForReading(const std::string& path)
{
    int fd = plat::OpenRegularFile(path);
    if (fd < 0)
        return nullptr;
    std::FILE* file = ::fdopen(fd, "rb");
    if (!file)
        ::close(fd);
    return file;
}

// A scratch file that lives only while it is open: created new (an existing file or link of that
// name is removed first, never written through), 0644 whatever the umask.
std::FILE* CreateScratch(const std::string& path, bool alsoRead)
{
    struct stat info;
    if (::lstat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode))
        ::unlink(path.c_str());
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0)
        return nullptr;
    ::fchmod(fd, 0644);
    std::FILE* file = ::fdopen(fd, alsoRead ? "w+b" : "wb");
    if (!file)
        ::close(fd);
    return file;
}

// Files the game itself writes (the creator's puzzle cache and the downloads with their list of
// rated puzzles) are read only from the data folder, where they are written: a stale copy in a
// game folder that cannot be written is never theirs.
bool IsWrittenByTheGame(const char* path)
{
    std::string lower = plat::ToNativePath(path);
    for (char& c : lower)
        c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    while (lower.rfind("./", 0) == 0)
        lower.erase(0, 2);
    return lower == "puzzle/cache.tmp" || lower.rfind("puzzle/download/", 0) == 0;
}

// True when a read of path must not look in the program folder.
bool DataFolderOnly(const Folders& folders, const char* path)
{
    return folders.m_strProgram != folders.m_strData && !plat::IsAbsolutePath(path) && IsWrittenByTheGame(path);
}

// Creates the folders of path (without its last part) below base.
void CreateFoldersBelow(const std::string& base, const char* path)
{
    std::string native = plat::ToNativePath(path);
    size_t lastSlash = native.rfind('/');
    if (lastSlash == std::string::npos)
        return;
    std::string current = plat::IsAbsolutePath(native) ? std::string("/") : base;
    std::string_view rest(native.data(), lastSlash);
    while (!rest.empty()) {
        size_t slash = rest.find('/');
        std::string_view part = rest.substr(0, slash);
        // A drive part ("C:") has no meaning here and is passed over.
        if (!part.empty() && !(part.size() >= 2 && part[1] == ':')) {
            // An existing folder spelled in another case is used rather than a second one made.
            current = plat::ResolveExisting(current, part);
            plat::MakeFolder(current);
        }
        if (slash == std::string_view::npos)
            break;
        rest.remove_prefix(slash + 1);
    }
}

FileHandle* MakeHandle(std::FILE* file, const std::string& path, int flags)
{
    auto* handle = new FileHandle;
    handle->m_pFile = file;
    handle->m_strPath = path;
    handle->m_bDeleteOnClose = (flags & FILE_DELETE_ON_CLOSE) != 0;
    return handle;
}

} // namespace

void PrepareFolders()
{
    std::string program = plat::CurrentFolder();
    if (plat::CanWriteInFolder(program)) {
        SetFolders(program, program, true);
        return;
    }
    Folders& folders = TheFolders();
    folders.m_strProgram = program;
    folders.m_strData = program;
    folders.m_bProgramWritable = false;
    std::string data = plat::DataHome() + "/" + kPublisherFolder + "/" + plat::LoadResourceString(kGameFolderResource);
    if (plat::CreateFolderTree(data))
        folders.m_strData = data;
}

void SetFolders(const std::string& programFolder, const std::string& dataFolder, bool programFolderWritable)
{
    Folders& folders = TheFolders();
    folders.m_strProgram = programFolder;
    folders.m_strData = dataFolder;
    folders.m_bProgramWritable = programFolderWritable;
    if (!dataFolder.empty())
        plat::CreateFolderTree(dataFolder);
}

const std::string& ProgramFolder() { return TheFolders().m_strProgram; }

const std::string& DataFolder() { return TheFolders().m_strData; }

bool IsProgramFolderWritable() { return TheFolders().m_bProgramWritable; }

std::string LocateFile(const char* path)
{
    if (!path || !*path)
        return std::string();
    const Folders& folders = TheFolders();
    struct stat info;
    if (!DataFolderOnly(folders, path)) {
        std::string inProgram = plat::ResolveExisting(folders.m_strProgram, path);
        if (::stat(inProgram.c_str(), &info) == 0 && S_ISREG(info.st_mode))
            return inProgram;
    }
    if (plat::IsAbsolutePath(path) || folders.m_strProgram == folders.m_strData)
        return std::string();
    std::string inData = plat::ResolveExisting(folders.m_strData, path);
    if (::stat(inData.c_str(), &info) == 0 && S_ISREG(info.st_mode))
        return inData;
    return std::string();
}

FileHandle* OpenFile(const char* path, int flags, bool inDataFolder)
{
    if (!path || !*path || !(flags & (FILE_READ | FILE_WRITE)))
        return nullptr;
    const Folders& folders = TheFolders();
    const bool write = (flags & FILE_WRITE) != 0;
    const bool read = (flags & FILE_READ) != 0;

    if (write) {
        // Writing always goes to the data folder, whose folders are made as needed.
        CreateFoldersBelow(folders.m_strData, path);
        std::string target = plat::ResolveExisting(folders.m_strData, path);
        struct stat info;
        if (::lstat(target.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
            return nullptr;
        if (flags & FILE_DELETE_ON_CLOSE) {
            std::FILE* file = CreateScratch(target, read);
            return file ? MakeHandle(file, target, flags) : nullptr;
        }
        // The file is replaced whole on close; until then the old one stays as it was.
        auto replacer = std::make_unique<plat::FileReplacer>(target);
        if (!replacer->Open())
            return nullptr;
        const int fd = ::dup(replacer->Descriptor());
        std::FILE* file = fd >= 0 ? ::fdopen(fd, read ? "w+b" : "wb") : nullptr;
        if (!file) {
            if (fd >= 0)
                ::close(fd);
            return nullptr;
        }
        FileHandle* handle = MakeHandle(file, target, flags);
        handle->m_pReplacer = std::move(replacer);
        return handle;
    }

    // Reading: the program folder first, then the data folder.
    if (!inDataFolder && !DataFolderOnly(folders, path)) {
        std::string target = plat::ResolveExisting(folders.m_strProgram, path);
        if (std::FILE* file = OpenExistingForReading(target))
            return MakeHandle(file, target, flags);
        if (plat::IsAbsolutePath(path) || folders.m_strProgram == folders.m_strData)
            return nullptr;
    }
    std::string target = plat::ResolveExisting(folders.m_strData, path);
    std::FILE* file = OpenExistingForReading(target);
    return file ? MakeHandle(file, target, flags) : nullptr;
}

size_t ReadBytes(void* buffer, size_t size, size_t count, FileHandle* handle)
{
    if (!handle || !buffer || size == 0 || count == 0 || count > std::numeric_limits<size_t>::max() / size)
        return 0;
    if (handle->m_LastAccess == FileHandle::LastAccess::Write)
        std::fflush(handle->m_pFile);
    handle->m_LastAccess = FileHandle::LastAccess::Read;
    return std::fread(buffer, 1, size * count, handle->m_pFile);
}

size_t WriteBytes(const void* buffer, size_t size, size_t count, FileHandle* handle)
{
    if (!handle || !buffer || size == 0 || count == 0 || count > std::numeric_limits<size_t>::max() / size)
        return 0;
    if (handle->m_LastAccess == FileHandle::LastAccess::Read)
        std::fseek(handle->m_pFile, 0, SEEK_CUR);
    handle->m_LastAccess = FileHandle::LastAccess::Write;
    size_t written = std::fwrite(buffer, 1, size * count, handle->m_pFile);
    // Files the game keeps are written at once; a full disk shows here, not at close.
    if (std::fflush(handle->m_pFile) != 0 || written != size * count) {
        if (handle->m_pReplacer)
            handle->m_pReplacer->MarkFailed();
        return 0;
    }
    return written;
}

void CloseFile(FileHandle* handle)
{
    if (!handle)
        return;
    const bool closed = std::fclose(handle->m_pFile) == 0;
    if (handle->m_pReplacer) {
        // A file with a failed write is thrown away and the old one kept.
        if (!closed)
            handle->m_pReplacer->MarkFailed();
        handle->m_pReplacer->Commit();
    }
    if (handle->m_bDeleteOnClose)
        ::unlink(handle->m_strPath.c_str());
    delete handle;
}

int64_t BytesLeft(FileHandle* handle)
{
    if (!handle)
        return -1;
    long position = std::ftell(handle->m_pFile);
    struct stat info;
    if (position < 0 || ::fstat(::fileno(handle->m_pFile), &info) != 0)
        return -1;
    int64_t left = static_cast<int64_t>(info.st_size) - position;
    return left > 0 ? left : 0;
}

bool MoveInDataFolder(const char* from, const char* to)
{
    if (!from || !*from || !to || !*to)
        return false;
    const std::string& data = TheFolders().m_strData;
    std::string source = plat::ResolveExisting(data, from);
    std::string target = plat::ResolveExisting(data, to);
    int fd = ::open(source.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    if (!synced || ::rename(source.c_str(), target.c_str()) != 0)
        return false;
    // The folder entry itself is made durable too; a failure here changes nothing already done.
    std::string folder = target.substr(0, target.rfind('/') == std::string::npos ? 0 : target.rfind('/'));
    int dirFd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

bool RemoveInDataFolder(const char* path)
{
    if (!path || !*path)
        return false;
    return ::unlink(plat::ResolveExisting(TheFolders().m_strData, path).c_str()) == 0;
}

void CreateFolders(const char* path)
{
    if (!path)
        return;
    CreateFoldersBelow(std::string(), path);
}

bool FileExists(const char* path) { return !LocateFile(path).empty(); }

std::string ReadWholeFile(const char* path, bool* found, size_t maxBytes)
{
    if (found)
        *found = false;
    std::string located = LocateFile(path);
    if (located.empty())
        return std::string();
    std::string bytes;
    if (!plat::ReadRegularFile(located, bytes, maxBytes))
        return std::string();
    if (found)
        *found = true;
    return bytes;
}

namespace {

// Windows-1252 bytes 0x80 to 0x9F; the five unassigned ones map to the C1 control of the same
// number, as the system's conversion does.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

} // namespace

long ToWide(wchar_t* out, const char* text, int capacity)
{
    if (!out || !text || capacity < 1)
        return kResultInvalidArg;
    int i = 0;
    for (; i < capacity; ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        out[i] = (c >= 0x80 && c < 0xA0) ? static_cast<wchar_t>(kCp1252High[c - 0x80]) : static_cast<wchar_t>(c);
        if (c == 0)
            return 0;
    }
    // The text with its terminator does not fit: what fits is kept, ended in the last place.
    out[capacity - 1] = L'\0';
    return kResultFail;
}

bool IsSafeDataPath(const char* path)
{
    if (!path || !*path)
        return false;
    std::string_view text(path);
    if (text[0] == '/' || text[0] == '\\')
        return false;
    if (text.size() >= 2 && text[1] == ':')
        return false;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find_first_of("/\\", start);
        std::string_view part = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (part == "..")
            return false;
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    return true;
}
