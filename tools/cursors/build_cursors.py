#!/usr/bin/env python3
"""Builds the cursor file "Cursors.cif" and the cursors' pictures.

Usage: build_cursors.py SOURCE GAME_DIR

SOURCE lists the cursors in number order: number, picture path, hot spot x and y, drawing,
parameters. The cursor file is a sequence of 280-byte records: the picture's file name
(260 bytes, zero-terminated), hot spot x and y (32-bit little-endian signed), a reserved
word, the animated flag (non-zero for a ".spt" sprite description) and a reserved word.
An animated cursor gets its ".spt" file (one looping animation "default") and its sheet."""

import math
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "lib"))
sys.path.insert(0, os.path.join(HERE, "..", "art"))

from tidewick_content import png  # noqa: E402
from tidewick_content.errors import SourceError, require, run_tool  # noqa: E402

require("cairo")
require("numpy")

import style as s  # noqa: E402

RECORD = 280
NAME_SIZE = 260


def pack_record(name, hot_x, hot_y, animated):
    data = name.encode("ascii")
    if len(data) >= NAME_SIZE:
        raise ValueError("name too long")
    return data.ljust(NAME_SIZE, b"\0") + struct.pack("<5i", hot_x, hot_y, 0, 1 if animated else 0, 0)


# The arrow, tip at (0, 0), in pixels at 1:1.
ARROW = [(0, 0), (0, 19.5), (4.6, 15.6), (8.2, 23.4), (11.6, 21.9), (8.1, 14.4), (14.3, 14.4)]


def draw_arrow(ctx, x, y, width, height):
    pts = [(x + px, y + py) for px, py in ARROW]
    path = lambda c: s.polygon(c, pts)  # noqa: E731
    s.shadow(ctx, width, height, path, 2.0, 1.2, 1.8, (0, 0, 0, 0.45))
    path(ctx)
    s.fill(ctx, s.vgradient(y, y + 24, s.rgb("#fffdf4"), s.rgb("#efe0bc")))
    ctx.set_line_join(1)  # round
    path(ctx)
    s.stroke(ctx, s.rgb("#2b1d12"), 1.5)


def pointer_picture(size):
    out = s.surface(size, size)
    draw_arrow(s.context(out), 2.5, 2.5, size, size)
    return out


def wheel(ctx, cx, cy, r, angle):
    """A little paddle wheel turning: six wooden paddles round a teal hub."""
    for k in range(6):
        a = angle + k * math.pi / 3
        ctx.save()
        ctx.translate(cx, cy)
        ctx.rotate(a)
        s.rounded_rect(ctx, -1.8, -r, 3.6, r * 0.95, 1.2)
        s.fill_outline(ctx, s.WOOD_LIGHT, 1.1)
        ctx.restore()
    s.ellipse(ctx, cx, cy, r * 0.62, r * 0.62)
    s.stroke(ctx, s.OUTLINE, 3.0)
    s.ellipse(ctx, cx, cy, r * 0.62, r * 0.62)
    s.stroke(ctx, s.WOOD, 1.6)
    s.ellipse(ctx, cx, cy, r * 0.3, r * 0.3)
    s.fill_outline(ctx, s.WATER_LIGHT, 1.1)


def busy_sheet(size, frames):
    sheet = s.surface(size * frames, size)
    sctx = s.context(sheet)
    for i in range(frames):
        one = s.surface(size, size)
        ctx = s.context(one)
        draw_arrow(ctx, 2.5, 2.5, size, size)
        wheel(ctx, size - 11.5, size - 11.5, 9.5, i * (math.pi / 3) / frames)
        sctx.set_source_surface(one, i * size, 0)
        sctx.paint()
    return sheet


def read_source(path):
    cursors = []
    with open(path, encoding="utf-8") as f:
        for line, raw in enumerate(f, 1):
            fields = raw.split("#", 1)[0].split()
            if not fields:
                continue
            if len(fields) < 5:
                raise SourceError(path, line, "expected: number picture hot-x hot-y drawing [key=value ...]")
            try:
                number, hot_x, hot_y = int(fields[0]), int(fields[2]), int(fields[3])
            except ValueError:
                raise SourceError(path, line, "number and hot spot must be integers") from None
            if number != len(cursors):
                raise SourceError(path, line, f"cursor {number} out of order; expected {len(cursors)}")
            picture, drawing = fields[1], fields[4]
            if "/" in picture or ".." in picture.split("\\"):
                raise SourceError(path, line, f"{picture}: a relative game path with backslashes, no '..'")
            params = {}
            for field in fields[5:]:
                if "=" not in field:
                    raise SourceError(path, line, f"parameter {field!r}: write key=value")
                key, value = field.split("=", 1)
                params[key] = value
            try:
                size = int(params.get("size", 32))
                frames = int(params.get("frames", 1))
                time = int(params.get("time", 100))
            except ValueError:
                raise SourceError(path, line, "size, frames and time must be integers") from None
            if not 8 <= size <= 64:
                raise SourceError(path, line, "size must be 8 to 64 pixels")
            if not (0 <= hot_x < size and 0 <= hot_y < size):
                raise SourceError(path, line, f"hot spot ({hot_x}, {hot_y}) lies outside the {size}-pixel picture")
            animated = picture.lower().endswith(".spt")
            if drawing == "pointer" and animated or drawing == "busy" and not animated:
                raise SourceError(path, line, f"the {drawing} drawing needs a "
                                  + ("still picture (.pic)" if drawing == "pointer" else "sprite (.spt)"))
            if drawing not in ("pointer", "busy"):
                raise SourceError(path, line, f"unknown drawing {drawing!r}; the drawings are: busy, pointer")
            cursors.append((picture, hot_x, hot_y, drawing, size, frames, time))
    if not cursors:
        raise SourceError(path, 0, "no cursors")
    return cursors


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    source, game_dir = sys.argv[1:]
    records = b""
    for picture, hot_x, hot_y, drawing, size, frames, time in read_source(source):
        target = os.path.join(game_dir, *picture.split("\\"))
        if drawing == "pointer":
            png.write(pointer_picture(size), target)
        else:
            png.write(busy_sheet(size, frames), target[:-3] + "pic")
            with open(target, "w", encoding="ascii", newline="") as f:
                f.write(f"default {frames} {time} 0\r\n")
        records += pack_record(picture, hot_x, hot_y, drawing == "busy")
    with open(os.path.join(game_dir, "Cursors.cif"), "wb") as f:
        f.write(records)


if __name__ == "__main__":
    run_tool(main)
