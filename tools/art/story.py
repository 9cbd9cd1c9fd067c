"""Story pictures: the full-screen picture shown before the first mission of each group of the
standard series. A riverside in the house style tells, without words, what the group brings:
the creatures on the near bank, a thought bubble for who wants to eat whom, the boat with its
seats, the islands, the light of the day. The comic page's continue button sits at the bottom
right (815, 710), so that corner keeps quiet ground.

Parameters (all optional):
    mood      day, dawn, dusk, autumn, winter or night
    islands   0, 1 or 2 islands in the river
    seats     1 to 3 passengers the boat can carry (drawn as its load)
    left      units on the near bank, comma-separated type names (Fox, Hen, GUARD, FAV, ...)
    boat      units in the boat
    right     units already across
    thinks    eater:dish - a thought bubble over the first eater on the near bank showing its dish
    calm      a unit of the near bank that keeps another calm (drawn with a heart)
    host      frog, heron or otter, watching from the foreground
    seed      varies clouds, trees and ripples"""

import math
import os
import sys

sys.path.append(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "world"))

import cast  # noqa: E402
import creatures as c  # noqa: E402
import scenes as sc  # noqa: E402
import style as s  # noqa: E402
from rig import Pose  # noqa: E402

W, H = sc.W, sc.H

MOODS = {
    # sky top, sky low, hill layers, meadow top, meadow bottom, water shallow, water deep
    "day": ("#8fd0e8", "#e2f4ef", (("#9cc7a8", "#7fb08f"), ("#8dbb6a", "#6e9f4c")), "#7fb24a", "#4f8a34",
            "#2f7f94", "#1d5a6e"),
    "dawn": ("#f3a98a", "#fde3c0", (("#c9a7a0", "#a98c8a"), ("#9cb573", "#7a9a52")), "#8fb356", "#5b8a3a",
             "#4a8ea0", "#255f70"),
    "dusk": ("#4a6f9c", "#f2c48a", (("#6b5f88", "#52496e"), ("#4f7a55", "#3b6045")), "#5f8a3e", "#3d6428",
             "#2d5f7a", "#173c52"),
    "autumn": ("#9cc9dc", "#f4ead2", (("#c99a5a", "#a8773e"), ("#b4873c", "#8f6a2c")), "#a7a14a", "#7a7a32",
               "#2f7f94", "#1d5a6e"),
    "winter": ("#b8d4e6", "#f2f6f8", (("#d9e2ea", "#b9c7d2"), ("#e6eef2", "#c8d6de")), "#e8f0f2", "#c2d2da",
               "#4d8aa0", "#2b5d72"),
    "night": ("#0f1f3d", "#2e4a78", (("#2b3556", "#222b48"), ("#243f3a", "#1b302c")), "#2f5226", "#1e3a18",
              "#1a3c52", "#0e2436"),
}

HORIZON = 300
BANK_TOP = 455          # where the banks meet the water
NEAR_BANK = (0, 300)    # x range of the near (left) bank
FAR_BANK = (740, 1024)  # x range of the far (right) bank


# The unit types' names as the missions use them, and the cast figure that draws each.
FIGURES = {"guard": "shepherd", "fav": "pie"}


def _names(text):
    return [name.lower() for name in (text or "").split(",") if name]


def unit(ctx, name, x, base, scale, flip=False, pose=None):
    """A unit of the game drawn as the level draws it, scaled up, its feet on (x, base)."""
    figure = cast.figure(FIGURES.get(name, name))
    ctx.save()
    ctx.translate(x, base)
    ctx.scale(-scale if flip else scale, scale)
    figure.draw(ctx, pose or Pose())
    ctx.restore()


def _sky(ctx, mood, seed):
    top, low = MOODS[mood][0], MOODS[mood][1]
    sc.sky(ctx, W, HORIZON + 40, s.rgb(top), s.rgb(low))
    if mood == "night":
        r = s.rng(seed)
        for _ in range(140):
            x, y = r.uniform(0, W), r.uniform(0, HORIZON - 40)
            rad = r.uniform(0.6, 1.7)
            s.ellipse(ctx, x, y, rad, rad)
            s.fill(ctx, (1, 1, 0.9, r.uniform(0.4, 0.95)))
        s.ellipse(ctx, 860, 90, 34, 34)
        s.fill_outline(ctx, s.rgb("#f7f0c8"), 1.6)
        s.ellipse(ctx, 874, 82, 30, 30)
        s.fill(ctx, s.rgb(top))
    else:
        if mood in ("dawn", "dusk"):
            glow = s.radial(300 if mood == "dawn" else 760, HORIZON, 260, s.rgb("#ffe3a0", 0.9), s.rgb("#ffe3a0", 0.0))
            ctx.rectangle(0, 0, W, HORIZON + 40)
            s.fill(ctx, glow)
            sx = 300 if mood == "dawn" else 760
            s.ellipse(ctx, sx, HORIZON - 10, 46, 46)
            s.fill(ctx, s.rgb("#ffd97a"))
        sc.clouds(ctx, seed, 5, W, 40, HORIZON - 140, alpha=0.85 if mood != "winter" else 0.95)
    layers = tuple((lift, a, b) for lift, (a, b) in zip((0.0, 30.0), MOODS[mood][2]))
    sc.hills(ctx, W, HORIZON, seed + 1, layers)


