// File system helpers of the platform: path spelling, case-insensitive lookup, the executable's
// folder and the per-user XDG folders.
#pragma once

#include <string>
#include <string_view>

namespace plat {

// Backslashes become slashes.
std::string ToNativePath(std::string_view path);
bool IsAbsolutePath(std::string_view path);
// The path below base as it exists on disk: each missing component is looked up ignoring case.
// When nothing matches, the plain joined path is returned.
std::string ResolveExisting(const std::string& base, std::string_view path);
// base joined with path (path kept when absolute).
std::string JoinPath(const std::string& base, std::string_view path);

std::string CurrentFolder();
bool SetCurrentFolder(const std::string& folder);
std::string ExecutableFolder();
bool CanWriteInFolder(const std::string& folder);
// Creates the folder and its parents; true when it exists afterwards.
bool CreateFolderTree(const std::string& folder);

// $XDG_CONFIG_HOME and $XDG_DATA_HOME; unset, empty or relative values mean ~/.config and ~/.local/share.
std::string ConfigHome();
std::string DataHome();

} // namespace plat
