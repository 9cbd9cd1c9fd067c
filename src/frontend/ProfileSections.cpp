// Reading and writing the sections of profile.dat after the current index.
#include "frontend/ProfileSections.h"

#include "core/common.h"
#include "core/gfx_meta.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Appends value as four bytes, lowest first, so 300 becomes 2C 01 00 00. Going through uint32_t
// keeps the bits of negative values.
void PutWord(std::string& bytes, int32_t value)
{
    const auto v = static_cast<uint32_t>(value);
    for (int b = 0; b < 4; ++b)
        bytes.push_back(static_cast<char>(static_cast<unsigned char>(v >> (8 * b))));
}

// Reads the four bytes from at to at + 3 back, lowest first; callers keep at + 4 within the
// string.
int32_t GetWord(const std::string& bytes, size_t at)
{
    uint32_t v = 0;
    for (size_t b = 0; b < 4; ++b)
        v |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + b])) << (8 * b);
    return static_cast<int32_t>(v);
}

// A section on file is its name, the block count, then one binary block per player in list order.
void WriteSection(CGFXFileWriter& writer, const char* name, const std::vector<std::string>& blocks)
{
    writer.WriteString(name);
    writer.WriteInteger(static_cast<int32_t>(blocks.size()));
    for (const std::string& block : blocks)
        writer.WriteBinary(block.data(), block.size());
}

} // namespace

// The map iterates days in rising order, so three days make 24 bytes already sorted as UnpackDaily
// requires.
std::string PackDaily(const std::map<int32_t, int32_t>& days)
{
    std::string bytes;
    bytes.reserve(days.size() * 8);
    for (const auto& [day, seconds] : days) {
        PutWord(bytes, day);
        PutWord(bytes, seconds);
    }
    return bytes;
}

bool UnpackDaily(const std::string& block, std::map<int32_t, int32_t>& days)
{
    days.clear();
    // A length that is not a multiple of 8 fails with the map left empty; for example, 12 bytes
    // hold one pair and half of another.
    if (block.size() % 8 != 0)
        return false;
    for (size_t at = 0; at < block.size(); at += 8) {
        const int32_t day = GetWord(block, at);
        const int32_t seconds = GetWord(block, at + 4);
        // Each day must be above the last one read, so a repeated or falling day fails. This is
        // also why emplace_hint at the end always places the pair directly.
        if (seconds < 0 || (!days.empty() && day <= days.rbegin()->first))
            return false;
        days.emplace_hint(days.end(), day, seconds);
    }
    return true;
}

void WriteProfileSections(CGFXFileWriter& writer, const std::list<PLAYER_PROFILE>& profiles)
{
    // There is one daily block per player, even an empty one, so block i always belongs to player
    // i.
    std::vector<std::string> daily;
    std::vector<std::string> unknownNames;
    bool anyDaily = false;
    for (const PLAYER_PROFILE& profile : profiles) {
        daily.push_back(PackDaily(profile.m_DailyBest));
        anyDaily = anyDaily || !profile.m_DailyBest.empty();
        // Unknown names are gathered once each, in the order they are first met across players.
        for (const auto& [name, bytes] : profile.m_UnknownSections)
            if (std::find(unknownNames.begin(), unknownNames.end(), name) == unknownNames.end())
                unknownNames.push_back(name);
    }
    // Without anything to keep the file stays as older games wrote it.
    if (anyDaily)
        WriteSection(writer, PROFILE_SECTIONS::kDaily, daily);
    // A newer game's sections go back as they came; a player without one gets an empty block.
    for (const std::string& name : unknownNames) {
        std::vector<std::string> blocks;
        for (const PLAYER_PROFILE& profile : profiles) {
            std::string block;
            // There is no break: if a player holds a name twice, the later bytes are written.
            for (const auto& [have, bytes] : profile.m_UnknownSections)
                if (have == name)
                    block = bytes;
            blocks.push_back(std::move(block));
        }
        WriteSection(writer, name.c_str(), blocks);
    }
}

bool ReadProfileSections(CGFXFileLoader& loader, std::list<PLAYER_PROFILE>& profiles)
{
    try {
        // Sections are read until the loader reaches the end, and no more than kMaxSections of
        // them.
        for (int section = 0; !loader.AtEnd(); ++section) {
            if (section >= PROFILE_SECTIONS::kMaxSections)
                return false;
            const std::string name = loader.ReadStdString();
            if (name.empty() || name.size() > 64)
                return false;
            const int32_t count = loader.ReadInteger();
            // The count must equal the number of players already read, because blocks are matched
            // to players by position.
            if (count != static_cast<int32_t>(profiles.size()))
                return false;
            for (PLAYER_PROFILE& profile : profiles) {
                const int32_t size = loader.ReadBinarySize();
                if (size < 0 || size > PROFILE_SECTIONS::kMaxBlock)
                    return false;
                std::string block(static_cast<size_t>(size), '\0');
                // A damaged daily block fails the read. That player keeps the pairs before the
                // fault, and earlier players and sections keep what was read.
                loader.ReadBinary(block.data(), block.size());
                if (name == PROFILE_SECTIONS::kDaily) {
                    if (!UnpackDaily(block, profile.m_DailyBest))
                        return false;
                } else {
                    // A name met again replaces what came before, as writing keeps one of each.
                    auto same = std::find_if(profile.m_UnknownSections.begin(), profile.m_UnknownSections.end(),
                                             [&](const auto& section) { return section.first == name; });
                    if (same != profile.m_UnknownSections.end())
                        same->second = std::move(block);
                    else
                        profile.m_UnknownSections.emplace_back(name, std::move(block));
                }
            }
        }
    } catch (Exception* e) {
        // Loader failures arrive as thrown Exception pointers. The pointer is deleted here, and
        // the read reports damage instead of throwing.
        delete e;
        return false;
    }
    return true;
}
