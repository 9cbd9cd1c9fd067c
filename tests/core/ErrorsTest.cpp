// Exception records, the error log and the device result check.
#include "core/common.h"
#include "core/type.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sys/stat.h>

namespace {

struct ThrownBy {
    const char* description;
    const char* source;
    int line;
    const char* file;
};

// With every text null, the record falls back to fixed default texts but keeps the line number as
// given. The log entry is an HTML fragment in which an absent parameter text shows as the escaped
// marker &lt;none&gt;.
TEST(ExceptionTest, NullTextsTakeTheirDefaultsAndLogShowsNone)
{
    Exception e(static_cast<const char*>(nullptr), nullptr, nullptr, 7, nullptr);
    EXPECT_EQ(e.Description(), "Unknown Error");
    EXPECT_EQ(e.SourceClass(), "Unknown Source");
    EXPECT_EQ(e.File(), "not specified");
    EXPECT_EQ(e.Parameters(), nullptr);
    std::string entry = FormatErrorLogEntry(e);
    EXPECT_EQ(entry, "<p><b>Exception thrown from file: \"not specified\" at line no: 7</b></p><p><b>Description:<br>"
                     "</b>Unknown Error</p><p><b>Source Class:</b><font face=\"Courier\"> Unknown Source</font></p>"
                     "<p><b>Parameters:<br></b><font face=\"Courier\">&lt;none&gt;</font></p>");
}

TEST(ExceptionTest, ParameterTextIsCutAt1023Characters)
{
    std::string longText(5000, 'x');
    // FormatParams formats like printf into a heap object that the caller owns, hence the
    // unique_ptr. 5000 characters in leave 1023 in m_szText, so overlong text is cut rather than
    // refused.
    std::unique_ptr<ExceptionParams> params(FormatParams("%s", longText.c_str()));
    EXPECT_EQ(std::string(params->m_szText).size(), 1023u);
    std::unique_ptr<ExceptionParams> shortParams(FormatParams("Invalid index: %d<br>Required character: %c", 12, '"'));
    EXPECT_STREQ(shortParams->m_szText, "Invalid index: 12<br>Required character: \"");
}

TEST(ErrorLogTest, WritesExactlyOneEntryAndEscapesOutsideText)
{
    testsupport::TempFolder folder;
    // Moving the current folder into the temporary one makes the default log path land there, so
    // no real log is touched.
    testsupport::CurrentFolder here(folder.Path());
    Exception first("first failure", "Source", nullptr, 1, "unit");
    ASSERT_TRUE(WriteErrorLog(first));
    Exception second("Cannot open <Puzzle\\a&b.puz> \"now\"", "CGFXFileHandle",
                     FormatParams("Path: %s<br>Code: %d", "<evil>", 3), 12, "unit");
    ASSERT_TRUE(WriteErrorLog(second));
    std::string log = testsupport::ReadFile(folder.Path() / "ErrorLog.html");
    // rfind with start 0 can only match at position 0, so this checks that the file begins with
    // the page head followed straight by the second entry.
    EXPECT_EQ(log.rfind("<html>\n<head><title>Error Log</title></head>\n<body text=\"#008000\" bgcolor=\"#000000\">\n"
                        "<h2>Error Log</h2>\n<p><b>Exception thrown from file: \"unit\" at line no: 12</b></p>",
                        0),
              0u);
    // Each write replaces the whole log: the first failure is gone once the second is written.
    EXPECT_EQ(log.find("first failure"), std::string::npos);
    EXPECT_NE(log.find("Cannot open &lt;Puzzle\\a&amp;b.puz&gt; &quot;now&quot;"), std::string::npos);
    // Text passed in through %s is escaped, while the <br> from the format string itself stays
    // markup.
    EXPECT_NE(log.find("Path: &lt;evil&gt;<br>Code: 3"), std::string::npos);
    // The last 15 characters are the closing body and html tags with the newline between them, so
    // the page is closed right after the entry.
    EXPECT_EQ(log.substr(log.size() - 15), "</body>\n</html>");
}

TEST(ErrorLogTest, UnwritableLocationReportsFailure)
{
    Exception e("x", "y", nullptr, 1, "z");
    EXPECT_FALSE(WriteErrorLog(e, "/nonexistent-folder/ErrorLog.html"));
}

// The log is written whole through a temporary file: a link at its name is replaced rather than
// written through, and a pipe there cannot stall the exit.
TEST(ErrorLogTest, LinksAndPipesAtTheLogsNameAreReplaced)
{
    testsupport::TempFolder temp;
    const auto outside = temp.Path() / "outside.txt";
    testsupport::WriteFile(outside, "not a log");
    const auto linked = temp.Path() / "linked.html";
    std::filesystem::create_symlink(outside, linked);
    const auto piped = temp.Path() / "piped.html";
    ASSERT_EQ(mkfifo(piped.c_str(), 0644), 0);
    Exception e("broken", "CThing", nullptr, 3, "thing");
    for (const auto& path : {linked, piped}) {
        ASSERT_TRUE(WriteErrorLog(e, path.c_str())) << path;
        // symlink_status looks at the name itself, so a link still standing there, or the pipe,
        // would fail this check.
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(path))) << path;
        EXPECT_NE(testsupport::ReadFile(path).find("broken"), std::string::npos) << path;
    }
    // The link's target keeps its old text: the write went to a new file at the name, not through
    // the link.
    EXPECT_EQ(testsupport::ReadFile(outside), "not a log");
}

