"""The house style of Tidewick's art: one small palette (river, wood, reeds, meadow), soft
dark-brown outlines, gentle gradients, soft shadows; and the drawing helpers every picture
uses, on top of cairo. Everything is deterministic: random details come from seeded
generators."""

import math
import random

import cairo
import numpy as np


def rgb(hex_colour, alpha=1.0):
    h = hex_colour.lstrip("#")
    return (int(h[0:2], 16) / 255.0, int(h[2:4], 16) / 255.0, int(h[4:6], 16) / 255.0, alpha)


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(4))


def lighter(c, t):
    return mix(c, (1, 1, 1, c[3]), t)


def darker(c, t):
    return mix(c, (0, 0, 0, c[3]), t)


# The palette.
OUTLINE = rgb("#3a2718")
INK = rgb("#2b1d12")
WOOD_LIGHT = rgb("#d8a466")
WOOD = rgb("#b07a45")
WOOD_MID = rgb("#93613a")
WOOD_DARK = rgb("#6e4527")
WOOD_DEEP = rgb("#4e301b")
WATER_DEEP = rgb("#1d5a6e")
WATER = rgb("#2f7f94")
WATER_LIGHT = rgb("#5fb6c2")
FOAM = rgb("#cdeeea")
MEADOW_DARK = rgb("#4f8a34")
MEADOW = rgb("#7fb24a")
MEADOW_LIGHT = rgb("#b5d66a")
REED = rgb("#5e8c3a")
CATTAIL = rgb("#7a4a2a")
SKY_TOP = rgb("#8fd0e8")
SKY_LOW = rgb("#e2f4ef")
CREAM = rgb("#f6ecd2")
PARCHMENT = rgb("#ecdcb4")
PARCHMENT_DARK = rgb("#d6bf8c")
TEAL_DARK = rgb("#1b434b")
TEAL = rgb("#245862")
TEAL_LIGHT = rgb("#3b7580")
SUN = rgb("#f2b63c")
SUN_LIGHT = rgb("#ffd97a")
BERRY = rgb("#c4553e")
BERRY_DARK = rgb("#8f3526")
LEAF = rgb("#6aa84f")
STONE = rgb("#9a9486")
STONE_LIGHT = rgb("#c7c0ae")
STONE_DARK = rgb("#6d685c")
WHITE = (1, 1, 1, 1)
BLACK = (0, 0, 0, 1)


def surface(width, height):
    return cairo.ImageSurface(cairo.FORMAT_ARGB32, width, height)


def context(target):
    ctx = cairo.Context(target)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    return ctx


def rng(seed):
    return random.Random(seed)


# ---- Paths -------------------------------------------------------------------------------

def rounded_rect(ctx, x, y, w, h, r):
    r = max(0.0, min(r, w / 2.0, h / 2.0))
    ctx.new_sub_path()
    ctx.arc(x + w - r, y + r, r, -math.pi / 2, 0)
    ctx.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
    ctx.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
    ctx.arc(x + r, y + r, r, math.pi, 3 * math.pi / 2)
    ctx.close_path()


def ellipse(ctx, cx, cy, rx, ry):
    ctx.save()
    ctx.translate(cx, cy)
    ctx.scale(rx, ry)
    ctx.new_sub_path()
    ctx.arc(0, 0, 1, 0, 2 * math.pi)
    ctx.restore()


def polygon(ctx, points):
    ctx.move_to(*points[0])
    for p in points[1:]:
        ctx.line_to(*p)
    ctx.close_path()


def smooth_closed(ctx, points, tension=0.5):
    """A closed smooth curve through the points (Catmull-Rom as Bezier segments)."""
    n = len(points)
    ctx.move_to(*points[0])
    for i in range(n):
        p0, p1, p2, p3 = points[i - 1], points[i], points[(i + 1) % n], points[(i + 2) % n]
        c1 = (p1[0] + (p2[0] - p0[0]) * tension / 3, p1[1] + (p2[1] - p0[1]) * tension / 3)
        c2 = (p2[0] - (p3[0] - p1[0]) * tension / 3, p2[1] - (p3[1] - p1[1]) * tension / 3)
        ctx.curve_to(*c1, *c2, *p2)
    ctx.close_path()


