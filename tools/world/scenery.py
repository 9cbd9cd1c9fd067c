"""The world's scenery in the house style: backdrop pictures (sky, hills and far fields behind
the level, 1024 x 430, shown at (0, 40)), the land strips with their banks and footpaths, the
river water, the piers at the docks, and the props, moving things and onlookers that
backdrop files place. Everything comes in moods (meadow, autumn, dusk, winter) that share
shapes and differ in colour.

World heights: units stand with their feet at y 452; land strips cover y 425 to 550; water
y 432 to 550; pier decks are at y 440 to 458."""

import math

import cairo

import onlookers
import style as s
from rig import Animation, Pose, ease, wave

LAND_TOP = 425
LAND_H = 125
WATER_TOP = 432
WATER_W, WATER_H = 512, 118
FEET_Y = 452
PICTURE_W, PICTURE_H = 1024, 430

C = s.rgb

MOODS = {
    "meadow": dict(sky=("#7fc6e4", "#e6f5ee"), sun="#fff2b0", far=("#a5c9b4", "#86b39a"), near=("#8fbf6a", "#6fa34e"),
                   fields=("#78aa4a", "#64983c"), hedge="#4f8a34", grass=("#6ea040", "#5f9a3a"), path=("#e3cf9a", "#c9ae74"),
                   earth=("#9a6f45", "#6e4b2c"), water=("#62b7c4", "#2a7387", "#1d5a6e"), crown=("#7fb24a", "#4f8a34"),
                   trunk="#6e4527", roof="#c4553e", wall="#f3e6c8", cloud=(1, 1, 1, 0.95), flower=("#f6f0d8", "#f2b63c", "#e07b8a"),
                   reed="#5e8c3a", window="#3b5a66"),
    "autumn": dict(sky=("#8fbcd6", "#f7e3c2"), sun="#fff0c0", far=("#c8b98d", "#b09f70"), near=("#caa45a", "#a9823f"),
                   fields=("#a88a3c", "#8f7330"), hedge="#9a5a2a", grass=("#9a8f3a", "#8a7f32"), path=("#e0c79a", "#c7a677"),
                   earth=("#8a5f3a", "#5e3d22"), water=("#5fa6ad", "#2c6f78", "#1f5560"), crown=("#e0843a", "#b0502a"),
                   trunk="#5e3b22", roof="#8f3526", wall="#efdfc0", cloud=(1, 0.98, 0.94, 0.9), flower=("#f2b63c", "#e07b39", "#c4553e"),
                   reed="#a08a3a", window="#3b4a56"),
    "dusk": dict(sky=("#3f4f8a", "#f4ad6e"), sun="#ffd98a", far=("#7a6f97", "#5e5a80"), near=("#55705f", "#3f5748"),
                 fields=("#5f7d4c", "#4a663c"), hedge="#2f4a2e", grass=("#5f8f48", "#3a6230"), path=("#c4a37e", "#9c7f5e"),
                 earth=("#6a4a32", "#452e1e"), water=("#7f8fb8", "#35557a", "#1b3550"), crown=("#456f43", "#2c4a2e"),
                 trunk="#4a2f1e", roof="#7a3a35", wall="#d9c4a4", cloud=(1, 0.85, 0.75, 0.75), flower=("#f3d7e8", "#ffd98a", "#e08aa0"),
                 reed="#46673a", window="#ffd36a"),
    "winter": dict(sky=("#a9cde3", "#eef5f7"), sun="#ffffff", far=("#d5e2ea", "#bccfdc"), near=("#e4edf2", "#c9d9e3"),
                   fields=("#7f92a2", "#6f8396"), hedge="#8aa3b0", grass=("#8798a6", "#cfdde6"), path=("#d9d2c4", "#bfb4a2"),
                   earth=("#8a7a6a", "#5e5042"), water=("#8cc3d3", "#3f7f96", "#2a5f75"), crown=("#5e8a6a", "#3c5e48"),
                   trunk="#5e4634", roof="#7a4a3a", wall="#f2e8d8", cloud=(1, 1, 1, 0.9), flower=("#ffffff", "#e8f2f6", "#cfe3ec"),
                   reed="#8a8a6a", window="#ffd36a"),
}


def mood(name):
    if name not in MOODS:
        raise KeyError(f"mood {name!r}; the moods are: " + ", ".join(MOODS))
    return MOODS[name]


def col(m, key, i=None):
    v = m[key]
    if isinstance(v, tuple) and isinstance(v[0], str):
        return C(v[i if i is not None else 0])
    if isinstance(v, str):
        return C(v)
    return v


# ---- Backdrop pictures ------------------------------------------------------------------------

