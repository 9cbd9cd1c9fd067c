// Multipart form bodies: the exact bytes, field order and replacement, file fields, refused names,
// and a boundary that no field can forge.
#include "core/Files.h"
#include "net/HttpForm.h"
#include "support/TestSupport.h"

#include "FakeExchange.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

const std::string kLine = "-----------------------------16079141025132";

// Points the game's program and data folders at a temporary folder for each test, so relative
// file-field paths resolve inside it. TearDown puts back the folders and the writable flag that
// SetUp saved.
class HttpFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // These are read before SetFolders overwrites them; TearDown can restore only what was
        // saved here.
        m_strProgram = ProgramFolder();
        m_strData = DataFolder();
        m_bWritable = IsProgramFolderWritable();
        SetFolders(m_Folder.Str(), m_Folder.Str(), true);
    }
    void TearDown() override { SetFolders(m_strProgram, m_strData, m_bWritable); }

    testsupport::TempFolder m_Folder;
    std::string m_strProgram, m_strData;
    bool m_bWritable = true;
};

// Each text part is a delimiter line, a Content-Disposition header, an empty line, the value and
// CRLF. The body ends with the delimiter plus "--" and CRLF, followed by one zero byte. For
// example, SetIntField("rate", 3) yields the value text "3". The boundary carries two dashes fewer
// than the delimiter lines.
TEST_F(HttpFormTest, TwoTextFieldsEncodeByteForByteWithTheTrailingZero)
{
    CHttpForm form;
    form.SetIntField("fileid", 12);
    form.SetIntField("rate", 3);
    HTTP_BODY body = form.BuildBody();

    std::string expected = kLine + "\r\n" + "Content-Disposition: form-data; name=\"fileid\"\r\n" + "\r\n" + "12\r\n" +
                           kLine + "\r\n" + "Content-Disposition: form-data; name=\"rate\"\r\n" + "\r\n" + "3\r\n" +
                           kLine + "--\r\n";
    // The closing zero is part of the expected bytes. Appending the literal "\0" with + would add
    // nothing, so it is pushed as a character.
    expected.push_back('\0');
    EXPECT_EQ(body.m_Bytes, expected);
    EXPECT_EQ(body.m_strBoundary, std::string(27, '-') + "16079141025132");
    EXPECT_EQ(body.ContentTypeHeader(),
              "Content-Type: multipart/form-data; boundary=---------------------------16079141025132");
}

TEST_F(HttpFormTest, FileFieldCarriesItsPathAsGivenAndItsBytesVerbatim)
{
    // The explicit length is needed because the literal holds zero bytes, and construction from a
    // char pointer would stop at the first one. The count is 4 raw bytes, then "line" (8), CRLF
    // (10), "next" (14), one zero (15) and "end" (18).
    const std::string bytes("\xE8\x03\0\0line\r\nnext\0end", 18);
    testsupport::WriteFile(m_Folder.Path() / "Puzzle" / "cache.tmp", bytes);
    CHttpForm form;
    form.SetField("owner", "Ann");
    // The file is looked up under the temporary folder with a backslash-separated path. The header
    // repeats the path exactly as it was given, backslash included.
    ASSERT_NE(form.AddFileField("file", "Puzzle\\cache.tmp"), nullptr);
    // Size counts the file's bytes, so the zero bytes in it count too.
    EXPECT_EQ(form.Find("file")->Size(), 18);
    HTTP_BODY body = form.BuildBody();

    // A file part adds a filename attribute and a "Content-Type: text/plain" header, whatever the
    // bytes are. The bytes follow unchanged, CR, LF and zeros included.
    std::string expected = kLine + "\r\nContent-Disposition: form-data; name=\"owner\"\r\n\r\nAnn\r\n" + kLine +
                           "\r\nContent-Disposition: form-data; name=\"file\"; filename=\"Puzzle\\cache.tmp\"\r\n" +
                           "Content-Type: text/plain\r\n\r\n" + bytes + "\r\n" + kLine + "--\r\n";
    expected.push_back('\0');
    EXPECT_EQ(body.m_Bytes, expected);
}

// Setting an existing name replaces its value in place, and a null value removes the field. Names
// compare case-sensitively. The trace runs a,b,c, then a is replaced, b is removed, d is appended
// and "A" is appended as a new field, which leaves a,c,d,A.
TEST_F(HttpFormTest, SettingAgainKeepsThePlaceAndNoValueRemoves)
{
    CHttpForm form;
    form.SetField("a", "1");
    form.SetField("b", "2");
    form.SetField("c", "3");
    form.SetField("a", "one");
    // Removing returns nullptr, and so does removing a name that was never set.
    EXPECT_EQ(form.SetField("b", nullptr), nullptr);
    EXPECT_EQ(form.SetField("missing", nullptr), nullptr);
    form.SetIntField("d", -45);
    form.SetField("A", "case counts");

    std::vector<std::pair<std::string, std::string>> fields;
    for (const CHttpFormField& field : form.Fields())
        fields.emplace_back(field.m_strName, field.m_strValue);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"a", "one"}, {"c", "3"}, {"d", "-45"}, {"A", "case counts"}};
    EXPECT_EQ(fields, expected);
}