def smooth_open(ctx, points, tension=0.5):
    ctx.move_to(*points[0])
    n = len(points)
    for i in range(n - 1):
        p0 = points[max(i - 1, 0)]
        p1, p2 = points[i], points[i + 1]
        p3 = points[min(i + 2, n - 1)]
        c1 = (p1[0] + (p2[0] - p0[0]) * tension / 3, p1[1] + (p2[1] - p0[1]) * tension / 3)
        c2 = (p2[0] - (p3[0] - p1[0]) * tension / 3, p2[1] - (p3[1] - p1[1]) * tension / 3)
        ctx.curve_to(*c1, *c2, *p2)


# ---- Paint ---------------------------------------------------------------------------------

def vgradient(y0, y1, *stops):
    g = cairo.LinearGradient(0, y0, 0, y1)
    for i, c in enumerate(stops):
        g.add_color_stop_rgba(i / max(len(stops) - 1, 1), *c)
    return g


def hgradient(x0, x1, *stops):
    g = cairo.LinearGradient(x0, 0, x1, 0)
    for i, c in enumerate(stops):
        g.add_color_stop_rgba(i / max(len(stops) - 1, 1), *c)
    return g


def radial(cx, cy, r, inner, outer, r0=0.0):
    g = cairo.RadialGradient(cx, cy, r0, cx, cy, r)
    g.add_color_stop_rgba(0, *inner)
    g.add_color_stop_rgba(1, *outer)
    return g


def fill(ctx, source, preserve=False):
    if isinstance(source, tuple):
        ctx.set_source_rgba(*source)
    else:
        ctx.set_source(source)
    if preserve:
        ctx.fill_preserve()
    else:
        ctx.fill()


def stroke(ctx, colour=OUTLINE, width=2.0, preserve=False):
    ctx.set_source_rgba(*colour)
    ctx.set_line_width(width)
    if preserve:
        ctx.stroke_preserve()
    else:
        ctx.stroke()


def union_outline(ctx, source, width=2.0, colour=OUTLINE):
    """Fills a path of overlapping shapes and outlines only their union's rim."""
    path = ctx.copy_path()
    ctx.set_source_rgba(*colour)
    ctx.set_line_width(width * 2)
    ctx.stroke()
    ctx.append_path(path)
    fill(ctx, source)


def fill_outline(ctx, source, width=2.0, colour=OUTLINE):
    """Fills the current path and strokes it with the soft outline."""
    fill(ctx, source, preserve=True)
    stroke(ctx, colour, width)


# ---- Soft shadows and glows ---------------------------------------------------------------

def _box_blur(a, radius):
    if radius < 1:
        return a
    r = int(radius)
    for axis in (0, 1):
        for _ in range(3):
            pad = [(0, 0), (0, 0)]
            pad[axis] = (r + 1, r)
            padded = np.pad(a, pad, mode="constant")
            c = np.cumsum(padded, axis=axis, dtype=np.float64)
            if axis == 0:
                a = (c[2 * r + 1:, :] - c[:-2 * r - 1, :]) / (2 * r + 1)
            else:
                a = (c[:, 2 * r + 1:] - c[:, :-2 * r - 1]) / (2 * r + 1)
    return a


def blurred_mask(width, height, draw_path, radius, dx=0.0, dy=0.0):
    """An A8 surface holding the filled path, offset and blurred."""
    mask = cairo.ImageSurface(cairo.FORMAT_A8, width, height)
    ctx = cairo.Context(mask)
    ctx.translate(dx, dy)
    draw_path(ctx)
    ctx.set_source_rgba(0, 0, 0, 1)
    ctx.fill()
    mask.flush()
    stride = mask.get_stride()
    data = np.ndarray((height, stride), dtype=np.uint8, buffer=mask.get_data())
    blurred = _box_blur(data[:, :width].astype(np.float64), radius / 2.0)
    data[:, :width] = np.clip(blurred + 0.5, 0, 255).astype(np.uint8)
    mask.mark_dirty()
    return mask