def _ridge(ctx, width, base, seed, lift, amp, top, bottom, bumps=6):
    r = s.rng(seed)
    pts = [(-30, base - lift - r.uniform(0, amp))]
    for i in range(1, bumps):
        pts.append((width * i / bumps + r.uniform(-40, 40), base - lift - r.uniform(0, amp)))
    pts.append((width + 30, base - lift - r.uniform(0, amp)))
    s.hill(ctx, width, base + 200, pts, top, bottom)


def distant_tree(ctx, x, base, size, colour):
    ctx.move_to(x, base)
    ctx.line_to(x, base - size * 0.4)
    s.stroke(ctx, s.darker(colour, 0.4), max(1.0, size * 0.12))
    s.ellipse(ctx, x, base - size * 0.62, size * 0.32, size * 0.36)
    s.fill(ctx, colour)


def distant_house(ctx, x, base, size, m, seed):
    wall, roof = col(m, "wall"), col(m, "roof")
    w, h = size, size * 0.6
    ctx.rectangle(x - w / 2, base - h, w, h)
    s.fill_outline(ctx, s.mix(wall, col(m, "far", 1), 0.35), 1.0)
    s.polygon(ctx, [(x - w / 2 - 2, base - h), (x, base - h - size * 0.45), (x + w / 2 + 2, base - h)])
    s.fill_outline(ctx, s.mix(roof, col(m, "far", 1), 0.3), 1.0)
    ctx.rectangle(x - w * 0.15, base - h * 0.7, w * 0.22, h * 0.3)
    s.fill(ctx, col(m, "window"))


def backdrop_picture(mood_name, seed):
    """The picture behind the level: sky, sun or moon, painted clouds, two ranges of hills,
    far fields with hedgerows, trees and a little village."""
    m = mood(mood_name)
    out = s.surface(PICTURE_W, PICTURE_H)
    ctx = s.context(out)
    W = PICTURE_W
    ctx.rectangle(0, 0, W, PICTURE_H)
    s.fill(ctx, s.vgradient(0, 330, col(m, "sky", 0), col(m, "sky", 1)))
    r = s.rng(seed)
    # sun (or a low evening sun, or a pale winter sun)
    sx, sy = (820, 250) if mood_name == "dusk" else (r.uniform(120, 300), r.uniform(60, 110))
    ctx.set_source(s.radial(sx, sy, 120, s.mix(col(m, "sun"), (1, 1, 1, 0), 0.3), (1, 1, 1, 0)))
    ctx.paint()
    s.ellipse(ctx, sx, sy, 30, 30)
    s.fill(ctx, col(m, "sun"))
    if mood_name == "dusk":
        for k in range(40):
            x, y = r.uniform(0, W), r.uniform(10, 150)
            s.ellipse(ctx, x, y, 1.1, 1.1)
            ctx.set_source_rgba(1, 1, 0.95, r.uniform(0.3, 0.8))
            ctx.fill()
    for _ in range(5):
        s.cloud(ctx, r.uniform(0, W), r.uniform(40, 200), r.uniform(0.5, 1.0), m["cloud"][3] * 0.8)
    # the far range, then the near range of hills
    _ridge(ctx, W, 300, seed + 1, 20, 70, col(m, "far", 0), col(m, "far", 1))
    for k in range(26):
        x = r.uniform(0, W)
        distant_tree(ctx, x, 318 + r.uniform(-6, 6), r.uniform(10, 16), s.mix(col(m, "hedge"), col(m, "far", 1), 0.45))
    _ridge(ctx, W, 340, seed + 2, 5, 40, col(m, "near", 0), col(m, "near", 1), 5)
    # far fields in strips with hedgerows: they lie behind the units on the docks (screen y 370
    # to 425, picture y 330 to 385), so they stay calm: one even tone the units stand out from,
    # the hedgerows only a soft shade of it
    ctx.rectangle(0, 338, W, PICTURE_H - 338)
    s.fill(ctx, s.vgradient(338, PICTURE_H, col(m, "fields", 0), col(m, "fields", 1)))
    y = 345
    while y < PICTURE_H:
        ctx.move_to(0, y)
        x = 0
        while x < W:
            x += 60
            ctx.line_to(x, y + r.uniform(-2, 2))
        s.stroke(ctx, s.mix(col(m, "hedge"), col(m, "fields", 1), 0.8), 2.4 + (y - 345) * 0.05)
        y += 14 + (y - 345) * 0.35
    # the village on the right and a grove on the left stand on the near hills, above the band
    for k in range(5):
        distant_house(ctx, 700 + k * 38 + r.uniform(-6, 6), 326 + r.uniform(-3, 1), r.uniform(18, 24), m, seed + k)
    spire_x = 760
    s.polygon(ctx, [(spire_x - 6, 322), (spire_x, 286), (spire_x + 6, 322)])
    s.fill_outline(ctx, s.mix(col(m, "roof"), col(m, "far", 1), 0.3), 1.0)
    for k in range(8):
        distant_tree(ctx, 60 + k * 26 + r.uniform(-8, 8), 326 + r.uniform(-4, 1), r.uniform(20, 30), s.mix(col(m, "crown", 1), col(m, "near", 1), 0.3))
    if mood_name == "winter":
        for _ in range(90):
            s.ellipse(ctx, r.uniform(0, W), r.uniform(0, 330), 1.4, 1.4)
            ctx.set_source_rgba(1, 1, 1, 0.7)
            ctx.fill()
    return out


