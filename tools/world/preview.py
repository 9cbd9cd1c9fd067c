#!/usr/bin/env python3
"""Draws what a level or a backdrop looks like in the game, from the built game folder, the
way the level draws it: the backdrop picture, the decorations of layer 0, the units on their
places, the boat with its passengers and the boatman, the front decorations, and the level
page's frame over it. For looking at the world content without running the game.

Usage: preview.py GAME_DIR FILE OUTPUT [--view X] [--seat TYPE ...] [--anim NAME] [--dock N]
FILE is a level file (.puz, .spz) or a backdrop file (.bkf, .tpl), named as the game names it
or as a path; --seat puts units of those types into the boat; --anim plays that animation on
the onlookers and the boatman (win, lost); --dock puts the boat at that dock; --smoke draws
the fight cloud over a place."""

import argparse
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path[:0] = [os.path.join(HERE, "..", "lib"), os.path.join(HERE, "..", "art"), HERE]

from tidewick_content import png  # noqa: E402
from tidewick_content.errors import run_tool  # noqa: E402
from tidewick_content.tokens import tokenize  # noqa: E402

import boatman  # noqa: E402
import layouts  # noqa: E402
import worldfiles  # noqa: E402

np = None


def load(game_dir, name):
    return png.rgba_from_surface(png.read(worldfiles.game_path(game_dir, name)))


class Sprite:
    def __init__(self, game_dir, spt):
        with open(worldfiles.game_path(game_dir, spt), encoding="cp1252") as f:
            self.rows = [line.split() for line in f.read().splitlines() if line.strip()]
        self.sheet = load(game_dir, spt[:-3] + "pic")
        most = max(int(r[1]) for r in self.rows)
        self.w = self.sheet.shape[1] // most
        self.h = self.sheet.shape[0] // len(self.rows)

    def frame(self, anim="default", index=0):
        row = next((i for i, r in enumerate(self.rows) if r[0].lower() == anim.lower()), 0)
        count = int(self.rows[row][1])
        index = min(index, count - 1)
        return self.sheet[row * self.h:(row + 1) * self.h, index * self.w:(index + 1) * self.w]


def blit(canvas, rgba, x, y, scale=1.0, mirror=False):
    if mirror:
        rgba = rgba[:, ::-1]
    if scale != 1.0:
        h, w = rgba.shape[:2]
        nh, nw = max(1, int(h * scale)), max(1, int(w * scale))
        ys = (np.arange(nh) / scale).astype(int).clip(0, h - 1)
        xs = (np.arange(nw) / scale).astype(int).clip(0, w - 1)
        rgba = rgba[ys][:, xs]
    canvas.blit(rgba, int(round(x)), int(round(y)))


def read_level(path):
    with open(path, "rb") as f:
        data = f.read()
    backdrop = data[4:516].split(b"\0", 1)[0].decode("cp1252")
    count = struct.unpack_from("<i", data, 516)[0]
    units = []
    for k in range(count):
        off = 520 + 264 * k
        tpath = data[off:off + 256].split(b"\0", 1)[0].decode("cp1252")
        dock, place = struct.unpack_from("<ii", data, off + 256)
        units.append((tpath, dock, place))
    return backdrop, units


def read_backdrop(path):
    with open(path, "rb") as f:
        data = f.read()
    layout, picture, count = struct.unpack_from("<iii", data, 0)
    recs = []
    for k in range(count):
        off = 12 + 272 * k
        name = data[off:off + 256].split(b"\0", 1)[0].decode("cp1252")
        x, y, facing, scale = struct.unpack_from("<ffif", data, off + 256)
        recs.append((name, x, y, facing, scale))
    return layout, picture, recs


def unit_look(game_dir, type_path, cache):
    if type_path not in cache:
        with open(worldfiles.game_path(game_dir, type_path), encoding="cp1252") as f:
            tokens = [t for t, _ in tokenize(f.read())]
        cache[type_path] = (Sprite(game_dir, tokens[0]), int(tokens[7]), int(tokens[8]))
    return cache[type_path]


