// Typed binary data files: exact layout, header checks, field checks and damaged files.
#include "core/gfx_meta.h"

#include "core/Files.h"
#include "core/common.h"
#include "support/TestSupport.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

using testsupport::ReadFile;
using testsupport::TempFolder;
using testsupport::WriteFile;
namespace fs = std::filesystem;

namespace {

// Runs fn and checks that it throws an Exception with this description and source class.
void ExpectException(const std::function<void()>& fn, const std::string& description, const std::string& source)
{
    // ADD_FAILURE rather than FAIL lets the calling test go on. Only an Exception pointer is
    // caught, and it is freed through unique_ptr.
    try {
        fn();
        ADD_FAILURE() << "no exception; expected \"" << description << "\"";
    } catch (Exception* raw) {
        std::unique_ptr<Exception> e(raw);
        EXPECT_EQ(e->Description(), description);
        EXPECT_EQ(e->SourceClass(), source);
        EXPECT_EQ(e->File(), "gfx_meta");
    }
}

std::string Word(uint32_t v)
{
    // Packs v into four bytes, low byte first, the order the files store words in: Word(110) is
    // 0x6E followed by three zero bytes.
    return std::string{static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                       static_cast<char>(v >> 24)};
}

const std::string kWrongKind = "Current opened file is not the required file type";
const std::string kWrongField = "Field type read from disk is different from field type requested";
const std::string kTooLong = "Stored field is longer than the rest of the file";
const std::string kBlockMismatch = "Stored binary block does not match the size requested";

class GfxFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_strOldProgram = ProgramFolder();
        m_strOldData = DataFolder();
        m_bOldWritable = IsProgramFolderWritable();
        // The program folder stays empty and false sends writes to the data folder, so every file
        // in these tests is found there.
        fs::create_directories(m_Temp.Path() / "program");
        SetFolders((m_Temp.Path() / "program").string(), (m_Temp.Path() / "data").string(), false);
    }
    void TearDown() override { SetFolders(m_strOldProgram, m_strOldData, m_bOldWritable); }
    fs::path Data() const { return m_Temp.Path() / "data"; }
    // Places raw bytes where the loader finds them.
    void Put(const std::string& name, const std::string& bytes) { WriteFile(Data() / name, bytes); }

    TempFolder m_Temp;
    std::string m_strOldProgram, m_strOldData;
    bool m_bOldWritable = true;
};

TEST_F(GfxFileTest, ExampleFileHasExactBytesAndReadsBack)
{
    {
        CGFXFileWriter writer;
        EXPECT_TRUE(writer.Create("Save\\profile.dat", "PLYPF"));
        writer.WriteInteger(-2);
        writer.WriteString("abc");
        const unsigned char block[4] = {0xDE, 0xAD, 0xBE, 0xEF};
        writer.WriteBinary(block, sizeof block);
    }
    // GFX plus the tag, then for each field a type-code word and its payload. An integer is 110
    // and the value; a string is 115, a length and the bytes with no terminator; a binary block is
    // 98, a length, 98 again and the bytes. That makes 8 + 8 + 11 + 16, which is 43 bytes.
    const std::string expected = std::string("GFXPLYPF") + Word(110) + Word(0xFFFFFFFE) + Word(115) + Word(3) +
                                 "abc" + Word(98) + Word(4) + Word(98) + "\xDE\xAD\xBE\xEF";
    ASSERT_EQ(expected.size(), 43u);
    EXPECT_EQ(ReadFile(Data() / "Save/profile.dat"), expected);

    CGFXFileLoader loader;
    EXPECT_TRUE(loader.Open("Save\\profile.dat", "PLYPF"));
    EXPECT_EQ(loader.ReadInteger(), -2);
    // ReadString returns a new[] buffer that the caller deletes.
    char* text = loader.ReadString();
    EXPECT_STREQ(text, "abc");
    delete[] text;
    // ReadBinarySize gives the stored length before the bytes are read, so the buffer can be sized
    // to it.
    std::vector<unsigned char> block(static_cast<size_t>(loader.ReadBinarySize()));
    ASSERT_EQ(block.size(), 4u);
    loader.ReadBinary(block.data(), block.size());
    EXPECT_EQ(block, (std::vector<unsigned char>{0xDE, 0xAD, 0xBE, 0xEF}));
    // At the end of the data, a further read is reported as the wrong field type, not as a short
    // file.
    ExpectException([&] { loader.ReadInteger(); }, kWrongField, "CGFXFileLoader");
}