# ---- Land strips -------------------------------------------------------------------------------

def land_picture(mood_name, width, lands, seed):
    """The land of a layout: each land (left x, right x, bank at the left, bank at the right)
    becomes a strip of meadow from y 425 to 550 with a footpath where the units stand and
    earth banks where it meets the water."""
    m = mood(mood_name)
    out = s.surface(width, LAND_H)
    ctx = s.context(out)
    r = s.rng(seed)
    path_y = FEET_Y - LAND_TOP
    for a, b, bank_left, bank_right in lands:
        # the outline: banks widen towards the viewer
        top_l = a + (6 if bank_left else 0)
        top_r = b - (6 if bank_right else 0)
        bot_l = a - (10 if bank_left else 0)
        bot_r = b + (10 if bank_right else 0)

        def outline(c2):
            c2.move_to(bot_l, LAND_H + 2)
            c2.curve_to(bot_l + 2, LAND_H * 0.6, top_l - 2, 24, top_l, 4)
            x = top_l
            while x < top_r:
                x = min(top_r, x + 24)
                c2.line_to(x, 4 + 2.5 * math.sin(x * 0.09 + seed))
            c2.curve_to(top_r + 2, 24, bot_r - 2, LAND_H * 0.6, bot_r, LAND_H + 2)
            c2.close_path()

        # the earth bank faces, seen where the land drops to the water
        for side, x0, x1 in ((bank_left, top_l, bot_l), (bank_right, top_r, bot_r)):
            if not side:
                continue
            sign = -1 if x0 == top_l else 1
            ctx.move_to(x0, 4)
            ctx.curve_to(x0 + sign * 3, 30, x1 + sign * 4, 90, x1 + sign * 6, LAND_H + 2)
            ctx.line_to(x1 - sign * 4, LAND_H + 2)
            ctx.line_to(x0 - sign * 2, 4)
            ctx.close_path()
            s.fill(ctx, s.vgradient(0, LAND_H, col(m, "earth", 0), col(m, "earth", 1)))
        outline(ctx)
        s.fill(ctx, s.vgradient(0, LAND_H, s.lighter(col(m, "grass", 0), 0.06), col(m, "grass", 1)))
        ctx.save()
        outline(ctx)
        ctx.clip()
        # soft light stripes of mown grass
        for k in range(4):
            y = 40 + k * 22
            ctx.rectangle(a - 20, y, b - a + 40, 9)
            ctx.set_source_rgba(1, 1, 0.9, 0.05)
            ctx.fill()
        # footpath where the units stand
        ctx.move_to(a - 20, path_y - 9)
        x = a - 20
        while x < b + 20:
            x += 16
            ctx.line_to(x, path_y - 9 + r.uniform(-1.2, 1.2))
        ctx.line_to(b + 20, path_y + 8)
        while x > a - 20:
            x -= 16
            ctx.line_to(x, path_y + 8 + r.uniform(-1.2, 1.2))
        ctx.close_path()
        s.fill(ctx, s.vgradient(path_y - 9, path_y + 8, col(m, "path", 0), col(m, "path", 1)))
        # pebbles, faint: the units stand on the path
        for _ in range(int((b - a) / 14)):
            px = r.uniform(a, b)
            s.ellipse(ctx, px, path_y + r.uniform(-6, 6), r.uniform(1.2, 2.6), r.uniform(0.8, 1.5))
            s.fill(ctx, s.darker(col(m, "path", 1), 0.06))
        # tufts and flowers in the grass, more towards the viewer
        for _ in range(int((b - a) / 5)):
            x = r.uniform(a, b)
            y = r.uniform(path_y + 14, LAND_H)
            s.grass_tufts(ctx, x, y, 8, r.randint(0, 99999), 1, 5 + y * 0.05, s.mix(col(m, "grass", 1), col(m, "hedge"), 0.4))
        for _ in range(int((b - a) / 22)):
            x = r.uniform(a, b)
            y = r.uniform(path_y + 16, LAND_H - 6)
            fc = C(m["flower"][r.randint(0, 2)])
            for k in range(5):
                ang = 2 * math.pi * k / 5
                s.ellipse(ctx, x + math.cos(ang) * 1.8, y + math.sin(ang) * 1.4, 1.4, 1.2)
            s.fill(ctx, fc)
            s.ellipse(ctx, x, y, 0.9, 0.9)
            s.fill(ctx, s.SUN)
        ctx.restore()
        outline(ctx)
        s.stroke(ctx, s.mix(s.OUTLINE, col(m, "grass", 1), 0.45), 1.4)
        # stones along the banks
        for side, x0 in ((bank_left, bot_l), (bank_right, bot_r)):
            if not side:
                continue
            sign = -1 if x0 == bot_l else 1
            for k in range(4):
                y = 60 + k * 16 + r.uniform(-3, 3)
                t = y / LAND_H
                xx = (top_l if sign < 0 else top_r) * (1 - t) + x0 * t + sign * r.uniform(0, 4)
                s.ellipse(ctx, xx, y, r.uniform(3, 5.5), r.uniform(2, 3.2))
                s.fill_outline(ctx, s.mix(s.STONE, col(m, "earth", 0), 0.3), 1.0)
    return out


