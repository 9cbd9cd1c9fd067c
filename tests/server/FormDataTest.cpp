// The server's form parser: the game's own bytes, other clients' forms, and damaged forms.
#include "FormData.h"

#include <gtest/gtest.h>

#include <string>

using namespace exchange_server;

namespace {

// The boundary as the content type names it; each delimiter line in a body is two dashes followed
// by it, which is why the game's body below shows two more dashes than this.
const std::string kBoundary = "---------------------------16079141025132";
const std::string kType = "multipart/form-data; boundary=" + kBoundary;

// Builds one part with no trailing line break. The CRLF before the next delimiter belongs to that
// delimiter, so callers put "\r\n" between parts and Close() starts with one, and the value reads
// back with nothing added. When file is given, a filename parameter and a Content-Type line are
// added, which makes the field a file field.
std::string Part(const std::string& name, const std::string& value, const char* file = nullptr)
{
    std::string head = "--" + kBoundary + "\r\nContent-Disposition: form-data; name=\"" + name + "\"";
    if (file)
        head += std::string("; filename=\"") + file + "\"\r\nContent-Type: text/plain";
    return head + "\r\n\r\n" + value;
}

// The closing delimiter ends in two dashes. The zero byte after it repeats what the game sends, so
// every form built here also checks that bytes after the close are accepted.
std::string Close() { return "\r\n--" + kBoundary + "--\r\n" + std::string(1, '\0'); }

TEST(FormDataTest, ReadsTheGamesFormByteForByte)
{
    // The rating form exactly as the game sends it, closing zero byte included.
    const std::string body = "-----------------------------16079141025132\r\n"
                             "Content-Disposition: form-data; name=\"fileid\"\r\n\r\n12\r\n"
                             "-----------------------------16079141025132\r\n"
                             "Content-Disposition: form-data; name=\"rate\"\r\n\r\n3\r\n"
                             "-----------------------------16079141025132--\r\n" +
                             std::string(1, '\0');
    CForm form;
    ASSERT_TRUE(form.Parse(kType, body)) << form.Error();
    ASSERT_EQ(form.Fields().size(), 2u);
    EXPECT_EQ(form.Text("fileid"), "12");
    EXPECT_EQ(form.Text("rate"), "3");
    EXPECT_FALSE(form.Find("fileid")->bFile);
}

TEST(FormDataTest, FileFieldsEmptyValuesAndBytesThatLookLikeBoundaries)
{
    // The value starts like a delimiter line (zero byte, CRLF, two dashes and the first 20
    // characters of the boundary) and is followed by a blank line. It must stay in the value,
    // since only a full delimiter ends a part.
    const std::string file = std::string("\0\r\n--", 5) + kBoundary.substr(0, 20) + "\r\n\r\nend";
    // The preamble before the first delimiter is skipped, and owner_desc carries an empty value.
    const std::string body = "preamble\r\n" + Part("owner", "Ann") + "\r\n" + Part("owner_desc", "") + "\r\n" +
                             Part("file", file, "Puzzle\\cache.tmp") + Close();
    CForm form;
    ASSERT_TRUE(form.Parse(kType, body)) << form.Error();
    EXPECT_EQ(form.Text("owner"), "Ann");
    ASSERT_NE(form.Find("owner_desc"), nullptr);
    // A field that is present but empty gives its empty text, not the default; only an absent
    // name, as below, falls back to the default.
    EXPECT_EQ(form.Text("owner_desc", "missing"), "");
    const FORM_FIELD* field = form.Find("file");
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(field->bFile);
    EXPECT_EQ(field->strFileName, "Puzzle\\cache.tmp");
    EXPECT_EQ(field->strValue, file);
    EXPECT_EQ(form.Text("absent", "fallback"), "fallback");
}

TEST(FormDataTest, BoundaryParameterForms)
{
    EXPECT_EQ(FormBoundary("multipart/form-data; boundary=abc"), "abc");
    EXPECT_EQ(FormBoundary("Multipart/Form-Data;charset=x; BOUNDARY=\"a b\""), "a b");
    EXPECT_EQ(FormBoundary("multipart/mixed; boundary=abc"), "");
    EXPECT_EQ(FormBoundary("multipart/form-data"), "");
    EXPECT_EQ(FormBoundary("multipart/form-data; boundary="), "");
    // 71 characters is one over the 70 a multipart boundary may have, so it is refused like a
    // missing one.
    EXPECT_EQ(FormBoundary("multipart/form-data; boundary=" + std::string(71, 'x')), "");
}

TEST(FormDataTest, DamagedFormsAreRefused)
{
    // Seventeen parts, each ending in CRLF; the case below drops that last CRLF because Close()
    // brings its own.
    std::string many;
    for (int i = 0; i < 17; ++i)
        many += Part("f" + std::to_string(i), "v") + "\r\n";
    struct CASE {
        const char* label;
        std::string type;
        std::string body;
    } cases[] = {
        {"no boundary in the type", "multipart/form-data", Part("a", "1") + Close()},
        {"no boundary line", kType, "a=1"},
        {"no closing boundary", kType, Part("a", "1")},
        {"part without a name", kType, "--" + kBoundary + "\r\nContent-Disposition: form-data\r\n\r\n1" + Close()},
        {"part without disposition", kType, "--" + kBoundary + "\r\nX: y\r\n\r\n1" + Close()},
        {"part without headers", kType, "--" + kBoundary + "\r\n\r\n1" + Close()},
        {"unclosed quote", kType, "--" + kBoundary + "\r\nContent-Disposition: form-data; name=\"a\r\n\r\n1" + Close()},
        {"field twice", kType, Part("a", "1") + "\r\n" + Part("a", "2") + Close()},
        {"too many parts", kType, many.substr(0, many.size() - 2) + Close()},
        {"header line without colon", kType, "--" + kBoundary + "\r\nbroken\r\n\r\n1" + Close()},
        {"huge header", kType, "--" + kBoundary + "\r\nX: " + std::string(3000, 'h') + "\r\n\r\n1" + Close()},
        {"garbage after boundary", kType, "--" + kBoundary + "xx\r\n" + Close()},
    };
    // A refusal must leave an error text and no fields, even when parts before the fault were
    // read, as in "field twice".
    for (const CASE& c : cases) {
        CForm form;
        EXPECT_FALSE(form.Parse(c.type, c.body)) << c.label;
        EXPECT_FALSE(form.Error().empty()) << c.label;
        EXPECT_TRUE(form.Fields().empty()) << c.label;
    }
}

} // namespace
