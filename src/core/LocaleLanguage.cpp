// Locale names to string table files.
#include "core/LocaleLanguage.h"

#include <cctype>
#include <string_view>

namespace {

// Two-letter language codes and the three-letter ones that name the files, for the languages the
// game's code page (Windows-1252) can write.
struct LanguageCode {
    std::string_view two;
    std::string_view three;
};
constexpr LanguageCode kCodes[] = {
    {"af", "afr"}, {"ca", "cat"}, {"da", "dan"}, {"de", "deu"}, {"en", "eng"}, {"es", "spa"}, {"eu", "eus"},
    {"fi", "fin"}, {"fo", "fao"}, {"fr", "fra"}, {"ga", "gle"}, {"gl", "glg"}, {"id", "ind"}, {"is", "isl"},
    {"it", "ita"}, {"lb", "ltz"}, {"ms", "msa"}, {"nb", "nor"}, {"nl", "nld"}, {"nn", "nor"}, {"no", "nor"},
    {"pt", "por"}, {"sq", "sqi"}, {"sv", "swe"}, {"sw", "swa"},
};

} // namespace

std::string LanguageFileForLocale(const std::string& locale)
{
    // "de_DE.UTF-8@euro": the language is what stands before "_", "." or "@".
    std::string language;
    for (char c : locale) {
        if (c == '_' || c == '.' || c == '@')
            break;
        language += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (language.size() == 3) {
        for (const LanguageCode& code : kCodes)
            if (code.three == language)
                return language + ".lang";
        return {};
    }
    for (const LanguageCode& code : kCodes)
        if (code.two == language)
            return std::string(code.three) + ".lang";
    return {};
}

std::string FirstStartLanguage(const std::function<const char*(const char*)>& environment,
                               const std::function<bool(const std::string&)>& exists)
{
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = environment(variable);
        if (!value || !*value)
            continue;
        const std::string file = LanguageFileForLocale(value);
        return !file.empty() && exists(file) ? file : "eng.lang";
    }
    return "eng.lang";
}
