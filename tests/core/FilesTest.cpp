// Folders and the file service: where reads and writes land, path spelling, delete-on-close,
// safe data paths and the code-page conversion.
#include "core/Files.h"

#include "support/TestSupport.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <optional>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using testsupport::CurrentFolder;
using testsupport::ReadFile;
using testsupport::ScopedEnv;
using testsupport::TempFolder;
using testsupport::WriteFile;
namespace fs = std::filesystem;

namespace {

// Restores the process-wide folders and an environment variable after a test.
class FolderState {
public:
    // Captures the folders and writability in force when the object is made. Its destructor puts
    // them back with SetFolders, so a test may change them freely.
    FolderState()
        : m_strProgram(ProgramFolder()), m_strData(DataFolder()), m_bWritable(IsProgramFolderWritable())
    {
    }
    ~FolderState() { SetFolders(m_strProgram, m_strData, m_bWritable); }

private:
    std::string m_strProgram, m_strData;
    bool m_bWritable;
};

std::string ReadAll(FileHandle* handle)
{
    std::string bytes;
    char chunk[7]; // small on purpose: several reads, the last one short
    size_t got;
    // ReadBytes returns the number of bytes read, so the loop ends on the first zero; 12 bytes
    // come in as 7, then 5, then a 0 that stops it.
    while ((got = ReadBytes(chunk, 1, sizeof chunk, handle)) > 0)
        bytes.append(chunk, got);
    return bytes;
}

// Reports success only when every byte was counted as written; the handle is closed on both
// outcomes.
bool WriteText(const char* path, int flags, const std::string& text)
{
    FileHandle* handle = OpenFile(path, flags, false);
    if (!handle)
        return false;
    size_t written = WriteBytes(text.data(), 1, text.size(), handle);
    CloseFile(handle);
    return written == text.size();
}

// Returns nullopt when the file cannot be opened, so an absent file is told apart from an empty
// one; inDataFolder asks for the data folder's copy.
std::optional<std::string> ReadText(const char* path, bool inDataFolder = false)
{
    FileHandle* handle = OpenFile(path, FILE_READ, inDataFolder);
    if (!handle)
        return std::nullopt;
    std::string text = ReadAll(handle);
    CloseFile(handle);
    return text;
}

// A program folder and a separate data folder, as when the game folder cannot be written.
class FilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories(Program());
        // Only the program folder exists at first. false marks it as not writable, so writes go to
        // the data folder, and the first write there creates it.
        SetFolders(Program().string(), Data().string(), false);
    }
    fs::path Program() const { return m_Temp.Path() / "program"; }
    fs::path Data() const { return m_Temp.Path() / "data"; }

    TempFolder m_Temp;
    // Declared after m_Temp, so it is built after the temporary folder and destroyed before it:
    // the old folders are restored before the files are removed.
    FolderState m_State;
};

TEST_F(FilesTest, WritesLandInDataFolderAndReadsFindThem)
{
    // Backslashes separate folders, and any folders not yet there are made below the data folder,
    // never the program folder.
    ASSERT_TRUE(WriteText("Puzzle\\Download\\f_7.puz", FILE_WRITE, "puzzle seven"));
    EXPECT_EQ(ReadFile(Data() / "Puzzle/Download/f_7.puz"), "puzzle seven");
    EXPECT_FALSE(fs::exists(Program() / "Puzzle"));
    EXPECT_EQ(ReadText("Puzzle\\Download\\f_7.puz"), "puzzle seven");
    EXPECT_TRUE(FileExists("Puzzle\\Download\\f_7.puz"));
    bool found = false;
    EXPECT_EQ(ReadWholeFile("Puzzle/Download/f_7.puz", &found), "puzzle seven");
    EXPECT_TRUE(found);
    // Writing again replaces the file instead of appending.
    ASSERT_TRUE(WriteText("Puzzle\\Download\\f_7.puz", FILE_WRITE, "new"));
    EXPECT_EQ(ReadText("Puzzle\\Download\\f_7.puz"), "new");
}

