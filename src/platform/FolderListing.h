// Folder listings and the places a player keeps files, for the game's own file dialog.
// A folder listing's order is not defined on Linux, so every listing the game shows comes from
// here: folders first, then files, each sorted by name.
#pragma once

#include <string>
#include <vector>

namespace plat {

struct FolderEntry {
    std::string name;
    bool folder = false;
};

// The sub-folders and regular files of folder (a link counts as what it points to; broken
// links, link loops, devices, pipes and names starting with "." are left out). Files are kept
// only when their name contains filter (an empty filter keeps every file). Empty when the
// folder cannot be read.
std::vector<FolderEntry> ListFolder(const std::string& folder, const std::string& filter);

struct Place {
    enum Kind { kDocuments, kHome, kRoot, kMedium };
    Kind kind = kRoot;
    std::string label;  // a medium's folder name; the caller names the other kinds
    std::string path;   // absolute folder
};

// The documents folder ($XDG_DOCUMENTS_DIR, else ~/Documents when it exists), the home folder,
// the root "/" and every mounted medium under /media and /run/media (one level of user folders
// under /run/media/<user>/ and /media/<user>/ included).
std::vector<Place> UserPlaces();

// The folder above path ("/" stays "/").
std::string ParentFolder(const std::string& path);

} // namespace plat
