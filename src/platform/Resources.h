// The compiled-in resource strings (window title, class name, loading text, folder name).
#pragma once

namespace plat {

// The text of string resource id, or an empty text when there is none.
const char* LoadResourceString(int id);

} // namespace plat