# ---- Water ------------------------------------------------------------------------------------

def water_frames(mood_name, frames=4):
    m = mood(mood_name)
    out = []
    for f in range(frames):
        surf = s.surface(WATER_W, WATER_H)
        ctx = s.context(surf)
        ctx.rectangle(0, 0, WATER_W, WATER_H)
        s.fill(ctx, s.vgradient(0, WATER_H, col(m, "water", 0), col(m, "water", 1), col(m, "water", 2)))
        # the far bank's shadow at the top
        ctx.rectangle(0, 0, WATER_W, 6)
        s.fill(ctx, s.vgradient(0, 6, (0.1, 0.2, 0.2, 0.45), (0.1, 0.2, 0.2, 0)))
        if mood_name == "dusk":
            # the evening sky in the water
            ctx.rectangle(0, 8, WATER_W, 40)
            s.fill(ctx, s.vgradient(8, 48, (1, 0.75, 0.5, 0.25), (1, 0.75, 0.5, 0)))
        r = s.rng(77)
        phase = f / frames
        for k in range(90):
            x0 = r.uniform(-20, WATER_W)
            y = r.uniform(8, WATER_H - 2)
            depth = y / WATER_H
            length = r.uniform(8, 22) * (0.6 + depth)
            drift = 6 * math.sin(2 * math.pi * (phase + r.random()))
            x = x0 + drift
            alpha = (0.25 + 0.35 * r.random()) * (0.6 + 0.4 * math.sin(2 * math.pi * (phase + r.random())))
            ctx.move_to(x - length / 2, y)
            ctx.curve_to(x - length / 4, y - 1.8, x + length / 4, y - 1.8, x + length / 2, y)
            ctx.set_source_rgba(*s.FOAM[:3], max(0.05, alpha))
            ctx.set_line_width(1.2 + depth * 0.6)
            ctx.stroke()
        out.append(surf)
    return out


# ---- Piers ------------------------------------------------------------------------------------

PIER_H = 68
PIER_TOP = 438


def pier_picture(width, mood_name):
    """A jetty reaching from its land end (left) to the water end (right), deck at y 440-458."""
    m = mood(mood_name)
    out = s.surface(width, PIER_H)
    ctx = s.context(out)
    deck_top, deck_bottom, face = 3, 20, 26
    posts = [width - 10, width * 0.45]
    # posts into the water, with ripples where they go in
    for px in posts:
        for dx in (-6, 6):
            x = px + dx
            s.rounded_rect(ctx, x - 3.2, deck_top + 4, 6.4, PIER_H - deck_top - 8, 2.5)
            s.fill_outline(ctx, s.vgradient(0, PIER_H, s.WOOD_DARK, s.WOOD_DEEP), 1.2)
            ctx.move_to(x - 7, PIER_H - 12)
            ctx.curve_to(x - 3, PIER_H - 14.5, x + 3, PIER_H - 14.5, x + 7, PIER_H - 12)
            s.stroke(ctx, s.FOAM, 1.2)
    # the deck seen slightly from above: boards running across
    ctx.move_to(0, deck_top)
    ctx.line_to(width, deck_top)
    ctx.line_to(width, deck_bottom)
    ctx.line_to(0, deck_bottom)
    ctx.close_path()
    s.fill_outline(ctx, s.vgradient(deck_top, deck_bottom, s.WOOD_LIGHT, s.WOOD), 1.5)
    x = 3.0
    k = 0
    while x < width - 2:
        ctx.move_to(x, deck_top + 1)
        ctx.line_to(x - 1.5, deck_bottom - 1)
        ctx.set_source_rgba(0.3, 0.18, 0.08, 0.55)
        ctx.set_line_width(1.0)
        ctx.stroke()
        if k % 3 == 1:
            s.ellipse(ctx, x + 4, deck_top + 4, 0.9, 0.9)
            s.fill(ctx, (0.25, 0.2, 0.15, 0.6))
            s.ellipse(ctx, x + 3, deck_bottom - 4, 0.9, 0.9)
            s.fill(ctx, (0.25, 0.2, 0.15, 0.6))
        x += 9.5
        k += 1
    # the front beam
    s.rounded_rect(ctx, -1, deck_bottom - 1, width + 2, face - deck_bottom + 2, 1.5)
    s.fill_outline(ctx, s.vgradient(deck_bottom, face, s.WOOD_MID, s.WOOD_DARK), 1.3)
    # a mooring post with a rope at the water end
    s.rounded_rect(ctx, width - 9, -2, 7, 14, 2.5)
    s.fill_outline(ctx, s.WOOD_MID, 1.2)
    ctx.move_to(width - 9, 5)
    ctx.line_to(width - 2, 7)
    s.stroke(ctx, s.rgb("#d9c28d"), 1.8)
    if mood_name == "winter":
        ctx.rectangle(0, deck_top - 1.5, width, 3)
        s.fill(ctx, (1, 1, 1, 0.85))
    return out