def _land(ctx, mood, seed):
    top, bottom = s.rgb(MOODS[mood][3]), s.rgb(MOODS[mood][4])
    ctx.rectangle(0, HORIZON, W, H - HORIZON)
    s.fill(ctx, s.vgradient(HORIZON, H, top, bottom))
    if mood != "winter":
        r = s.rng(seed)
        for i in range(40):
            s.grass_tufts(ctx, r.uniform(0, W), r.uniform(HORIZON + 20, BANK_TOP - 10), 20, seed + i, 1, 8,
                          s.darker(bottom, 0.1))
    for k, (x, size) in enumerate(((70, 200), (960, 230), (840, 110))):
        crown = s.rgb("#d98a3a") if mood == "autumn" else (s.rgb("#eef4f6") if mood == "winter" else s.MEADOW)
        dark = s.darker(crown, 0.25)
        s.tree(ctx, x, BANK_TOP - 60 + k * 10, size, seed + 10 + k, crown, dark)


def _river(ctx, mood, islands, seed):
    """The river between the banks, from BANK_TOP to the bottom, with the islands in it."""
    shallow, deep = s.rgb(MOODS[mood][5]), s.rgb(MOODS[mood][6])
    def water_path(cc):
        cc.move_to(NEAR_BANK[1] + 30, BANK_TOP - 4)
        cc.line_to(FAR_BANK[0] - 30, BANK_TOP - 4)
        cc.curve_to(FAR_BANK[0] - 60, 560, FAR_BANK[0] - 20, 680, FAR_BANK[0] + 60, H + 10)
        cc.line_to(NEAR_BANK[1] - 60, H + 10)
        cc.curve_to(NEAR_BANK[1] + 20, 680, NEAR_BANK[1] + 60, 560, NEAR_BANK[1] + 30, BANK_TOP - 4)
        cc.close_path()

    water_path(ctx)
    s.fill_outline(ctx, s.vgradient(BANK_TOP, H, shallow, deep), 2.0)
    ctx.save()
    water_path(ctx)
    ctx.clip()
    r = s.rng(seed)
    for _ in range(90):
        cx, cy = r.uniform(NEAR_BANK[1], FAR_BANK[0]), r.uniform(BANK_TOP + 10, H)
        ln = r.uniform(10, 30)
        ctx.move_to(cx - ln / 2, cy)
        ctx.curve_to(cx - ln / 4, cy - 2.4, cx + ln / 4, cy - 2.4, cx + ln / 2, cy)
        ctx.set_source_rgba(*s.FOAM[:3], r.uniform(0.2, 0.5))
        ctx.set_line_width(1.5)
        ctx.stroke()
    ctx.restore()
    # islands, spread over the river's width
    count = max(0, min(2, islands))
    for k in range(count):
        cx = 512 if count == 1 else (440 if k == 0 else 600)
        cy = 540 + (k % 2) * 60
        rx, ry = 62, 22
        s.ellipse(ctx, cx, cy + 6, rx + 6, ry + 4)
        s.fill(ctx, s.rgb("#e8d9a8", 0.8))
        s.ellipse(ctx, cx, cy, rx, ry)
        land = s.rgb(MOODS[mood][3])
        s.fill_outline(ctx, s.vgradient(cy - ry, cy + ry, s.lighter(land, 0.1), s.rgb(MOODS[mood][4])), 2.0)
        s.reeds(ctx, cx - rx + 6, cy - 4, 40, seed + 30 + k, 4, 34)
        s.tree(ctx, cx + 20, cy - 2, 70, seed + 40 + k,
               s.rgb("#d98a3a") if mood == "autumn" else s.MEADOW, s.MEADOW_DARK)
    # piers at the two banks
    for x in (NEAR_BANK[1] + 6, FAR_BANK[0] - 96):
        sc.dock(ctx, x, BANK_TOP - 6, 90, 3, seed + 50)


