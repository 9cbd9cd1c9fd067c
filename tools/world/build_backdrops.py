#!/usr/bin/env python3
"""Writes the backdrop files "Background/<name>.bkf" (and "Background/default.tpl" from
default.txt) from their sources in content/backdrops.

A source names its layout, mood and picture, and the decorations beyond those the layout
places by itself (the water in every river, the land, a pier at every dock and reeds at the
banks):

    layout   <n>                the layout; a file named doc<lands>_bot<seats>... must agree
    mood     <mood>             the land, water, piers and reeds of that mood
    picture  <name>             the backdrop picture Resource\\<name>.pic
    add <decoration> <x> <y> [facing] [scale]
                                (x, y) is where the bottom centre of its picture stands (an
                                emitter's own point); x may be a number or d<k>, r<k>, l<k>
                                (dock k's x, river k's left bank, land k's left end) with
                                an offset: r0+120, d1-40

Creatures (onlookers, fish, birds) and props with detail (trees, bushes, rocks, fences, houses,
windmills) must keep out of the band where a dock's units stand (see layouts.unit_bands):
onlookers watch from behind the bank, props stand on the far fields or in front of the path.

Usage: build_backdrops.py CATALOGUE GAME_DIR SOURCE..."""

import os
import re
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path[:0] = [os.path.join(HERE, "..", "lib"), os.path.join(HERE, "..", "art"), HERE]

from tidewick_content.errors import SourceError, run_tool  # noqa: E402

import catalogue  # noqa: E402
import layouts  # noqa: E402
import scenery  # noqa: E402
import worldfiles  # noqa: E402

NAME = re.compile(r"^doc([234])_bot([123])")
X_EXPR = re.compile(r"^([drl])(\d)([+-]\d+(?:\.\d+)?)?$")
RECORD = 272


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path} is not a PNG file")
    return struct.unpack(">II", head[16:24])


def picture_size(game_dir, picture):
    """The drawn size of a decoration's picture: the image, or one frame of a sprite set."""
    if picture.lower().endswith(".spt"):
        w, h = png_size(worldfiles.game_path(game_dir, picture[:-3] + "pic"))
        with open(worldfiles.game_path(game_dir, picture), encoding="cp1252") as f:
            rows = [line.split() for line in f.read().splitlines() if line.strip()]
        most = max(int(r[1]) if len(r) > 1 else 1 for r in rows)
        return w // most, h // len(rows)
    return png_size(worldfiles.game_path(game_dir, picture))


class Backdrop:
    def __init__(self, source):
        self.source = source
        base = os.path.splitext(os.path.basename(source))[0]
        self.output = "Background\\default.tpl" if base == "default" else f"Background\\{base}.bkf"
        self.base = base
        self.layout = None
        self.mood = None
        self.picture = None
        self.adds = []


def read_source(source, known):
    b = Backdrop(source)
    with open(source, encoding="utf-8") as f:
        for number, raw in enumerate(f, 1):
            text = raw.split("#", 1)[0].strip()
            if not text:
                continue
            fields = text.split()
            key = fields[0]
            if key == "layout":
                if len(fields) != 2 or not fields[1].isdigit() or not 0 <= int(fields[1]) <= 8:
                    raise SourceError(source, number, "expected: layout <0 to 8>")
                b.layout = int(fields[1])
            elif key == "mood":
                if len(fields) != 2 or fields[1] not in scenery.MOODS:
                    raise SourceError(source, number, "expected: mood <" + "|".join(scenery.MOODS) + ">")
                b.mood = fields[1]
            elif key == "picture":
                if len(fields) != 2 or fields[1] not in known or known[fields[1]].kind != "picture":
                    raise SourceError(source, number, f"expected: picture <a backdrop picture of the catalogue>")
                b.picture = fields[1]
            elif key == "add":
                if not 4 <= len(fields) <= 6:
                    raise SourceError(source, number, "expected: add <decoration> <x> <y> [facing] [scale]")
                name = fields[1]
                if name not in known or not known[name].object_file:
                    raise SourceError(source, number, f"no decoration {name!r} in the catalogue")
                try:
                    y = float(fields[3])
                    facing = int(fields[4]) if len(fields) > 4 else 1
                    scale = float(fields[5]) if len(fields) > 5 else 1.0
                except ValueError:
                    raise SourceError(source, number, "y and scale are numbers, facing 1 or -1") from None
                if facing not in (1, -1) or not 0.1 <= scale <= 4:
                    raise SourceError(source, number, "facing is 1 or -1, scale 0.1 to 4")
                b.adds.append((name, fields[2], y, facing, scale, number))
            else:
                raise SourceError(source, number, f"unknown key {key!r}")
    for key in ("layout", "mood", "picture"):
        if getattr(b, key) is None:
            raise SourceError(source, 0, f"{key} is missing")
    match = NAME.match(b.base)
    if match:
        expected = layouts.layout_number(int(match.group(1)), int(match.group(2)))
        if expected != b.layout:
            raise SourceError(source, 0, f"a file named {b.base} has layout {expected}, not {b.layout}")
    elif b.base != "default" and not b.base.startswith("test"):
        raise SourceError(source, 0, "name a backdrop doc<lands>_bot<seats>_<mood>, or default")
    return b