// The source file a failure names is the path within the source tree, not where it was built.
TEST(ErrorLogTest, SourceFilesAreNamedWithinTheSourceTree)
{
    Exception e("x", "y", nullptr, __LINE__, __FILE__);
    EXPECT_EQ(e.File(), "tests/core/ErrorsTest.cpp");
}

TEST(DxCallTest, SuccessCodesPassAndFailuresNameTheCall)
{
    EXPECT_NO_THROW(DxCall(0, "m_lpD3DDevice->BeginScene()"));
    EXPECT_NO_THROW(DxCall(1, "m_lpD3DDevice->BeginScene()"));
    try {
        // The unsigned literal is converted to int32_t so DxCall sees the code as a signed value;
        // it is expected to come back named DEVERR_INVALIDCALL.
        DxCall(static_cast<int32_t>(0x8876086Cu), "m_lpD3DDevice->BeginScene()");
        FAIL() << "no exception";
    } catch (Exception* e) {
        std::unique_ptr<Exception> owned(e);
        EXPECT_EQ(e->Description(), "HRESULT from one of the DirectX COM calls is reported as FAILED.");
        EXPECT_EQ(e->SourceClass(), "DxCall() function");
        EXPECT_EQ(e->Line(), 42);
        EXPECT_EQ(e->File(), "common");
        EXPECT_STREQ(e->Parameters(), "DX Call: m_lpD3DDevice->BeginScene()<br>Error Code: DEVERR_INVALIDCALL<br>"
                                      "Error Description: The call is invalid, for example a parameter has an "
                                      "invalid value.");
    }
    try {
        DxCall(-12345, "Unknown()");
        FAIL() << "no exception";
    } catch (Exception* e) {
        std::unique_ptr<Exception> owned(e);
        EXPECT_NE(std::string(e->Parameters()).find("Error Code: DEVERR_UNKNOWN"), std::string::npos);
    }
}

struct Registered : Singleton<Registered> {
    // Passing this to the Singleton constructor is what registers the object; that constructor
    // throws when one is already registered.
    Registered() : Singleton<Registered>(this) {}
};

// The singleton part not at the start of the object, as in the application object.
struct Base {
    virtual ~Base() = default;
    int padding = 5;
};
// Base comes first, so the Singleton part of Offset lies after Base's members, at an address other
// than the Offset object's own.
struct Offset : Base, Singleton<Offset> {
    Offset() : Singleton<Offset>(this) {}
};

TEST(SingletonTest, RegistersClearsAndRefusesASecondInstance)
{
    try {
        Singleton<Registered>::Get();
        FAIL() << "no exception";
    } catch (Exception* e) {
        std::unique_ptr<Exception> owned(e);
        EXPECT_EQ(e->Description(), "Singleton is empty");
        EXPECT_EQ(e->SourceClass(), "Singleton<T>");
        EXPECT_EQ(e->Line(), 46);
        EXPECT_EQ(e->File(), "type");
    }
    {
        Registered first;
        EXPECT_EQ(Singleton<Registered>::Get(), &first);
        try {
            // The second constructor throws, so that object is never finished and the first one
            // stays registered.
            Registered second;
            FAIL() << "no exception";
        } catch (Exception* e) {
            std::unique_ptr<Exception> owned(e);
            EXPECT_EQ(e->Description(),
                      "Singleton class already exists. No two singleton classes could be instantiated");
            EXPECT_EQ(e->Line(), 25);
            EXPECT_EQ(e->File(), "type");
            EXPECT_NE(e->SourceClass().find("Singleton<"), std::string::npos);
        }
        EXPECT_EQ(Singleton<Registered>::Get(), &first);
    }
    // Leaving the block destroys first, which clears the registration.
    EXPECT_FALSE(Singleton<Registered>::Exists());
    Offset offset;
    EXPECT_EQ(Singleton<Offset>::Get(), &offset);
    // Get must hand back the Offset address, not the Singleton part's own; reading padding through
    // it gives 5 only when the pointer was adjusted back.
    EXPECT_EQ(Singleton<Offset>::Get()->padding, 5);
}

} // namespace
