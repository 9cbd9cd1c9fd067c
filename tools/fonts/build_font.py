#!/usr/bin/env python3
"""Renders one bitmap font: its glyph strip "Font/<name>.pic" and its 660-byte "Font/<name>.font";
or writes a language's code table "<code>.code".

Usage: build_font.py SOURCE NAME FONT_DIR OUTPUT_DIR
       build_font.py SOURCE --code-table CODE OUTPUT_FILE

SOURCE lists the fonts, one a line: name, font file (in FONT_DIR), pixel size, strip height,
extra spacing after each glyph; and the code tables, one a line: "codes", the language code and
its characters. Which characters a font's strip holds follows its language code (the three
letters after the underscore):
  eng   the character codes 33 to 132 (Windows-1252 above 126), a glyph per code;
  ltn   the game's hundred letters above ASCII, in the order the game lists them
        (kGameLettersUtf8 in src/platform/CodePage.h);
  other the characters of that language's code table, in its order.
Glyphs are white with anti-aliased alpha, each in a cell as wide as its advance, so the game's
pen moves exactly as the font designer spaced the letters."""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))

from tidewick_content import fontfile, png  # noqa: E402
from tidewick_content.errors import SourceError, require, require_file, run_tool  # noqa: E402
from tidewick_content import letters  # noqa: E402


def read_source(path, name):
    with open(path, encoding="utf-8") as f:
        for number, raw in enumerate(f, 1):
            fields = raw.split("#", 1)[0].split()
            if not fields or fields[0] != name:
                continue
            if len(fields) != 5:
                raise SourceError(path, number, "expected: name font-file pixel-size strip-height spacing")
            try:
                size, height, spacing = float(fields[2]), int(fields[3]), int(fields[4])
            except ValueError:
                raise SourceError(path, number, "pixel size, strip height and spacing must be numbers") from None
            if not 6 <= size <= 96 or not 8 <= height <= 128 or not 0 <= spacing <= 8:
                raise SourceError(path, number, "pixel size 6-96, strip height 8-128, spacing 0-8")
            return fields[1], size, height, spacing, number
    raise SourceError(path, 0, f"no font named {name}")


def code_table(path, code):
    """The characters of a language's code table line in SOURCE."""
    with open(path, encoding="utf-8") as f:
        for number, raw in enumerate(f, 1):
            fields = raw.split("#", 1)[0].split()
            if len(fields) >= 2 and fields[0] == "codes" and fields[1] == code:
                if len(fields) != 3:
                    raise SourceError(path, number, "expected: codes CODE CHARACTERS (no blanks among them)")
                chars = fields[2]
                if len(chars) > fontfile.GLYPHS or len(set(chars)) != len(chars):
                    raise SourceError(path, number, f"a code table lists at most {fontfile.GLYPHS} different characters")
                # The game moves the pen over a blank by the width of the font's glyph 12.
                if len(chars) > fontfile.BLANK_GLYPH and chars[fontfile.BLANK_GLYPH] != "-":
                    raise SourceError(path, number, f"character {fontfile.BLANK_GLYPH + 1} of a code table "
                                      "is the hyphen: a blank is as wide as it")
                for at, ch in enumerate(chars):
                    try:
                        byte = ch.encode("cp1252")[0]
                    except UnicodeEncodeError:
                        raise SourceError(path, number, f"{ch!r} is not in the code page (Windows-1252)") from None
                    if byte < 0x80 and at != fontfile.BLANK_GLYPH:
                        raise SourceError(path, number, f"{ch!r}: ASCII is drawn by the English fonts")
                return chars, number
    raise SourceError(path, 0, f"no code table for the language {code}")


def glyph_characters(source, name):
    """The character of each of the 100 glyphs of a font (None for an empty cell)."""
    code = name.rsplit("_", 1)[-1]
    if code == "eng":
        return [character(fontfile.FIRST_CODE + g) for g in range(fontfile.GLYPHS)]
    chars = letters.game_letters() if code == "ltn" else code_table(source, code)[0]
    return list(chars) + [None] * (fontfile.GLYPHS - len(chars))


def name_is_english(characters):
    return characters[0] == "!"


def character(code):
    """The Unicode character of a Windows-1252 code, or None for codes without one."""
    if code == 127:
        return None
    try:
        return bytes([code]).decode("cp1252")
    except UnicodeDecodeError:
        return None


