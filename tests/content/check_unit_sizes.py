#!/usr/bin/env python3
"""Measures the units as the built sprite sheets draw them, so that a full dock stays readable.

Usage: check_unit_sizes.py GAME_DIR

Places on a dock are 39 pixels apart. In every frame of the standing animations ("default"
and "idle2") of every unit type (Template/*.puzz):
- the drawn body is at most 48 pixels wide, and no part of it reaches more than 26 pixels to
  either side of the foot point (the frame's middle), so a neighbour covers at most a few
  pixels of its snout or tail;
- a pixel counts when it is at least half opaque, and a column only with two such pixels,
  so a whisker or the tip of a line may reach a little further.
The proportions a player expects, measured on the first "default" frame (height: the rows the
figure covers, area: its pixels): the bull and the tiger clearly bigger than the wolf (taller,
and at least a fifth more area), the hen smaller than the fox, and the goods (hay, cabbage,
grain, eggs) smaller than the fox and lower than the hen."""

import glob
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path[:0] = [HERE, os.path.join(HERE, "..", "..", "tools", "lib")]

from check_world import sprite_rows, tokens_of  # noqa: E402
from tidewick_content.errors import require  # noqa: E402

np = require("numpy")

STANDING = ("default", "idle2")
MAX_WIDTH = 48
MAX_REACH = 26
OPAQUE = 128
COLUMN_PIXELS = 2
GOODS = ("Hay", "Cabbage", "Grain", "Eggs")


def extent(alpha):
    """(left, right, height, area) of one frame's alpha: left and right measured from the
    frame's middle, (0, 0, 0, 0) for an empty frame."""
    solid = alpha >= OPAQUE
    columns = (solid.sum(axis=0) >= COLUMN_PIXELS).nonzero()[0]
    rows = solid.any(axis=1).nonzero()[0]
    if not len(columns):
        return 0, 0, 0, 0
    middle = alpha.shape[1] / 2
    return middle - columns[0], columns[-1] + 1 - middle, rows[-1] + 1 - rows[0], int(solid.sum())


def check_measure(problems):
    """The measure itself on made-up frames: a block 60 wide is 60 wide; a one-pixel whisker
    does not widen a figure."""
    frame = np.zeros((40, 100), dtype=np.uint8)
    frame[10:30, 20:80] = 255
    if extent(frame) != (30, 30, 20, 1200):
        problems.append(f"the measure gives {extent(frame)} for a block 60 x 20 in the middle of 100")
    frame[15, 80:95] = 255
    if extent(frame)[:2] != (30, 30):
        problems.append("the measure counts a whisker one pixel thin")


def measure_types(game_dir, problems):
    """Type name -> (widest left, widest right, widest width, first default frame's extent)."""
    sizes = {}
    for path in sorted(glob.glob(os.path.join(game_dir, "Template", "*.puzz"))):
        name = "Template\\" + os.path.basename(path)
        t = tokens_of(game_dir, name)
        try:
            rows, sheet, fw, fh = sprite_rows(game_dir, t[0])
        except (OSError, ValueError) as error:
            problems.append(f"{name}: sprite set {t[0]}: {error}")
            continue
        left = right = width = 0
        first = None
        for row, (anim, count) in enumerate(rows):
            if anim.lower() not in STANDING:
                continue
            for col in range(count):
                e = extent(sheet[row * fh:(row + 1) * fh, col * fw:(col + 1) * fw, 3])
                left, right, width = max(left, e[0]), max(right, e[1]), max(width, e[0] + e[1])
                if first is None and anim.lower() == "default":
                    first = e
        if first is None:
            problems.append(f"{name}: {t[0]} has no default animation")
            continue
        sizes[t[3]] = (left, right, width, first)
    return sizes


def check_sizes(sizes, problems):
    for type_name, (left, right, width, _) in sorted(sizes.items()):
        if width > MAX_WIDTH:
            problems.append(f"{type_name}: {width:g} pixels wide standing, at most {MAX_WIDTH} fit a full dock")
        if max(left, right) > MAX_REACH:
            problems.append(f"{type_name}: reaches {left:g} pixels behind and {right:g} ahead of its feet, "
                            f"at most {MAX_REACH} either way")


def check_proportions(sizes, problems):
    needed = ["Bull", "Tiger", "Wolf", "Fox", "Hen", *GOODS]
    missing = [n for n in needed if n not in sizes]
    if missing:
        problems.append(f"no unit types {', '.join(missing)} to compare")
        return

    def height(n):
        return sizes[n][3][2]

    def area(n):
        return sizes[n][3][3]

    for big in ("Bull", "Tiger"):
        if not (height(big) > height("Wolf") and area(big) >= 1.2 * area("Wolf")):
            problems.append(f"{big} ({height(big)} high, {area(big)} pixels) is not clearly bigger than the wolf "
                            f"({height('Wolf')} high, {area('Wolf')} pixels)")
    if not (area("Hen") < area("Fox") and height("Hen") < height("Fox")):
        problems.append(f"the hen ({height('Hen')} high, {area('Hen')} pixels) is not smaller than the fox "
                        f"({height('Fox')} high, {area('Fox')} pixels)")
    for good in GOODS:
        if not (area(good) < area("Fox") and height(good) < height("Hen")):
            problems.append(f"{good} ({height(good)} high, {area(good)} pixels) is not smaller than the fox "
                            f"({area('Fox')} pixels) and lower than the hen ({height('Hen')} high)")


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    problems = []
    check_measure(problems)
    sizes = measure_types(sys.argv[1], problems)
    check_sizes(sizes, problems)
    check_proportions(sizes, problems)
    for p in problems:
        print(p)
    for type_name, (left, right, width, first) in sorted(sizes.items()):
        print(f"{type_name}: {width:g} wide ({left:g} behind, {right:g} ahead), {first[2]} high, {first[3]} pixels")
    print(f"{len(sizes)} unit types; {len(problems)} problems")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
