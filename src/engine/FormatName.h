// Names of surface formats for messages ("D3DFMT_X8R8G8B8" or, without the prefix, "X8R8G8B8").
#pragma once

#include <cstdint>

const char* FormatName(uint32_t format, bool keepPrefix);
