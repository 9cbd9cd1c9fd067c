// The game's texts by number, read from the language file ("eng.lang").
#pragma once

#include <string>
#include <vector>

class StringTable {
public:
    // The largest language file read: far above the game's own.
    static constexpr size_t kMaxStringTableBytes = size_t{16} << 20;
    // The one table of the program, created on first use.
    static StringTable& Instance();

    // Appends the entries of the file; throws on a syntax error. A missing file adds nothing.
    void Load(const char* path);
    // Appends the entries of a text already in memory.
    void Parse(const std::string& text);
    // The text of the first entry with that number, or "<string not loaded>".
    const char* Get(int number) const;
    // True when the table holds an entry with that number (its text may be empty).
    bool Has(int number) const;
    // A text from a data file: "#N" (a number alone) stands for string N, so that the texts of
    // the unit types read in the player's language; any other text, or a number the table does
    // not hold, is shown as it stands.
    const char* TextOf(const char* text) const;
    void Clear() { m_Entries.clear(); }

private:
    struct Entry {
        int number;
        std::string text;
    };
    std::vector<Entry> m_Entries;
};

// Shorthand for StringTable::Instance().Get(number).
inline const char* GetString(int number) { return StringTable::Instance().Get(number); }