# ---- Props ------------------------------------------------------------------------------------

def _canvas(w, h):
    out = s.surface(w, h)
    return out, s.context(out)


def tree_picture(kind, mood_name, seed):
    m = mood(mood_name)
    if kind == "pine":
        out, ctx = _canvas(70, 120)
        ctx.rectangle(31, 96, 8, 22)
        s.fill_outline(ctx, col(m, "trunk"), 1.3)
        green = C("#3f6e4a") if mood_name != "dusk" else C("#2f4f3a")
        for k in range(4):
            y = 100 - k * 22
            w = 32 - k * 6
            s.polygon(ctx, [(35 - w, y), (35, y - 34), (35 + w, y)])
            s.fill_outline(ctx, s.vgradient(y - 34, y, s.lighter(green, 0.15), s.darker(green, 0.15)), 1.4)
            if mood_name == "winter":
                s.polygon(ctx, [(35 - w * 0.55, y - 15), (35, y - 34), (35 + w * 0.55, y - 15)])
                s.fill(ctx, (1, 1, 1, 0.92))
        return out
    out, ctx = _canvas(110, 130)
    crown = col(m, "crown", 0)
    crown_dark = col(m, "crown", 1)
    if kind == "birch":
        crown, crown_dark = (C("#e8b83c"), C("#b8862a")) if mood_name == "autumn" else (s.lighter(crown, 0.1), crown)
    if mood_name == "winter":
        ctx.move_to(55, 128)
        ctx.line_to(55, 60)
        s.stroke(ctx, s.OUTLINE, 9)
        ctx.move_to(55, 128)
        ctx.line_to(55, 60)
        s.stroke(ctx, col(m, "trunk"), 6)
        r = s.rng(seed)
        for k in range(7):
            a = -math.pi / 2 + r.uniform(-1.1, 1.1)
            y0 = 100 - k * 8
            x1, y1 = 55 + math.cos(a) * 40, y0 + math.sin(a) * 40
            ctx.move_to(55, y0)
            ctx.line_to(x1, y1)
            s.stroke(ctx, s.OUTLINE, 4)
            ctx.move_to(55, y0)
            ctx.line_to(x1, y1)
            s.stroke(ctx, col(m, "trunk"), 2.2)
            ctx.move_to(55, y0 - 1.5)
            ctx.line_to(x1, y1 - 1.5)
            s.stroke(ctx, (1, 1, 1, 0.9), 1.2)
        return out
    s.tree(ctx, 55, 128, 125, seed, crown, crown_dark)
    if kind == "birch":
        ctx.rectangle(51, 80, 8, 46)
        s.fill_outline(ctx, C("#efeae0"), 1.2)
        for y in (88, 98, 110, 118):
            ctx.move_to(52, y)
            ctx.line_to(56, y + 1)
            s.stroke(ctx, s.INK, 1.2)
    if mood_name == "autumn":
        r = s.rng(seed + 3)
        for _ in range(12):
            s.ellipse(ctx, r.uniform(25, 85), r.uniform(20, 80), 3, 2)
            s.fill(ctx, C("#c4553e") if r.random() < 0.5 else C("#f2b63c"))
    return out


def bush_picture(mood_name, seed):
    m = mood(mood_name)
    out, ctx = _canvas(60, 36)
    r = s.rng(seed)
    for k in range(5):
        s.ellipse(ctx, 12 + k * 9, 24 - r.uniform(0, 10), r.uniform(9, 13), r.uniform(8, 11))
    s.ellipse(ctx, 30, 26, 26, 9)
    s.union_outline(ctx, s.vgradient(2, 36, s.lighter(col(m, "crown", 0), 0.1), col(m, "crown", 1)), 1.3)
    if mood_name == "winter":
        for k in range(4):
            s.ellipse(ctx, 14 + k * 10, 12 + r.uniform(0, 4), 7, 3)
        s.fill(ctx, (1, 1, 1, 0.9))
    else:
        for _ in range(6):
            s.ellipse(ctx, r.uniform(10, 50), r.uniform(10, 28), 1.8, 1.8)
            s.fill(ctx, C(m["flower"][r.randint(0, 2)]))
    return out