def _bubble(ctx, x, y, dish, calm=False):
    """A thought bubble above (x, y) holding the dish, or a heart for calm."""
    for i, (dx, dy, rr) in enumerate(((6, -14, 5), (14, -30, 8))):
        s.ellipse(ctx, x + dx, y + dy, rr, rr)
        s.fill_outline(ctx, s.CREAM, 1.6)
    cx, cy = x + 40, y - 80
    points = [(cx + 52 * math.cos(a) * (1.0 + 0.08 * math.sin(5 * a)), cy + 40 * math.sin(a) * (1.0 + 0.08 * math.cos(4 * a)))
              for a in [i * 2 * math.pi / 14 for i in range(14)]]
    s.smooth_closed(ctx, points)
    s.fill_outline(ctx, s.CREAM, 2.0)
    if calm:
        ctx.save()
        ctx.translate(cx, cy + 4)
        ctx.move_to(0, 18)
        ctx.curve_to(-34, -6, -18, -34, 0, -16)
        ctx.curve_to(18, -34, 34, -6, 0, 18)
        ctx.close_path()
        s.fill_outline(ctx, s.BERRY, 2.0)
        ctx.restore()
    else:
        unit(ctx, dish, cx, cy + 26, 1.3)
        # a hungry sparkle
        s.star_path(ctx, cx + 36, cy - 20, 9, 4)
        s.fill_outline(ctx, s.SUN_LIGHT, 1.4)


def _crowd(ctx, names, x0, x1, base, size, flip=False):
    """Creatures standing in a row between x0 and x1; their x positions."""
    if not names:
        return []
    step = (x1 - x0) / max(1, len(names))
    size = min(size, step / 40.0)  # a crowd stands smaller, so that nobody hides another
    xs = []
    for i, name in enumerate(names):
        x = x0 + step * (i + 0.5)
        unit(ctx, name, x, base + (i % 2) * 6, size, flip)
        xs.append((name, x, base + (i % 2) * 6))
    return xs


def _frame(ctx):
    """A parchment border, as a page of the river's storybook."""
    ctx.rectangle(0, 0, W, H)
    ctx.rectangle(18, 18, W - 36, H - 36)
    ctx.set_fill_rule(1)  # even-odd: the border only
    s.fill(ctx, s.vgradient(0, H, s.PARCHMENT, s.PARCHMENT_DARK))
    ctx.set_fill_rule(0)
    s.rounded_rect(ctx, 18, 18, W - 36, H - 36, 10)
    s.stroke(ctx, s.OUTLINE, 3)
    for cx, cy in ((18, 18), (W - 18, 18), (18, H - 18), (W - 18, H - 18)):
        s.ellipse(ctx, cx, cy, 12, 12)
        s.fill_outline(ctx, s.WOOD_MID, 2)


def story(width, height, params):
    mood = params.get("mood", "day")
    if mood not in MOODS:
        raise ValueError(f"mood {mood!r}: one of {', '.join(sorted(MOODS))}")
    seed = int(params.get("seed", "7"))
    islands = int(params.get("islands", "0"))
    seats = int(params.get("seats", "1"))
    if not 1 <= seats <= 3:
        raise ValueError("seats: 1 to 3")
    out = s.surface(width, height)
    ctx = s.context(out)
    _sky(ctx, mood, seed)
    _land(ctx, mood, seed + 2)
    _river(ctx, mood, islands, seed + 3)

    near = _crowd(ctx, _names(params.get("left")), NEAR_BANK[0] + 30, NEAR_BANK[1] + 30, BANK_TOP - 4, 1.9)
    _crowd(ctx, _names(params.get("right")), FAR_BANK[0] + 10, FAR_BANK[1] - 40, BANK_TOP - 4, 1.6, flip=True)
    load = _names(params.get("boat"))[:seats]
    length = 170 + 50 * (seats - 1)
    boat_x = 512 if islands == 0 else 512 - 30 * islands
    c.boat_with_crew(ctx, boat_x, 660, length, [FIGURES.get(name, name) for name in load], seats)

    thinks = params.get("thinks")
    if thinks:
        eater, _, dish = thinks.partition(":")
        for name, x, base in near:
            if name == eater:
                _bubble(ctx, x, base - 90, dish)
                break
        else:
            raise ValueError(f"thinks: {eater} is not on the near bank")
    calm = params.get("calm")
    if calm:
        for name, x, base in near:
            if name == calm:
                _bubble(ctx, x, base - 90, None, calm=True)
                break
        else:
            raise ValueError(f"calm: {calm} is not on the near bank")

    host = params.get("host")
    if host:
        if host not in ("frog", "heron", "otter"):
            raise ValueError("host: frog, heron or otter")
        size = {"frog": 120, "heron": 170, "otter": 130}[host]
        ctx.move_to(20, 740)
        s.smooth_open(ctx, [(20, 740), (110, 700), (220, 745)])
        ctx.line_to(220, 760)
        ctx.line_to(20, 760)
        ctx.close_path()
        s.fill_outline(ctx, s.vgradient(700, 760, s.MEADOW, s.MEADOW_DARK), 2.0)
        s.reeds(ctx, 10, 748, 90, seed + 60, 5, 70)
        getattr(c.onlookers, host)(ctx, 120, 742, size)
    _frame(ctx)
    return out


KINDS = {"story": story}
