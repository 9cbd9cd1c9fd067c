#!/usr/bin/env python3
"""Checks that the units stand out from what is behind them on every backdrop of the built game
folder.

Usage: check_dock_bands.py GAME_DIR [--report]

What stands behind a unit is the backdrop drawn as the level draws it: the backdrop picture at
(0, 40) of the screen, the land, the piers and the decorations of the back layer scrolled with
the level. For every place of every dock (the layout's places, 39 pixels apart) the scene is
drawn with the view centred on that place (as far as the level's width lets it), and:

- calm: in the band where units stand above the dock line (the place's x +- 24, y 370 to 438)
  few pixels may step sharply in brightness from their left neighbour: such upright edges are
  the outlines of trunks, leaves, stones, posts, walls and windows, scenery that breaks up a
  unit's outline; the band's long level lines (the land's edge, the strips of the fields)
  read as ground and do not count;
- contrast: every unit type, drawn on that place (its "default" frame on its foot point), must
  stand out from what it covers: of the unit's solid pixels, at least LEAST_SHARE must differ
  from the pixel right behind them by a luminance ratio of LEAST_RATIO or more (relative
  luminance, as for the web's accessibility guidelines). A white hen on snow keeps only its
  outline and fails; so does a grain sack on a sandy field. Comparing pixel by pixel, rather
  than the unit's mean colour with the band's, counts a dark outline on a light band and a
  light body on a dark band alike, and needs no one tone that every unit, light, middle and
  dark, differs from (there is none).

The picture is fixed on the screen while the land scrolls, so any slice of the picture's rows
in the band may come to stand behind a place: the picture is checked over its whole width too.
A failure names the backdrop, the dock and the place (or the picture and its x)."""

import glob
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
TOOLS = os.path.join(HERE, "..", "..", "tools")
sys.path[:0] = [os.path.join(TOOLS, "lib"), os.path.join(TOOLS, "art"), os.path.join(TOOLS, "world")]

from tidewick_content import png  # noqa: E402
from tidewick_content.errors import require  # noqa: E402
from tidewick_content.tokens import tokenize  # noqa: E402

import layouts  # noqa: E402

np = require("numpy")

SCREEN_W = 1024
PICTURE_Y = 40
# The rows drawn for the check: the band where units stand with a margin for the edge filter.
ROW0, ROW1 = layouts.DOCK_Y - layouts.UNIT_HEIGHT - 2, layouts.FEET_Y + 2
BAND_TOP = layouts.DOCK_Y - layouts.UNIT_HEIGHT
LAND_TOP = 425
# The calm band ends above the dock line, where the piers' planks begin.
CALM_BOTTOM = layouts.DOCK_Y - 2
# An upright edge: a step of this much in luma (0..1) from the left neighbour.
EDGE_STEP = 0.06
# At most this share of a place's calm band may be upright edges (a bush behind a place makes
# about 5%, the shipped backdrops under 1%).
MOST_EDGES = 0.025
# A unit's pixel stands out when its luminance and the one behind it differ by this ratio ...
LEAST_RATIO = 1.5
# ... and a unit stands out when this share of its solid pixels do.
LEAST_SHARE = 0.45


def game_path(game_dir, name):
    return os.path.join(game_dir, *name.split("\\"))


def load(game_dir, name):
    return png.rgba_from_surface(png.read(game_path(game_dir, name))).astype(np.float32) / 255.0


def tokens_of(game_dir, name):
    with open(game_path(game_dir, name), encoding="cp1252") as f:
        return [t for t, _ in tokenize(f.read())]


class Sprite:
    """Frame 0 of a sprite set's first animation (or a plain picture)."""

    def __init__(self, game_dir, name):
        sheet = load(game_dir, name[:-3] + "pic" if name.lower().endswith(".spt") else name)
        if name.lower().endswith(".spt"):
            with open(game_path(game_dir, name), encoding="cp1252") as f:
                rows = [line.split() for line in f.read().splitlines() if line.strip()]
            most = max(int(r[1]) for r in rows)
            w, h = sheet.shape[1] // most, sheet.shape[0] // len(rows)
            sheet = sheet[:h, :w]
        self.image = sheet