TEST_F(GfxFileTest, HeaderCheckIgnoresCaseAndNeedsTheWholeTag)
{
    struct Case {
        std::string bytes;
        const char* tag;
        bool accepted;
    };
    // The GFX prefix and the tag match without regard to case, but the tag must match in full. A
    // longer or shorter tag, a wrong prefix or a file shorter than the header is refused.
    const Case cases[] = {
        {"GFXPLYPF", "PLYPF", true},
        {"GFXPLYPF", "plypf", true},
        {"gfxPlYpF", "PLYPF", true},
        {"GFXPLYPF", "PUZRT", false},
        {"GFXPLYPF", "PLYPFX", false},
        {"GFXPLYPF", "PLYP", false},
        {"GFYPLYPF", "PLYPF", false},
        {"GFXPLYP", "PLYPF", false},
        {"GF", "PLYPF", false},
        {"", "PLYPF", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes + " / " + c.tag);
        Put("header.dat", c.bytes);
        CGFXFileLoader loader;
        if (c.accepted) {
            EXPECT_TRUE(loader.Open("header.dat", c.tag));
        } else {
            ExpectException([&] { loader.Open("header.dat", c.tag); }, kWrongKind, "CGFXFileHandle");
            EXPECT_TRUE(loader.IsOpened()) << "the file stays open until Close";
            loader.Close();
            EXPECT_FALSE(loader.IsOpened());
        }
    }
}

TEST_F(GfxFileTest, OpenAndCreateFailures)
{
    CGFXFileLoader loader;
    // An absent file throws and leaves the loader closed, unlike a failed header check.
    ExpectException([&] { loader.Open("missing.dat", "PLYPF"); }, "Cannot open a specific file", "CGFXFileHandle");
    EXPECT_FALSE(loader.IsOpened());

    // A folder at the name makes Create throw.
    fs::create_directories(Data() / "taken.dat");
    CGFXFileWriter writer;
    ExpectException([&] { writer.Create("taken.dat", "PLYPF"); }, "Cannot create a specific file", "CGFXFileHandle");

    // A writer opened for reading fails its header check at once and writes nothing.
    Put("kept.dat", "GFXPLYPF");
    ExpectException([&] { writer.Open("kept.dat", "PLYPF"); }, kWrongKind, "CGFXFileHandle");
    EXPECT_TRUE(writer.IsOpened());
    writer.Close();
    EXPECT_EQ(ReadFile(Data() / "kept.dat"), "GFXPLYPF");

    // After Close, writes and reads each throw with their own fixed text.
    ExpectException([&] { writer.WriteInteger(1); }, "File is not create yet to perform write operation",
                    "CGFXFileWriter");
    ExpectException([&] { loader.ReadInteger(); }, "File is not opened yet to perform write operation",
                    "CGFXFileLoader");
}

TEST_F(GfxFileTest, FieldsMustBeReadAsWritten)
{
    {
        CGFXFileWriter writer;
        writer.Create("fields.dat", "PUZRT");
        writer.WriteString("");
        writer.WriteString(std::string("two"));
        writer.WriteInteger(7);
    }
    EXPECT_EQ(ReadFile(Data() / "fields.dat"),
              std::string("GFXPUZRT") + Word(115) + Word(0) + Word(115) + Word(3) + "two" + Word(110) + Word(7));
    CGFXFileLoader loader;
    loader.Open("fields.dat", "PUZRT");
    // An empty string is stored as code 115 and length 0, with no bytes after it.
    EXPECT_EQ(loader.ReadStdString(), "");
    // Reading the next field as an integer throws because its code is 115.
    ExpectException([&] { loader.ReadInteger(); }, kWrongField, "CGFXFileLoader");

    loader.Open("fields.dat", "PUZRT"); // reopening starts over
    EXPECT_EQ(loader.ReadStdString(), "");
    EXPECT_EQ(loader.ReadStdString(), "two");
    EXPECT_EQ(loader.ReadInteger(), 7);
    // Past the last field, every typed read throws the wrong-field error.
    ExpectException([&] { loader.ReadStdString(); }, kWrongField, "CGFXFileLoader");
    ExpectException([&] { loader.ReadBinarySize(); }, kWrongField, "CGFXFileLoader");
}

