/*
 * Lists folder contents and gathers the starting places for the game's file dialog, keeping no
 * state between calls. ListFolder reads raw names through RawNames, drops hidden names and
 * anything stat cannot resolve, keeps folders and filter-matching regular files, and sorts them.
 * UserPlaces adds the documents, home and root folders, then the media that AddMedia finds using
 * ListFolder and stat.
 */
#include "platform/FolderListing.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace plat {

namespace {

// Adds a slash only when folder lacks a trailing one, so ("/", "media") gives "/media" rather than
// "//media".
std::string Join(const std::string& folder, const std::string& name)
{
    if (!folder.empty() && folder.back() == '/')
        return folder + name;
    return folder + "/" + name;
}

bool IsFolder(const std::string& path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The names inside folder, unsorted; empty when it cannot be read.
std::vector<std::string> RawNames(const std::string& folder)
{
    std::vector<std::string> names;
    // The unique_ptr runs closedir on every return path, and a null handle from opendir is not
    // passed to it.
    std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(folder.c_str()), closedir);
    if (!dir)
        return names;
    while (const dirent* entry = readdir(dir.get()))
        names.emplace_back(entry->d_name);
    return names;
}

std::string HomeFolder()
{
    const char* home = std::getenv("HOME");
    // An unset or relative HOME gives an empty string, which UserPlaces treats as having no home
    // folder.
    return home && home[0] == '/' ? std::string(home) : std::string();
}

// Mount points under a media root: its folders, and one level of per-user folders below.
void AddMedia(const std::string& root, std::vector<Place>& places)
{
    for (const FolderEntry& first : ListFolder(root, "")) {
        if (!first.folder)
            continue;
        std::string path = Join(root, first.name);
        struct stat here {}, parent {};
        // A folder on a different device than the root is a mount point and is listed itself.
        // Otherwise it is taken as a per-user folder, and its sub-folders are listed instead, one
        // level deep.
        bool mounted = stat(path.c_str(), &here) == 0 && stat(root.c_str(), &parent) == 0 &&
                       here.st_dev != parent.st_dev;
        if (mounted) {
            places.push_back({Place::kMedium, first.name, path});
            continue;
        }
        for (const FolderEntry& second : ListFolder(path, ""))
            if (second.folder)
                places.push_back({Place::kMedium, second.name, Join(path, second.name)});
    }
}

} // namespace

std::vector<FolderEntry> ListFolder(const std::string& folder, const std::string& filter)
{
    std::vector<FolderEntry> entries;
    for (const std::string& name : RawNames(folder)) {
        // This also drops "." and "..", so neither is ever listed.
        if (name.empty() || name[0] == '.')
            continue;
        struct stat info {};
        if (stat(Join(folder, name).c_str(), &info) != 0)
            continue;  // a broken link or a link loop
        if (S_ISDIR(info.st_mode))
            entries.push_back({name, true});
        else if (S_ISREG(info.st_mode) && (filter.empty() || name.find(filter) != std::string::npos))
            entries.push_back({name, false});
    }
    // Folders come before files, then names follow in byte order, so "B" precedes "a".
    std::sort(entries.begin(), entries.end(), [](const FolderEntry& a, const FolderEntry& b) {
        if (a.folder != b.folder)
            return a.folder;
        return a.name < b.name;
    });
    return entries;
}

std::vector<Place> UserPlaces()
{
    std::vector<Place> places;
    std::string home = HomeFolder();
    const char* documents = std::getenv("XDG_DOCUMENTS_DIR");
    // If neither the variable nor ~/Documents is an existing folder, no documents place is added.
    if (documents && documents[0] == '/' && IsFolder(documents))
        places.push_back({Place::kDocuments, "", documents});
    else if (!home.empty() && IsFolder(Join(home, "Documents")))
        places.push_back({Place::kDocuments, "", Join(home, "Documents")});
    if (!home.empty() && IsFolder(home))
        places.push_back({Place::kHome, "", home});
    places.push_back({Place::kRoot, "", "/"});
    AddMedia("/media", places);
    AddMedia("/run/media", places);
    return places;
}

std::string ParentFolder(const std::string& path)
{
    std::string folder = path;
    // Trailing slashes are trimmed but a lone "/" is kept. "/a/b/" gives "/a", "/a" gives "/", and
    // a name without a slash comes back unchanged.
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    size_t slash = folder.rfind('/');
    if (slash == std::string::npos)
        return folder;
    if (slash == 0)
        return "/";
    return folder.substr(0, slash);
}

} // namespace plat
