// Texts from players and from disk drawn as plain text.
#include "engine/PlainText.h"

#include <gtest/gtest.h>

namespace {

TEST(PlainText, EscapesGoAndControlCharactersBecomeBlanks)
{
    struct Case {
        std::string text;
        std::string plain;
    };
    // Backslashes vanish, a doubled one included, while the character after each stays. Newline,
    // return, tab, the counted-in NUL and 0x7F each become one space; 0xE9 passes unchanged.
    const Case cases[] = {
        {"Ann", "Ann"},
        {"Jo\\s9xe", "Jos9xe"},
        {"bs\\c255x0x0xred.puz", "bsc255x0x0xred.puz"},
        {"\\\\", ""},
        {"two\nrows\r\t", "two rows  "},
        {std::string("nul\0byte", 8), "nul byte"},
        {"caf\xe9\x7f", "caf\xe9 "},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlainText(c.text), c.plain) << c.text;
}

} // namespace
