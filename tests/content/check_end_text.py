#!/usr/bin/env python3
"""Measures the contrast of the end-of-level texts on screenshots of finished levels.

Usage: check_end_text.py GAME_DIR SHOT:RESULT[:EATER:VICTIM] ...   (RESULT is won or lost; a
loss names the unit types of who ate whom)

Each line of the end text is laid out as the game lays it out (the title, font 3, with its
bottom at y 384, centred; below it, in font 2, the line naming who ate whom after a loss and
the second line) with the game folder's own fonts,
so that the check knows which pixels are ink. The text's colour is read from the pixels the
glyphs cover fully; what is behind a line is every pixel of its ink's bounding box, widened by
4 pixels, that no glyph touches, its neighbours included. The contrast ratio (relative luminance, as for the
web's accessibility guidelines) of the text against the lightest twentieth of those pixels must
be at least 4.5:1 for every line."""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "lib"))

from tidewick_content import fontfile, png, strtable  # noqa: E402
from tidewick_content.errors import require  # noqa: E402

TITLE = {"won": 86, "lost": 85}
LINE = {"won": 88, "lost": 87}
TEXT_TOP = 384
# The line naming who ate whom: its format and the unit types' names (as in src/play/LossText.cpp).
LOSS_FORMAT, SUBJECTS, OBJECTS = 190, 1300, 1320
TYPES = ["Bull", "Cabbage", "Cat", "Dog", "Eggs", "FAV", "Fox", "GUARD", "Grain", "Hay", "Hen", "Mouse", "Sheep",
         "Skunk", "Snake", "Tiger", "Wolf"]
LEAST = 4.5


def load_font(game_dir, name):
    np = require("numpy")
    with open(os.path.join(game_dir, "Font", name + ".font"), "rb") as f:
        image, edges = fontfile.unpack(f.read())
    strip = png.rgba_from_surface(png.read(os.path.join(game_dir, "Font", image)))
    return edges, np.asarray(strip[:, :, 3], dtype=np.float64) / 255.0


def ink(font, text, left, top, shape):
    """The alpha the line's glyphs put on the screen (scale 1, plain text)."""
    np = require("numpy")
    edges, strip = font
    cover = np.zeros(shape)
    pen = left
    for ch in text.encode("cp1252"):
        if ch == 0x20:
            pen += edges[fontfile.BLANK_GLYPH] - edges[fontfile.BLANK_GLYPH - 1]
            continue
        g = ch - fontfile.FIRST_CODE
        start = edges[g - 1] if g > 0 else 0
        cols = strip[:, start:edges[g]]
        x, y = int(pen), int(top)
        h, w = cols.shape
        region = cover[y:y + h, x:x + w]
        np.maximum(region, cols[:region.shape[0], :region.shape[1]], out=region)
        pen += w
    return cover


def width(font, text):
    edges, strip = font
    return fontfile.FontMetrics(edges, strip.shape[0]).measure(text)[0]


def luminance(rgb):
    np = require("numpy")
    c = np.asarray(rgb, dtype=np.float64) / 255.0
    c = np.where(c <= 0.04045, c / 12.92, ((c + 0.055) / 1.055) ** 2.4)
    return c[..., 0] * 0.2126 + c[..., 1] * 0.7152 + c[..., 2] * 0.0722


def measure(shot, texts, fonts):
    """[(text, contrast)] for the title and the lines below it of one screenshot."""
    np = require("numpy")
    pixels = png.rgba_from_surface(png.read(shot))[:, :, :3]
    shape = pixels.shape[:2]
    title_font = fonts[0]
    title_w, title_h = width(title_font, texts[0]), title_font[1].shape[0]
    boxes = [(512 - title_w / 2, TEXT_TOP - title_h)]
    top = TEXT_TOP
    for text, font in zip(texts[1:], fonts[1:]):
        boxes.append((512 - width(font, text) / 2, top))
        top += font[1].shape[0]
    covers = [ink(font, text, x, y, shape) for (x, y), font, text in zip(boxes, fonts, texts)]
    touched = np.maximum(*covers) > 0
    # A pixel beside a glyph carries its soft edge: it is neither ink nor what is behind.
    near = touched.copy()
    near[1:, :] |= touched[:-1, :]
    near[:-1, :] |= touched[1:, :]
    near[:, 1:] |= touched[:, :-1]
    near[:, :-1] |= touched[:, 1:]
    results = []
    for cover, text in zip(covers, texts):
        full = cover >= 1.0
        if not full.any():
            results.append((text, 0.0))
            continue
        text_l = float(np.median(luminance(pixels[full])))
        rows, cols = np.nonzero(cover > 0)
        box = np.zeros(shape, dtype=bool)
        box[max(rows.min() - 4, 0):rows.max() + 5, max(cols.min() - 4, 0):cols.max() + 5] = True
        behind = luminance(pixels[box & ~near])
        # The worst twentieth: the lightest behind a light text, the darkest behind a dark one.
        edge = float(np.percentile(behind, 95 if text_l >= 0.5 else 5))
        lighter, darker = max(text_l, edge), min(text_l, edge)
        results.append((text, (lighter + 0.05) / (darker + 0.05)))
    return results


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    game_dir = sys.argv[1]
    with open(os.path.join(game_dir, "eng.lang"), "rb") as f:
        table = {n: t for n, t, _ in strtable.parse(f.read().decode("cp1252"), "eng.lang", comments=False)}
    title, medium = load_font(game_dir, "title_eng"), load_font(game_dir, "medium_eng")
    failures = 0
    for arg in sys.argv[2:]:
        shot, result, *pair = arg.split(":")
        texts = [table[TITLE[result]], table[LINE[result]]]
        if pair:
            eater, victim = (TYPES.index(name) for name in pair)
            texts.insert(1, table[LOSS_FORMAT] % (table[SUBJECTS + eater], table[OBJECTS + victim]))
        fonts = [title] + [medium] * (len(texts) - 1)
        for text, ratio in measure(shot, texts, fonts):
            verdict = "ok" if ratio >= LEAST else "TOO LOW"
            failures += ratio < LEAST
            print(f"{os.path.basename(shot)}: {text!r} contrast {ratio:.2f}:1 {verdict}")
    if failures:
        print(f"{failures} line(s) below {LEAST}:1")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