def rock_picture(mood_name, seed):
    m = mood(mood_name)
    out, ctx = _canvas(44, 28)
    s.smooth_closed(ctx, [(4, 26), (6, 14), (16, 5), (30, 6), (40, 16), (41, 26)])
    s.fill_outline(ctx, s.vgradient(4, 28, s.STONE_LIGHT, s.STONE_DARK), 1.4)
    ctx.move_to(16, 9)
    ctx.curve_to(20, 12, 22, 18, 20, 24)
    s.stroke(ctx, (0.3, 0.28, 0.24, 0.5), 1.0)
    if mood_name == "winter":
        s.ellipse(ctx, 22, 8, 14, 3.5)
        s.fill(ctx, (1, 1, 1, 0.95))
    else:
        s.ellipse(ctx, 30, 12, 5, 2.5)
        s.fill(ctx, s.mix(col(m, "grass", 1), s.STONE, 0.3))
    return out


def cottage_picture(mood_name, seed):
    """A cottage with a chimney; its emitter sits at (x + 80, y + 8)."""
    m = mood(mood_name)
    out, ctx = _canvas(120, 100)
    wall, roof = col(m, "wall"), col(m, "roof")
    ctx.rectangle(16, 50, 88, 48)
    s.fill_outline(ctx, s.vgradient(50, 98, wall, s.darker(wall, 0.12)), 1.6)
    # chimney
    ctx.rectangle(74, 12, 12, 30)
    s.fill_outline(ctx, s.vgradient(12, 42, s.rgb("#b86a4a"), s.rgb("#8a4a32")), 1.4)
    s.polygon(ctx, [(8, 54), (60, 16), (112, 54)])
    s.fill_outline(ctx, s.vgradient(16, 54, s.lighter(roof, 0.12), s.darker(roof, 0.15)), 1.8)
    for k in range(1, 4):
        y = 16 + k * 10
        half = (y - 16) / 38 * 52
        ctx.move_to(60 - half + 2, y)
        ctx.line_to(60 + half - 2, y)
        s.stroke(ctx, s.darker(roof, 0.25), 1.0)
    if mood_name == "winter":
        s.polygon(ctx, [(14, 50), (60, 17), (106, 50), (96, 46), (60, 24), (24, 46)])
        s.fill(ctx, (1, 1, 1, 0.95))
    # door and windows
    s.rounded_rect(ctx, 52, 68, 16, 30, 6)
    s.fill_outline(ctx, s.WOOD_MID, 1.3)
    for wx in (26, 80):
        s.rounded_rect(ctx, wx, 64, 16, 14, 2)
        s.fill_outline(ctx, col(m, "window"), 1.3)
        ctx.move_to(wx + 8, 64)
        ctx.line_to(wx + 8, 78)
        ctx.move_to(wx, 71)
        ctx.line_to(wx + 16, 71)
        s.stroke(ctx, s.WOOD_LIGHT, 1.2)
    if mood_name in ("dusk", "winter"):
        for wx in (26, 80):
            ctx.set_source(s.radial(wx + 8, 71, 20, (1, 0.85, 0.4, 0.35), (1, 0.85, 0.4, 0)))
            ctx.rectangle(wx - 12, 52, 40, 40)
            ctx.fill()
    return out


def fence_picture(mood_name):
    m = mood(mood_name)
    out, ctx = _canvas(96, 30)
    for x in range(6, 96, 21):
        s.rounded_rect(ctx, x - 2.5, 2, 5, 27, 2)
        s.fill_outline(ctx, s.WOOD_MID, 1.1)
    for y in (9, 19):
        s.rounded_rect(ctx, 0, y, 96, 4, 1.5)
        s.fill_outline(ctx, s.WOOD_LIGHT, 1.0)
    if mood_name == "winter":
        ctx.rectangle(0, 8, 96, 1.5)
        s.fill(ctx, (1, 1, 1, 0.9))
    return out


def reeds_picture(mood_name, seed):
    m = mood(mood_name)
    out, ctx = _canvas(48, 64)
    s.reeds(ctx, 4, 64, 40, seed, count=7, height=58, colour=col(m, "reed"))
    return out


def cloud_picture(size, mood_name, seed):
    m = mood(mood_name)
    w, h = {"big": (220, 90), "small": (130, 56)}[size]
    out, ctx = _canvas(w, h)
    sc = w / 170.0
    s.cloud(ctx, w / 2, h * 0.58, sc, m["cloud"][3])
    return out


# ---- Animated things -------------------------------------------------------------------------