def render(face_path, size, height, spacing, source, line, characters):
    freetype = require("freetype")
    np = require("numpy")
    face = freetype.Face(face_path)
    face.set_char_size(int(round(size * 64)), 0, 72, 72)
    flags = freetype.FT_LOAD_RENDER | freetype.FT_LOAD_TARGET_NORMAL

    if not name_is_english(characters):
        lacking = [ch for ch in characters if ch is not None and face.get_char_index(ord(ch)) == 0]
        if lacking:
            raise SourceError(source, line, f"{os.path.basename(face_path)} has no glyph for {''.join(lacking)!r}")
    glyphs = []
    for ch in characters:
        if ch is None or face.get_char_index(ord(ch)) == 0:
            glyphs.append(None)
            continue
        face.load_char(ch, flags)
        slot = face.glyph
        bitmap = slot.bitmap
        pixels = np.array(bitmap.buffer, dtype=np.uint8).reshape(bitmap.rows, bitmap.pitch)[:, :bitmap.width]
        glyphs.append((pixels, slot.bitmap_left, slot.bitmap_top, int(round(slot.advance.x / 64))))

    # The baseline centres the capital letters' band in the strip, as far as the ink of the
    # English glyphs allows. Every font of a kind shares it, since the game draws glyphs of
    # several fonts side by side on one line; a letter's accent that rises above the strip
    # loses its top row.
    face.load_char("H", flags)
    cap = face.glyph.bitmap_top
    top = bottom = 0
    for code in range(fontfile.FIRST_CODE, fontfile.FIRST_CODE + fontfile.GLYPHS):
        ch = character(code)
        if ch is None or face.get_char_index(ord(ch)) == 0:
            continue
        face.load_char(ch, flags)
        top = max(top, face.glyph.bitmap_top)
        bottom = max(bottom, face.glyph.bitmap.rows - face.glyph.bitmap_top)
    baseline = int(round(height / 2 + cap / 2))
    baseline = max(baseline, top)
    baseline = min(baseline, height - bottom)
    if baseline < top:
        raise SourceError(source, line, f"the glyphs need {top + bottom} pixels, the strip has {height}")

    # The blank is as wide as glyph 12 (the hyphen in the English fonts); an empty cell too.
    face.load_char("-", flags)
    blank_width = int(round(face.glyph.advance.x / 64)) + spacing
    cells = []
    for glyph in glyphs:
        if glyph is None:
            cells.append((blank_width, None, 0))
            continue
        pixels, left, _, advance = glyph
        # A cell spans the advance and any ink outside it, so no glyph is cut.
        start = min(0, left)
        end = max(advance, left + pixels.shape[1])
        cells.append((end - start + spacing, glyph, left - start))

    width = sum(c[0] for c in cells)
    alpha = np.zeros((height, width), dtype=np.uint8)
    edges = []
    x = 0
    for cell_width, glyph, offset in cells:
        if glyph is not None:
            pixels, _, glyph_top, _ = glyph
            y = baseline - glyph_top
            rows, cols = pixels.shape
            y0, y1 = max(y, 0), min(y + rows, height)
            if y1 > y0 and cols:
                region = alpha[y0:y1, x + offset:x + offset + cols]
                np.maximum(region, pixels[y0 - y:y1 - y], out=region)
        x += cell_width
        edges.append(x)
    rgba = np.zeros((height, width, 4), dtype=np.uint8)
    rgba[:, :, :3] = 255
    rgba[:, :, 3] = alpha
    return rgba, edges


def main():
    if len(sys.argv) == 5 and sys.argv[2] == "--code-table":
        source, _, code, output = sys.argv[1:]
        chars, _ = code_table(source, code)
        os.makedirs(os.path.dirname(output) or ".", exist_ok=True)
        with open(output + ".tmp", "wb") as f:
            f.write(chars.encode("cp1252"))
        os.replace(output + ".tmp", output)
        return
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    source, name, font_dir, output_dir = sys.argv[1:]
    face_file, size, height, spacing, line = read_source(source, name)
    face_path = require_file(os.path.join(font_dir, face_file), "fonts-dejavu-core")
    characters = glyph_characters(source, name)
    rgba, edges = render(face_path, size, height, spacing, source, line, characters)
    os.makedirs(output_dir, exist_ok=True)
    png.write(png.surface_from_rgba(rgba), os.path.join(output_dir, name + ".pic"))
    with open(os.path.join(output_dir, name + ".font"), "wb") as f:
        f.write(fontfile.pack(name + ".pic", edges))


if __name__ == "__main__":
    run_tool(main)
