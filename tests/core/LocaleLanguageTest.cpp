// The first start's language from the system's locale.
#include "core/LocaleLanguage.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace {

// Each locale name maps to a language file name, and the empty string means no usable language.
// Region, encoding and "@" suffixes do not change the result, and neither does letter case, as
// "DE_ch.utf8" and "fr_FR@euro" show.
TEST(LocaleLanguageTest, LocaleNamesGiveTheLanguageFile)
{
    struct Case {
        const char* locale;
        const char* file;
    } cases[] = {
        {"de_DE.UTF-8", "deu.lang"}, {"de_AT", "deu.lang"}, {"de", "deu.lang"}, {"DE_ch.utf8", "deu.lang"},
        {"fr_FR@euro", "fra.lang"}, {"en_GB.UTF-8", "eng.lang"}, {"nb_NO", "nor.lang"}, {"deu", "deu.lang"},
        {"C", ""}, {"POSIX", ""}, {"C.UTF-8", ""}, {"", ""},
        {"ja_JP.UTF-8", ""}, // a language the code page cannot write
        {"../x", ""}, {"xyz", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LanguageFileForLocale(c.locale), c.file) << c.locale;
}

// The file check is backed by a set holding only eng.lang and deu.lang, so a French locale still
// gives eng.lang. The cases rank the variables: LC_ALL over LC_MESSAGES, and LC_MESSAGES over
// LANG.
TEST(LocaleLanguageTest, TheFirstSetVariableDecidesWhenItsFileExists)
{
    const std::set<std::string> files = {"eng.lang", "deu.lang"};
    auto exists = [&](const std::string& file) { return files.count(file) > 0; };
    struct Case {
        std::map<std::string, std::string> environment;
        const char* language;
    } cases[] = {
        {{{"LANG", "de_DE.UTF-8"}}, "deu.lang"},
        {{{"LANG", "de_DE.UTF-8"}, {"LC_MESSAGES", "en_US.UTF-8"}}, "eng.lang"},
        {{{"LANG", "en_US.UTF-8"}, {"LC_MESSAGES", "de_CH.UTF-8"}}, "deu.lang"},
        {{{"LC_ALL", "de_DE"}, {"LC_MESSAGES", "en_US"}}, "deu.lang"},
        {{{"LC_ALL", ""}, {"LANG", "de_DE"}}, "deu.lang"}, // an empty variable counts as unset
        {{{"LANG", "fr_FR.UTF-8"}}, "eng.lang"},           // no French table in the game folder
        {{{"LANG", "C"}}, "eng.lang"},
        {{}, "eng.lang"},
    };
    for (const Case& c : cases) {
        // Answers each variable lookup from the case's map and returns null for names it lacks, so
        // only the listed variables count as set.
        auto environment = [&](const char* name) -> const char* {
            auto found = c.environment.find(name);
            return found == c.environment.end() ? nullptr : found->second.c_str();
        };
        EXPECT_EQ(FirstStartLanguage(environment, exists), c.language);
    }
}

} // namespace