TEST_F(FilesTest, ProgramFolderIsReadBeforeDataFolder)
{
    WriteFile(Program() / "Campaign/standard.ini", "shipped");
    WriteFile(Data() / "Campaign/standard.ini", "user copy");
    // Plain reads try the program folder first, so the shipped copy wins over the user copy;
    // passing true reads the data folder's copy instead.
    EXPECT_EQ(ReadText("Campaign\\standard.ini"), "shipped");
    EXPECT_EQ(ReadText("Campaign\\standard.ini", true), "user copy");
    EXPECT_EQ(ReadWholeFile("Campaign\\standard.ini"), "shipped");
    EXPECT_EQ(LocateFile("Campaign\\standard.ini"), (Program() / "Campaign/standard.ini").string());
}

TEST_F(FilesTest, FilesTheGameWritesAreReadOnlyWhereItWritesThem)
{
    struct Case {
        const char* path;      // as the game names it
        const char* onDisk;    // below either folder
        bool written;          // a file the game writes itself
    };
    const Case cases[] = {
        {"Puzzle\\cache.tmp", "Puzzle/cache.tmp", true},
        {"Puzzle\\Download\\download.ini", "Puzzle/Download/download.ini", true},
        {"puzzle\\download\\f_3.puz", "Puzzle/Download/f_3.puz", true},
        {"Puzzle\\01_sheep.puz", "Puzzle/01_sheep.puz", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        WriteFile(Program() / c.onDisk, "stale");
        // A file the game writes itself is looked up only in the data folder, so the stale program
        // copy stays invisible and reads give nothing. A shipped file is read from the program
        // folder.
        const std::string want = c.written ? "" : "stale";
        // Not yet written: only a shipped file is found.
        EXPECT_EQ(ReadText(c.path).value_or(""), want);
        EXPECT_EQ(FileExists(c.path), !c.written);
        EXPECT_EQ(ReadWholeFile(c.path), want);
        ASSERT_TRUE(WriteText(c.path, FILE_WRITE, "fresh"));
        // After the write, written files are read from the data folder, while the shipped puzzle
        // still reads stale because the program copy still comes first.
        EXPECT_EQ(ReadText(c.path), c.written ? "fresh" : "stale");
        EXPECT_EQ(ReadWholeFile(c.path), c.written ? "fresh" : "stale");
        EXPECT_EQ(LocateFile(c.path), ((c.written ? Data() : Program()) / c.onDisk).string());
    }
    // With one folder for both, the files are found there.
    SetFolders(Data().string(), Data().string(), true);
    EXPECT_EQ(ReadWholeFile("Puzzle\\cache.tmp"), "fresh");
}

TEST_F(FilesTest, MissingFilesAndNonFilesAreNotOpened)
{
    fs::create_directories(Program() / "Resource");
    EXPECT_EQ(OpenFile("missing.dat", FILE_READ, false), nullptr);
    EXPECT_EQ(OpenFile("Resource", FILE_READ, false), nullptr);
    EXPECT_EQ(OpenFile("", FILE_READ, false), nullptr);
    EXPECT_EQ(OpenFile(nullptr, FILE_READ, false), nullptr);
    WriteFile(Program() / "present.dat", "x");
    // Flags of 0 ask for neither reading nor writing, so even an existing file is not opened.
    EXPECT_EQ(OpenFile("present.dat", 0, false), nullptr);
    EXPECT_FALSE(FileExists("Resource"));
    EXPECT_FALSE(FileExists("missing.dat"));
    bool found = true;
    EXPECT_EQ(ReadWholeFile("missing.dat", &found), "");
    EXPECT_FALSE(found);
    // A folder standing where the file should be written makes the write fail, not crash.
    fs::create_directories(Data() / "blocked.dat");
    EXPECT_EQ(OpenFile("blocked.dat", FILE_WRITE, false), nullptr);
}

TEST_F(FilesTest, BackslashesAndCaseDifferencesAreResolved)
{
    WriteFile(Program() / "Resource/Man.spt", "sprite");
    EXPECT_EQ(ReadText("Resource\\Man.spt"), "sprite");
    // Each part of the path is matched against what is on disk without regard to case.
    EXPECT_EQ(ReadText("resource\\MAN.SPT"), "sprite");
    EXPECT_EQ(ReadText("RESOURCE/man.spt"), "sprite");
    EXPECT_TRUE(FileExists("rEsOuRcE\\man.SPT"));
    EXPECT_EQ(ReadWholeFile("resource\\man.spt"), "sprite");

    // A write into an existing folder spelled in another case uses that folder and replaces the
    // file there, so the next read sees the new text.
    WriteFile(Data() / "Puzzle/Download/f_1.puz", "old");
    ASSERT_TRUE(WriteText("PUZZLE\\download\\F_1.PUZ", FILE_WRITE, "replaced"));
    EXPECT_EQ(ReadFile(Data() / "Puzzle/Download/f_1.puz"), "replaced");
    EXPECT_FALSE(fs::exists(Data() / "PUZZLE"));
    EXPECT_EQ(ReadText("puzzle\\download\\f_1.puz"), "replaced");
}

TEST_F(FilesTest, AbsolutePathsAreOpenedAsTheyStand)
{
    fs::path elsewhere = m_Temp.Path() / "Documents/Mine.puz";
    WriteFile(elsewhere, "my puzzle");
    EXPECT_EQ(ReadText(elsewhere.c_str()), "my puzzle");
    // Absolute paths skip the program and data folders but still get the case matching.
    EXPECT_EQ(ReadText((m_Temp.Path() / "documents/mine.PUZ").c_str()), "my puzzle");
}

TEST_F(FilesTest, DeleteOnCloseRemovesTheFile)
{
    FileHandle* handle = OpenFile("Temp\\scratch.tmp", FILE_WRITE | FILE_DELETE_ON_CLOSE, false);
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(WriteBytes("abc", 1, 3, handle), 3u);
    // While open, the written file already exists under the data folder.
    EXPECT_TRUE(fs::exists(Data() / "Temp/scratch.tmp"));
    CloseFile(handle);
    EXPECT_FALSE(fs::exists(Data() / "Temp/scratch.tmp"));

    WriteFile(Program() / "once.txt", "read me once");
    handle = OpenFile("once.txt", FILE_READ | FILE_DELETE_ON_CLOSE, false);
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(ReadAll(handle), "read me once");
    CloseFile(handle);
    EXPECT_FALSE(fs::exists(Program() / "once.txt"));
}

TEST_F(FilesTest, ReadAndWriteCountBytesAndBytesLeftFollowsThePosition)
{
    FileHandle* handle = OpenFile("counts.bin", FILE_WRITE, false);
    ASSERT_NE(handle, nullptr);
    const uint32_t words[3] = {1, 2, 3};
    // WriteBytes and ReadBytes return bytes, not items: 3 items of 4 bytes give 12, one item of 4
    // gives 4.
    EXPECT_EQ(WriteBytes(words, sizeof words[0], 3, handle), 12u);
    CloseFile(handle);

    handle = OpenFile("counts.bin", FILE_READ, false);
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(BytesLeft(handle), 12);
    uint32_t first = 0;
    EXPECT_EQ(ReadBytes(&first, 4, 1, handle), 4u);
    EXPECT_EQ(first, 1u);
    // BytesLeft counts from the current position to the end: 12, then 8 after 4 bytes, then 0; a
    // null handle gives -1.
    EXPECT_EQ(BytesLeft(handle), 8);
    char rest[16];
    // Asking for 16 bytes with 8 left returns the short count 8, and a read at the end returns 0.
    EXPECT_EQ(ReadBytes(rest, 1, sizeof rest, handle), 8u);
    EXPECT_EQ(BytesLeft(handle), 0);
    EXPECT_EQ(ReadBytes(rest, 1, sizeof rest, handle), 0u);
    CloseFile(handle);
    EXPECT_EQ(BytesLeft(nullptr), -1);
}

TEST_F(FilesTest, WholeFileKeepsEveryByte)
{
    // Holds a NUL, a CR LF pair and a high byte, so any text-mode translation or stop at NUL would
    // show.
    std::string bytes("a\0b\r\n\xff", 6);
    WriteFile(Data() / "blob.bin", bytes);
    EXPECT_EQ(ReadWholeFile("blob.bin"), bytes);
}

TEST_F(FilesTest, CreatedFilesAndFoldersAreNotWritableByOthers)
{
    mode_t old = umask(0);
    bool wrote = WriteText("Deep\\Er\\file.txt", FILE_WRITE, "x");
    umask(old);
    ASSERT_TRUE(wrote);
    EXPECT_EQ(fs::status(Data() / "Deep/Er/file.txt").permissions() & fs::perms::others_write, fs::perms::none);
    EXPECT_EQ(fs::status(Data() / "Deep/Er").permissions() & fs::perms::others_write, fs::perms::none);
}

// Files and folders the game makes are 0644 and 0755 exactly, whatever the umask.
TEST_F(FilesTest, CreatedModesDoNotDependOnTheUmask)
{
    for (mode_t mask : {mode_t{0}, mode_t{077}, mode_t{022}}) {
        // The mask is written out in decimal, so 022 gives Mask18 and 077 gives Mask63, one folder
        // per pass.
        const std::string folder = "Mask" + std::to_string(mask);
        mode_t old = umask(mask);
        bool wrote = WriteText((folder + "\\Inner\\file.txt").c_str(), FILE_WRITE, "x");
        umask(old);
        ASSERT_TRUE(wrote) << mask;
        struct stat info;
        ASSERT_EQ(stat((Data() / folder / "Inner/file.txt").c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, 0644u) << mask;
        ASSERT_EQ(stat((Data() / folder / "Inner").c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, 0755u) << mask;
    }
}

// A link where a file is written is replaced by the file; what it pointed to stays as it was.
TEST_F(FilesTest, WritesReplaceLinksInsteadOfFollowingThem)
{
    fs::create_directories(Data());
    const fs::path outside = m_Temp.Path() / "outside.txt";
    WriteFile(outside, "precious");
    fs::create_symlink(outside, Data() / "keys.dat");
    ASSERT_TRUE(WriteText("keys.dat", FILE_WRITE, "new keys"));
    EXPECT_EQ(ReadFile(outside), "precious");
    EXPECT_FALSE(fs::is_symlink(Data() / "keys.dat"));
    EXPECT_EQ(ReadFile(Data() / "keys.dat"), "new keys");
    // The same for a link to a file that does not exist yet: nothing is created there.
    const fs::path nowhere = m_Temp.Path() / "created-through-link.txt";
    fs::create_symlink(nowhere, Data() / "ErrorLog.html");
    ASSERT_TRUE(WriteText("ErrorLog.html", FILE_WRITE, "log"));
    EXPECT_FALSE(fs::exists(nowhere));
}

// A pipe, a socket-like special file or a folder where a file is read is not a file: reads fail
// at once instead of waiting for a writer.
TEST_F(FilesTest, PipesAndFoldersAreNotReadAndNeverBlock)
{
    // An ordinary open of this FIFO for reading would wait for a writer; the check passes only
    // when OpenFile refuses it first.
    ASSERT_EQ(mkfifo((Program() / "pipe.dat").c_str(), 0644), 0);
    fs::create_directories(Program() / "folder.dat");
    for (const char* name : {"pipe.dat", "folder.dat"}) {
        EXPECT_EQ(OpenFile(name, FILE_READ, false), nullptr) << name;
        bool found = true;
        EXPECT_EQ(ReadWholeFile(name, &found), "") << name;
        EXPECT_FALSE(found) << name;
        EXPECT_FALSE(FileExists(name)) << name;
    }
    // A file larger than the reader's limit is refused before it is read.
    WriteFile(Program() / "big.dat", std::string(5000, 'b'));
    bool found = true;
    // The third argument is the size limit. 4096 refuses the 5000-byte file and clears found,
    // while a limit of exactly 5000 reads it, so a size equal to the limit is allowed.
    EXPECT_EQ(ReadWholeFile("big.dat", &found, 4096), "");
    EXPECT_FALSE(found);
    EXPECT_EQ(ReadWholeFile("big.dat", &found, 5000).size(), 5000u);
}

// A write that fails half-way (a full disk, here a file size limit) keeps the old file whole and
// leaves no temporary file behind.
TEST_F(FilesTest, FailedWriteKeepsTheOldFileAndLeavesNothingBehind)
{
    fs::create_directories(Data());
    WriteFile(Data() / "profile.dat", "old profiles");
    struct rlimit old;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // Ignoring SIGXFSZ turns going past the size limit into a failed write, instead of the
    // signal's default of ending the process.
    auto previous = signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    // Only the soft limit is lowered, to 1000 bytes, so the 4000-byte write cannot fit.
    small.rlim_cur = 1000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    FileHandle* handle = OpenFile("profile.dat", FILE_WRITE, false);
    std::string big(4000, 'n');
    size_t written = handle ? WriteBytes(big.data(), 1, big.size(), handle) : 0;
    CloseFile(handle);
    // The limit and the signal are restored before any ASSERT, since a failing ASSERT returns at
    // once and would leave the process limited.
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, previous);
    ASSERT_NE(handle, nullptr);
    // The failed write counts 0 bytes, not the part that fit below the limit.
    EXPECT_EQ(written, 0u);
    EXPECT_EQ(ReadFile(Data() / "profile.dat"), "old profiles");
    size_t entries = 0;
    for (const auto& entry : fs::directory_iterator(Data())) {
        (void)entry;
        ++entries;
    }
    EXPECT_EQ(entries, 1u) << "a temporary file was left behind";
}

TEST(Folders, CreateFoldersBuildsThePathBelowTheCurrentFolder)
{
    TempFolder temp;
    CurrentFolder here(temp.Path());
    // Everything up to the last separator becomes a folder; the last part is taken as a file name
    // and not created.
    CreateFolders("Puzzle\\Download/f_1.puz");
    EXPECT_TRUE(fs::is_directory(temp.Path() / "Puzzle/Download"));
    EXPECT_FALSE(fs::exists(temp.Path() / "Puzzle/Download/f_1.puz"));
    CreateFolders("C:\\Games\\save.dat"); // the drive part is passed over
    EXPECT_TRUE(fs::is_directory(temp.Path() / "Games"));
    EXPECT_FALSE(fs::exists(temp.Path() / "C:"));
    CreateFolders("Puzzle\\Download/again.puz"); // existing folders are no error
    EXPECT_TRUE(fs::is_directory(temp.Path() / "Puzzle/Download"));
}

TEST(Folders, WritableProgramFolderIsTheDataFolder)
{
    FolderState state;
    TempFolder temp;
    CurrentFolder here(temp.Path());
    // With a writable current folder, program and data folder are both the current folder.
    PrepareFolders();
    EXPECT_EQ(fs::path(ProgramFolder()), fs::current_path());
    EXPECT_EQ(DataFolder(), ProgramFolder());
    EXPECT_TRUE(IsProgramFolderWritable());
    EXPECT_TRUE(fs::is_empty(temp.Path())) << "the write test leaves nothing behind";
}

// Returns a folder that this process cannot write in: a read-only temporary folder, or /proc
// when running as root makes permission bits ineffective.
fs::path UnwritableFolder(const TempFolder& temp)
{
    fs::path folder = temp.Path() / "readonly";
    fs::create_directories(folder);
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    // The probe shows whether the permission bits really bind this process; when a file can still
    // be created, /proc is used instead.
    int fd = ::open((folder / "probe").c_str(), O_WRONLY | O_CREAT, 0644);
    if (fd < 0)
        return folder;
    ::close(fd);
    fs::remove(folder / "probe");
    return "/proc";
}

TEST(Folders, ReadOnlyProgramFolderFallsBackToTheUsersDataFolder)
{
    FolderState state;
    TempFolder temp;
    fs::path program = UnwritableFolder(temp);
    // XDG_DATA_HOME points the user's data folder into the temporary folder, for this test only.
    ScopedEnv dataHome("XDG_DATA_HOME", (temp.Path() / "xdg").c_str());
    {
        CurrentFolder here(program);
        // PrepareFolders fixes the folders; leaving the current folder afterwards does not change
        // them.
        PrepareFolders();
    }
    EXPECT_EQ(fs::path(ProgramFolder()), program);
    EXPECT_FALSE(IsProgramFolderWritable());
    // The data folder is a fixed two-level subfolder under XDG_DATA_HOME, and PrepareFolders
    // creates it.
    fs::path data = temp.Path() / "xdg/Vellumcraft/Tidewick";
    EXPECT_EQ(fs::path(DataFolder()), data);
    EXPECT_TRUE(fs::is_directory(data));

    ASSERT_TRUE(WriteText("profile.dat", FILE_WRITE, "profiles"));
    EXPECT_EQ(ReadFile(data / "profile.dat"), "profiles");
    EXPECT_EQ(ReadText("profile.dat"), "profiles");
    if (program != "/proc")
        fs::permissions(program, fs::perms::owner_all);
}

TEST(SafeDataPath, RefusesAbsolutePathsAndParentSteps)
{
    struct Case {
        const char* path;
        bool safe;
    };
    // Only a whole .. part is refused, so a..b and ..c pass and a leading . is allowed. Absolute
    // forms are refused: a leading slash or backslash, or a drive letter. An empty or null path is
    // refused too.
    const Case cases[] = {
        {"Puzzle\\Download\\f_1.puz", true},
        {"Background/river.bkf", true},
        {"a..b\\..c", true},
        {".\\Resource\\x.pic", true},
        {"..", false},
        {"..\\secret", false},
        {"../secret", false},
        {"Puzzle\\..\\..\\etc", false},
        {"Puzzle/../x", false},
        {"Puzzle\\..", false},
        {"/etc/passwd", false},
        {"\\etc\\passwd", false},
        {"C:\\Windows\\win.ini", false},
        {"", false},
        {nullptr, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsSafeDataPath(c.path), c.safe) << (c.path ? c.path : "(null)");
}

TEST(ToWide, ConvertsWindows1252)
{
    wchar_t out[16];
    // Bytes below 0x80 and from 0xA0 up keep their value; the 0x80 to 0x9F range follows the code
    // page, with unassigned 0x81 kept as U+0081. 0 means success.
    ASSERT_EQ(ToWide(out, "\x80 caf\xe9 \x93q\x94 \x9f\x81\xff", 16), 0);
    EXPECT_EQ(std::wstring(out), std::wstring(L"\u20ac caf\u00e9 \u201cq\u201d \u0178\u0081\u00ff"));
}

TEST(ToWide, ArgumentsAndCapacity)
{
    wchar_t out[4] = {L'#', L'#', L'#', L'#'};
    EXPECT_EQ(ToWide(nullptr, "a", 4), kResultInvalidArg);
    EXPECT_EQ(ToWide(out, nullptr, 4), kResultInvalidArg);
    EXPECT_EQ(ToWide(out, "a", 0), kResultInvalidArg);
    EXPECT_EQ(ToWide(out, "a", -3), kResultInvalidArg);
    EXPECT_EQ(out[0], L'#') << "nothing written on invalid arguments";

    EXPECT_EQ(ToWide(out, "", 1), 0);
    EXPECT_EQ(out[0], L'\0');
    // The capacity counts the terminator: one slot holds only the empty string, so a is refused
    // and the buffer is left empty.
    EXPECT_EQ(ToWide(out, "a", 1), kResultFail);
    EXPECT_EQ(out[0], L'\0');
    EXPECT_EQ(ToWide(out, "abc", 3), kResultFail);
    // With too little room, the text is cut to fit with its terminator, so abc in 3 slots leaves
    // ab, yet the result is still kResultFail.
    EXPECT_EQ(std::wstring(out), L"ab");
    EXPECT_EQ(ToWide(out, "abc", 4), 0);
    EXPECT_EQ(std::wstring(out), L"abc");
}

} // namespace