def sheet_from(frames, w, h, anims):
    columns = max(len(a.poses) for a in anims)
    out = s.surface(w * columns, h * len(anims))
    octx = cairo.Context(out)
    i = 0
    for row, a in enumerate(anims):
        for colm in range(len(a.poses)):
            octx.set_source_surface(frames[i], colm * w, row * h)
            octx.paint()
            i += 1
    lines = []
    for a in anims:
        line = f"{a.name} {len(a.poses)} {a.frame_ms} {a.end_mode}"
        if a.end_mode == 2:
            line += f" {a.next}"
        lines.append(line)
    return out, "\r\n".join(lines) + "\r\n"


def bird_sheet(mood_name):
    """A small dark bird flapping (moves across the sky as a moving decoration)."""
    n, w, h = 6, 28, 20
    colour = C("#3a3f4a") if mood_name != "dusk" else C("#2a2438")
    frames = []
    for i in range(n):
        out, ctx = _canvas(w, h)
        flap = math.cos(2 * math.pi * i / n)
        cx, cy = w / 2, h / 2 + 1 + flap
        ctx.move_to(cx - 12, cy - 7 * flap)
        ctx.curve_to(cx - 7, cy - 8 * flap - 2, cx - 3, cy - 2, cx, cy)
        ctx.curve_to(cx + 3, cy - 2, cx + 7, cy - 8 * flap - 2, cx + 12, cy - 7 * flap)
        s.stroke(ctx, colour, 2.2)
        s.ellipse(ctx, cx, cy + 0.5, 2.6, 1.8)
        s.fill(ctx, colour)
        frames.append(out)
    return sheet_from(frames, w, h, [Animation("default", [None] * n, 90, 0)])


def fish_sheet(mood_name):
    """A fish that leaps out of the river now and then: a long loop, mostly calm water."""
    n, w, h = 24, 72, 52
    frames = []
    for i in range(n):
        out, ctx = _canvas(w, h)
        ctx.translate(6, 4)
        h = 48
        if 10 <= i <= 19:
            t = (i - 10) / 9.0
            x = 12 + 36 * t
            y = h - 8 - 30 * math.sin(math.pi * t)
            ang = math.atan2(-math.cos(math.pi * t), 1.0) * 0.9
            ctx.save()
            ctx.translate(x, y)
            ctx.rotate(ang)
            s.ellipse(ctx, 0, 0, 8, 3.8)
            s.fill_outline(ctx, s.vgradient(-4, 4, C("#f2b06a"), C("#c96a3a")), 1.1)
            s.polygon(ctx, [(-7, 0), (-13, -4.5), (-12, 4.5)])
            s.fill_outline(ctx, C("#e08a4a"), 1.0)
            s.ellipse(ctx, 4.5, -1, 1, 1)
            s.fill(ctx, s.INK)
            ctx.restore()
        # splashes where it leaves and where it lands
        for at, x in ((10, 12), (19, 48)):
            d = i - at
            if 0 <= d <= 3:
                k = 1 - d / 4.0
                for side in (-1, 1):
                    ctx.move_to(x, h - 6)
                    ctx.curve_to(x + side * 3, h - 6 - 8 * k, x + side * 6, h - 6 - 8 * k, x + side * 8, h - 6)
                    s.stroke(ctx, (0.9, 0.97, 0.97, 0.9 * k), 1.4)
                s.ellipse(ctx, x, h - 5, 6 + d * 3, 1.5 + d * 0.5)
                ctx.set_source_rgba(0.9, 0.97, 0.97, 0.7 * k)
                ctx.set_line_width(1.1)
                ctx.stroke()
        frames.append(out)
    return sheet_from(frames, w, 52, [Animation("default", [None] * n, 110, 0)])


def windmill_sheet(mood_name):
    m = mood(mood_name)
    n, w, h = 8, 110, 150
    frames = []
    for i in range(n):
        out, ctx = _canvas(w, h)
        ctx.move_to(38, 148)
        ctx.line_to(45, 58)
        ctx.line_to(65, 58)
        ctx.line_to(72, 148)
        ctx.close_path()
        s.fill_outline(ctx, s.vgradient(58, 148, col(m, "wall"), s.darker(col(m, "wall"), 0.15)), 1.6)
        s.polygon(ctx, [(40, 60), (55, 38), (70, 60)])
        s.fill_outline(ctx, col(m, "roof"), 1.5)
        s.rounded_rect(ctx, 49, 118, 12, 30, 5)
        s.fill_outline(ctx, s.WOOD_MID, 1.2)
        s.rounded_rect(ctx, 50, 80, 10, 12, 2)
        s.fill_outline(ctx, col(m, "window"), 1.1)
        ctx.save()
        ctx.translate(55, 52)
        ctx.rotate(2 * math.pi * i / (n * 4))
        for k in range(4):
            ctx.save()
            ctx.rotate(k * math.pi / 2)
            ctx.rectangle(-1.5, 0, 3, 48)
            s.fill_outline(ctx, s.WOOD_DARK, 1.0)
            ctx.rectangle(1.5, 10, 10, 36)
            s.fill_outline(ctx, (0.97, 0.94, 0.86, 0.95), 1.1)
            for y in (18, 26, 34, 42):
                ctx.move_to(1.5, y)
                ctx.line_to(11.5, y)
            s.stroke(ctx, s.WOOD_MID, 0.8)
            ctx.restore()
        s.ellipse(ctx, 0, 0, 4, 4)
        s.fill_outline(ctx, s.WOOD_DARK, 1.0)
        ctx.restore()
        frames.append(out)
    return sheet_from(frames, w, h, [Animation("default", [None] * n, 120, 0)])


