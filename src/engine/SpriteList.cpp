// Reading ".spt" animation lists: one animation per line, its fields separated by tabs, commas,
// hyphens and blanks.
#include "engine/SpriteList.h"

#include "engine/CSprite.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Hyphens count as separators, so a field never starts with a minus sign: "-1" reads as the field
// "1".
bool IsSeparator(char c) { return c == '\t' || c == ',' || c == '-' || c == ' '; }

// Runs of separators count as one, and separators at either end give no empty field: ",,a,,b,"
// gives {"a", "b"}.
std::vector<std::string> SplitFields(const std::string& line)
{
    std::vector<std::string> fields;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && IsSeparator(line[i]))
            ++i;
        size_t start = i;
        while (i < line.size() && !IsSeparator(line[i]))
            ++i;
        if (i > start)
            fields.push_back(line.substr(start, i - start));
    }
    return fields;
}

int ToInt(const std::string& field)
{
    // strtol reads the leading digits and gives 0 when there are none; the clamp keeps the value
    // within ±10^9 before it is narrowed to int.
    const long value = std::strtol(field.c_str(), nullptr, 10);
    return static_cast<int>(std::clamp(value, -1000000000L, 1000000000L));
}

} // namespace

std::vector<SPRITE_ANIM> ParseSpriteList(const std::string& text)
{
    std::vector<SPRITE_ANIM> anims;
    int lines = 0;
    size_t pos = 0;
    // Only non-empty lines count toward kMaxLines; the empty piece between "\r" and "\n" is
    // skipped without being counted.
    while (pos < text.size() && lines < CSprite::kMaxLines) {
        size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string::npos)
            end = text.size();
        // A line longer than kMaxLineLength is cut, and the rest of it is dropped because pos
        // moves on to the line's end.
        std::string line = text.substr(pos, std::min<size_t>(end - pos, CSprite::kMaxLineLength));
        // At the last line end + 1 passes text.size(), which ends the loop.
        pos = end + 1;
        if (line.empty())
            continue;
        ++lines;
        const std::vector<std::string> fields = SplitFields(line);
        // A line of separators alone counts as read but adds no animation.
        if (fields.empty())
            continue;
        SPRITE_ANIM anim;
        anim.name = fields[0];
        // Fields after the fifth are ignored; fields that are missing keep SPRITE_ANIM's own
        // values.
        if (fields.size() > 1)
            anim.nFrames = std::max(1, ToInt(fields[1])); // a row has at least one frame
        if (fields.size() > 2)
            anim.nFrameTime = ToInt(fields[2]);
        if (fields.size() > 3)
            anim.nEndMode = ToInt(fields[3]);
        if (fields.size() > 4)
            anim.nNext = ToInt(fields[4]);
        anims.push_back(std::move(anim));
    }
    return anims;
}

