"""The bitmap font file: 660 bytes, the glyph strip's file name (260 bytes, zero-terminated,
relative to the folder "Font") and 100 glyph edges (32-bit little-endian signed); and text
measuring exactly as the game's font routine measures it."""

import struct

NAME_SIZE = 260
GLYPHS = 100
FILE_SIZE = NAME_SIZE + 4 * GLYPHS
FIRST_CODE = 33
BLANK_GLYPH = 12  # the hyphen: a blank is as wide as this glyph


def pack(image_name, edges):
    name = image_name.encode("ascii")
    if len(name) >= NAME_SIZE:
        raise ValueError("glyph image name too long")
    if len(edges) != GLYPHS:
        raise ValueError(f"{len(edges)} edges, {GLYPHS} expected")
    return name.ljust(NAME_SIZE, b"\0") + struct.pack(f"<{GLYPHS}i", *edges)


def unpack(data):
    """Returns (image name, edges); raises ValueError for a file of the wrong size."""
    if len(data) != FILE_SIZE:
        raise ValueError(f"a font file has {FILE_SIZE} bytes, this one {len(data)}")
    name = data[:NAME_SIZE].split(b"\0", 1)[0].decode("ascii")
    edges = list(struct.unpack(f"<{GLYPHS}i", data[NAME_SIZE:]))
    return name, edges


class FontMetrics:
    """A font's glyph edges and strip height, measuring text like the game does."""

    def __init__(self, edges, height, high_glyph=None):
        self.edges = edges
        self.height = height
        # For a language font: byte -> (metrics, glyph) of the font that draws a character above
        # ASCII, or None when no font has it. English alone draws none.
        self.high_glyph = high_glyph
        # The blank's width when another font than this one's glyph 12 sets it.
        self.blank = None

    @classmethod
    def load(cls, font_path, strip_height):
        with open(font_path, "rb") as f:
            _, edges = unpack(f.read())
        return cls(edges, strip_height)

    def blank_width(self):
        return self.blank if self.blank is not None else self.glyph_width(BLANK_GLYPH)

    def glyph_width(self, g):
        if g < 0 or g >= GLYPHS:
            return 0
        return self.edges[g] - (self.edges[g - 1] if g > 0 else 0)

    def measure(self, text, scale=1.0):
        """(width, height) of a text with the game's escapes, as the game's Measure gives them."""
        data = text.encode("cp1252", errors="replace")
        h = self.height
        pen_x = 0.0
        width = 0
        height = int(h * scale)
        colour = False
        scaled = False
        override = 1.0
        i = 0
        n = len(data)

        def number(i):
            j = i
            while j < n and data[j] != ord("x"):
                j += 1
            token = data[i:j].decode("ascii", errors="replace")
            try:
                value = float(token) if token else 0.0
            except ValueError:
                value = 0.0
            return value, min(j + 1, n)

        while i < n:
            c = data[i]
            current = override if scaled else scale
            advance = int(h * current)
            if c == 0x20:
                pen_x += self.blank_width()
                i += 1
            elif c == 0x0A:
                width = max(width, int(pen_x))
                pen_x = 0.0
                height += advance
                i += 1
            elif c == 0x5C and i + 1 < n and data[i + 1] != 0x5C:
                letter = chr(data[i + 1])
                i += 2
                if letter == "c":
                    colour = not colour
                    if colour:
                        for _ in range(3):
                            _, i = number(i)
                elif letter == "s":
                    scaled = not scaled
                    if scaled:
                        override, i = number(i)
                elif letter == "h":
                    value, i = number(i)
                    pen_x += value
                elif letter == "v":
                    _, i = number(i)
                elif letter == "n":
                    width = max(width, int(pen_x))
                    pen_x = 0.0
                    height += advance
            elif 0x21 <= c <= 0x7E:
                g = c - FIRST_CODE
                pen_x += int(self.glyph_width(g) * current)
                i += 1
            elif c >= 0x80 and self.high_glyph:
                found = self.high_glyph(c)
                if found:
                    pen_x += int(found[0].glyph_width(found[1]) * current)
                i += 1
            else:
                i += 1
        width = max(width, int(pen_x))
        return width, height

    def wrap_lines(self, text, available):
        """The number of lines of a wrapped label's text, laid out like the game's label does."""
        words = []
        current = ""
        for ch in text:
            if ch in " \t\r":
                if current:
                    words.append(current)
                    current = ""
            else:
                current += ch
        if current:
            words.append(current)
        space = self.blank_width()
        lines = 1
        line_width = 0
        first = True
        for word in words:
            w = self.measure(word)[0]
            if word.startswith("\n"):
                lines += word.count("\n")
                line_width = self.measure(word.rsplit("\n", 1)[1])[0]
            elif line_width + (0 if first else space) + w >= available:
                lines += 1 + word.count("\n")
                line_width = self.measure(word.rsplit("\n", 1)[1])[0] if "\n" in word else w
            elif "\n" in word:
                lines += word.count("\n")
                line_width = self.measure(word.rsplit("\n", 1)[1])[0]
            else:
                line_width += (0 if first else space) + w
            first = False
        return lines
