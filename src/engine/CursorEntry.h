// One cursor of the renderer's cursor table: its ".cif" record and the loaded picture.
#pragma once

#include <cstdint>

class CSprite;

// The 280-byte record of a ".cif" file.
struct CURSOR_RECORD {
    char szFileName[260];
    int32_t nHotX;
    int32_t nHotY;
    int32_t nReserved1;
    int32_t bAnimated;
    int32_t nReserved2;
};
static_assert(sizeof(CURSOR_RECORD) == 280);

struct CURSOR_ENTRY {
    CURSOR_RECORD Record{};
    int nImage = -1;            // still cursor
    CSprite* pSprite = nullptr; // animated cursor
};