# ---- Onlookers: the river folk watching from the bank ------------------------------------------

FOLK = {"frog": (onlookers.frog, 48, 54, 38), "heron": (onlookers.heron, 60, 100, 56), "otter": (onlookers.otter, 56, 88, 56)}


def onlooker_sheet(kind):
    """default, idle2 (a little bob), idle3 (a hop), win (cheering jumps), lost (drooping);
    idle2 and idle3 return to default."""
    draw, w, h, size = FOLK[kind]
    n = 8

    def frame(pose):
        out, ctx = _canvas(w, h)
        ctx.translate(w / 2, h - 1)
        ctx.translate(0, -pose.hop)
        if pose.tilt:
            ctx.rotate(-math.radians(pose.tilt))
        if pose.squash:
            ctx.scale(1 + pose.squash * 0.6, 1 - pose.squash)
        draw(ctx, 0, 0, size)
        return out

    default = [Pose(squash=0.03 * (0.5 - 0.5 * math.cos(2 * math.pi * i / n))) for i in range(n)]
    idle2 = [Pose(tilt=5 * wave(i, n, 1), squash=0.02 * wave(i, n, 2)) for i in range(n)]
    idle3 = [Pose(hop=[0, 0, 5, 8, 8, 5, 0, 0][i], squash=[0.1, 0.15, -0.08, 0, 0, -0.04, 0.12, 0.04][i]) for i in range(n)]
    win = [Pose(hop=10 * abs(math.sin(math.pi * i / 4)), squash=-0.08 * abs(math.sin(math.pi * i / 4)) + (0.12 if i % 4 == 0 else 0)) for i in range(n)]
    lost = [Pose(tilt=-10 * ease(min(1, i / 4)), squash=0.12 * ease(min(1, i / 4))) for i in range(n)]
    anims = [Animation("default", default, 160, 0), Animation("idle2", idle2, 140, 2, 0),
             Animation("idle3", idle3, 90, 2, 0), Animation("win", win, 90, 2, 0), Animation("lost", lost, 150, 2, 0)]
    frames = [frame(p) for a in anims for p in a.poses]
    return sheet_from(frames, w, h, anims)


# ---- Particle textures ----------------------------------------------------------------------

def particle_texture(kind):
    size = 32
    out, ctx = _canvas(size, size)
    c = size / 2
    if kind == "glow":
        ctx.set_source(s.radial(c, c, c, (1, 1, 1, 1), (1, 1, 1, 0)))
        ctx.paint()
    elif kind == "star":
        ctx.set_source(s.radial(c, c, c * 0.7, (1, 1, 1, 0.8), (1, 1, 1, 0)))
        ctx.paint()
        s.star_path(ctx, c, c, c - 1, 2.6, points=4)
        s.fill(ctx, (1, 1, 1, 1))
    elif kind == "puff":
        r = s.rng(5)
        for _ in range(6):
            s.ellipse(ctx, c + r.uniform(-5, 5), c + r.uniform(-4, 4), r.uniform(6, 9), r.uniform(5, 8))
        ctx.set_source(s.radial(c, c, c, (0.95, 0.95, 0.95, 0.85), (0.85, 0.85, 0.85, 0.0)))
        ctx.fill()
    elif kind == "leaf":
        ctx.translate(c, c)
        ctx.rotate(0.6)
        ctx.move_to(-10, 0)
        ctx.curve_to(-4, -8, 6, -8, 11, 0)
        ctx.curve_to(6, 8, -4, 8, -10, 0)
        s.fill_outline(ctx, (1, 1, 1, 1), 1.2, colour=(0.55, 0.55, 0.55, 1))
        ctx.move_to(-10, 0)
        ctx.line_to(10, 0)
        s.stroke(ctx, (0.6, 0.6, 0.6, 1), 0.9)
    elif kind == "snow":
        ctx.set_source(s.radial(c, c, c * 0.5, (1, 1, 1, 1), (1, 1, 1, 0)))
        ctx.paint()
    elif kind == "confetti":
        ctx.rectangle(c - 5, c - 8, 10, 16)
        s.fill(ctx, (1, 1, 1, 1))
    else:
        raise KeyError(kind)
    return out
