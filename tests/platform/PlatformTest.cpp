// Key translation, code-page text and the puzzle file type registration.
#include "platform/FileTypeRegistration.h"
#include "platform/desktop/KeyTranslation.h"
#include "platform/desktop/WindowMessages.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(KeyTranslationTest, NamesMapToVirtualKeys)
{
    struct Case {
        const char* name;
        int vk;
    } cases[] = {{"LEFT", VK_LEFT}, {"f4", VK_F4}, {"F12", VK_F12}, {"a", 'A'}, {"7", '7'}, {"numpad8", 104},
                 {"ADD", VK_ADD}, {"0x25", 0x25}, {"37", 37}, {"Return", VK_RETURN},
                 {"F13", 0}, {"", 0}, {"300", 0}, {"WHAT", 0}};
    for (const Case& c : cases)
        EXPECT_EQ(plat::VirtualKeyFromName(c.name), c.vk) << c.name;
}

TEST(KeyTranslationTest, TextIsConvertedToTheSingleByteCodePage)
{
    struct Case {
        const char* utf8;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"abc", {'a', 'b', 'c'}},
        {"\xC3\xA9t\xC3\xA9", {0xE9, 't', 0xE9}},          // été
        {"\xE2\x82\xAC", {0x80}},                           // euro sign
        {"\xE2\x80\x9Cq\xE2\x80\x9D", {0x93, 'q', 0x94}},   // curly quotes
        {"\xE4\xB8\xAD", {}},                               // a character the code page lacks
        {"\xF0\x9F\x98\x80x", {'x'}},                       // an emoji is dropped
        {"\xC3", {}},                                       // cut sequence
        {"\x80y", {'y'}},                                   // stray continuation byte
    };
    for (const Case& c : cases)
        EXPECT_EQ(plat::Utf8ToCodePage(c.utf8), c.bytes) << c.utf8;
}

TEST(WindowMessagesTest, MouseAndWheelPacking)
{
    plat::LParam l = MakeMouseLParam(1023, 767);
    EXPECT_EQ(MouseX(l), 1023);
    EXPECT_EQ(MouseY(l), 767);
    EXPECT_EQ(WheelDelta(MakeWheelWParam(-240)), -240);
    EXPECT_EQ(WheelDelta(MakeWheelWParam(120)), 120);
}

TEST(FileTypeRegistrationTest, WritesDesktopEntryAndMimePackageOnce)
{
    testsupport::TempFolder home;
    plat::FileTypeRegistration registration{home.Str(), "/opt/My Games/tidewick", "", "TIDEWICK"};
    ASSERT_TRUE(plat::RegisterPuzzleFileType(registration));
    std::string entry = testsupport::ReadFile(home.Path() / "applications" / "tidewick.desktop");
    EXPECT_NE(entry.find("Exec=\"/opt/My Games/tidewick\" %f\n"), std::string::npos);
    EXPECT_NE(entry.find("MimeType=application/x-tidewick-puzzle;\n"), std::string::npos);
    EXPECT_NE(entry.find("StartupWMClass=TIDEWICK\n"), std::string::npos);
    std::string mime = testsupport::ReadFile(home.Path() / "mime" / "packages" / "tidewick.xml");
    EXPECT_NE(mime.find("<glob pattern=\"*.puz\"/>"), std::string::npos);
    EXPECT_NE(mime.find("type=\"little32\" value=\"1000\" offset=\"0\""), std::string::npos);
    EXPECT_EQ(mime.find("sub-class-of"), std::string::npos);

    auto stamp = std::filesystem::last_write_time(home.Path() / "applications" / "tidewick.desktop");
    ASSERT_TRUE(plat::RegisterPuzzleFileType(registration));
    EXPECT_EQ(std::filesystem::last_write_time(home.Path() / "applications" / "tidewick.desktop"), stamp);
}

TEST(FileTypeRegistrationTest, SpecialCharactersInTheProgramPathAreEscaped)
{
    plat::FileTypeRegistration registration{"/tmp", "/a\"b$c\\d", "", "TIDEWICK"};
    std::string entry = plat::PuzzleDesktopEntry(registration);
    EXPECT_NE(entry.find("Exec=\"/a\\\\\"b\\\\$c\\\\\\\\d\" %f"), std::string::npos) << entry;
}

// A game folder whose name holds a line break would add lines of its own (another Exec=): such
// paths are not registered at all, and nothing is written.
TEST(FileTypeRegistrationTest, ControlCharactersInPathsSkipTheRegistration)
{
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
    EXPECT_NE(entry.find("Icon=/games/a\\\\b/icon.png\n"), std::string::npos) << entry;
}

TEST(FileTypeRegistrationTest, UnwritableHomeFailsQuietly)
{
    plat::FileTypeRegistration registration{"/proc/no-such-place", "/usr/bin/tidewick", "", "TIDEWICK"};
    EXPECT_FALSE(plat::RegisterPuzzleFileType(registration));
}

} // namespace
