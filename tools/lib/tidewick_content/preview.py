"""Preview drawing for the contact sheet and page mock-ups: images composited onto an RGBA
canvas, and text drawn with the game's bitmap fonts the way the game draws it (white glyphs
tinted with a colour, a blank as wide as the hyphen, one line per line feed)."""

import os

from . import fontfile, png
from .errors import require


class Canvas:
    """An RGBA float canvas (straight alpha) with source-over compositing."""

    def __init__(self, width, height, colour=(0, 0, 0, 255)):
        np = require("numpy")
        self.np = np
        self.pixels = np.zeros((height, width, 4), dtype=np.float32)
        self.pixels[:, :] = [c / 255.0 for c in colour]

    @property
    def width(self):
        return self.pixels.shape[1]

    @property
    def height(self):
        return self.pixels.shape[0]

    def blit(self, rgba, x, y, tint=(255, 255, 255, 255), alpha=1.0):
        """Composites an RGBA uint8 array at (x, y), multiplied by tint, over the canvas."""
        np = self.np
        h, w = rgba.shape[:2]
        x0, y0 = max(x, 0), max(y, 0)
        x1, y1 = min(x + w, self.width), min(y + h, self.height)
        if x1 <= x0 or y1 <= y0:
            return
        src = rgba[y0 - y:y1 - y, x0 - x:x1 - x].astype(np.float32) / 255.0
        src = src * np.array([t / 255.0 for t in tint], dtype=np.float32)
        src[:, :, 3] *= alpha
        dst = self.pixels[y0:y1, x0:x1]
        sa = src[:, :, 3:4]
        out_a = sa + dst[:, :, 3:4] * (1 - sa)
        safe = np.where(out_a > 0, out_a, 1)
        dst[:, :, :3] = (src[:, :, :3] * sa + dst[:, :, :3] * dst[:, :, 3:4] * (1 - sa)) / safe
        dst[:, :, 3:4] = out_a

    def fill(self, x, y, w, h, colour):
        np = self.np
        block = np.zeros((h, w, 4), dtype=np.uint8)
        block[:, :] = colour
        self.blit(block, x, y)

    def rgba(self):
        np = self.np
        return (np.clip(self.pixels, 0, 1) * 255 + 0.5).astype(np.uint8)

    def save(self, path):
        png.write(png.surface_from_rgba(self.rgba()), path)


def load_rgba(path):
    return png.rgba_from_surface(png.read(path))


class BitmapFont:
    """A game font: its strip pixels and edges."""

    def __init__(self, font_path):
        with open(font_path, "rb") as f:
            name, edges = fontfile.unpack(f.read())
        self.strip = load_rgba(os.path.join(os.path.dirname(font_path), name))
        self.metrics = fontfile.FontMetrics(edges, self.strip.shape[0])

    def draw(self, canvas, text, x, y, colour=(255, 255, 255, 255)):
        """Draws text at scale 1 (escapes are not interpreted here; line feeds are)."""
        m = self.metrics
        pen_x, pen_y = x, y
        for ch in text.encode("cp1252", errors="replace"):
            if ch == 0x20:
                pen_x += m.glyph_width(fontfile.BLANK_GLYPH)
            elif ch == 0x0A:
                pen_x = x
                pen_y += m.height
            elif 0x21 <= ch <= 0x7E:
                g = ch - fontfile.FIRST_CODE
                left = m.edges[g - 1] if g > 0 else 0
                canvas.blit(self.strip[:, left:m.edges[g]], int(pen_x), int(pen_y), colour)
                pen_x += m.glyph_width(g)

    def measure(self, text):
        return self.metrics.measure(text)
