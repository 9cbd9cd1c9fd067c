// The list of downloaded puzzles the player has rated, kept in "Puzzle\Download\download.ini".
#pragma once

#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

class CRatedPuzzles {
public:
    static constexpr const char* kPath = "Puzzle\\Download\\download.ini";
    static constexpr const char* kTag = "PUZRT";
    // Far above the puzzles a player rates; a file listing more is damaged and keeps the first.
    static constexpr int32_t kMaxEntries = 100000;

    // Loads the list from path. A missing or damaged file keeps what could be read before the
    // damage, and the file is written anew from that.
    explicit CRatedPuzzles(const char* path = kPath);
    // Saves the list; a failure is silent here (the destructor never throws).
    ~CRatedPuzzles();
    CRatedPuzzles(const CRatedPuzzles&) = delete;
    CRatedPuzzles& operator=(const CRatedPuzzles&) = delete;

    // Exact, case-sensitive comparison.
    bool Contains(const char* path) const;
    // Appends the path unless it is listed already or the list is full (kMaxEntries).
    void Add(const char* path);
    // Writes the count and every path to a temporary file beside the list and renames it over
    // the list, so an interrupted write never leaves half a list. False when it cannot be written
    // (the earlier file then stays as it was).
    bool Save() const;

    const std::vector<std::string>& Entries() const { return m_Entries; }

private:
    std::string m_strPath;
    std::vector<std::string> m_Entries;
    std::unordered_set<std::string> m_Listed; // the entries, for lookups in constant time
};