def shadow(ctx, width, height, draw_path, radius=3.0, dx=0.0, dy=2.0, colour=(0.12, 0.07, 0.03, 0.45)):
    """Paints a soft shadow of the path (drawn in the context's current user space origin)."""
    mask = blurred_mask(width, height, draw_path, radius, dx, dy)
    ctx.save()
    ctx.identity_matrix()
    ctx.set_source_rgba(*colour)
    ctx.mask_surface(mask, 0, 0)
    ctx.restore()


def glow(ctx, width, height, draw_path, radius=4.0, colour=(1.0, 0.86, 0.45, 0.7)):
    shadow(ctx, width, height, draw_path, radius, 0, 0, colour)


# ---- Materials -----------------------------------------------------------------------------

def wood_grain(ctx, x, y, w, h, seed, colour=None, lines=3, horizontal=True):
    """Soft grain lines inside the current clip."""
    r = rng(seed)
    colour = colour or darker(WOOD, 0.25)
    ctx.save()
    ctx.set_line_width(1.0)
    for i in range(lines):
        if horizontal:
            yy = y + h * (i + 0.5 + r.uniform(-0.25, 0.25)) / lines
            pts = [(x - 4, yy)]
            steps = 6
            for k in range(1, steps + 1):
                pts.append((x + w * k / steps + 4 * (k == steps), yy + r.uniform(-1.6, 1.6)))
        else:
            xx = x + w * (i + 0.5 + r.uniform(-0.25, 0.25)) / lines
            pts = [(xx, y - 4)]
            steps = 6
            for k in range(1, steps + 1):
                pts.append((xx + r.uniform(-1.6, 1.6), y + h * k / steps + 4 * (k == steps)))
        smooth_open(ctx, pts)
        ctx.set_source_rgba(colour[0], colour[1], colour[2], 0.35 + 0.15 * r.random())
        ctx.stroke()
    ctx.restore()


def knot(ctx, cx, cy, rx, ry, colour=None):
    colour = colour or darker(WOOD, 0.3)
    ellipse(ctx, cx, cy, rx, ry)
    ctx.set_source_rgba(colour[0], colour[1], colour[2], 0.55)
    ctx.set_line_width(1.0)
    ctx.stroke()
    ellipse(ctx, cx, cy, rx * 0.4, ry * 0.4)
    ctx.set_source_rgba(colour[0], colour[1], colour[2], 0.5)
    ctx.fill()


def nail(ctx, cx, cy, r=2.2):
    ellipse(ctx, cx, cy, r, r)
    fill(ctx, radial(cx - r * 0.3, cy - r * 0.3, r, rgb("#d9d2c0"), rgb("#6b655a")))
    ellipse(ctx, cx, cy, r, r)
    stroke(ctx, (0.2, 0.15, 0.1, 0.6), 0.8)


def plank(ctx, x, y, w, h, radius, seed, top=WOOD_LIGHT, bottom=WOOD_MID, outline=2.0, grain=3,
          highlight=True, knots=True):
    """A wooden plank: gradient, grain, a knot, inner highlight and outline."""
    rounded_rect(ctx, x, y, w, h, radius)
    fill(ctx, vgradient(y, y + h, top, mix(top, bottom, 0.55), bottom))
    ctx.save()
    rounded_rect(ctx, x, y, w, h, radius)
    ctx.clip()
    wood_grain(ctx, x, y, w, h, seed, darker(bottom, 0.25), grain)
    if knots and w > 60:
        r = rng(seed + 7)
        knot(ctx, x + w * r.uniform(0.2, 0.8), y + h * r.uniform(0.35, 0.65), 5, 2, darker(bottom, 0.3))
    if highlight:
        rounded_rect(ctx, x + 2.5, y + 2.5, w - 5, h - 5, max(radius - 2.5, 0))
        ctx.set_source_rgba(1, 0.95, 0.8, 0.28)
        ctx.set_line_width(1.2)
        ctx.stroke()
    ctx.restore()
    if outline:
        rounded_rect(ctx, x, y, w, h, radius)
        stroke(ctx, OUTLINE, outline)


