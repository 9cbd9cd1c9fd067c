// Listing the game folder's languages.
#include "frontend/LanguageList.h"

#include "core/StringTable.h"
#include "core/SystemOptions.h"
#include "core/common.h"
#include "platform/FolderListing.h"

#include <algorithm>

std::vector<LanguageChoice> ListLanguages(const std::string& folder)
{
    // Each kept file gives one entry: the file name, plus the display name from its table or,
    // failing that, the file name again.
    std::vector<LanguageChoice> languages;
    for (const plat::FolderEntry& entry : plat::ListFolder(folder, ".lang")) {
        const std::string& file = entry.name;
        // Folders and unusable names are skipped, and the ".lang" suffix is checked again against
        // the last five characters of the name.
        if (entry.folder || !IsUsableLanguageName(file) || file.compare(file.size() - 5, 5, ".lang") != 0)
            continue;
        StringTable table;
        try {
            table.Load((folder + "/" + file).c_str());
        } catch (Exception* e) {
            // Load may throw part way through, so the table can still hold some strings, string
            // 138 among them.
            delete e; // a damaged table still shows, by its file name
        }
        // A table without string 138, or with an empty one, is listed under its file name.
        const bool named = table.Has(kLanguageNameString) && *table.Get(kLanguageNameString);
        languages.push_back({file, named ? table.Get(kLanguageNameString) : file});
    }
    // The order is by file name, such as "deu.lang" before "eng.lang", not by the shown name.
    std::sort(languages.begin(), languages.end(),
              [](const LanguageChoice& a, const LanguageChoice& b) { return a.file < b.file; });
    return languages;
}