def main():
    global np
    import numpy
    np = numpy
    from tidewick_content.preview import Canvas
    parser = argparse.ArgumentParser()
    parser.add_argument("game_dir")
    parser.add_argument("file")
    parser.add_argument("output")
    parser.add_argument("--view", type=float, default=None)
    parser.add_argument("--seat", nargs="*", default=[])
    parser.add_argument("--anim", default=None)
    parser.add_argument("--dock", type=int, default=0)
    parser.add_argument("--smoke", type=int, nargs=2, metavar=("DOCK", "PLACE"), default=None)
    args = parser.parse_args()
    game = args.game_dir

    path = args.file if os.path.exists(args.file) else worldfiles.game_path(game, args.file)
    units = []
    if path.lower().endswith((".puz", ".spz")):
        backdrop, units = read_level(path)
        path = worldfiles.game_path(game, backdrop)
    layout, picture, recs = read_backdrop(path)
    pictures = sorted(n for n in os.listdir(os.path.join(game, "Resource")) if n.startswith("back_") and n.endswith(".pic"))
    level_w = layouts.width(layout)
    view = args.view if args.view is not None else 512
    view = min(max(view, 512), level_w - 512)
    ox = view - 512

    canvas = Canvas(1024, 768, (0, 0, 0, 255))
    back = load(game, "Resource\\" + pictures[picture % len(pictures)])
    canvas.blit(back, 0, 40)

    decorations = []
    for name, x, y, facing, scale in recs:
        with open(worldfiles.game_path(game, name), encoding="cp1252") as f:
            tokens = [t for t, _ in tokenize(f.read())]
        kind, animated, picture_path, layer = int(tokens[0]), tokens[1] != "0", tokens[2], int(tokens[4])
        decorations.append((kind, animated, picture_path, layer, x, y, facing, scale))

    def draw_decorations(layer):
        for kind, animated, picture_path, dlayer, x, y, facing, scale in decorations:
            if dlayer != layer or kind == 3:
                continue
            if animated:
                sprite = Sprite(game, picture_path)
                anim = args.anim if (kind == 1 and args.anim) else "default"
                image = sprite.frame(anim, 2 if kind == 1 and args.anim else 0)
            else:
                image = load(game, picture_path)
            blit(canvas, image, x - ox, y, scale, facing < 0)

    draw_decorations(0)
    docks = layouts.docks(layout)
    cache = {}
    placed = {}
    for tpath, dock, place in units:
        if 0 <= dock < len(docks) and 0 <= place <= 9:
            placed[(dock, place)] = tpath
    for d, (dx, stop, side) in enumerate(docks):
        order = range(10) if side == 2 else range(9, -1, -1)
        for k in order:
            if (d, k) in placed:
                sprite, offx, offy = unit_look(game, placed[(d, k)], cache)
                x = layouts.place_x(layout, d, k)
                blit(canvas, sprite.frame("default", 0), x - sprite.w / 2 + offx - ox, layouts.DOCK_Y + offy - sprite.h)
    seats = layouts.seats(layout)
    bw = boatman.boat_width(seats)
    dx, stop, side = docks[args.dock]
    bx = stop + bw / 2 if side == 2 else stop - bw / 2
    by = layouts.DOCK_Y + boatman.BOAT_H / 2
    left, top = int(bx - bw / 2) - ox, by - boatman.BOAT_H
    canvas.blit(load(game, f"Resource\\boat{seats}.pic"), int(left), int(top))
    for k, name in enumerate(args.seat[:seats]):
        sprite, offx, offy = unit_look(game, f"Template\\{name}.puzz", cache)
        sx = int(bx - bw / 2) + 53 + 40 * k
        # passengers keep the height they walked in at: the dock's
        blit(canvas, sprite.frame("default", 0), sx - sprite.w / 2 + offx - ox, layouts.DOCK_Y + offy - sprite.h)
    canvas.blit(load(game, f"Resource\\boatu{seats}.pic"), int(left), int(top))
    man = Sprite(game, "Resource\\man.spt")
    blit(canvas, man.frame(args.anim or "default", 3 if args.anim else 0),
         bx + bw / 2 - man.w + 4 - ox, by - (man.h + boatman.BOAT_H - 40))
    if args.smoke:
        smoke = Sprite(game, "Resource\\Smoke.spt")
        sx = layouts.place_x(layout, args.smoke[0], args.smoke[1])
        blit(canvas, smoke.frame("fight", 6), sx - smoke.w / 2 - ox, layouts.DOCK_Y - smoke.h + 10)
    draw_decorations(1)
    frame = worldfiles.game_path(game, "Resource\\gamebk.pic")
    if os.path.exists(frame):
        canvas.blit(load(game, "Resource\\gamebk.pic"), 0, 0)
    canvas.save(args.output)


if __name__ == "__main__":
    run_tool(main)
