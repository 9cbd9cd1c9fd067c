// The languages of the game folder: every string table file ("<code>.lang") with the name the
// language gives itself (its string 138), for the options dialog's language choice.
#pragma once

#include <string>
#include <vector>

struct LanguageChoice {
    std::string file; // "deu.lang"
    std::string name; // "Deutsch", in the game's code page
};

// The string number holding a language's own name in its table.
constexpr int kLanguageNameString = 138;

// Every usable ".lang" file of folder, sorted by file name; a table that cannot be read or lacks
// its name is listed under its file name.
std::vector<LanguageChoice> ListLanguages(const std::string& folder);
