#!/usr/bin/env python3
"""Checks a frame drawn on a wide back buffer against the same frame at 1024 x 768. Usage:

  screen_check.py WIDE.png NARROW.png X Y WIDTH HEIGHT

X, Y, WIDTH, HEIGHT: the logical screen's area in the wide frame. The area, scaled to 1024 x 768,
must look like the narrow frame (a stretched picture puts everything elsewhere and fails), and
every row (or column) of the sides beside it must be one colour, dimmer than the picture beside.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "lib"))
from tidewick_content import png  # noqa: E402

import numpy as np  # noqa: E402


def rgb(path):
    return png.rgba_from_surface(png.read(path))[:, :, :3].astype(np.float64)


def scaled(pixels, width, height):
    """The picture resampled to width x height by averaging the source pixels each target covers."""
    h, w, _ = pixels.shape
    ys = (np.arange(height + 1) * h) // height
    xs = (np.arange(width + 1) * w) // width
    rows = np.add.reduceat(pixels, ys[:-1], axis=0) / np.diff(ys)[:, None, None]
    return np.add.reduceat(rows, xs[:-1], axis=1) / np.diff(xs)[None, :, None]


def main(wide_path, narrow_path, x, y, width, height):
    x, y, width, height = int(x), int(y), int(width), int(height)
    wide, narrow = rgb(wide_path), rgb(narrow_path)
    area = wide[y:y + height, x:x + width]
    fitted = np.abs(scaled(area, 1024, 768) - narrow).mean()
    stretched = np.abs(scaled(wide, 1024, 768) - narrow).mean()
    print(f"mean difference: area {fitted:.2f}, whole frame stretched {stretched:.2f}")
    if fitted > 6.0 or fitted * 3 > stretched:
        sys.exit(f"the logical screen's area does not match the 1024 x 768 frame ({fitted:.2f} vs {stretched:.2f})")
    sides = [wide[:, :x], wide[:, x + width:]] if x > 0 else [wide[:y], wide[y + height:]]
    for side in sides:
        if side.size == 0:
            continue
        lines = side if x > 0 else side.transpose(1, 0, 2)
        if np.abs(lines - lines[:, :1]).max() > 0:
            sys.exit("a side is not one colour along each line")
    if x > 0:
        edge = np.concatenate([wide[:, x:x + 6], wide[:, x + width - 6:x + width]], axis=1).mean()
        side = np.concatenate([s.mean(axis=1) for s in sides if s.size]).mean()
        if side >= edge:
            sys.exit(f"the sides ({side:.1f}) are not calmer than the picture's edges ({edge:.1f})")


if __name__ == "__main__":
    if len(sys.argv) != 7:
        sys.exit(__doc__)
    main(*sys.argv[1:])
