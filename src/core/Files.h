// Folders and files: the program folder (read-only game data) and the per-user data folder
// (everything the game writes). Reads look in the program folder first, then in the data folder;
// writes always go to the data folder. Paths may use backslashes ("Resource\\man.spt").
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// OpenFile flags.
constexpr int FILE_READ = 4;
constexpr int FILE_WRITE = 8;            // create, replacing an existing file; always in the data folder
constexpr int FILE_DELETE_ON_CLOSE = 0x80;

struct FileHandle;

// Records the current directory as the program folder and chooses the data folder.
void PrepareFolders();
// Sets the folders directly (tests, and --data); the data folder is created when missing.
void SetFolders(const std::string& programFolder, const std::string& dataFolder, bool programFolderWritable);
const std::string& ProgramFolder();
const std::string& DataFolder();
bool IsProgramFolderWritable();

// Null when the file cannot be opened. Reads look in the program folder first (unless inDataFolder,
// or the file is one the game writes itself: "Puzzle\cache.tmp" and "Puzzle\Download\..."),
// then in the data folder; FILE_WRITE always creates in the data folder, making its folders.
// Absolute paths are opened as they stand (a puzzle named on the command line).
FileHandle* OpenFile(const char* path, int flags, bool inDataFolder);
// Both move size * count bytes and return the number of bytes moved (short at the end of the file).
size_t ReadBytes(void* buffer, size_t size, size_t count, FileHandle* handle);
size_t WriteBytes(const void* buffer, size_t size, size_t count, FileHandle* handle);
// Closes and frees the handle (null is harmless); a FILE_DELETE_ON_CLOSE file is removed.
void CloseFile(FileHandle* handle);
// Bytes from the current position to the end; lets readers check stored lengths before trusting them.
int64_t BytesLeft(FileHandle* handle);

// Moves a file of the data folder to another name there, replacing what has that name, in one
// step: a reader sees the old file or the new one, never a part. The moved file's bytes reach the
// disk first. False when the file is missing or cannot be moved.
bool MoveInDataFolder(const char* from, const char* to);
// Removes a file of the data folder; false when there was none to remove.
bool RemoveInDataFolder(const char* path);

// Creates every folder of path below the current folder, leaving out the last part (the file name).
void CreateFolders(const char* path);
// True when the file can be read: in the program folder or else in the data folder (the data
// folder only for the files the game writes itself, as OpenFile).
bool FileExists(const char* path);
// The path on disk of a file that can be read (program folder first, then data folder), or empty;
// for readers that need a path rather than a handle (image and sound loaders).
std::string LocateFile(const char* path);
// The largest file ReadWholeFile reads unless the caller asks for less; far above any data file
// the game ships, so that a huge or sparse file is refused before it costs time and memory.
constexpr size_t kMaxWholeFileBytes = size_t{64} << 20;
// The whole file, every byte (program folder first, then data folder, like reads of OpenFile);
// empty and found = false when it is missing, not a regular file, larger than maxBytes or cannot
// be read.
std::string ReadWholeFile(const char* path, bool* found = nullptr, size_t maxBytes = kMaxWholeFileBytes);

// Converts text from the game's single-byte code page (Windows-1252) into at most capacity wide
// characters, always ending out with a terminator in the last place it writes. Returns 0,
// kResultInvalidArg when out or text is null or capacity is below 1, or kResultFail when the text
// with its terminator does not fit (out then holds the part that fits).
constexpr long kResultInvalidArg = static_cast<int32_t>(0x80070057u);
constexpr long kResultFail = static_cast<int32_t>(0x80004005u);
long ToWide(wchar_t* out, const char* text, int capacity);

// Paths that come from data files (levels, backdrops, downloaded puzzles) must stay inside the
// game's folders: relative, and without a ".." component.
bool IsSafeDataPath(const char* path);
