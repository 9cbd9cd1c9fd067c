// String table file: entries of a number ended by one blank, white space, and a quoted text.
#include "core/StringTable.h"

#include "core/Files.h"
#include "core/common.h"

#include <cstdlib>

namespace {

bool IsWhite(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

[[noreturn]] void ThrowSyntax(size_t index, char required)
{
    throw new Exception("String table syntax structure is inconsistent. Cannot continue reading string table "
                        "entries. Plz check the file.",
                        TypeNameOf<StringTable>(),
                        FormatParams("Invalid index: %d<br>Required character: %c", static_cast<int>(index), required),
                        305, "common");
}

} // namespace

StringTable& StringTable::Instance()
{
    static StringTable table;
    return table;
}

void StringTable::Load(const char* path)
{
    // A language file is a few hundred kilobytes; a far larger one is not read.
    Parse(ReadWholeFile(path, nullptr, kMaxStringTableBytes));
}

void StringTable::Parse(const std::string& text)
{
    const size_t n = text.size();
    size_t pos = 0;
    while (true) {
        while (pos < n && IsWhite(text[pos]))
            ++pos;
        if (pos >= n)
            return;
        // The number runs up to the next blank (at most 511 characters).
        size_t blank = text.find(' ', pos);
        if (blank == std::string::npos || blank - pos > 511)
            ThrowSyntax(pos, ' ');
        std::string digits = text.substr(pos, blank - pos);
        // The number must be digits only: a tab or line break before the blank breaks the entry.
        for (char c : digits)
            if (c < '0' || c > '9')
                ThrowSyntax(pos, ' ');
        int number = std::atoi(digits.c_str());
        pos = blank + 1;
        while (pos < n && IsWhite(text[pos]))
            ++pos;
        if (pos >= n || text[pos] != '"')
            ThrowSyntax(pos, '"');
        size_t close = text.find('"', pos + 1);
        if (close == std::string::npos)
            ThrowSyntax(n, '"');
        m_Entries.push_back({number, text.substr(pos + 1, close - pos - 1)});
        pos = close + 1;
    }
}

const char* StringTable::Get(int number) const
{
    for (const Entry& entry : m_Entries)
        if (entry.number == number)
            return entry.text.c_str();
    return "<string not loaded>";
}

bool StringTable::Has(int number) const
{
    for (const Entry& entry : m_Entries)
        if (entry.number == number)
            return true;
    return false;
}

const char* StringTable::TextOf(const char* text) const
{
    if (!text)
        return "";
    if (text[0] != '#' || text[1] < '0' || text[1] > '9')
        return text;
    int number = 0;
    for (const char* p = text + 1; *p; ++p) {
        if (*p < '0' || *p > '9' || p - text > 6)
            return text;
        number = number * 10 + (*p - '0');
    }
    return Has(number) ? Get(number) : text;
}
