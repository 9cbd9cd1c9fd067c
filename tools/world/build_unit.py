#!/usr/bin/env python3
"""Builds one unit type from its source: the type file "Template/<Type>.puzz", the sprite set
"Resource/Units/<Type>.spt" with its sheet and the icon "Resource/Units/<Type>_icon.pic".

Usage: build_unit.py SOURCE GAME_DIR"""

import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path[:0] = [os.path.join(HERE, "..", "lib"), os.path.join(HERE, "..", "art"), HERE]

from tidewick_content import png  # noqa: E402
from tidewick_content.errors import require, run_tool  # noqa: E402

require("cairo")
np = require("numpy")

import cast  # noqa: E402
import rig  # noqa: E402
import style as s  # noqa: E402
import unitsource  # noqa: E402
import worldfiles  # noqa: E402

ICON = 40


def fitted_size(figure, anims, min_width, min_height):
    """The smallest frame, at least the source's size, that holds every frame of every
    animation with the feet centred on the bottom edge (the level draws a unit centred on its
    foot point)."""
    big_w, big_h = 256, 192
    left = right = top = 0
    for anim in anims:
        for pose in anim.poses:
            surface = rig.render_frame(figure, pose, big_w, big_h)
            surface.flush()
            raw = np.ndarray((big_h, surface.get_stride() // 4), dtype=np.uint32, buffer=surface.get_data())
            ys, xs = ((raw[:, :big_w] >> 24) > 8).nonzero()
            if len(xs):
                left = max(left, big_w // 2 - xs.min())
                right = max(right, xs.max() + 1 - big_w // 2)
                top = max(top, big_h - ys.min())
    half = max(left, right) + 2
    width = max(min_width, 2 * half)
    height = max(min_height, top + 2)
    return width + width % 2, height


def icon(figure, pose, width, height):
    """The type's icon: the figure standing on a round parchment badge."""
    frame = rig.render_frame(figure, pose, width, height)
    np_frame = png.rgba_from_surface(frame)
    ys, xs = (np_frame[:, :, 3] > 8).nonzero()
    x0, x1, y0, y1 = xs.min(), xs.max() + 1, ys.min(), ys.max() + 1
    out = s.surface(ICON, ICON)
    ctx = s.context(out)
    s.ellipse(ctx, ICON / 2, ICON / 2, ICON / 2 - 1.2, ICON / 2 - 1.2)
    s.fill_outline(ctx, s.radial(ICON * 0.4, ICON * 0.35, ICON * 0.6, s.CREAM, s.PARCHMENT_DARK), 1.4)
    # The figure's box, centred, fits inside the badge's inner circle corner to corner, so no
    # head, horn or tail is cut by the rim.
    inner = ICON / 2 - 3.5
    scale = min(1.3, 2 * inner / math.hypot(x1 - x0, y1 - y0))
    feet = ICON / 2 + (y1 - y0) * scale / 2
    s.ellipse(ctx, ICON / 2, feet - 1, (x1 - x0) * scale * 0.4, 2.0)
    s.fill(ctx, (0.3, 0.2, 0.1, 0.25))
    ctx.save()
    s.ellipse(ctx, ICON / 2, ICON / 2, ICON / 2 - 2, ICON / 2 - 2)
    ctx.clip()
    ctx.translate(ICON / 2 - (x0 + x1) / 2 * scale, feet - y1 * scale)
    ctx.scale(scale, scale)
    ctx.set_source_surface(frame, 0, 0)
    ctx.paint()
    ctx.restore()
    return out


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    source, game_dir = sys.argv[1:]
    unit = unitsource.read(source)
    unitsource.check_rules(unit, os.path.dirname(os.path.abspath(source)))
    figure = cast.figure(unit.figure)
    anims = cast.animations(unit.figure, unit.gesture, unit.walk_ms, cast.is_goods(unit.figure))
    width, height = fitted_size(figure, anims, unit.width, unit.height)
    sheet, spt = rig.sheet(figure, anims, width, height)
    png.write(sheet, worldfiles.game_path(game_dir, unit.game_sprite[:-3] + "pic"))
    worldfiles.write_text(game_dir, unit.game_sprite, spt)
    png.write(icon(figure, anims[0].poses[0], width, height), worldfiles.game_path(game_dir, unit.game_icon))
    worldfiles.write_text(game_dir, unit.game_type, unitsource.type_file(unit))


if __name__ == "__main__":
    run_tool(main)
