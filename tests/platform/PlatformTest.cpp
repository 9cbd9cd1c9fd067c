// Key translation, code-page text and the puzzle file type registration.
#include "platform/FileTypeRegistration.h"
#include "platform/CodePage.h"
#include "platform/desktop/KeyTranslation.h"
#include "platform/desktop/WindowMessages.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Each case pairs a key name with the code VirtualKeyFromName must return. Letter case is ignored
// ("f4", "Return"). A single letter or digit gives its upper-case character code. Numeric strings
// are read in hex ("0x25") or decimal ("37"). Every name it does not take gives 0; here that is
// F13, an empty name, 300 and WHAT.
TEST(KeyTranslationTest, NamesMapToVirtualKeys)
{
    struct Case {
        const char* name;
        int vk;
    } cases[] = {{"LEFT", VK_LEFT}, {"f4", VK_F4}, {"F12", VK_F12}, {"a", 'A'}, {"7", '7'}, {"numpad8", 104},
                 {"ADD", VK_ADD}, {"0x25", 0x25}, {"37", 37}, {"Return", VK_RETURN},
                 {"F13", 0}, {"", 0}, {"300", 0}, {"WHAT", 0}};
    // The name is streamed after each check so a failure report shows which case broke.
    for (const Case& c : cases)
        EXPECT_EQ(plat::VirtualKeyFromName(c.name), c.vk) << c.name;
}

TEST(CodePageTest, TypedTextIsConvertedToTheSingleByteCodePage)
{
    // Each case: UTF-8 in, the code page with missing characters as '?', and the bytes handed to
    // a keyboard reader (-1 for a refused character).
    struct Case {
        const char* utf8;
        const char* shown;
        // Entries are one per decoded character, not per input byte. The three-byte euro sign
        // gives the single entry 0x80, while each byte of a malformed sequence is refused on its
        // own: the two-byte overlong "/" gives two -1s and the three-byte surrogate gives three.
        std::vector<int> typed;
    } cases[] = {
        {"abc", "abc", {'a', 'b', 'c'}},
        {"Zo\xC3\xAB Jos\xC3\xA9", "Zo\xEB Jos\xE9", {'Z', 'o', 0xEB, ' ', 'J', 'o', 's', 0xE9}},
        {"\xE2\x82\xAC", "\x80", {0x80}},                               // euro sign
        {"\xE2\x80\x9Eq\xE2\x80\x9C", "\x84q\x93", {0x84, 'q', 0x93}},    // German quotes
        {"\xE6\x97\xA5\xE6\x9C\xAC.puz", "??.puz", {-1, -1, '.', 'p', 'u', 'z'}}, // Japanese file name
        {"\xF0\x9F\x98\x80x", "?x", {-1, 'x'}},                          // an emoji
        {"\xC3", "?", {-1}},                                              // cut sequence
        {"\x80y", "?y", {-1, 'y'}},                                       // stray continuation byte
        {"\xC0\xAF", "??", {-1, -1}},                                     // overlong "/" is no slash
        {"\xED\xA0\x80", "???", {-1, -1, -1}},                            // a lone surrogate
    };
    // All three conversion functions run on the same input, so they must agree on which characters
    // the code page cannot hold.
    for (const Case& c : cases) {
        EXPECT_EQ(plat::Utf8ToCodePage(c.utf8), c.shown) << c.utf8;
        std::vector<int> typed;
        plat::ForEachCodePageByte(c.utf8, [&](int byte) { typed.push_back(byte); });
        EXPECT_EQ(typed, c.typed) << c.utf8;
        // FitsCodePage must be true exactly when the per-byte walk produced no -1.
        EXPECT_EQ(plat::FitsCodePage(c.utf8), std::find(typed.begin(), typed.end(), -1) == typed.end()) << c.utf8;
    }
    // The second argument replaces the '?' substitute. With '\0' the unconvertible character is
    // dropped entirely, so only "x" is left.
    EXPECT_EQ(plat::Utf8ToCodePage("\xE6\x97\xA5x", '\0'), "x");
}