def resolve_x(b, text, number):
    if re.fullmatch(r"-?\d+(?:\.\d+)?", text):
        return float(text)
    match = X_EXPR.match(text)
    if not match:
        raise SourceError(b.source, number, f"x {text!r}: a number, or d<k>, r<k>, l<k> with an offset")
    what, k, offset = match.group(1), int(match.group(2)), float(match.group(3) or 0)
    count = layouts.LAYOUTS[b.layout][0]
    table = {"d": [d[0] for d in layouts.docks(b.layout)], "r": [r[0] for r in layouts.rivers(count)],
             "l": [land[0] for land in layouts.lands(count)[1]]}[what]
    if k >= len(table):
        raise SourceError(b.source, number, f"{text}: layout {b.layout} has {len(table)} of those")
    return table[k] + offset


CREATURES = ("onlooker", "fish", "bird")
# Scenery with detail (leaves, stones, planks, windows): behind a unit it breaks up the unit's
# outline, so it too keeps out of the band.
PROPS = ("tree", "bush", "rock", "fence", "cottage", "windmill")


def check_clear_of_units(b, known, game_dir):
    """Fails on a creature or a prop whose picture reaches into the band of a dock's units."""
    bands = layouts.unit_bands(b.layout)
    for name, x_text, y, _, scale, number in b.adds:
        entry = known[name]
        if entry.drawing not in CREATURES + PROPS:
            continue
        w, h = picture_size(game_dir, entry.picture)
        x = resolve_x(b, x_text, number)
        box = (x - w * scale / 2, y - h * scale, x + w * scale / 2, y)
        for k, (left, top, right, bottom) in enumerate(bands):
            if box[0] < right and box[2] > left and box[1] < bottom and box[3] > top:
                if entry.drawing in CREATURES:
                    raise SourceError(b.source, number, f"the {name} stands among the units of dock {k} "
                                      f"(x {left:.0f} to {right:.0f}, y {top} to {bottom}): move it behind the "
                                      f"bank (its feet at y {top} or higher up) or away from the dock")
                raise SourceError(b.source, number, f"the {name} stands behind the units of dock {k} "
                                  f"(x {left:.0f} to {right:.0f}, y {top} to {bottom}): put it on the far "
                                  f"fields (its feet at y {top} or higher up, smaller), in front of the path "
                                  f"(its top below y {bottom}) or away from the dock")


def records(b, known, game_dir):
    """The decoration records (path, x, y, facing, scale), in drawing order."""
    out = []
    m = b.mood
    count = layouts.LAYOUTS[b.layout][0]

    def at_top_left(name, x, y, facing=1, scale=1.0):
        out.append((f"Template\\{name}.obj", x, y, facing, scale))

    def at_feet(name, x, y, facing=1, scale=1.0):
        entry = known[name]
        if entry.kind == "emitter":
            at_top_left(name, x, y, facing, scale)
            return
        w, h = picture_size(game_dir, entry.picture)
        left, top = x - w * scale / 2, y - h * scale
        at_top_left(name, left, top, facing, scale)
        attach = entry.pair("attach", 3, "decorations.txt")
        if attach:
            dx, dy = float(attach[1]), float(attach[2])
            if facing < 0:
                dx = w - dx
            at_top_left(attach[0], left + dx * scale, top + dy * scale)

    for left, _ in layouts.rivers(count):
        at_top_left(f"water_{m}", left - layouts.WATER_OVERLAP, scenery.WATER_TOP)
    at_top_left(f"land_{m}_{count}", 0, scenery.LAND_TOP)
    for name, x_text, y, facing, scale, number in b.adds:
        at_feet(name, resolve_x(b, x_text, number), y, facing, scale)
    for dock in layouts.docks(b.layout):
        left, width, mirrored = layouts.pier(dock)
        name = f"pier_{'long' if width > 100 else 'short'}_{m}"
        w, _ = picture_size(game_dir, known[name].picture)
        if mirrored:
            x = left
        else:
            x = left + width - w
        at_top_left(name, x, scenery.PIER_TOP, -1 if mirrored else 1)
    rw, rh = picture_size(game_dir, known[f"reeds_{m}"].picture)
    for left, right in layouts.rivers(count):
        at_top_left(f"reeds_{m}", left - rw + 14, 550 - rh + 8)
        at_top_left(f"reeds_{m}", right - 14, 550 - rh + 8, -1)
    return out


def encode(layout, picture_index, recs):
    data = struct.pack("<iii", layout, picture_index, len(recs))
    for path, x, y, facing, scale in recs:
        name = path.encode("ascii")
        if len(name) >= 256:
            raise ValueError(f"{path}: the path is too long")
        data += name.ljust(256, b"\0") + struct.pack("<ffif", x, y, facing, scale)
    return data


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    catalogue_source, game_dir = sys.argv[1:3]
    entries = catalogue.read(catalogue_source)
    known = catalogue.by_name(entries)
    # the picture numbers: the game lists Resource\back_*.pic in name order
    pictures = sorted(f"{e.name}.pic" for e in entries if e.kind == "picture")
    for source in sys.argv[3:]:
        b = read_source(source, known)
        check_clear_of_units(b, known, game_dir)
        index = pictures.index(f"{b.picture}.pic")
        recs = records(b, known, game_dir)
        worldfiles.write_bytes(game_dir, b.output, encode(b.layout, index, recs))


if __name__ == "__main__":
    run_tool(main)
