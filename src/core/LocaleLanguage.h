// The language a first start chooses from the system's locale (LC_ALL, LC_MESSAGES, LANG).
#pragma once

#include <functional>
#include <string>

// The string table file for a locale name such as "de_DE.UTF-8" or "fr": the language's
// three-letter code and ".lang" ("deu.lang", "fra.lang"); empty for "C", "POSIX", an empty name
// or a language the game's code page cannot write.
std::string LanguageFileForLocale(const std::string& locale);

// The language of a first start: the first of LC_ALL, LC_MESSAGES and LANG that is set and not
// empty decides (as the C library does for messages); its file when `exists` finds it in the
// game folder, else "eng.lang".
std::string FirstStartLanguage(const std::function<const char*(const char*)>& environment,
                               const std::function<bool(const std::string&)>& exists);