TEST(CodePageTest, EveryCharacterOfTheCodePageRoundTripsThroughUtf8)
{
    // Byte 0 is not tried. Bytes with no character report 0 from CodePageCharacter and are
    // skipped.
    for (int byte = 1; byte < 256; ++byte) {
        const std::string one(1, static_cast<char>(byte));
        const uint32_t character = plat::CodePageCharacter(static_cast<uint8_t>(byte));
        if (character == 0)
            continue; // one of the five unused bytes
        // Converting the byte to UTF-8 and back must give the same single byte, and the character
        // must map back to that byte too.
        EXPECT_EQ(plat::Utf8ToCodePage(plat::CodePageToUtf8(one)), one) << byte;
        EXPECT_EQ(plat::CodePageByte(character), byte) << byte;
    }
    EXPECT_EQ(plat::CodePageToUtf8("caf\xE9 \x84\x96\x85"), "caf\xC3\xA9 \xE2\x80\x9E\xE2\x80\x93\xE2\x80\xA6");
}

TEST(CodePageTest, TextFieldsTakeAsciiAndTheGameLettersOnly)
{
    // Converting with '\0' drops anything outside the code page, so the size check also proves
    // every game letter can be represented.
    const std::string letters = plat::Utf8ToCodePage(plat::kGameLettersUtf8, '\0');
    ASSERT_EQ(letters.size(), 100u); // the letters font's glyphs, one each
    for (size_t i = 0; i < letters.size(); ++i) {
        const auto byte = static_cast<uint8_t>(letters[i]);
        // GameLetterIndex must return the letter's position in the converted list.
        EXPECT_EQ(plat::GameLetterIndex(byte), static_cast<int>(i));
        EXPECT_TRUE(plat::IsCodePagePrintable(byte)) << int(byte);
        // Strictly rising bytes also rule out a letter appearing twice.
        if (i > 0) {
            EXPECT_LT(static_cast<uint8_t>(letters[i - 1]), byte) << "the letters go in code order";
        }
    }
    struct Case {
        int byte;
        bool printable;
    } cases[] = {{' ', true}, {'~', true}, {'a', true}, {0x1A, false}, {0x7F, false}, {0x81, false},
                 {0xA0, false}, {0xAD, false}, {0xA4, false}, {0xDF, true}, {0xE9, true}, {0x84, true}};
    // Control bytes and some high bytes are refused, while accented letters and punctuation bytes
    // such as 0x84 are accepted.
    for (const Case& c : cases)
        EXPECT_EQ(plat::IsCodePagePrintable(static_cast<uint8_t>(c.byte)), c.printable) << c.byte;
    // 'a' is printable yet gets -1, so GameLetterIndex covers only the letters list and not every
    // printable byte.
    EXPECT_EQ(plat::GameLetterIndex('a'), -1);
}

TEST(WindowMessagesTest, MouseAndWheelPacking)
{
    // 1023 and 767 each need ten bits, so the packing must keep at least that many per coordinate
    // without the two mixing.
    plat::LParam l = MakeMouseLParam(1023, 767);
    EXPECT_EQ(MouseX(l), 1023);
    EXPECT_EQ(MouseY(l), 767);
    // A negative delta must come back with its sign.
    EXPECT_EQ(WheelDelta(MakeWheelWParam(-240)), -240);
    EXPECT_EQ(WheelDelta(MakeWheelWParam(120)), 120);
}

