// The game's texts by number, read from the language file ("eng.lang").
#pragma once

#include <string>
#include <vector>

class StringTable {
public:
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
