// Command-line parsing.
#include "app/CommandLine.h"

#include "core/CalendarDay.h"

#include <cstdlib>

// Both ends must be quotes and the text at least two characters long, so a lone '"' stays as it is
// and '""' becomes empty. Only the outer pair goes: "\"my level.puz\"" gives "my level.puz".
std::string StripSurroundingQuotes(const std::string& path)
{
    if (path.size() >= 2 && path.front() == '"' && path.back() == '"')
        return path.substr(1, path.size() - 2);
    return path;
}

std::string CommandLineHelp()
{
    return "Usage: tidewick [options] [puzzle.puz]\n"
           "\n"
           "Plays Tidewick, the river-crossing puzzle game. A puzzle file given on the\n"
           "command line is opened at once.\n"
           "\n"
           "Options:\n"
           "  --help           show this text and exit\n"
           "  --version        show the version and exit\n"
           "  --windowed       play in a window\n"
           "  --fullscreen     play full screen (the default is the stored setting)\n"
           "  --data DIR       use DIR as the game folder instead of the program's folder\n"
           "  --headless       run without a display or sound, on a virtual clock\n"
           "  --with-launcher  on quit, start the launcher's closing window in a headless run too\n"
           "  --frames N       stop after N frames\n"
           "  --script FILE    replay the input script FILE (see README.md)\n"
           "  --creator        start in the puzzle creator (with the puzzle file, if one is given)\n"
           "  --backdrop-editor  start in the backdrop editor\n"
           "  --draw-every N   draw only every N-th frame (the game still updates every\n"
           "                   frame; a frame a script screenshot saves is always drawn)\n"
           "  --today YYYY-MM-DD  take that date (from 1970) as today, for the daily puzzle\n";
}

// Works through the arguments in order and returns at the first error with error set, keeping what
// was parsed before it; the caller decides from error. A later option overrides an earlier one.
LaunchOptions ParseCommandLine(const std::vector<std::string>& arguments)
{
    LaunchOptions options;
    bool optionsEnded = false;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // Moves i past the value so the value is never read as an argument of its own; when the
        // value is missing it sets error and returns null, and the caller returns at once.
        auto needValue = [&](const char* name) -> const std::string* {
            if (i + 1 >= arguments.size()) {
                options.error = std::string("option ") + name + " needs a value";
                return nullptr;
            }
            return &arguments[++i];
        };
        // A word without a leading dash, an empty argument, a lone "-", or anything after "--" is
        // taken as the puzzle file, so a file named "-x.puz" can follow "--".
        if (optionsEnded || argument.empty() || argument[0] != '-' || argument == "-") {
            // A second puzzle file is an error rather than replacing the first.
            if (!options.puzzlePath.empty()) {
                options.error = "only one puzzle file can be opened: " + argument;
                return options;
            }
            options.puzzlePath = StripSurroundingQuotes(argument);
        } else if (argument == "--") {
            optionsEnded = true;
        } else if (argument == "--help" || argument == "-h") {
            options.showHelp = true;
        } else if (argument == "--version") {
            options.showVersion = true;
        } else if (argument == "--windowed") {
            // Each of --windowed and --fullscreen clears the other, so the last one given wins.
            options.windowed = true;
            options.fullScreen = false;
        } else if (argument == "--fullscreen") {
            options.fullScreen = true;
            options.windowed = false;
        } else if (argument == "--creator") {
            options.startMode = kModeCreator;
        } else if (argument == "--backdrop-editor") {
            options.startMode = kModeBackdropEditor;
        } else if (argument == "--headless") {
            options.headless = true;
        } else if (argument == "--with-launcher") {
            options.withLauncher = true;
        } else if (argument == "--data") {
            const std::string* value = needValue("--data");
            if (!value)
                return options;
            options.dataFolder = *value;
        } else if (argument == "--script") {
            const std::string* value = needValue("--script");
            if (!value)
                return options;
            options.scriptPath = *value;
        } else if (argument == "--frames") {
            const std::string* value = needValue("--frames");
            if (!value)
                return options;
            char* end = nullptr;
            long frames = std::strtol(value->c_str(), &end, 10);
            // The whole text must be a number from 0 to 1000000000, which fits an int. "10x" fails
            // on the trailing character, and an overflow that strtol clamps falls outside the
            // range.
            if (value->empty() || *end != '\0' || frames < 0 || frames > 1000000000) {
                options.error = "--frames needs a whole number of frames, not '" + *value + "'";
                return options;
            }
            options.frames = static_cast<int>(frames);
        } else if (argument == "--draw-every") {
            const std::string* value = needValue("--draw-every");
            if (!value)
                return options;
            char* end = nullptr;
            long every = std::strtol(value->c_str(), &end, 10);
            // 1 draws every frame and 3 draws every third one. Zero is refused.
            if (value->empty() || *end != '\0' || every < 1 || every > 1000000000) {
                options.error = "--draw-every needs a whole number of frames from 1, not '" + *value + "'";
                return options;
            }
            options.drawEvery = static_cast<int>(every);
        } else if (argument == "--today") {
            const std::string* value = needValue("--today");
            if (!value)
                return options;
            int32_t day = 0;
            // A negative day is refused because -1 in today means following the clock.
            if (!calendar::ParseDate(*value, day) || day < 0) {
                options.error = "--today needs a date YYYY-MM-DD from 1970-01-01, not '" + *value + "'";
                return options;
            }
            options.today = day;
        } else {
            // An unknown option stops the parse. Anything after it is not looked at.
            options.error = "unknown option '" + argument + "'";
            return options;
        }
    }
    return options;
}
