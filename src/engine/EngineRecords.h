// The fixed binary records of the engine's small data files, decoded without a renderer: the
// ".font" file and the ".cif" cursor record.
#pragma once

#include "engine/CursorEntry.h"

#include <cstddef>
#include <cstdint>

constexpr int kFontGlyphCount = 100;
constexpr int kFontNameLength = 260;
constexpr int kFontFileSize = kFontNameLength + 4 * kFontGlyphCount; // 660

int32_t ReadLittleEndian32(const uint8_t* bytes);

// The glyph image's name (always terminated) and the glyph edges of a 660-byte font file.
void DecodeFontFile(const uint8_t* bytes, char* imageName, int32_t* edges);
// Holds the edges to the strip's width and to their order: glyphs never run backwards or off the strip.
void ClampFontEdges(int32_t* edges, int width);

// A 280-byte cursor record; the name is always terminated and the hot spot held within ±4096.
CURSOR_RECORD DecodeCursorRecord(const uint8_t* bytes);