def over(dst, src, x, y, scale=1.0, mirror=False):
    """Composites src (straight alpha, floats) over dst (opaque RGB floats) at (x, y)."""
    if mirror:
        src = src[:, ::-1]
    if scale != 1.0:
        h, w = src.shape[:2]
        nh, nw = max(1, int(h * scale)), max(1, int(w * scale))
        ys = (np.arange(nh) / scale).astype(int).clip(0, h - 1)
        xs = (np.arange(nw) / scale).astype(int).clip(0, w - 1)
        src = src[ys][:, xs]
    x, y = int(round(x)), int(round(y))
    h, w = src.shape[:2]
    x0, y0 = max(x, 0), max(y, 0)
    x1, y1 = min(x + w, dst.shape[1]), min(y + h, dst.shape[0])
    if x1 <= x0 or y1 <= y0:
        return
    part = src[y0 - y:y1 - y, x0 - x:x1 - x]
    a = part[:, :, 3:4]
    dst[y0:y1, x0:x1] = part[:, :, :3] * a + dst[y0:y1, x0:x1] * (1 - a)


def luminance(rgb):
    c = np.where(rgb <= 0.04045, rgb / 12.92, ((rgb + 0.055) / 1.055) ** 2.4)
    return c[..., 0] * 0.2126 + c[..., 1] * 0.7152 + c[..., 2] * 0.0722


def luma(rgb):
    return rgb[..., 0] * 0.299 + rgb[..., 1] * 0.587 + rgb[..., 2] * 0.114


def edges(rgb):
    """Pixels whose luma steps by EDGE_STEP or more from their left neighbour."""
    y = luma(rgb)
    out = np.zeros(y.shape, dtype=bool)
    out[:, 1:] = np.abs(np.diff(y, axis=1)) >= EDGE_STEP
    return out


class Backdrop:
    def __init__(self, game_dir, path, pictures):
        import struct
        with open(path, "rb") as f:
            data = f.read()
        self.name = os.path.basename(path)
        self.layout, picture, count = struct.unpack_from("<iii", data, 0)
        self.picture_name = pictures[picture % len(pictures)]
        self.picture = load(game_dir, "Resource\\" + self.picture_name)
        self.back = []
        for k in range(count):
            off = 12 + 272 * k
            name = data[off:off + 256].split(b"\0", 1)[0].decode("cp1252")
            x, y, facing, scale = struct.unpack_from("<ffif", data, off + 256)
            tokens = tokens_of(game_dir, name)
            kind, layer = int(tokens[0]), int(tokens[4])
            if kind == 3 or layer != 0:
                continue
            self.back.append((Sprite(game_dir, tokens[2]).image, x, y, facing, scale))

    def rows(self, ox):
        """The scene's rows ROW0..ROW1 on the screen with the view's left edge at world x ox (the
        picture alone when ox is None)."""
        out = np.zeros((ROW1 - ROW0, SCREEN_W, 3), dtype=np.float32)
        over(out, self.picture, 0, PICTURE_Y - ROW0)
        if ox is not None:
            for image, x, y, facing, scale in self.back:
                over(out, image, x - ox, y - ROW0, scale, facing < 0)
        return out


