// Pieces of the puzzle info file reader.
#include "puzzle/PuzzleInfo.h"

#include "core/Files.h"
#include "core/gfx_meta.h"

// Drops the last three characters, whatever they are, and appends "inf": "maps/a.lev" gives
// "maps/a.inf". A path shorter than three characters gives just "inf".
std::string InfoPathFor(const std::string& levelPath)
{
    if (levelPath.size() < 3)
        return "inf";
    return levelPath.substr(0, levelPath.size() - 3) + "inf";
}

bool OpenPuzzleInfo(const std::string& levelPath, CTokenReader& reader)
{
    std::string info = InfoPathFor(levelPath);
    // False when the file is missing, otherwise the reader's own result.
    if (!FileExists(info.c_str()))
        return false;
    return reader.Load(info.c_str(), "");
}

namespace {
// A zero flag reads no path token. A nonzero flag always consumes the path token, and a path that
// IsSafeDataPath rejects leaves path empty and returns false.
bool ReadFlaggedPath(CTokenReader& reader, std::string& path)
{
    path.clear();
    if (reader.NextInteger() == 0)
        return false;
    std::string text = reader.NextStdString();
    if (!IsSafeDataPath(text.c_str()))
        return false;
    path = std::move(text);
    return true;
}
} // namespace

bool ReadTutorialPart(CTokenReader& reader, std::string& scriptPath) { return ReadFlaggedPath(reader, scriptPath); }

bool ReadComicPart(CTokenReader& reader, std::string& picturePath) { return ReadFlaggedPath(reader, picturePath); }
