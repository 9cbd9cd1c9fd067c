// Command-line options and the puzzle path.
#include "app/CommandLine.h"

#include <gtest/gtest.h>

namespace {

// Only a quote at both ends is stripped: a lone leading quote stays, and a pair of quotes alone
// gives an empty path, in both cases without an error.
TEST(CommandLineTest, PuzzlePathLosesOnlyRealSurroundingQuotes)
{
    struct Case {
        const char* given;
        const char* path;
    } cases[] = {
        {"\"/home/ann/My Puzzle.puz\"", "/home/ann/My Puzzle.puz"},
        {"plain.puz", "plain.puz"},
        {"\"half.puz", "\"half.puz"},
        {"\"\"", ""},
        {"x", "x"},
    };
    for (const Case& c : cases) {
        // Each case passes its text as the only argument.
        LaunchOptions options = ParseCommandLine({c.given});
        EXPECT_TRUE(options.error.empty()) << c.given;
        EXPECT_EQ(options.puzzlePath, c.path) << c.given;
    }
}

TEST(CommandLineTest, OptionsAndErrors)
{
    // Every option at once plus one positional puzzle path, to show that they combine in any
    // order.
    LaunchOptions options = ParseCommandLine({"--headless", "--frames", "60", "--script", "s.txt", "--data", "dir",
                                              "--windowed", "--draw-every", "8", "--today", "2026-12-15", "p.puz"});
    EXPECT_TRUE(options.error.empty());
    EXPECT_EQ(options.drawEvery, 8);
    EXPECT_EQ(options.today, 20802);
    // With no arguments today is -1 and drawEvery is 1.
    EXPECT_EQ(ParseCommandLine({}).today, -1);
    EXPECT_EQ(ParseCommandLine({}).drawEvery, 1);
    EXPECT_TRUE(options.headless);
    EXPECT_EQ(options.frames, 60);
    EXPECT_EQ(options.scriptPath, "s.txt");
    EXPECT_EQ(options.dataFolder, "dir");
    EXPECT_TRUE(options.windowed);
    EXPECT_EQ(options.puzzlePath, "p.puz");

    // Each of these must set an error: an unknown option, a missing, non-numeric, zero or negative
    // value, trailing characters, a second puzzle path, or an impossible or wrongly formatted day.
    const std::vector<std::vector<std::string>> wrong = {
        {"--bogus"}, {"--frames"}, {"--frames", "ten"}, {"--frames", "-1"}, {"a.puz", "b.puz"}, {"--data"},
        {"--draw-every"}, {"--draw-every", "0"}, {"--draw-every", "2x"},
        {"--today"}, {"--today", "2026-02-30"}, {"--today", "15.12.2026"}, {"--today", "1969-12-31"},
    };
    for (const auto& arguments : wrong)
        EXPECT_FALSE(ParseCommandLine(arguments).error.empty()) << arguments[0];

    // "--" ends the options, so a following name that starts with dashes becomes the puzzle path.
    EXPECT_EQ(ParseCommandLine({"--", "--odd-name.puz"}).puzzlePath, "--odd-name.puz");
    EXPECT_TRUE(ParseCommandLine({"--help"}).showHelp);
    EXPECT_TRUE(ParseCommandLine({"--version"}).showVersion);
}

} // namespace