class Unit:
    def __init__(self, game_dir, type_path):
        tokens = tokens_of(game_dir, type_path)
        self.name = os.path.splitext(os.path.basename(type_path.replace("\\", "/")))[0]
        self.image = Sprite(game_dir, tokens[0]).image
        self.offset = (int(tokens[7]), int(tokens[8]))
        self.solid = self.image[:, :, 3] > 0.99
        self.luminance = luminance(self.image[:, :, :3])

    def share(self, scene, sx):
        """The share of the unit's solid pixels that stand out from the scene behind them, the
        unit's foot point at screen x sx; None when the unit reaches past the screen."""
        h, w = self.image.shape[:2]
        left = int(round(sx - w / 2 + self.offset[0]))
        top = layouts.DOCK_Y + self.offset[1] - h - ROW0
        if left < 0 or left + w > scene.shape[1] or top < 0:
            return None
        behind = luminance(scene[top:top + h, left:left + w])
        r = (np.maximum(self.luminance, behind) + 0.05) / (np.minimum(self.luminance, behind) + 0.05)
        return float((r[self.solid] >= LEAST_RATIO).mean())


def check_backdrop(b, units, report=False):
    """The problems of one backdrop, one line each."""
    problems = []
    count = len(layouts.docks(b.layout))
    level_w = layouts.width(b.layout)
    views = {}
    for dock in range(count):
        for place in range(layouts.places(b.layout)):
            x = layouts.place_x(b.layout, dock, place)
            ox = int(min(max(x - SCREEN_W / 2, 0), level_w - SCREEN_W))
            if ox not in views:
                views[ox] = b.rows(ox)
            scene = views[ox]
            where = f"{b.name}: dock {dock} place {place} (x {x})"
            problems += check_band(scene, x - ox, where, report)
            for u in units:
                share = u.share(scene, x - ox)
                if share is None:
                    continue
                if report:
                    print(f"{where}: {u.name} {share:.2f}")
                if share < LEAST_SHARE:
                    problems.append(f"{where}: the {u.name} does not stand out from what is behind it: "
                                    f"{share:.0%} of it differs by {LEAST_RATIO}:1 or more, at least "
                                    f"{LEAST_SHARE:.0%} wanted")
    # the picture's rows in the band, slice by slice over its whole width
    picture = b.rows(None)
    for left in range(0, SCREEN_W - 2 * layouts.UNIT_HALF_WIDTH + 1, layouts.UNIT_HALF_WIDTH):
        problems += check_band(picture, left + layouts.UNIT_HALF_WIDTH,
                               f"{b.name}: the picture {b.picture_name} at x {left}", report)
    return problems


def check_band(scene, sx, where, report):
    left = int(sx - layouts.UNIT_HALF_WIDTH)
    box = scene[BAND_TOP - ROW0:CALM_BOTTOM - ROW0, max(left, 0):left + 2 * layouts.UNIT_HALF_WIDTH]
    share = float(edges(box).mean())
    if report:
        print(f"{where}: edges {share:.3f}")
    if share > MOST_EDGES:
        return [f"{where}: busy scenery behind the units: {share:.1%} of the band (x {left} to "
                f"{left + 2 * layouts.UNIT_HALF_WIDTH} on the screen, y {BAND_TOP} to {CALM_BOTTOM}) are upright "
                f"edges, at most {MOST_EDGES:.1%} wanted"]
    return []


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    report = "--report" in sys.argv
    if len(args) != 1:
        sys.exit(__doc__)
    game_dir = args[0]
    pictures = sorted(n for n in os.listdir(os.path.join(game_dir, "Resource")) if n.startswith("back_")
                      and n.endswith(".pic"))
    units = [Unit(game_dir, "Template\\" + os.path.basename(p))
             for p in sorted(glob.glob(os.path.join(game_dir, "Template", "*.puzz")))]
    problems = []
    paths = sorted(glob.glob(os.path.join(game_dir, "Background", "*.bkf")))
    paths += glob.glob(os.path.join(game_dir, "Background", "default.tpl"))
    for path in paths:
        problems += check_backdrop(Backdrop(game_dir, path, pictures), units, report)
    for p in problems:
        print(p)
    if problems:
        print(f"{len(problems)} problem(s)")
        return 1
    print(f"ok: {len(paths)} backdrops, {len(units)} unit types")
    return 0


if __name__ == "__main__":
    sys.exit(main())