// A double quote, CR or LF would end the quoted name or filename in the part header early. Such
// names are refused, and so is a file that does not exist. A refused field leaves the form empty.
TEST_F(HttpFormTest, NamesAndFileNamesThatWouldBreakThePartHeaderAreRefused)
{
    testsupport::WriteFile(m_Folder.Path() / "ok.puz", "x");
    // These files really exist, so a refusal in the loop comes from the characters in the name,
    // not from a missing file.
    testsupport::WriteFile(m_Folder.Path() / "q\"uote.puz", "x");
    testsupport::WriteFile(m_Folder.Path() / "line\nbreak.puz", "x");
    struct Case {
        const char* name;
        const char* path;
    };
    const Case refused[] = {
        {"fi\"le", "ok.puz"}, {"fi\rle", "ok.puz"}, {"fi\nle", "ok.puz"},
        {"file", "q\"uote.puz"}, {"file", "line\nbreak.puz"}, {"file", "missing.puz"},
    };
    for (const Case& c : refused) {
        CHttpForm form;
        EXPECT_EQ(form.AddFileField(c.name, c.path), nullptr) << c.name << " / " << c.path;
        EXPECT_TRUE(form.Fields().empty()) << c.name << " / " << c.path;
    }
    CHttpForm form;
    EXPECT_EQ(form.SetField("na\"me", "v"), nullptr);
    // Values are not checked this way, because they sit in the part body, not in the header.
    EXPECT_NE(form.SetField("name", "a value may hold \" and \r\n"), nullptr);
    EXPECT_NE(form.AddFileField("file", "ok.puz"), nullptr);
}

// Whether the default boundary occurs in a text value, in file bytes or in a field name, BuildBody
// switches to a boundary that no field contains. Splitting the body by the new boundary then
// yields exactly the fields set, in order.
TEST_F(HttpFormTest, ABoundaryHeldInAnyFieldIsReplacedByOneNoFieldHolds)
{
    // If the default boundary were kept, this value would split into its own part and a second
    // "rate" part carrying 5.
    const std::string forged = "hello\r\n" + kLine + "\r\nContent-Disposition: form-data; name=\"rate\"\r\n\r\n5";
    testsupport::WriteFile(m_Folder.Path() / "held.puz", "bytes " + kLine + " more");
    struct Case {
        const char* what;
        std::function<void(CHttpForm&)> fill;
        size_t parts;
    };
    const Case cases[] = {
        {"text value", [&](CHttpForm& f) { f.SetField("msg", forged.c_str()); f.SetField("rate", "1"); }, 2},
        {"file bytes", [&](CHttpForm& f) { f.SetField("owner", "x"); f.AddFileField("file", "held.puz"); }, 2},
        {"field name", [&](CHttpForm& f) { f.SetField(kLine.c_str(), "v"); }, 1},
    };
    for (const Case& c : cases) {
        CHttpForm form;
        c.fill(form);
        HTTP_BODY body = form.BuildBody();
        EXPECT_NE(body.m_strBoundary, CHttpForm::kBoundary) << c.what;
        for (const CHttpFormField& field : form.Fields()) {
            // Text fields keep their content in m_strValue and file fields keep theirs in m_Data,
            // so both are searched for every field.
            EXPECT_EQ(field.m_strValue.find(body.m_strBoundary), std::string::npos) << c.what;
            EXPECT_EQ(field.m_Data.find(body.m_strBoundary), std::string::npos) << c.what;
        }
        const auto parts = nettest::SplitParts(body.m_Bytes, "multipart/form-data; boundary=" + body.m_strBoundary);
        ASSERT_EQ(parts.size(), c.parts) << c.what;
        size_t i = 0;
        for (const CHttpFormField& field : form.Fields()) {
            EXPECT_EQ(parts[i].m_strName, field.m_strName) << c.what;
            // Comparing with == inside EXPECT_TRUE keeps a mismatch from printing whole contents,
            // which may be large or binary.
            EXPECT_TRUE(parts[i].m_Content == (field.m_bIsFile ? field.m_Data : field.m_strValue)) << c.what;
            ++i;
        }
        EXPECT_EQ(body.ContentTypeHeader(), "Content-Type: multipart/form-data; boundary=" + body.m_strBoundary);
    }
}

} // namespace