def water(ctx, x, y, w, h, seed, deep=WATER_DEEP, shallow=WATER, ripples=True, density=1.0):
    ctx.rectangle(x, y, w, h)
    fill(ctx, vgradient(y, y + h, shallow, deep))
    if ripples:
        r = rng(seed)
        count = int(w * h / 2600 * density)
        for _ in range(count):
            cx, cy = x + r.uniform(0, w), y + r.uniform(0, h)
            length = r.uniform(8, 26)
            ctx.move_to(cx - length / 2, cy)
            ctx.curve_to(cx - length / 4, cy - 2.2, cx + length / 4, cy - 2.2, cx + length / 2, cy)
            ctx.set_source_rgba(FOAM[0], FOAM[1], FOAM[2], r.uniform(0.25, 0.55))
            ctx.set_line_width(1.4)
            ctx.stroke()


def reeds(ctx, x, base_y, width, seed, count=7, height=60, colour=REED, cattails=True):
    r = rng(seed)
    for i in range(count):
        bx = x + width * (i + r.uniform(0.1, 0.9)) / count
        hh = height * r.uniform(0.6, 1.05)
        lean = r.uniform(-10, 10)
        ctx.move_to(bx - 2, base_y)
        ctx.curve_to(bx - 1, base_y - hh * 0.5, bx + lean * 0.5, base_y - hh * 0.8, bx + lean, base_y - hh)
        ctx.curve_to(bx + lean * 0.5 + 1.5, base_y - hh * 0.8, bx + 1.5, base_y - hh * 0.5, bx + 2.5, base_y)
        ctx.close_path()
        c = mix(colour, MEADOW_DARK, r.uniform(0, 0.6))
        fill_outline(ctx, c, 1.2)
        if cattails and r.random() < 0.45:
            tx, ty = bx + lean * 0.82, base_y - hh * 0.82
            rounded_rect(ctx, tx - 3, ty - 9, 6, 16, 3)
            fill_outline(ctx, CATTAIL, 1.0)


def grass_tufts(ctx, x, y, width, seed, count=10, height=10, colour=MEADOW_DARK):
    r = rng(seed)
    for _ in range(count):
        bx = x + r.uniform(0, width)
        for k in range(3):
            lean = (k - 1) * r.uniform(2, 5)
            hh = height * r.uniform(0.6, 1.2)
            ctx.move_to(bx - 1.5 + k * 1.5, y)
            ctx.line_to(bx + lean + k * 1.5, y - hh)
            ctx.line_to(bx + 1.2 + k * 1.5, y)
            ctx.close_path()
            fill(ctx, mix(colour, MEADOW, r.uniform(0, 0.5)))


def cloud(ctx, cx, cy, scale, alpha=0.95):
    puffs = [(-1.1, 0.15, 0.55), (-0.45, -0.25, 0.75), (0.35, -0.3, 0.7), (1.0, 0.1, 0.55), (0.0, 0.2, 0.6)]
    for px, py, pr in puffs:
        ellipse(ctx, cx + px * 40 * scale, cy + py * 40 * scale, pr * 40 * scale, pr * 34 * scale)
    fill(ctx, (1, 1, 1, alpha))
    ctx.rectangle(cx - 70 * scale, cy + 8 * scale, 140 * scale, 14 * scale)
    fill(ctx, (0.9, 0.96, 0.97, alpha * 0.0))


def hill(ctx, width, base_y, points, colour_top, colour_bottom, outline=None):
    ctx.move_to(0, base_y)
    smooth_open(ctx, [(x, y) for x, y in points])
    ctx.line_to(width, base_y)
    ctx.close_path()
    top = min(p[1] for p in points)
    fill(ctx, vgradient(top, base_y, colour_top, colour_bottom), preserve=outline is not None)
    if outline:
        stroke(ctx, outline, 2.0)


