// File system helpers of the platform: path spelling, case-insensitive lookup, the executable's
// folder and the per-user XDG folders.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace plat {

// Backslashes become slashes.
std::string ToNativePath(std::string_view path);
bool IsAbsolutePath(std::string_view path);
// The path below base as it exists on disk: each missing component is looked up ignoring case
// (an absolute path that exists as spelled, backslashes and all, is taken as it stands).
// When nothing matches, the plain joined path is returned.
std::string ResolveExisting(const std::string& base, std::string_view path);
// base joined with path (path kept when absolute).
std::string JoinPath(const std::string& base, std::string_view path);

std::string CurrentFolder();
bool SetCurrentFolder(const std::string& folder);
std::string ExecutableFolder();
bool CanWriteInFolder(const std::string& folder);
// Creates the folder and its parents (each one made gets 0755, whatever the umask); true when
// it exists afterwards.
bool CreateFolderTree(const std::string& folder);
// Makes one folder with 0755 whatever the umask; true when it exists afterwards.
bool MakeFolder(const std::string& folder);

// Opens a file for reading without blocking (a pipe or device never stalls the caller); -1 when it
// is missing or not a regular file. The descriptor is back in blocking mode when returned.
int OpenRegularFile(const std::string& path);
// Reads a regular file whole. False when it is missing, not a regular file, larger than maxBytes
// (checked before anything is read) or cannot be read.
bool ReadRegularFile(const std::string& path, std::string& bytes, size_t maxBytes);

// Writes a file whole through a temporary file beside it, renamed over the target once every byte
// is on disk: a failed write leaves the old file as it was and no temporary behind, and a link at
// the target is replaced, never written through. The file gets 0644 whatever the umask.
class FileReplacer {
public:
    explicit FileReplacer(std::string target);
    ~FileReplacer(); // an uncommitted file is thrown away
    FileReplacer(const FileReplacer&) = delete;
    FileReplacer& operator=(const FileReplacer&) = delete;

    // False when the temporary file cannot be made (the folder is missing or not writable).
    bool Open();
    int Descriptor() const { return m_nFd; }
    // Appends bytes; a failure is remembered and makes Commit fail.
    bool Write(const void* bytes, size_t size);
    void MarkFailed() { m_bFailed = true; }
    // Flushes, closes and renames over the target; false (and the target untouched) on any failure.
    bool Commit();
    void Abort();

private:
    std::string m_strTarget;
    std::string m_strTemporary;
    int m_nFd = -1;
    bool m_bFailed = false;
};
// The whole of bytes as the file at path (see FileReplacer).
bool ReplaceFile(const std::string& path, std::string_view bytes);

// $XDG_CONFIG_HOME and $XDG_DATA_HOME; unset, empty or relative values mean ~/.config and ~/.local/share.
std::string ConfigHome();
std::string DataHome();

} // namespace plat
