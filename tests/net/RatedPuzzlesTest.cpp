// The rated-puzzles list: its file, round trips, damaged files and a disk that refuses the write.
#include "net/RatedPuzzles.h"

#include "NetTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

// Little-endian 32-bit word: the low byte comes first. For example, Word('s') is 's' followed by
// three zero bytes.
std::string Word(uint32_t value)
{
    return std::string{static_cast<char>(value), static_cast<char>(value >> 8), static_cast<char>(value >> 16),
                       static_cast<char>(value >> 24)};
}

// A typed-file field: the code as a 32-bit word, then the value or length.
std::string IntegerField(int32_t value) { return Word('n') + Word(static_cast<uint32_t>(value)); }
// A string field is the code 's', the byte length and the raw text, with no terminator.
std::string StringField(const std::string& text) { return Word('s') + Word(static_cast<uint32_t>(text.size())) + text; }

// The paths "Puzzle\Download\f_<i>.puz" for i below count, and a list file of them.
std::vector<std::string> CrowdedPaths(int32_t count)
{
    std::vector<std::string> paths;
    for (int32_t i = 0; i < count; ++i)
        paths.push_back("Puzzle\\Download\\f_" + std::to_string(i) + ".puz");
    return paths;
}
std::string Crowded(int32_t count)
{
    // The list file's layout: the tag "GFXPUZRT", an integer field with the count, then one string
    // field per path.
    std::string bytes = "GFXPUZRT" + IntegerField(count);
    for (const std::string& path : CrowdedPaths(count))
        bytes += StringField(path);
    return bytes;
}

class RatedPuzzlesTest : public nettest::NetFolderTest {
protected:
    // The list lives at Puzzle/Download/download.ini under the temporary game folder.
    fs::path File() const { return m_Folder.Path() / "Puzzle" / "Download" / "download.ini"; }
    // A fresh object reads the file as it is now. Loading a damaged or missing list also writes
    // the file anew.
    std::vector<std::string> Loaded() const { return CRatedPuzzles().Entries(); }
};

// Add ignores a path that is already listed exactly, but the comparison is case-sensitive, so the
// path differing only in case is kept as a third entry. Contains(nullptr) is false.
TEST_F(RatedPuzzlesTest, AMissingListIsWrittenEmptyAndAddedPathsComeBackInOrderOnce)
{
    {
        CRatedPuzzles rated;
        EXPECT_TRUE(rated.Entries().empty());
        ASSERT_TRUE(fs::exists(File())) << "a missing list is written anew at once";
        EXPECT_EQ(testsupport::ReadFile(File()), "GFXPUZRT" + IntegerField(0));
        rated.Add("Puzzle\\Download\\f_3.puz");
        rated.Add("Puzzle\\Download\\f_1.puz");
        rated.Add("Puzzle\\Download\\f_3.puz");
        rated.Add("puzzle\\download\\F_1.PUZ");
        EXPECT_TRUE(rated.Contains("Puzzle\\Download\\f_1.puz"));
        EXPECT_FALSE(rated.Contains("Puzzle\\Download\\f_2.puz"));
        EXPECT_FALSE(rated.Contains(nullptr));
    } // the destructor saves
    EXPECT_EQ(testsupport::ReadFile(File()), "GFXPUZRT" + IntegerField(3) + StringField("Puzzle\\Download\\f_3.puz") +
                                                 StringField("Puzzle\\Download\\f_1.puz") +
                                                 StringField("puzzle\\download\\F_1.PUZ"));
    EXPECT_EQ(Loaded(), (std::vector<std::string>{"Puzzle\\Download\\f_3.puz", "Puzzle\\Download\\f_1.puz",
                                                  "puzzle\\download\\F_1.PUZ"}));
    // Save writes through a file named download.ini.tmp (see the blocked-write test), and none may
    // be left behind.
    EXPECT_FALSE(fs::exists(File().string() + ".tmp"));
}

TEST_F(RatedPuzzlesTest, ADamagedListKeepsWhatWasReadBeforeTheDamageAndIsRewritten)
{
    const std::string head = "GFXPUZRT";
    const std::string a = StringField("Puzzle\\Download\\f_1.puz");
    const std::string b = StringField("Puzzle\\Download\\f_2.puz");
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<std::string> kept;
    };
    const Case cases[] = {
        {"cut inside the second path", head + IntegerField(2) + a + b.substr(0, 12), {"Puzzle\\Download\\f_1.puz"}},
        {"count larger than the paths", head + IntegerField(0x7FFFFFFF) + a, {"Puzzle\\Download\\f_1.puz"}},
        {"path longer than the file", head + IntegerField(1) + Word('s') + Word(0x7FFFFFF0) + "x", {}},
        {"negative count", head + IntegerField(-4) + a, {}},
        {"wrong tag", "GFXPLYPF" + IntegerField(1) + a, {}},
        {"a number where a path belongs", head + IntegerField(2) + a + IntegerField(7), {"Puzzle\\Download\\f_1.puz"}},
        {"duplicates in the file", head + IntegerField(3) + a + b + a,
         {"Puzzle\\Download\\f_1.puz", "Puzzle\\Download\\f_2.puz"}},
        {"empty file", "", {}},
        {"more paths than a list keeps", Crowded(CRatedPuzzles::kMaxEntries + 1),
         CrowdedPaths(CRatedPuzzles::kMaxEntries)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::WriteFile(File(), c.bytes);
        EXPECT_TRUE(Loaded() == c.kept);
        // Written anew: the file now reads whole as what was kept.
        std::string expected = head + IntegerField(static_cast<int32_t>(c.kept.size()));
        for (const std::string& path : c.kept)
            expected += StringField(path);
        EXPECT_TRUE(testsupport::ReadFile(File()) == expected);
    }
}

TEST_F(RatedPuzzlesTest, AWriteTheDiskRefusesLeavesTheEarlierListWhole)
{
    {
        CRatedPuzzles rated;
        rated.Add("Puzzle\\Download\\f_1.puz");
    }
    const std::string before = testsupport::ReadFile(File());
    // The temporary file's name is taken by a folder, so nothing can be written.
    fs::create_directories(File().string() + ".tmp/blocked");
    {
        CRatedPuzzles rated;
        rated.Add("Puzzle\\Download\\f_2.puz");
        // Save reports the failure by returning false. The original list must stay untouched.
        EXPECT_FALSE(rated.Save());
    } // the destructor's save fails quietly too
    // The destructor's second attempt also fails without throwing, and the earlier file still
    // reads byte for byte as before.
    EXPECT_EQ(testsupport::ReadFile(File()), before);
}

} // namespace