def tree(ctx, x, base_y, size, seed, crown=MEADOW, crown_dark=MEADOW_DARK):
    r = rng(seed)
    trunk_w = size * 0.16
    ctx.move_to(x - trunk_w / 2, base_y)
    ctx.line_to(x - trunk_w * 0.35, base_y - size * 0.55)
    ctx.line_to(x + trunk_w * 0.35, base_y - size * 0.55)
    ctx.line_to(x + trunk_w / 2, base_y)
    ctx.close_path()
    fill_outline(ctx, WOOD_DARK, 1.5)
    blobs = []
    for k in range(5):
        a = k / 5 * 2 * math.pi + r.uniform(-0.3, 0.3)
        blobs.append((x + math.cos(a) * size * 0.22, base_y - size * 0.72 + math.sin(a) * size * 0.16,
                      size * r.uniform(0.2, 0.27)))
    for bx, by, br in blobs:
        ellipse(ctx, bx, by, br, br * 0.9)
    ellipse(ctx, x, base_y - size * 0.75, size * 0.28, size * 0.25)
    union_outline(ctx, vgradient(base_y - size, base_y - size * 0.45, lighter(crown, 0.15), crown_dark), 1.6)
    # a few leaf clusters for depth
    for bx, by, br in blobs[:3]:
        ctx.arc(bx, by + br * 0.1, br * 0.7, math.pi * 1.1, math.pi * 1.6)
        ctx.set_source_rgba(1, 1, 0.8, 0.35)
        ctx.set_line_width(1.4)
        ctx.stroke()


def star_path(ctx, cx, cy, r_outer, r_inner, points=5, rotation=-math.pi / 2):
    for i in range(points * 2):
        r = r_outer if i % 2 == 0 else r_inner
        a = rotation + i * math.pi / points
        x, y = cx + math.cos(a) * r, cy + math.sin(a) * r
        if i == 0:
            ctx.move_to(x, y)
        else:
            ctx.line_to(x, y)
    ctx.close_path()


# ---- Widget states ------------------------------------------------------------------------

NORMAL, HOVER, PRESSED, DISABLED = 0, 1, 2, 3


def desaturate(target, amount=0.75, fade=0.6):
    """Greys out an image region in place (disabled widgets)."""
    target.flush()
    w, h = target.get_width(), target.get_height()
    stride = target.get_stride()
    data = np.ndarray((h, stride // 4), dtype=np.uint32, buffer=target.get_data())[:, :w]
    a = ((data >> 24) & 255).astype(np.float64)
    rr = ((data >> 16) & 255).astype(np.float64)
    gg = ((data >> 8) & 255).astype(np.float64)
    bb = (data & 255).astype(np.float64)
    grey = 0.3 * rr + 0.59 * gg + 0.11 * bb
    rr, gg, bb = (rr + (grey - rr) * amount, gg + (grey - gg) * amount, bb + (grey - bb) * amount)
    rr, gg, bb, a = rr * fade, gg * fade, bb * fade, a * fade
    data[:, :] = ((np.clip(a + 0.5, 0, 255).astype(np.uint32) << 24)
                  | (np.clip(rr + 0.5, 0, 255).astype(np.uint32) << 16)
                  | (np.clip(gg + 0.5, 0, 255).astype(np.uint32) << 8)
                  | np.clip(bb + 0.5, 0, 255).astype(np.uint32))
    target.mark_dirty()


def strip(frame_width, frame_height, frames, draw_frame):
    """A horizontal strip of frames; draw_frame(ctx, index) draws one frame at the origin.
    Each frame is drawn on its own surface so shadows never bleed between frames."""
    out = surface(frame_width * frames, frame_height)
    octx = cairo.Context(out)
    for i in range(frames):
        one = surface(frame_width, frame_height)
        draw_frame(context(one), i, one)
        octx.set_source_surface(one, i * frame_width, 0)
        octx.paint()
    return out