TEST(FileTypeRegistrationTest, WritesDesktopEntryAndMimePackageOnce)
{
    testsupport::TempFolder home;
    // The fields, in order, are the home folder the files go under, the program path, an icon path
    // (empty here) and the value written as StartupWMClass.
    plat::FileTypeRegistration registration{home.Str(), "/opt/My Games/tidewick", "", "TIDEWICK"};
    ASSERT_TRUE(plat::RegisterPuzzleFileType(registration));
    std::string entry = testsupport::ReadFile(home.Path() / "applications" / "tidewick.desktop");
    // The program path holds a space, so Exec quotes it and passes the opened file as %f.
    EXPECT_NE(entry.find("Exec=\"/opt/My Games/tidewick\" %f\n"), std::string::npos);
    EXPECT_NE(entry.find("MimeType=application/x-tidewick-puzzle;\n"), std::string::npos);
    EXPECT_NE(entry.find("StartupWMClass=TIDEWICK\n"), std::string::npos);
    std::string mime = testsupport::ReadFile(home.Path() / "mime" / "packages" / "tidewick.xml");
    EXPECT_NE(mime.find("<glob pattern=\"*.puz\"/>"), std::string::npos);
    // The MIME package detects the type by a little-endian 32-bit value at offset 0, as well as by
    // the .puz name pattern.
    EXPECT_NE(mime.find("type=\"little32\" value=\"1000\" offset=\"0\""), std::string::npos);
    EXPECT_EQ(mime.find("sub-class-of"), std::string::npos);

    // The desktop file's time stamp is recorded so the second registration can be shown to leave
    // an unchanged file untouched.
    auto stamp = std::filesystem::last_write_time(home.Path() / "applications" / "tidewick.desktop");
    ASSERT_TRUE(plat::RegisterPuzzleFileType(registration));
    EXPECT_EQ(std::filesystem::last_write_time(home.Path() / "applications" / "tidewick.desktop"), stamp);
}

TEST(FileTypeRegistrationTest, SpecialCharactersInTheProgramPathAreEscaped)
{
    plat::FileTypeRegistration registration{"/tmp", "/a\"b$c\\d", "", "TIDEWICK"};
    std::string entry = plat::PuzzleDesktopEntry(registration);
    // Inside the quoted Exec argument, a double quote, a dollar sign and a backslash each get a
    // backslash, and that backslash is doubled again by the entry's string escaping. So " appears
    // as \\" in the file, which is \\\\\" in this C++ literal.
    EXPECT_NE(entry.find("Exec=\"/a\\\\\"b\\\\$c\\\\\\\\d\" %f"), std::string::npos) << entry;
}

// A game folder whose name holds a line break would add lines of its own (another Exec=): such
// paths are not registered at all, and nothing is written.
TEST(FileTypeRegistrationTest, ControlCharactersInPathsSkipTheRegistration)
{
    // Newline, carriage return, tab and DEL are each tried both as the program path and as the
    // icon path. Every attempt must fail and leave no desktop file.
    const char* paths[] = {"/games/a\nExec=/bin/evil", "/games/b\rc", "/games/tab\there", "/games/del\x7f"};
    for (const char* path : paths) {
        for (bool asIcon : {false, true}) {
            testsupport::TempFolder home;
            plat::FileTypeRegistration registration{home.Str(), asIcon ? "/usr/games/tidewick" : path,
                                                    asIcon ? path : "", "TIDEWICK"};
            EXPECT_FALSE(plat::RegisterPuzzleFileType(registration)) << path;
            EXPECT_FALSE(std::filesystem::exists(home.Path() / "applications" / "tidewick.desktop")) << path;
        }
    }
    // A percent sign is a literal one, not a field code.
    plat::FileTypeRegistration percent{"/tmp", "/games/100%f/tidewick", "/games/a\\b/icon.png", "TIDEWICK"};
    const std::string entry = plat::PuzzleDesktopEntry(percent);
    EXPECT_NE(entry.find("Exec=\"/games/100%%f/tidewick\" %f\n"), std::string::npos) << entry;
    // The Icon value is not quoted, but its backslash is still doubled.
    EXPECT_NE(entry.find("Icon=/games/a\\\\b/icon.png\n"), std::string::npos) << entry;
}

TEST(FileTypeRegistrationTest, UnwritableHomeFailsQuietly)
{
    // Folders cannot be created under /proc, so registration must report false.
    plat::FileTypeRegistration registration{"/proc/no-such-place", "/usr/bin/tidewick", "", "TIDEWICK"};
    EXPECT_FALSE(plat::RegisterPuzzleFileType(registration));
}

} // namespace
