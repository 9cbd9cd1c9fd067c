// Platform file system helpers: path spelling, case-insensitive lookup and the XDG folders.
#include "platform/FileSystem.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

using testsupport::ScopedEnv;
using testsupport::TempFolder;
using testsupport::WriteFile;
namespace fs = std::filesystem;

namespace {

TEST(FileSystem, XdgFoldersFallBackForUnsetEmptyOrRelativeValues)
{
    // HOME is fixed so the fallback folders are known in advance.
    ScopedEnv home("HOME", "/home/player");
    struct Case {
        const char* value; // null: unset
        const char* config;
        const char* data;
    };
    // Both variables get the same value: unset, empty or relative values fall back below HOME, and
    // an absolute value is used as it stands for either folder.
    const Case cases[] = {
        {nullptr, "/home/player/.config", "/home/player/.local/share"},
        {"", "/home/player/.config", "/home/player/.local/share"},
        {"relative/dir", "/home/player/.config", "/home/player/.local/share"},
        {"/srv/xdg", "/srv/xdg", "/srv/xdg"},
    };
    for (const Case& c : cases) {
        ScopedEnv config("XDG_CONFIG_HOME", c.value);
        ScopedEnv data("XDG_DATA_HOME", c.value);
        EXPECT_EQ(plat::ConfigHome(), c.config) << (c.value ? c.value : "(unset)");
        EXPECT_EQ(plat::DataHome(), c.data) << (c.value ? c.value : "(unset)");
    }
}

TEST(FileSystem, PathSpelling)
{
    // Backslashes become slashes; a leading slash or backslash makes a path absolute, and an empty
    // path is not absolute.
    EXPECT_EQ(plat::ToNativePath("Resource\\Font\\eng.font"), "Resource/Font/eng.font");
    EXPECT_TRUE(plat::IsAbsolutePath("/tmp/x"));
    EXPECT_TRUE(plat::IsAbsolutePath("\\tmp\\x"));
    EXPECT_FALSE(plat::IsAbsolutePath("Resource\\x"));
    EXPECT_FALSE(plat::IsAbsolutePath(""));
    // JoinPath adds no second slash after a trailing one, lets an absolute second part replace the
    // base, and with an empty base only converts the separators.
    EXPECT_EQ(plat::JoinPath("/game", "Resource\\man.spt"), "/game/Resource/man.spt");
    EXPECT_EQ(plat::JoinPath("/game/", "x"), "/game/x");
    EXPECT_EQ(plat::JoinPath("/game", "/abs/x"), "/abs/x");
    EXPECT_EQ(plat::JoinPath("", "a\\b"), "a/b");
}

TEST(FileSystem, ResolveExistingLooksUpMissingComponentsIgnoringCase)
{
    TempFolder temp;
    WriteFile(temp.Path() / "Resource/Sprites/Man.spt", "x");
    const std::string base = temp.Str();
    const std::string exact = base + "/Resource/Sprites/Man.spt";
    // Each component is matched against the disk ignoring case and the on-disk spelling is
    // returned; with an empty base an absolute path is resolved whole.
    EXPECT_EQ(plat::ResolveExisting(base, "Resource\\Sprites\\Man.spt"), exact);
    EXPECT_EQ(plat::ResolveExisting(base, "RESOURCE\\sprites\\man.SPT"), exact);
    EXPECT_EQ(plat::ResolveExisting("", base + "/resource/SPRITES/man.spt"), exact);
    // Existing folders are kept as found; the first missing name and the rest stay as spelled.
    EXPECT_EQ(plat::ResolveExisting(base, "resource\\Sprites\\New.spt"), base + "/Resource/Sprites/New.spt");
    EXPECT_EQ(plat::ResolveExisting(base, "resource\\Gone\\x.spt"), base + "/Resource/Gone/x.spt");
    EXPECT_EQ(plat::ResolveExisting(base, "nothing\\here"), base + "/nothing/here");
}

TEST(FileSystem, FoldersAndWritability)
{
    TempFolder temp;
    // Checking writability leaves nothing behind in the folder, and a folder that does not exist
    // is not writable.
    EXPECT_TRUE(plat::CanWriteInFolder(temp.Str()));
    EXPECT_TRUE(fs::is_empty(temp.Path()));
    EXPECT_FALSE(plat::CanWriteInFolder(temp.Str() + "/missing"));

    // With the umask at 0 the mode on the new folders is the one CreateFolderTree chose; the old
    // umask is restored straight after.
    mode_t old = umask(0);
    bool created = plat::CreateFolderTree(temp.Str() + "/a/b/c");
    umask(old);
    ASSERT_TRUE(created);
    EXPECT_TRUE(fs::is_directory(temp.Path() / "a/b/c"));
    // Even so, an intermediate folder is not writable by others.
    EXPECT_EQ(fs::status(temp.Path() / "a/b").permissions() & fs::perms::others_write, fs::perms::none);
    EXPECT_TRUE(plat::CreateFolderTree(temp.Str() + "/a/b/c")) << "existing folders are fine";

    WriteFile(temp.Path() / "file", "x");
    // A regular file in the way fails, whether it lies inside the path or at its end.
    EXPECT_FALSE(plat::CreateFolderTree(temp.Str() + "/file/below"));
    EXPECT_FALSE(plat::CreateFolderTree(temp.Str() + "/file"));
}

TEST(FileSystem, ExecutableFolderHoldsThisProgram)
{
    std::string folder = plat::ExecutableFolder();
    ASSERT_FALSE(folder.empty());
    // The folder returned is the one holding this test binary, test_platform.
    EXPECT_TRUE(fs::exists(fs::path(folder) / "test_platform"));
}

} // namespace
