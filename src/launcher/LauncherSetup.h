// What the launcher reads and decides before it opens a window: its command line, its texts
// from the game's string table file, the web site from the game's settings file, the two web
// page addresses (only http:// and https:// addresses built on a sound site base), and the
// closing window's items.
#pragma once

#include "launcher/LauncherWindow.h"

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace launcher {

// The launcher's numbers in the string table.
enum LauncherString {
    kTitleString = 1000,
    kThanksString = 1001,    // one %s: the support address
    kOtherGamesString = 1002,
    kCountdownString = 1003, // one %d: the seconds left
    kGamesCaption = 1004,
    kExtrasCaption = 1005,
    kCloseCaption = 1006,
};

struct CommandLine {
    bool closingWindow = false; // the first argument is "-end"
    bool headless = false;      // --headless: no display, a virtual clock
    bool trace = false;         // --trace: state changes to standard output
    std::string script;         // --script FILE: mouse input replayed on the virtual clock
    std::string error;
};
CommandLine ParseCommandLine(const std::vector<std::string>& arguments);

// The game's own limits on the files the launcher reads.
constexpr size_t kMaxStringTableBytes = size_t{16} << 20;
constexpr size_t kMaxSettingsBytes = 64 * 1024;

// Reads a regular file whole, never waiting on a pipe or device in its place. False (and bytes
// empty) when it is missing, not a regular file, larger than maxBytes or cannot be read.
bool ReadRegularFile(const std::string& path, std::string& bytes, size_t maxBytes);
// A string table the settings may name: a plain ".lang" file name of the game folder, nothing
// in it leading elsewhere.
bool IsLanguageFileName(const std::string& name);
// Entries of a string table file ("eng.lang"): a number, one blank, a text in double quotes.
// False when the file cannot be read (see ReadRegularFile) or breaks that form.
bool ReadStringTable(const std::string& path, std::map<int, std::string>& out);

// The values of the game's settings file the launcher uses.
// The defaults are the game's first-run values.
struct Settings {
    std::string language = "eng.lang";
    std::string siteBase = "https://vellumcraft.example";
    std::string supportAddress = "support@vellumcraft.example";
};
// $XDG_CONFIG_HOME/tidewick/settings.ini (an unset, empty or relative variable means ~/.config).
std::string SettingsPath();
// The values above from the settings file (read as ReadRegularFile does, at most
// kMaxSettingsBytes); a missing or unusable value keeps its default.
Settings ReadSettings(const std::string& path);

// A web page address, or why none can be built from the site base.
struct WebAddress {
    std::string address;
    std::string problem; // empty when the address is good
};
// "<base>/index.php?genre=casual" and "<base>/index.php?page=stuff.htm". The base must be
// http:// or https:// followed by a host and path of URL characters only (no blanks, quotes,
// control characters); one trailing slash is dropped.
WebAddress GamesPage(const std::string& siteBase);
WebAddress ExtrasPage(const std::string& siteBase);

// How a web page is opened (xdg-open with the address as its one argument) and how a refused
// one is reported; tests put their own.
struct LinkActions {
    std::function<bool(const std::string& address)> open;
    std::function<void(const std::string& message)> report;
};

struct ClosingTexts {
    std::string thanks, otherGames, countdown, games, extras, close;
};
ClosingTexts TextsFrom(const std::map<int, std::string>& table, const Settings& settings);

// Adds the closing window's items in their order; returns the countdown label.
CLauncherLabel* BuildClosingWindow(CLauncherWindow& window, const ClosingTexts& texts, const Settings& settings,
                                   const LinkActions& links, LauncherHost& host);

// Starts a program without a shell, not waiting for it; false when it cannot start.
bool Spawn(const std::string& program, const std::vector<std::string>& arguments);

} // namespace launcher
