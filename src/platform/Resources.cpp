// Resource string table.
#include "platform/Resources.h"

namespace plat {

// Any id without a case returns an empty literal, never a null pointer.
const char* LoadResourceString(int id)
{
    switch (id) {
    case 103: return "Tidewick v1.0";
    case 105: return "Tidewick";
    case 109: return "TIDEWICK";
    default: return "";
    }
}

} // namespace plat
