// XDG desktop entry and shared-mime-info package for puzzle files.
#include "platform/FileTypeRegistration.h"

#include "platform/FileSystem.h"
#include "platform/Process.h"

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <unistd.h>

namespace plat {
namespace {

// Desktop entry values escape backslashes; Exec arguments with spaces are quoted.
std::string QuoteExecArgument(const std::string& path)
{
    std::string quoted = "\"";
    for (char c : path) {
        if (c == '\\')
            quoted += "\\\\\\\\"; // escaped once for the quotes, once for the value
        else if (c == '"' || c == '`' || c == '$')
            quoted += std::string("\\\\") + c;
        else if (c == '%')
            quoted += "%%"; // a literal percent sign, not a field code
        else
            quoted += c;
    }
    return quoted + "\"";
}

// Desktop entry string values escape backslashes.
std::string EscapeValue(const std::string& text)
{
    std::string escaped;
    for (char c : text)
        escaped += c == '\\' ? std::string("\\\\") : std::string(1, c);
    return escaped;
}

bool HasControlCharacter(const std::string& text)
{
    for (char c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            return true;
    return false;
}

bool WriteIfDifferent(const std::filesystem::path& path, const std::string& text, bool& changed)
{
    CreateFolderTree(path.parent_path().string());
    std::string current;
    if (ReadRegularFile(path.string(), current, text.size() + 1) && current == text)
        return true;
    // Replaced whole through a temporary file that never outlives a failed write.
    if (!ReplaceFile(path.string(), text))
        return false;
    changed = true;
    return true;
}

bool ToolExists(const char* name)
{
    const char* path = std::getenv("PATH");
    std::stringstream folders(path ? path : "/usr/bin:/bin");
    std::string folder;
    while (std::getline(folders, folder, ':'))
        if (!folder.empty() && access((folder + "/" + name).c_str(), X_OK) == 0)
            return true;
    return false;
}

} // namespace

std::string PuzzleDesktopEntry(const FileTypeRegistration& registration)
{
    std::ostringstream text;
    text << "[Desktop Entry]\n"
         << "Type=Application\n"
         << "Name=Tidewick\n"
         << "Comment=River-crossing logic puzzles\n"
         << "Comment[de]=Logikrätsel über den Fluss\n"
         << "Exec=" << QuoteExecArgument(registration.executable) << " %f\n";
    if (!registration.iconPath.empty())
        text << "Icon=" << EscapeValue(registration.iconPath) << "\n";
    text << "Terminal=false\n"
         << "Categories=Game;LogicGame;\n"
         << "MimeType=" << kPuzzleMimeType << ";\n"
         << "StartupWMClass=" << registration.windowClass << "\n";
    return text.str();
}

std::string PuzzleMimePackage()
{
    // Crossword files use ".puz" as well; a puzzle of ours starts with its version, 1000, little-endian.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
           "  <mime-type type=\"application/x-tidewick-puzzle\">\n"
           "    <comment>Tidewick Puzzle</comment>\n"
           "    <comment xml:lang=\"de\">Tidewick-Rätsel</comment>\n"
           "    <glob pattern=\"*.puz\"/>\n"
           "    <magic priority=\"60\">\n"
           "      <match type=\"little32\" value=\"1000\" offset=\"0\"/>\n"
           "    </magic>\n"
           "  </mime-type>\n"
           "</mime-info>\n";
}

bool RegisterPuzzleFileType(const FileTypeRegistration& registration)
{
    if (registration.dataHome.empty() || registration.executable.empty())
        return false;
    // A line break or other control character in a path would end its line and add lines of its
    // own; such a game folder is not registered.
    for (const std::string* text : {&registration.executable, &registration.iconPath, &registration.windowClass}) {
        if (HasControlCharacter(*text)) {
            std::fprintf(stderr, "tidewick: the puzzle file type is not registered: the game folder's path holds "
                                 "a control character\n");
            return false;
        }
    }
    std::filesystem::path home(registration.dataHome);
    bool desktopChanged = false, mimeChanged = false;
    bool desktopOk = WriteIfDifferent(home / "applications" / kDesktopFileName, PuzzleDesktopEntry(registration),
                                      desktopChanged);
    bool mimeOk = WriteIfDifferent(home / "mime" / "packages" / kMimePackageFileName, PuzzleMimePackage(), mimeChanged);
    if (mimeChanged && ToolExists("update-mime-database"))
        StartProgram("update-mime-database", {(home / "mime").string()});
    if (desktopChanged && ToolExists("update-desktop-database"))
        StartProgram("update-desktop-database", {(home / "applications").string()});
    return desktopOk && mimeOk;
}

} // namespace plat
