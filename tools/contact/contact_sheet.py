#!/usr/bin/env python3
"""Draws the contact sheet of the interface content: every picture of the picture list (large
ones scaled down), each on a checkerboard with its name and size, and the three fonts.

Usage: contact_sheet.py GAME_DIR IMAGE_LIST OUTPUT [MAX_WIDTH]"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "lib"))
sys.path.insert(0, os.path.join(HERE, "..", "art"))

from tidewick_content import preview  # noqa: E402
from tidewick_content.errors import require, run_tool  # noqa: E402

np = require("numpy")

import artlist  # noqa: E402

SHEET_WIDTH = 1800
CELL_MAX = 420
PAD = 14


def checker(w, h):
    tile = ((np.indices((h, w)) // 8).sum(axis=0) % 2).astype(np.uint8)
    rgba = np.zeros((h, w, 4), dtype=np.uint8)
    rgba[:, :, :3] = np.where(tile[:, :, None] == 1, 190, 150)
    rgba[:, :, 3] = 255
    return rgba


def shrink(rgba, factor):
    """Box-filter down-scaling by an integer factor (for the sheet only)."""
    if factor <= 1:
        return rgba
    h, w = rgba.shape[:2]
    h2, w2 = h // factor, w // factor
    a = rgba[:h2 * factor, :w2 * factor].astype(np.float32)
    a = a.reshape(h2, factor, w2, factor, 4)
    alpha = a[:, :, :, :, 3:4]
    colour = (a[:, :, :, :, :3] * alpha).sum(axis=(1, 3)) / np.maximum(alpha.sum(axis=(1, 3)), 1)
    out = np.zeros((h2, w2, 4), dtype=np.float32)
    out[:, :, :3] = colour
    out[:, :, 3] = alpha.mean(axis=(1, 3))[:, :, 0]
    return (out + 0.5).astype(np.uint8)


def main():
    if len(sys.argv) not in (4, 5):
        sys.exit(__doc__)
    game_dir, image_list, output = sys.argv[1:4]
    font = preview.BitmapFont(os.path.join(game_dir, "Font", "normal_eng.font"))
    fonts = [preview.BitmapFont(os.path.join(game_dir, "Font", n + ".font"))
             for n in ("normal_eng", "big_eng", "medium_eng", "title_eng")]
    cells = []
    for _, _, entry in artlist.read(image_list):
        path = os.path.join(game_dir, *entry.path.split("\\"))
        rgba = preview.load_rgba(path)
        factor = 1
        while rgba.shape[1] // factor > CELL_MAX or rgba.shape[0] // factor > CELL_MAX:
            factor += 1
        cells.append((entry.path, rgba, shrink(rgba, factor), factor))

    # Shelf layout.
    x, y, shelf = PAD, PAD, 0
    placed = []
    for name, rgba, small, factor in cells:
        w = max(small.shape[1], 150)
        h = small.shape[0] + 20
        if x + w > SHEET_WIDTH - PAD:
            x, y, shelf = PAD, y + shelf + PAD, 0
        placed.append((x, y, name, rgba, small, factor))
        x += w + PAD
        shelf = max(shelf, h)
    font_top = y + shelf + PAD
    height = font_top + 3 * 70 + PAD
    canvas = preview.Canvas(SHEET_WIDTH, height, (36, 58, 64, 255))
    for x, y, name, rgba, small, factor in placed:
        canvas.blit(checker(small.shape[1], small.shape[0]), x, y)
        canvas.blit(small, x, y)
        label = f"{name.split(chr(92))[-1]} {rgba.shape[1]}x{rgba.shape[0]}" + (f" /{factor}" if factor > 1 else "")
        font.draw(canvas, label, x, y + small.shape[0] + 2, (235, 235, 220, 255))
    y = font_top
    for f in fonts:
        f.draw(canvas, "The quick brown fox jumps over the lazy dog: 0123456789 !?()[]{}<>@#$%&*+-=/\\|~^_`'\"",
               PAD, y)
        f.draw(canvas, "Rules  Hint  Restart  Exit  Help  -  Well done!  gH", PAD, y + f.metrics.height + 4,
               (40, 30, 20, 255) if False else (255, 217, 122, 255))
        y += 70
    canvas.save(output)


if __name__ == "__main__":
    run_tool(main)
