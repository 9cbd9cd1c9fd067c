#!/usr/bin/env python3
"""Draws every picture of the decoration catalogue and writes the decoration files.

Usage: build_decorations.py CATALOGUE GAME_DIR
       build_decorations.py --list CATALOGUE     (the files it writes, one a line)"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path[:0] = [os.path.join(HERE, "..", "lib"), os.path.join(HERE, "..", "art"), HERE]

from tidewick_content import png  # noqa: E402
from tidewick_content.errors import SourceError, require, run_tool  # noqa: E402

require("cairo")
require("numpy")

import catalogue  # noqa: E402
import layouts  # noqa: E402
import scenery  # noqa: E402
import style as s  # noqa: E402
import worldfiles  # noqa: E402


def emitter_picture():
    """What an emitter shows in the backdrop editor: a little burst of sparks."""
    out = s.surface(24, 24)
    ctx = s.context(out)
    s.ellipse(ctx, 12, 12, 10, 10)
    s.fill_outline(ctx, (0.2, 0.35, 0.4, 0.7), 1.2)
    s.star_path(ctx, 12, 12, 8, 3)
    s.fill(ctx, s.SUN_LIGHT)
    return out


def draw(entry, source):
    """The surface (or the sheet and its .spt text) of one entry."""
    p = entry.params
    m = entry.mood or "meadow"
    seed = sum(ord(c) for c in entry.name)
    d = entry.drawing
    if d == "backdrop":
        return scenery.backdrop_picture(m, seed)
    if d == "land":
        docks = int(p.get("docks", "0"))
        if docks not in (2, 4, 6):
            raise SourceError(source, entry.line, "land: docks=2, 4 or 6")
        width, lands = layouts.lands(docks)
        return scenery.land_picture(m, width, lands, seed)
    if d == "water":
        frames = scenery.water_frames(m)
        return scenery.sheet_from(frames, scenery.WATER_W, scenery.WATER_H,
                                  [scenery.Animation("default", [None] * len(frames), 260, 0)])
    if d == "pier":
        return scenery.pier_picture(int(p.get("width", "100")), m)
    if d == "reeds":
        return scenery.reeds_picture(m, seed)
    if d == "tree":
        return scenery.tree_picture(p.get("type", "oak"), m, seed)
    if d == "bush":
        return scenery.bush_picture(m, seed)
    if d == "rock":
        return scenery.rock_picture(m, seed)
    if d == "fence":
        return scenery.fence_picture(m)
    if d == "cottage":
        return scenery.cottage_picture(m, seed)
    if d == "windmill":
        return scenery.windmill_sheet(m)
    if d == "cloud":
        return scenery.cloud_picture(p.get("size", "big"), m, seed)
    if d == "bird":
        return scenery.bird_sheet(m)
    if d == "fish":
        return scenery.fish_sheet(m)
    if d == "onlooker":
        kind = p.get("type", "")
        if kind not in scenery.FOLK:
            raise SourceError(source, entry.line, f"onlooker type {kind!r}; the types are: " + ", ".join(scenery.FOLK))
        return scenery.onlooker_sheet(kind)
    if d == "texture":
        return scenery.particle_texture(entry.name)
    if d == "emitter":
        return None
    raise SourceError(source, entry.line, f"no drawing {d!r}")


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "--list":
        for name in catalogue.outputs(catalogue.read(sys.argv[2])):
            print(name.replace("\\", "/"))
        return
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    source, game_dir = sys.argv[1:]
    entries = catalogue.read(source)
    png.write(emitter_picture(), worldfiles.game_path(game_dir, catalogue.EMITTER_PICTURE))
    for entry in entries:
        try:
            result = draw(entry, source)
        except (KeyError, ValueError) as error:
            raise SourceError(source, entry.line, f"{entry.name}: {error}") from None
        if isinstance(result, tuple):
            sheet, spt = result
            png.write(sheet, worldfiles.game_path(game_dir, entry.picture[:-3] + "pic"))
            worldfiles.write_text(game_dir, entry.picture, spt)
        elif result is not None:
            png.write(result, worldfiles.game_path(game_dir, entry.picture))
        if entry.object_file:
            worldfiles.write_text(game_dir, entry.object_file, entry.object_text(source))


if __name__ == "__main__":
    run_tool(main)