TEST_F(GfxFileTest, ReadBinaryWithoutSizeReadsTheWholeField)
{
    {
        CGFXFileWriter writer;
        writer.Create("blocks.dat", "OBJXX");
        writer.WriteBinary("12345678", 8);
        writer.WriteBinary(nullptr, 0);
        writer.WriteInteger(5);
    }
    CGFXFileLoader loader;
    loader.Open("blocks.dat", "OBJXX");
    char block[8];
    // Called without ReadBinarySize, ReadBinary reads the code and length itself; the size given
    // must equal the stored one.
    loader.ReadBinary(block, sizeof block);
    EXPECT_EQ(std::string(block, 8), "12345678");
    EXPECT_EQ(loader.ReadBinarySize(), 0);
    // A zero-length block is read with a null buffer and size 0.
    loader.ReadBinary(nullptr, 0);
    EXPECT_EQ(loader.ReadInteger(), 5);
}

// Stored lengths that do not fit the file or the caller's buffer are reported, never trusted.
TEST_F(GfxFileTest, HostileLengthsAreReportedAsDamage)
{
    const std::string head = "GFXPLYPF";
    struct Case {
        const char* name;
        std::string body;
        std::function<void(CGFXFileLoader&)> read;
        std::string description;
    };
    // readSized sizes its vector from ReadBinarySize, so a stored length too large has to be
    // refused inside ReadBinarySize, before the vector is made.
    auto readString = [](CGFXFileLoader& l) { delete[] l.ReadString(); };
    auto readSized = [](CGFXFileLoader& l) {
        std::vector<char> buffer(static_cast<size_t>(l.ReadBinarySize()));
        l.ReadBinary(buffer.data(), buffer.size());
    };
    // readFour asks for 4 bytes whatever is stored; readFourDirect does the same without calling
    // ReadBinarySize.
    auto readFour = [](CGFXFileLoader& l) {
        auto buffer = std::make_unique<char[]>(4);
        l.ReadBinarySize();
        l.ReadBinary(buffer.get(), 4);
    };
    auto readFourDirect = [](CGFXFileLoader& l) {
        auto buffer = std::make_unique<char[]>(4);
        l.ReadBinary(buffer.get(), 4);
    };
    // Each length is checked against the bytes left. 4 declared with 3 present is one past the
    // end, and 0xFFFFFFFF is too long as well. A length or value word cut to fewer than 4 bytes
    // also counts as too long. A short type code is the wrong field, and so is a block whose
    // second 98 is absent.
    const Case cases[] = {
        {"string length 2^31-1", Word(115) + Word(0x7FFFFFFF) + "abc", readString, kTooLong},
        {"string length -1", Word(115) + Word(0xFFFFFFFF) + "abc", readString, kTooLong},
        {"string one past the end", Word(115) + Word(4) + "abc", readString, kTooLong},
        {"string length cut off", Word(115) + std::string("\x03\x00", 2), readString, kTooLong},
        {"integer value cut off", Word(110) + "\x07", [](CGFXFileLoader& l) { l.ReadInteger(); }, kTooLong},
        {"block longer than file", Word(98) + Word(100) + Word(98) + "1234", readSized, kTooLong},
        {"block length -1", Word(98) + Word(0xFFFFFFFF) + Word(98) + "1234", readSized, kTooLong},
        {"block without second code", Word(98) + Word(4) + "12345678", readSized, kWrongField},
        {"block larger than buffer", Word(98) + Word(8) + Word(98) + "12345678", readFour, kBlockMismatch},
        {"block smaller than buffer", Word(98) + Word(2) + Word(98) + "12xx", readFour, kBlockMismatch},
        {"direct block larger than buffer", Word(98) + Word(8) + Word(98) + "12345678", readFourDirect,
         kBlockMismatch},
        {"partial type code", std::string("\x6E\x00", 2), [](CGFXFileLoader& l) { l.ReadInteger(); }, kWrongField},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Put("hostile.dat", head + c.body);
        CGFXFileLoader loader;
        loader.Open("hostile.dat", "PLYPF");
        // Each case opens a fresh loader on the damaged file; the header is valid, so only the
        // field read throws.
        ExpectException([&] { c.read(loader); }, c.description, "CGFXFileLoader");
    }
}

TEST_F(GfxFileTest, CreateReplacesAnExistingFile)
{
    Put("again.dat", std::string(100, 'z'));
    {
        CGFXFileWriter writer;
        // Create replaces the 100 z bytes instead of writing over their start.
        writer.Create("again.dat", "PLYPF");
        writer.WriteInteger(1);
        // Create on an open writer closes the first file and starts a new one.
        writer.Create("again2.dat", "PLYPF");
    }
    // The first file keeps the integer written before the second Create, so that Create closed it
    // whole; the second file holds only its header.
    EXPECT_EQ(ReadFile(Data() / "again.dat"), std::string("GFXPLYPF") + Word(110) + Word(1));
    EXPECT_EQ(ReadFile(Data() / "again2.dat"), "GFXPLYPF");
}

} // namespace
