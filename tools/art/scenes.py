"""Full pictures: the level page's frame and button board, the menu and page backgrounds, the
mission maps and their buttons, splash pictures, the logo, the help pictures and the three
characters. The places where the pages put their widgets (given with each drawing) decide
where the pictures leave room, dark ground for white text and light ground for black text."""

import math
import os

import cairo

import creatures as c
import icons
import style as s

W, H = 1024, 768
FONT_DIR = "/usr/share/fonts/truetype/dejavu"


# ---- Landscape pieces -------------------------------------------------------------------------

def sky(ctx, width, height, top=s.SKY_TOP, low=s.SKY_LOW):
    ctx.rectangle(0, 0, width, height)
    s.fill(ctx, s.vgradient(0, height, top, low))


def clouds(ctx, seed, count, width, y0, y1, scale=(0.6, 1.1), alpha=0.9):
    r = s.rng(seed)
    for _ in range(count):
        s.cloud(ctx, r.uniform(0, width), r.uniform(y0, y1), r.uniform(*scale), alpha)


def hills(ctx, width, base, seed, layers=((0.0, "#9cc7a8", "#7fb08f"), (30.0, "#8dbb6a", "#6e9f4c"))):
    r = s.rng(seed)
    for k, (lift, top, bottom) in enumerate(layers):
        pts = []
        n = 5
        for i in range(n + 1):
            pts.append((width * i / n, base - lift - r.uniform(30, 90)))
        pts[0] = (-20, pts[0][1])
        pts[-1] = (width + 20, pts[-1][1])
        s.hill(ctx, width, base + 4, pts, s.rgb(top), s.rgb(bottom))


def meadow(ctx, x, y, w, h, seed, tufts=True):
    ctx.rectangle(x, y, w, h)
    s.fill(ctx, s.vgradient(y, y + h, s.MEADOW, s.MEADOW_DARK))
    if tufts:
        r = s.rng(seed)
        for i in range(int(w * h / 2500)):
            s.grass_tufts(ctx, x + r.uniform(0, w), y + r.uniform(8, h), 20, seed + i, 1, 8)


def river_band(ctx, width, top_pts, bottom_pts, seed, deep=s.WATER_DEEP, shallow=s.WATER):
    """A river between two banks given as point lists (left to right)."""
    ctx.move_to(*top_pts[0])
    s.smooth_open(ctx, top_pts)
    ctx.line_to(*bottom_pts[-1])
    s.smooth_open(ctx, list(reversed(bottom_pts)))
    ctx.close_path()
    y0 = min(p[1] for p in top_pts)
    y1 = max(p[1] for p in bottom_pts)
    s.fill(ctx, s.vgradient(y0, y1, shallow, deep))
    ctx.save()
    ctx.move_to(*top_pts[0])
    s.smooth_open(ctx, top_pts)
    ctx.line_to(*bottom_pts[-1])
    s.smooth_open(ctx, list(reversed(bottom_pts)))
    ctx.close_path()
    ctx.clip()
    r = s.rng(seed)
    for _ in range(int(width * (y1 - y0) / 2200)):
        cx, cy = r.uniform(0, width), r.uniform(y0, y1)
        ln = r.uniform(10, 30)
        ctx.move_to(cx - ln / 2, cy)
        ctx.curve_to(cx - ln / 4, cy - 2.4, cx + ln / 4, cy - 2.4, cx + ln / 2, cy)
        ctx.set_source_rgba(*s.FOAM[:3], r.uniform(0.25, 0.55))
        ctx.set_line_width(1.5)
        ctx.stroke()
    ctx.restore()
    for pts in (top_pts, bottom_pts):
        s.smooth_open(ctx, pts)
        s.stroke(ctx, s.rgb("#e8d9a8", 0.9), 5)
        s.smooth_open(ctx, pts)
        s.stroke(ctx, s.OUTLINE, 1.6)


def lily_pad(ctx, cx, cy, r, flower=False, seed=0):
    ctx.move_to(cx, cy)
    ctx.arc(cx, cy, r, 0.15, 2 * math.pi - 0.15)
    ctx.close_path()
    ctx.save()
    ctx.translate(cx, cy)
    ctx.scale(1, 0.62)
    ctx.translate(-cx, -cy)
    ctx.new_path()
    ctx.move_to(cx, cy)
    ctx.arc(cx, cy, r, 0.15, 2 * math.pi - 0.15)
    ctx.close_path()
    ctx.restore()
    s.fill_outline(ctx, s.radial(cx - r * 0.3, cy - r * 0.3, r * 1.3, s.MEADOW_LIGHT, s.MEADOW_DARK), 1.5)
    if flower:
        for k in range(6):
            a = k * math.pi / 3
            s.ellipse(ctx, cx + math.cos(a) * r * 0.25, cy - r * 0.15 + math.sin(a) * r * 0.14, r * 0.22, r * 0.14)
        s.fill_outline(ctx, s.rgb("#f7d1e0"), 1.0)
        s.ellipse(ctx, cx, cy - r * 0.15, r * 0.1, r * 0.08)
        s.fill(ctx, s.SUN)


def dock(ctx, x, y, w, posts=3, seed=0):
    """A small wooden jetty seen from the front, deck at y."""
    for i in range(posts):
        px = x + 6 + (w - 18) * i / max(posts - 1, 1)
        s.rounded_rect(ctx, px, y - 4, 12, 46, 3)
        s.fill_outline(ctx, s.WOOD_DARK, 1.6)
    s.plank(ctx, x, y - 8, w, 14, 3, seed, s.WOOD_LIGHT, s.WOOD, 1.8, 1, False, False)


def text_path(ctx, text, size, bold=True):
    face = "DejaVu Sans"
    ctx.select_font_face(face, cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_BOLD if bold else cairo.FONT_WEIGHT_NORMAL)
    ctx.set_font_size(size)
    ctx.text_path(text)


def lettering(ctx, text, cx, baseline, size, fill_top, fill_bottom, outline=s.OUTLINE, width=None, arc=0.0):
    """Big display lettering (DejaVu Sans Bold), centred on cx, each letter on a gentle arc."""
    ctx.save()
    ctx.select_font_face("DejaVu Sans", cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_BOLD)
    ctx.set_font_size(size)
    extents = ctx.text_extents(text)
    total = extents.x_advance
    x = cx - total / 2
    ctx.new_path()
    for ch in text:
        e = ctx.text_extents(ch)
        mid = x + e.x_advance / 2
        t = (mid - cx) / max(total / 2, 1)
        lift = arc * (1 - t * t)
        ctx.save()
        ctx.translate(mid, baseline - lift)
        ctx.rotate(-arc * 0.004 * t * 2)
        ctx.move_to(-e.x_advance / 2, 0)
        ctx.text_path(ch)
        ctx.restore()
        x += e.x_advance
    path = ctx.copy_path()
    ctx.new_path()
    ctx.append_path(path)
    ctx.set_source_rgba(*outline)
    ctx.set_line_width(width or size * 0.16)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    ctx.stroke()
    ctx.append_path(path)
    ctx.set_source(s.vgradient(baseline - size * 0.8, baseline, fill_top, fill_bottom))
    ctx.fill()
    ctx.restore()
    return total


# ---- The level page ---------------------------------------------------------------------------

# The level is drawn in (0, 40)-(1024, 550); the frame covers the rest.
WORLD_TOP, WORLD_BOTTOM = 40, 550


def top_bar(ctx, width, height):
    """The wooden beam along the top: the rate and help links (60, 10), the time (835, 5)."""
    shadow_path = lambda c: c.rectangle(0, 0, width, height)  # noqa: E731
    s.shadow(ctx, W, H, shadow_path, 8.0, 0, 5.0, (0.05, 0.03, 0.01, 0.55))
    s.plank(ctx, -6, -6, width + 12, height + 6, 4, 41, s.rgb("#8a5a32"), s.rgb("#5f3a1f"), 2.2, 2, True, False)
    for nx in range(40, width, 160):
        s.nail(ctx, nx, height / 2, 2.6)


def bottom_deck(ctx, top):
    """The deck under the world: a trim beam, then dark planks (white captions read on it)."""
    s.shadow(ctx, W, H, lambda c: c.rectangle(0, top, W, H - top), 8.0, 0, -4.0, (0.05, 0.03, 0.01, 0.5))
    board = 36
    y = top + 14
    i = 0
    while y < H:
        shade = 0.06 * (i % 2)
        s.plank(ctx, -4, y, W + 8, board, 2, 50 + i, s.darker(s.rgb("#6a4326"), shade),
                s.darker(s.rgb("#4e301b"), shade), 1.4, 2, False, i % 3 == 1)
        y += board
        i += 1
    s.plank(ctx, -6, top, W + 12, 16, 3, 44, s.rgb("#9a6a3d"), s.rgb("#6e4527"), 2.0, 1, True, False)


def gamebk(width, height, params):
    out = s.surface(width, height)
    ctx = s.context(out)
    bottom_deck(ctx, WORLD_BOTTOM)
    top_bar(ctx, width, WORLD_TOP)
    # a few reeds leaning over the deck's corners
    s.reeds(ctx, -10, WORLD_BOTTOM + 6, 70, 3, 6, 56)
    s.reeds(ctx, width - 60, WORLD_BOTTOM + 6, 70, 4, 6, 56)
    return out


# The level page's big buttons (ButtonBig, 178 x 70), at (x, y) of the page.
LEVEL_BUTTONS = [(10, 595), (129, 672), (423, 650), (717, 673), (835, 595)]
OVERLAY_TOP = 566


def in_game_overlay(width, height, params):
    """Drawn at (0, 566) over the deck: a rail for every big button to hang from, and the
    river emblem in the middle."""
    out = s.surface(width, height)
    ctx = s.context(out)
    for bx, by in LEVEL_BUTTONS:
        x, y = bx, by - OVERLAY_TOP
        # a recessed board behind the sign
        path = lambda c, x=x, y=y: s.rounded_rect(c, x + 2, y + 4, 174, 66, 16)  # noqa: E731
        path(ctx)
        s.fill(ctx, (0.08, 0.05, 0.02, 0.35))
        # the rail the sign hangs from
        s.shadow(ctx, width, height, lambda c, x=x, y=y: s.rounded_rect(c, x - 4, y + 1, 186, 8, 4), 2.0, 0, 2.0)
        s.plank(ctx, x - 4, y + 1, 186, 8, 4, 60 + x, s.WOOD_LIGHT, s.WOOD_MID, 1.6, 0, False, False)
        for px in (x - 2, x + 174):
            s.nail(ctx, px + 3, y + 5, 2.2)
    # the emblem above the restart button
    cx, cy = 512, 612 - OVERLAY_TOP
    emblem(ctx, cx, cy, 30)
    return out


def emblem(ctx, cx, cy, r):
    """Tidewick's emblem: a round badge with a little boat on waves."""
    path = lambda c: s.ellipse(c, cx, cy, r, r)  # noqa: E731
    path(ctx)
    s.fill(ctx, s.radial(cx, cy - r * 0.4, r * 1.4, s.rgb("#7cc6cf"), s.WATER_DEEP))
    ctx.save()
    path(ctx)
    ctx.clip()
    for k in range(3):
        yy = cy + r * (0.15 + 0.22 * k)
        ctx.move_to(cx - r, yy)
        for i in range(6):
            x0 = cx - r + i * r / 3
            ctx.curve_to(x0 + r / 12, yy - 3, x0 + r / 4, yy - 3, x0 + r / 3, yy)
        s.stroke(ctx, (0.85, 0.95, 0.93, 0.7), 1.5)
    emblem_boat(ctx, cx, cy + r * 0.22, r * 1.1)
    ctx.move_to(cx - r * 0.05, cy + r * 0.0)
    ctx.line_to(cx - r * 0.05, cy - r * 0.62)
    s.stroke(ctx, s.OUTLINE, 2.0)
    s.polygon(ctx, [(cx, cy - r * 0.6), (cx + r * 0.42, cy - r * 0.1), (cx, cy - r * 0.08)])
    s.fill_outline(ctx, s.CREAM, 1.4)
    ctx.restore()
    path(ctx)
    s.stroke(ctx, s.WOOD_LIGHT, 5)
    path(ctx)
    s.stroke(ctx, s.OUTLINE, 1.8)
    s.ellipse(ctx, cx, cy, r + 2.5, r + 2.5)
    s.stroke(ctx, s.OUTLINE, 1.4)


def emblem_boat(ctx, x, base, length):
    """The little boat of the emblems (the badge, the logo, the game's icon): a plain hull
    with a rail, readable when small; centred on x, its keel on base."""
    h = length * 0.24
    ctx.move_to(x - length / 2, base - h)
    ctx.line_to(x + length / 2, base - h)
    ctx.curve_to(x + length * 0.44, base - h * 0.2, x + length * 0.3, base, x, base)
    ctx.curve_to(x - length * 0.3, base, x - length * 0.44, base - h * 0.2, x - length / 2, base - h)
    ctx.close_path()
    s.fill_outline(ctx, s.vgradient(base - h, base, s.WOOD_LIGHT, s.WOOD_DARK), 2.4)
    ctx.move_to(x - length * 0.47, base - h * 0.62)
    ctx.curve_to(x - length * 0.2, base - h * 0.5, x + length * 0.2, base - h * 0.5, x + length * 0.47, base - h * 0.62)
    s.stroke(ctx, s.darker(s.WOOD_DARK, 0.2), 1.6)
    ctx.rectangle(x - length / 2 - 2, base - h - 4, length + 4, 5)
    s.fill_outline(ctx, s.WOOD_MID, 1.8)


# ---- Menus ------------------------------------------------------------------------------------

def riverside(ctx, seed, horizon=330, river=None):
    """The common riverside: sky, clouds, hills, meadow, and a river band."""
    sky(ctx, W, horizon + 40)
    clouds(ctx, seed, 5, W, 40, horizon - 140)
    hills(ctx, W, horizon, seed + 1)
    meadow(ctx, 0, horizon, W, H - horizon, seed + 2)
    if river:
        river_band(ctx, W, river[0], river[1], seed + 3)


def main_menu(width, height, params):
    """The main menu: a signpost with five boards for the entries (font 1, white) centred on
    x 512 at y 225, 290, 345, 405, 455; a sign at the top left for the welcome line (y 65) and
    the profile links (y 100, 125); a stream where the sparkles twinkle (x 410-613, y 599-723)."""
    out = s.surface(width, height)
    ctx = s.context(out)
    riverside(ctx, 11, horizon=300)
    # the stream from the right down to the bottom left, under the signpost
    top = [(-20, 700), (250, 690), (420, 640), (560, 585), (700, 540), (860, 520), (1044, 515)]
    bottom = [(-20, 790), (250, 790), (440, 760), (600, 700), (740, 640), (880, 606), (1044, 600)]
    river_band(ctx, W, top, bottom, 13)
    for (x, y, r, f) in ((300, 735, 16, True), (700, 600, 13, False), (930, 560, 12, True), (160, 745, 12, False)):
        lily_pad(ctx, x, y, r, f)
    s.reeds(ctx, 820, 600, 120, 21, 9, 70)
    s.reeds(ctx, 60, 705, 140, 22, 9, 64)
    # trees and animals on the meadow
    for tx, ty, ts, seed in ((90, 430, 170, 1), (200, 420, 120, 2), (880, 420, 190, 3), (975, 455, 130, 4),
                              (760, 360, 90, 5)):
        s.tree(ctx, tx, ty, ts, seed)
    c.draw(ctx, "sheep", 150, 560, 70)
    c.draw(ctx, "sheep", 250, 585, 55, flip=True)
    c.draw(ctx, "hen", 820, 500, 50)
    c.draw(ctx, "fox", 690, 470, 60, flip=True)
    # a jetty with the boat at the right
    dock(ctx, 860, 585, 150, 3, 71)
    c.boat(ctx, 770, 612, 120)
    # the signpost
    post_x = 512
    s.shadow(ctx, W, H, lambda cc: s.rounded_rect(cc, post_x - 14, 170, 28, 380, 6), 4.0, 4, 4)
    s.plank(ctx, post_x - 14, 170, 28, 380, 6, 81, s.WOOD, s.WOOD_DARK, 2.2, 2, True, False)
    s.ellipse(ctx, post_x, 552, 40, 9)
    s.fill(ctx, (0.2, 0.3, 0.1, 0.35))
    boards = [(240, 210), (305, 230), (360, 200), (420, 220), (470, 190)]
    for i, (cy, bw) in enumerate(boards):
        x = post_x - bw / 2 + (6 if i % 2 else -6)
        y = cy - 22
        path = lambda cc, x=x, y=y, bw=bw: s.rounded_rect(cc, x, y, bw, 44, 10)  # noqa: E731
        s.shadow(ctx, W, H, path, 4.0, 3, 4)
        s.plank(ctx, x, y, bw, 44, 10, 90 + i, s.rgb("#8a5a32"), s.rgb("#603b20"), 2.2, 2, True, True)
        for nx in (post_x - 8, post_x + 8):
            s.nail(ctx, nx + (6 if i % 2 else -6), cy, 2.2)
    # the sign on the top of the post: the emblem
    emblem(ctx, post_x, 160, 34)
    # the profile sign at the top left
    s.shadow(ctx, W, H, lambda cc: s.rounded_rect(cc, 14, 52, 286, 104, 14), 5.0, 3, 5)
    ctx.move_to(60, 0)
    ctx.line_to(60, 56)
    ctx.move_to(250, 0)
    ctx.line_to(250, 56)
    s.stroke(ctx, s.OUTLINE, 5)
    ctx.move_to(60, 0)
    ctx.line_to(60, 56)
    ctx.move_to(250, 0)
    ctx.line_to(250, 56)
    s.stroke(ctx, s.rgb("#d9c08a"), 3)
    s.plank(ctx, 14, 52, 286, 104, 14, 99, s.rgb("#7d5130"), s.rgb("#583519"), 2.4, 3, True, False)
    ctx.move_to(26, 96)
    ctx.line_to(288, 96)
    s.stroke(ctx, (1, 0.9, 0.7, 0.25), 1.2)
    # title lettering at the top
    lettering(ctx, "Tidewick", 650, 110, 72, s.SUN_LIGHT, s.rgb("#f08a3c"), arc=10)
    return out


def play_menu(width, height, params):
    """The play menu: the logo (366, 70) over the sky, a waterfall at the right where the
    sparkles twinkle (x 648-833, y 262-428), the river pool below holding the button rafts;
    white labels (font 2) at (445, 415), (97, 530), (782, 530), (473, 685)."""
    out = s.surface(width, height)
    ctx = s.context(out)
    sky(ctx, W, 420)
    clouds(ctx, 21, 6, W, 50, 220)
    hills(ctx, W, 330, 22)
    meadow(ctx, 0, 300, W, 140, 23)
    # cliff and waterfall on the right
    cliff = [(600, 440), (612, 300), (650, 250), (720, 220), (860, 226), (900, 262), (920, 330), (930, 440)]
    s.polygon(ctx, cliff)
    s.fill_outline(ctx, s.vgradient(220, 440, s.STONE_LIGHT, s.STONE_DARK), 2.4)
    r = s.rng(24)
    for _ in range(14):
        x, y = r.uniform(615, 910), r.uniform(250, 430)
        s.ellipse(ctx, x, y, r.uniform(8, 18), r.uniform(4, 8))
        s.fill(ctx, (0.35, 0.33, 0.3, 0.25))
    ctx.move_to(700, 232)
    ctx.curve_to(690, 300, 660, 360, 652, 440)
    ctx.line_to(830, 440)
    ctx.curve_to(828, 360, 815, 300, 820, 232)
    ctx.close_path()
    s.fill(ctx, s.vgradient(232, 440, s.rgb("#8fd3dc"), s.rgb("#d6f2f0")))
    for k in range(9):
        x0 = 708 + k * 13
        ctx.move_to(x0, 236)
        ctx.curve_to(x0 - 4, 300, x0 - 18 + k * 2, 370, x0 - 30 + k * 4, 440)
        s.stroke(ctx, (1, 1, 1, 0.55), 2.0)
    s.tree(ctx, 640, 250, 120, 31)
    s.tree(ctx, 905, 245, 150, 32)
    s.tree(ctx, 90, 330, 170, 33)
    s.tree(ctx, 200, 320, 110, 34)
    # the pool: the lower half of the screen
    top = [(-20, 420), (200, 412), (420, 426), (640, 440), (840, 436), (1044, 424)]
    pool(ctx, top, 25)
    # foam at the waterfall's foot
    for k in range(12):
        s.ellipse(ctx, 660 + k * 15, 442 + (k % 3) * 4, 16, 7)
    s.fill(ctx, (1, 1, 1, 0.85))
    for (x, y, rr, f) in ((40, 480, 16, True), (300, 470, 12, False), (960, 500, 18, True), (610, 740, 14, True),
                          (950, 700, 15, False), (30, 700, 13, False), (700, 560, 11, False)):
        lily_pad(ctx, x, y, rr, f)
    s.reeds(ctx, -10, 470, 110, 41, 8, 70)
    s.reeds(ctx, 930, 470, 110, 42, 8, 70)
    # rafts under the button groups
    for rx, ry, rw, rh in ((70, 548, 190, 118), (758, 548, 190, 118), (378, 442, 268, 150), (338, 700, 344, 60)):
        raft(ctx, rx, ry, rw, rh, int(rx))
    return out


def pool(ctx, top, seed, deep=s.rgb("#163f4d"), shallow=s.rgb("#2a7388")):
    """Water from a bank line (left to right) down to the bottom of the screen."""
    def path(cc):
        cc.move_to(*top[0])
        s.smooth_open(cc, top)
        cc.line_to(W + 20, H + 20)
        cc.line_to(-20, H + 20)
        cc.close_path()
    y0 = min(p[1] for p in top)
    path(ctx)
    s.fill(ctx, s.vgradient(y0, H, shallow, deep))
    ctx.save()
    path(ctx)
    ctx.clip()
    r = s.rng(seed)
    for _ in range(int(W * (H - y0) / 2600)):
        cx, cy = r.uniform(0, W), r.uniform(y0, H)
        ln = r.uniform(10, 30)
        ctx.move_to(cx - ln / 2, cy)
        ctx.curve_to(cx - ln / 4, cy - 2.4, cx + ln / 4, cy - 2.4, cx + ln / 2, cy)
        ctx.set_source_rgba(*s.FOAM[:3], r.uniform(0.2, 0.45))
        ctx.set_line_width(1.5)
        ctx.stroke()
    ctx.restore()
    s.smooth_open(ctx, top)
    s.stroke(ctx, s.rgb("#e8d9a8", 0.9), 5)
    s.smooth_open(ctx, top)
    s.stroke(ctx, s.OUTLINE, 1.6)


def raft(ctx, x, y, w, h, seed):
    """A raft of logs floating on the pool, seen from above at a slant."""
    s.shadow(ctx, W, H, lambda cc: s.rounded_rect(cc, x, y, w, h, 12), 6.0, 0, 6, (0, 0.05, 0.08, 0.45))
    logs = max(3, int(h / 26))
    lh = h / logs
    for i in range(logs):
        s.plank(ctx, x, y + i * lh, w, lh + 1, lh / 2, seed + i, s.rgb("#9a6a3d"), s.rgb("#6e4527"), 1.6, 1,
                True, False)
    for rx in (x + 14, x + w - 14):
        ctx.move_to(rx, y + 2)
        ctx.line_to(rx, y + h - 2)
        s.stroke(ctx, s.OUTLINE, 5)
        ctx.move_to(rx, y + 2)
        ctx.line_to(rx, y + h - 2)
        s.stroke(ctx, s.rgb("#d9c08a"), 3)


def overlay_branches(width, height, params):
    """Leafy branches hanging from the top edge; the flock of birds passes behind them."""
    out = s.surface(width, height)
    ctx = s.context(out)
    seed = int(params.get("seed", 1))
    r = s.rng(seed)
    ctx.move_to(-10, 6)
    ctx.curve_to(width * 0.3, 30, width * 0.6, 10, width + 10, 26)
    s.stroke(ctx, s.OUTLINE, 12)
    ctx.move_to(-10, 6)
    ctx.curve_to(width * 0.3, 30, width * 0.6, 10, width + 10, 26)
    s.stroke(ctx, s.WOOD_DARK, 8)
    for k in range(int(width / 22)):
        x = 10 + k * 22 + r.uniform(-6, 6)
        y0 = 14 + 10 * math.sin(x / width * math.pi)
        length = r.uniform(height * 0.3, height * 0.8) - y0
        ctx.move_to(x, y0)
        ctx.curve_to(x + 4, y0 + length * 0.4, x - 6, y0 + length * 0.7, x + r.uniform(-10, 10), y0 + length)
        s.stroke(ctx, s.rgb("#4f7a2e"), 1.4)
        for j in range(int(length / 14)):
            t = j / max(length / 14, 1)
            lx = x + math.sin(t * 3) * 4
            ly = y0 + t * length + 6
            icons.leaf(ctx, lx + (5 if j % 2 else -5), ly, 14, flip=j % 2 == 0)
    return out


def logo(width, height, params):
    """The Tidewick logo: the name on a gentle arc, a wave swooping under it and the little
    sailing boat riding the wave."""
    out = s.surface(width, height)
    ctx = s.context(out)
    cx = width / 2
    size = float(params.get("size", 50))
    # the wave: one swoosh with a foam crest
    def wave(cc):
        cc.move_to(14, height * 0.70)
        cc.curve_to(width * 0.3, height * 0.56, width * 0.55, height * 0.88, width - 12, height * 0.62)
        cc.curve_to(width * 0.62, height * 0.98, width * 0.3, height * 0.84, 14, height * 0.70)
        cc.close_path()
    s.shadow(ctx, width, height, wave, 3.0, 0, 3.0)
    wave(ctx)
    s.fill_outline(ctx, s.hgradient(0, width, s.WATER, s.WATER_LIGHT, s.WATER), 2.2)
    ctx.move_to(30, height * 0.685)
    ctx.curve_to(width * 0.3, height * 0.585, width * 0.55, height * 0.86, width - 30, height * 0.655)
    s.stroke(ctx, (1, 1, 1, 0.75), 2.2)
    bx, by = width * 0.8, height * 0.69
    emblem_boat(ctx, bx, by, 54)
    ctx.move_to(bx - 2, by - 12)
    ctx.line_to(bx - 2, by - 50)
    s.stroke(ctx, s.OUTLINE, 2.2)
    s.polygon(ctx, [(bx + 1, by - 48), (bx + 22, by - 16), (bx + 1, by - 15)])
    s.fill_outline(ctx, s.CREAM, 1.6)
    s.polygon(ctx, [(bx - 5, by - 44), (bx - 20, by - 16), (bx - 5, by - 15)])
    s.fill_outline(ctx, s.rgb("#f7d9a0"), 1.4)
    lettering(ctx, "Tidewick", cx - 6, height * 0.5, size, s.SUN_LIGHT, s.rgb("#f08a3c"), arc=12)
    icons.leaf(ctx, 26, height * 0.24, 26, flip=True)
    return out


# ---- Mission maps -----------------------------------------------------------------------------

MAP_THEMES = {
    "standard": dict(water_top="#3b93a6", water_bottom="#1f6478", grass="#8cc152", grass_dark="#5d9a3a",
                     sand="#ead9a6", tree="#7fb24a", tree_dark="#4f8a34", sky=None),
    "survival": dict(water_top="#4f7fa0", water_bottom="#2b4a6b", grass="#c9a24a", grass_dark="#9a6f2e",
                     sand="#efd6a4", tree="#d9803c", tree_dark="#9a4f24", sky=None),
}


def read_positions(path):
    import sys
    sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "campaign"))
    import build_campaign
    return [(x, y) for x, y, _ in build_campaign.read_positions(path)]


def island(ctx, points, pad, seed, theme):
    """A soft island around a group of button centres."""
    r = s.rng(seed)
    xs = [p[0] for p in points]
    ys = [p[1] for p in points]
    cx, cy = (min(xs) + max(xs)) / 2, (min(ys) + max(ys)) / 2
    rx = (max(xs) - min(xs)) / 2 + pad
    ry = (max(ys) - min(ys)) / 2 + pad * 0.8
    outline = []
    n = 14
    for k in range(n):
        a = 2 * math.pi * k / n
        wob = r.uniform(0.9, 1.08)
        outline.append((cx + math.cos(a) * rx * wob, cy + math.sin(a) * ry * wob))
    path = lambda cc: s.smooth_closed(cc, outline)  # noqa: E731
    s.shadow(ctx, W, H, path, 6.0, 0, 4.0, (0.0, 0.1, 0.15, 0.35))
    path(ctx)
    s.fill(ctx, s.rgb(theme["sand"]))
    path(ctx)
    s.stroke(ctx, s.OUTLINE, 1.8)
    inner = [(cx + (x - cx) * 0.86, cy + (y - cy) * 0.8 - 2) for x, y in outline]
    s.smooth_closed(ctx, inner)
    s.fill(ctx, s.vgradient(cy - ry, cy + ry, s.rgb(theme["grass"]), s.rgb(theme["grass_dark"])))
    return cx, cy, rx, ry


def mission_map(width, height, params):
    """A mission map: a river delta whose islands carry the mission buttons, three to an
    island (one island per group that opens together), mission 0 on the starting jetty, and
    a dotted ferry route from each mission to the next. The back button stands at (210, 670)."""
    theme = MAP_THEMES[params.get("theme", "standard")]
    positions = read_positions(params["positions"])
    horizon = int(params.get("horizon", 0))
    out = s.surface(width, height)
    ctx = s.context(out)
    ctx.rectangle(0, 0, W, H)
    s.fill(ctx, s.vgradient(0, H, s.rgb(theme["water_top"]), s.rgb(theme["water_bottom"])))
    if horizon:
        far_shore(ctx, horizon, theme)
    r = s.rng(7)
    for _ in range(420):
        cx, cy = r.uniform(0, W), r.uniform(horizon, H)
        ln = r.uniform(8, 22)
        ctx.move_to(cx - ln / 2, cy)
        ctx.curve_to(cx - ln / 4, cy - 2, cx + ln / 4, cy - 2, cx + ln / 2, cy)
        ctx.set_source_rgba(1, 1, 1, r.uniform(0.12, 0.3))
        ctx.set_line_width(1.3)
        ctx.stroke()
    groups = [positions[k:k + 3] for k in range(1, len(positions), 3)]
    # the ferry route under everything
    ctx.save()
    s.smooth_open(ctx, positions[:1] + positions[1:], 0.3)
    ctx.set_dash([2, 9])
    s.stroke(ctx, (1, 0.97, 0.85, 0.8), 3.0)
    ctx.restore()
    islands = []
    for g, group in enumerate(groups):
        islands.append(island(ctx, group, 36, 100 + g, theme))
    # decorations on the islands' ends, clear of the buttons
    for g, ((cx, cy, rx, ry), group) in enumerate(zip(islands, groups)):
        rr = s.rng(200 + g)
        s.grass_tufts(ctx, cx - rx * 0.6, cy + ry * 0.55, rx * 1.2, 300 + g, 5, 7, s.rgb(theme["grass_dark"]))
        end = min(group) if g % 2 == 0 else max(group)
        ex = end[0] + (-34 if g % 2 == 0 else 34)
        kind = rr.choice(("tree", "reeds", "rock"))
        if kind == "tree":
            s.tree(ctx, ex, end[1] + 10, 44, 400 + g, s.rgb(theme["tree"]), s.rgb(theme["tree_dark"]))
        elif kind == "reeds":
            s.reeds(ctx, ex - 12, end[1] + 14, 24, 500 + g, 4, 30, s.rgb(theme["grass_dark"]))
        else:
            s.ellipse(ctx, ex, end[1] + 6, 11, 8)
            s.fill_outline(ctx, s.vgradient(end[1] - 2, end[1] + 14, s.STONE_LIGHT, s.STONE_DARK), 1.6)
    # lily pads in open water, away from buttons and the back button
    pads = 0
    tries = 0
    while pads < 26 and tries < 2000:
        tries += 1
        x, y = r.uniform(20, W - 20), r.uniform(horizon + 20, H - 20)
        if any(abs(x - px) < 60 and abs(y - py) < 50 for px, py in positions):
            continue
        if any(((x - cx) / (rx + 14)) ** 2 + ((y - cy) / (ry + 14)) ** 2 < 1 for cx, cy, rx, ry in islands):
            continue
        if 190 < x < 410 and 650 < y < 760:
            continue
        lily_pad(ctx, x, y, r.uniform(8, 14), r.random() < 0.3)
        pads += 1
    # the starting jetty under mission 0
    x0, y0 = positions[0]
    s.shadow(ctx, W, H, lambda cc: s.rounded_rect(cc, x0 - 60, y0 - 28, 150, 56, 8), 5.0, 0, 4)
    s.plank(ctx, x0 - 60, y0 - 28, 150, 56, 8, 77, s.WOOD_LIGHT, s.WOOD_MID, 2.0, 3, True, False)
    for k in range(1, 6):
        ctx.move_to(x0 - 60 + k * 25, y0 - 26)
        ctx.line_to(x0 - 60 + k * 25, y0 + 26)
        s.stroke(ctx, (0.25, 0.15, 0.08, 0.35), 1.2)
    c.boat(ctx, 470, 728, 90)
    # a board for the back button to rest on
    s.shadow(ctx, W, H, lambda cc: s.rounded_rect(cc, 196, 672, 206, 80, 14), 6.0, 0, 5)
    s.rounded_rect(ctx, 196, 672, 206, 80, 14)
    s.fill(ctx, (0.1, 0.06, 0.02, 0.25))
    return out


def far_shore(ctx, horizon, theme):
    """The far bank at the top of a map: an evening sky with the sun low over the hills."""
    sky(ctx, W, horizon, s.rgb("#f3b27a"), s.rgb("#ffe3b0"))
    s.ellipse(ctx, 760, horizon - 70, 46, 46)
    s.fill(ctx, s.radial(760, horizon - 70, 90, (1, 0.92, 0.6, 1), (1, 0.8, 0.5, 0)))
    s.ellipse(ctx, 760, horizon - 70, 34, 34)
    s.fill(ctx, s.rgb("#fff1c2"))
    clouds(ctx, 61, 4, W, 20, horizon - 110, (0.5, 0.8), 0.75)
    hills(ctx, W, horizon - 6, 62, ((0.0, "#b98a8f", "#9a6f78"), (18.0, "#a9794a", "#855a30")))
    ctx.move_to(-10, horizon - 14)
    for i in range(12):
        ctx.curve_to(i * 90 + 30, horizon - 24, i * 90 + 60, horizon - 4, i * 90 + 90, horizon - 12)
    ctx.line_to(W + 10, horizon + 12)
    ctx.line_to(-10, horizon + 12)
    ctx.close_path()
    s.fill_outline(ctx, s.rgb(theme["sand"]), 1.8)
    for k, x in enumerate((60, 180, 330, 880, 980)):
        s.tree(ctx, x, horizon - 10, 70 + (k % 2) * 24, 70 + k, s.rgb(theme["tree"]), s.rgb(theme["tree_dark"]))


def mission_button(width, height, params):
    """A mission marker: a round wooden post top with a painted face; 'done' shows a golden
    star. Frames: normal, hover, pressed, disabled (locked, with a padlock)."""
    done = params.get("done", "no") == "yes"
    frames = 4
    fw = width // frames

    def draw(ctx, state, target):
        dy = 1.5 if state == s.PRESSED else 0.0
        cx, cy, rr = fw / 2.0, height / 2.0 - 1 + dy, fw / 2.0 - 4
        path = lambda cc: s.ellipse(cc, cx, cy, rr, rr)  # noqa: E731
        s.shadow(ctx, fw, height, path, 3.0, 0, 1.0 if state == s.PRESSED else 2.5)
        if state == s.HOVER:
            s.glow(ctx, fw, height, path, 5.0, (1.0, 0.9, 0.5, 0.9))
        path(ctx)
        light = state == s.HOVER
        s.fill(ctx, s.vgradient(cy - rr, cy + rr, s.lighter(s.WOOD_LIGHT, 0.15 if light else 0),
                                s.WOOD_MID))
        path(ctx)
        s.stroke(ctx, s.OUTLINE, 2.0)
        s.ellipse(ctx, cx, cy, rr * 0.68, rr * 0.68)
        s.fill_outline(ctx, s.radial(cx, cy - 4, rr, s.CREAM, s.PARCHMENT), 1.4)
        if done:
            s.star_path(ctx, cx, cy + 0.5, rr * 0.56, rr * 0.25)
            s.fill_outline(ctx, s.radial(cx - 2, cy - 3, rr * 0.6, s.SUN_LIGHT, s.SUN), 1.4)
        else:
            icons.flag(ctx, cx + 1, cy, rr * 1.05)
        if state == s.DISABLED:
            s.desaturate(target, 0.85, 0.75)
            # padlock
            lx, ly = cx + rr * 0.45, cy + rr * 0.35
            ctx.arc(lx, ly - 5, 4.5, math.pi, 2 * math.pi)
            s.stroke(ctx, s.OUTLINE, 2.6)
            s.rounded_rect(ctx, lx - 7, ly - 5, 14, 11, 2.5)
            s.fill_outline(ctx, s.rgb("#c9c2b0"), 1.4)

    return s.strip(fw, height, frames, lambda ctx, i, t: draw(ctx, i, t))


# ---- High scores, download browser, credits, win screen, splash --------------------------------

def dusk_riverside(ctx, seed, horizon=260, top="#4a6f9c", low="#f2c48a"):
    sky(ctx, W, horizon + 20, s.rgb(top), s.rgb(low))
    clouds(ctx, seed, 4, W, 30, horizon - 120, (0.5, 0.9), 0.55)
    hills(ctx, W, horizon, seed + 1, ((0.0, "#7b8fa6", "#60768f"), (24.0, "#5f8a55", "#466f3d")))
    pool(ctx, [(-20, horizon), (300, horizon + 6), (700, horizon - 2), (1044, horizon + 4)], seed + 2,
         s.rgb("#1b3d4c"), s.rgb("#3a7086"))


def board(ctx, x, y, w, h, seed, top=s.rgb("#7d5130"), bottom=s.rgb("#583519"), radius=14):
    s.shadow(ctx, W, H, lambda cc: s.rounded_rect(cc, x, y, w, h, radius), 7.0, 0, 6, (0.05, 0.03, 0.01, 0.55))
    s.plank(ctx, x, y, w, h, radius, seed, top, bottom, 2.4, 4, True, False)


def parchment(ctx, x, y, w, h, seed):
    path = lambda cc: s.rounded_rect(cc, x, y, w, h, 6)  # noqa: E731
    s.shadow(ctx, W, H, path, 4.0, 2, 3)
    path(ctx)
    s.fill(ctx, s.vgradient(y, y + h, s.CREAM, s.PARCHMENT))
    path(ctx)
    s.stroke(ctx, s.OUTLINE, 1.8)


def high_score_bk(width, height, params):
    """Two score tables: names (x 100) and scores (x 330 / 830) in black on rows 38 pixels
    apart from y 177; white column titles (200 / 700, 130) and title (330, 50); the totals'
    labels in white and values in black at y 578; buttons at y 660."""
    out = s.surface(width, height)
    ctx = s.context(out)
    dusk_riverside(ctx, 81)
    board(ctx, 305, 34, 340, 62, 82)
    for x0 in (80, 580):
        board(ctx, x0 - 10, 112, 384, 452, 83 + x0)
        parchment(ctx, x0 + 4, 160, 356, 392, 84 + x0)
        for i in range(10):
            y = 166 + 38 * i
            if i % 2 == 0:
                s.rounded_rect(ctx, x0 + 10, y, 344, 38, 4)
                s.fill(ctx, (0.85, 0.74, 0.5, 0.28))
            ctx.move_to(x0 + 12, y + 38)
            ctx.line_to(x0 + 352, y + 38)
            s.stroke(ctx, (0.4, 0.28, 0.15, 0.25), 1.0)
        ctx.move_to(x0 + 240, 168)
        ctx.line_to(x0 + 240, 548)
        s.stroke(ctx, (0.4, 0.28, 0.15, 0.35), 1.2)
        for nx, ny in ((x0 + 12, 166), (x0 + 352, 166)):
            s.nail(ctx, nx, ny, 3)
        # the total: a dark shelf with a light field for the number
        board(ctx, x0 - 30, 562, 384, 52, 85 + x0, radius=10)
        s.rounded_rect(ctx, x0 + 160, 572, 190, 30, 6)
        s.fill_outline(ctx, s.vgradient(572, 602, s.rgb("#efe2c4"), s.CREAM), 1.6)
    # trophy cups at the board's sides
    for cx in (40, 984):
        trophy(ctx, cx, 640, 56)
    return out


def trophy(ctx, cx, base, size):
    u = size / 100.0
    ctx.save()
    ctx.translate(cx, base)
    ctx.scale(u, u)
    s.rounded_rect(ctx, -30, -16, 60, 16, 4)
    s.fill_outline(ctx, s.WOOD_DARK, 2.4)
    s.rounded_rect(ctx, -8, -44, 16, 30, 3)
    s.fill_outline(ctx, s.SUN, 2.2)
    ctx.move_to(-36, -100)
    ctx.line_to(36, -100)
    ctx.curve_to(34, -60, 20, -44, 0, -44)
    ctx.curve_to(-20, -44, -34, -60, -36, -100)
    ctx.close_path()
    s.fill_outline(ctx, s.radial(-10, -84, 50, s.SUN_LIGHT, s.SUN), 2.4)
    for side in (-1, 1):
        ctx.move_to(side * 34, -92)
        ctx.curve_to(side * 56, -92, side * 54, -64, side * 24, -60)
        s.stroke(ctx, s.OUTLINE, 8)
        ctx.move_to(side * 34, -92)
        ctx.curve_to(side * 56, -92, side * 54, -64, side * 24, -60)
        s.stroke(ctx, s.SUN, 4.5)
    s.star_path(ctx, 0, -74, 14, 6)
    s.fill(ctx, (1, 1, 1, 0.6))
    ctx.restore()


def download_bk(width, height, params):
    """The puzzle exchange: a notice board for the 4 x 5 puzzle panels (x 85-915, y 150-595)
    and a shelf for the list kind buttons (y 640-700, white captions) and the buttons."""
    out = s.surface(width, height)
    ctx = s.context(out)
    sky(ctx, W, 200)
    clouds(ctx, 91, 5, W, 20, 100)
    hills(ctx, W, 170, 92)
    meadow(ctx, 0, 150, W, H - 150, 93)
    for tx, ts in ((40, 150), (990, 170), (150, 90), (880, 100)):
        s.tree(ctx, tx, 175, ts, 94 + tx)
    # two posts and the board
    for px in (90, 906):
        s.shadow(ctx, W, H, lambda cc, px=px: s.rounded_rect(cc, px, 110, 28, 600, 6), 5.0, 3, 4)
        s.plank(ctx, px, 110, 28, 600, 6, 95 + px, s.WOOD, s.WOOD_DARK, 2.2, 2, True, False)
    board(ctx, 66, 128, 892, 488, 96, s.rgb("#6e4527"), s.rgb("#4e301b"), 16)
    ctx.move_to(66, 128 + 244)
    ctx.line_to(958, 128 + 244)
    s.stroke(ctx, (0, 0, 0, 0.2), 1.4)
    # a little roof over the board
    s.polygon(ctx, [(40, 132), (512, 84), (984, 132), (984, 150), (512, 102), (40, 150)])
    s.fill_outline(ctx, s.vgradient(84, 150, s.BERRY, s.BERRY_DARK), 2.2)
    emblem(ctx, 512, 104, 26)
    # the shelf at the bottom
    board(ctx, 70, 628, 884, 110, 97, s.rgb("#6e4527"), s.rgb("#4e301b"), 14)
    s.reeds(ctx, -10, 768, 80, 98, 7, 90)
    s.reeds(ctx, 955, 768, 80, 99, 7, 90)
    return out


def night_sky(ctx, seed, horizon):
    sky(ctx, W, horizon + 20, s.rgb("#0f1f3d"), s.rgb("#2e4a78"))
    r = s.rng(seed)
    for _ in range(160):
        x, y = r.uniform(0, W), r.uniform(0, horizon - 20)
        rad = r.uniform(0.6, 1.8)
        s.ellipse(ctx, x, y, rad, rad)
        s.fill(ctx, (1, 1, 0.9, r.uniform(0.4, 0.95)))


def credit_bk(width, height, params):
    """The credits: a moonlit river; the white lines (font 1) stand at the top centre, in four
    blocks (280/220, 165-240), (690-735, 165-240), (220-300, 380-455), (755-765, 380-455) and
    at (355, 650)."""
    out = s.surface(width, height)
    ctx = s.context(out)
    horizon = 520
    night_sky(ctx, 101, horizon)
    s.ellipse(ctx, 880, 120, 60, 60)
    s.fill(ctx, s.radial(880, 120, 130, (1, 0.96, 0.8, 0.35), (1, 0.96, 0.8, 0)))
    s.ellipse(ctx, 880, 120, 42, 42)
    s.fill(ctx, s.radial(868, 108, 50, s.rgb("#fffbe6"), s.rgb("#f1e3b0")))
    hills(ctx, W, horizon, 102, ((0.0, "#22395a", "#1b2f4c"), (20.0, "#1c3a33", "#16302a")))
    pool(ctx, [(-20, horizon), (400, horizon + 8), (800, horizon - 4), (1044, horizon + 2)], 103,
         s.rgb("#0c1c2e"), s.rgb("#1d3a55"))
    # the moon's path on the water
    for k in range(14):
        y = horizon + 12 + k * 17
        w = 30 + k * 8
        s.rounded_rect(ctx, 880 - w / 2 + (k % 2) * 8, y, w, 3.5, 1.7)
        s.fill(ctx, (1, 0.95, 0.75, 0.55 - k * 0.03))
    r = s.rng(104)
    for _ in range(30):
        x, y = r.uniform(20, W - 20), r.uniform(horizon - 120, H - 20)
        s.ellipse(ctx, x, y, 7, 7)
        s.fill(ctx, s.radial(x, y, 7, (0.95, 1, 0.6, 0.7), (0.95, 1, 0.6, 0)))
        s.ellipse(ctx, x, y, 1.6, 1.6)
        s.fill(ctx, (1, 1, 0.8, 1))
    for tx, ts in ((60, 260), (170, 180), (960, 230)):
        silhouette_tree(ctx, tx, horizon + 8, ts)
    s.reeds(ctx, 300, H, 160, 105, 10, 90, s.rgb("#16302a"), True)
    s.reeds(ctx, 620, H, 120, 106, 8, 80, s.rgb("#16302a"), True)
    # a little moored boat with its lantern
    c.boat(ctx, 560, 600, 120)
    icons.lantern(ctx, 600, 556, 26)
    return out


def silhouette_tree(ctx, x, base, size):
    s.tree(ctx, x, base, size, int(x), s.rgb("#2c4a3c"), s.rgb("#16302a"))


def win_bk(width, height, params):
    """The win screen: a twilight sky for the fireworks and the two green lines (y 165, 230),
    the river with everyone cheering on the bank, and a cream ribbon for the black footer
    at (375, 700)."""
    out = s.surface(width, height)
    ctx = s.context(out)
    horizon = 470
    sky(ctx, W, horizon + 20, s.rgb("#1b1f4a"), s.rgb("#b0628a"))
    r = s.rng(111)
    for _ in range(90):
        x, y = r.uniform(0, W), r.uniform(0, horizon - 150)
        rad = r.uniform(0.6, 1.5)
        s.ellipse(ctx, x, y, rad, rad)
        s.fill(ctx, (1, 1, 0.9, r.uniform(0.3, 0.8)))
    hills(ctx, W, horizon, 112, ((0.0, "#4b3f6e", "#3a3260"), (20.0, "#35564a", "#2a463c")))
    pool(ctx, [(-20, horizon), (400, horizon + 6), (800, horizon - 4), (1044, horizon)], 113,
         s.rgb("#1a2946"), s.rgb("#3d5078"))
    # the near bank with the cheering crowd
    ctx.move_to(-20, 640)
    s.smooth_open(ctx, [(-20, 640), (200, 610), (500, 625), (800, 605), (1044, 630)])
    ctx.line_to(1044, 790)
    ctx.line_to(-20, 790)
    ctx.close_path()
    s.fill_outline(ctx, s.vgradient(600, 768, s.rgb("#4f7a3a"), s.rgb("#2f5226")), 2.0)
    c.draw(ctx, "fox", 120, 640, 70)
    c.draw(ctx, "hen", 210, 636, 55, flip=True)
    c.draw(ctx, "sheep", 300, 640, 70)
    c.draw(ctx, "dog", 720, 636, 70, flip=True)
    c.draw(ctx, "wolf", 860, 640, 70, flip=True)
    c.draw(ctx, "sack", 950, 642, 55)
    c.boat_with_crew(ctx, 512, 585, 200, ["hen"])
    # ribbon for the footer
    for side in (-1, 1):
        cx = 475 + side * 140
        s.polygon(ctx, [(cx - 24 * side, 694), (cx + 20 * side, 698), (cx + 8 * side, 712), (cx + 20 * side, 728),
                        (cx - 24 * side, 724)])
        s.fill_outline(ctx, s.PARCHMENT_DARK, 2.0)
    s.rounded_rect(ctx, 345, 690, 260, 36, 8)
    s.fill_outline(ctx, s.vgradient(690, 726, s.CREAM, s.PARCHMENT), 2.0)
    return out


def splash_publisher(width, height, params):
    """The publisher's card: Vellumcraft's quill-and-leaf seal on parchment."""
    out = s.surface(width, height)
    ctx = s.context(out)
    ctx.rectangle(0, 0, W, H)
    s.fill(ctx, s.radial(512, 360, 700, s.rgb("#fbf4e2"), s.rgb("#d9c396")))
    cx, cy = 512, 300
    s.ellipse(ctx, cx, cy, 130, 130)
    s.fill_outline(ctx, s.radial(cx, cy - 40, 170, s.TEAL_LIGHT, s.TEAL_DARK), 3.0)
    s.ellipse(ctx, cx, cy, 116, 116)
    s.stroke(ctx, s.rgb("#e8d9a8"), 3.0)
    icons.leaf(ctx, cx - 20, cy + 30, 170)
    # the quill
    ctx.move_to(cx + 70, cy - 90)
    ctx.curve_to(cx + 20, cy - 60, cx - 30, cy + 10, cx - 60, cy + 80)
    ctx.curve_to(cx - 20, cy + 20, cx + 40, cy - 30, cx + 70, cy - 90)
    s.fill_outline(ctx, s.CREAM, 2.4)
    ctx.move_to(cx + 66, cy - 84)
    ctx.line_to(cx - 56, cy + 76)
    s.stroke(ctx, s.OUTLINE, 1.6)
    lettering(ctx, "VELLUMCRAFT", cx, 530, 64, s.rgb("#2f6f7c"), s.rgb("#1b434b"), s.rgb("#f7edd5"), 6)
    lettering(ctx, "presents", cx, 590, 30, s.rgb("#7a4c29"), s.rgb("#5a361d"), s.rgb("#f7edd5"), 4)
    return out


def splash_title(width, height, params):
    """The title card: the river with the boatman ferrying his passengers, and the name."""
    out = s.surface(width, height)
    ctx = s.context(out)
    riverside(ctx, 121, horizon=330)
    pool(ctx, [(-20, 470), (300, 480), (700, 466), (1044, 474)], 122)
    s.tree(ctx, 90, 470, 220, 123)
    s.tree(ctx, 960, 470, 240, 124)
    s.tree(ctx, 230, 440, 120, 125)
    c.draw(ctx, "fox", 140, 480, 80)
    c.draw(ctx, "sheep", 880, 480, 80, flip=True)
    c.boat_with_crew(ctx, 512, 640, 300, ["hen", "sack"])
    for x, y, rr, f in ((180, 690, 20, True), (820, 700, 16, False), (700, 560, 14, True), (300, 580, 12, False)):
        lily_pad(ctx, x, y, rr, f)
    s.reeds(ctx, -10, 560, 120, 126, 9, 90)
    s.reeds(ctx, 910, 560, 120, 127, 9, 90)
    lettering(ctx, "Tidewick", 512, 200, 120, s.SUN_LIGHT, s.rgb("#f08a3c"), arc=20)
    return out


# ---- Characters and the game's icon ------------------------------------------------------------

def avatar(width, height, params):
    """One of the three river folk who present the mission panels, standing on a tuft of
    reeds: Moss the frog, Fern the heron, Reed the otter."""
    who = params.get("who", "frog")
    out = s.surface(width, height)
    ctx = s.context(out)
    base = height - 18
    s.ellipse(ctx, width / 2, base + 4, width * 0.36, 10)
    s.fill(ctx, (0.05, 0.1, 0.05, 0.3))
    s.reeds(ctx, width * 0.1, base + 10, width * 0.8, 3, 7, height * 0.35)
    ctx.move_to(width * 0.14, base + 8)
    ctx.curve_to(width * 0.2, base - 10, width * 0.8, base - 10, width * 0.86, base + 8)
    ctx.close_path()
    s.fill_outline(ctx, s.vgradient(base - 10, base + 8, s.MEADOW, s.MEADOW_DARK), 1.8)
    size = float(params.get("size", 100))
    {"frog": c.onlookers.frog, "heron": c.onlookers.heron, "otter": c.onlookers.otter}[who](ctx, width / 2, base, size)
    return out


def app_icon(width, height, params):
    """The game's icon: the emblem's boat on a round badge, readable from 48 pixels up."""
    out = s.surface(width, height)
    ctx = s.context(out)
    ctx.scale(width / 256.0, height / 256.0)
    cx, cy, r = 128, 128, 112
    path = lambda cc: s.ellipse(cc, cx, cy, r, r)  # noqa: E731
    path(ctx)
    s.fill(ctx, s.radial(cx, cy - 50, 170, s.rgb("#9ad8e0"), s.WATER_DEEP))
    ctx.save()
    path(ctx)
    ctx.clip()
    ctx.rectangle(0, 150, 256, 110)
    s.fill(ctx, s.vgradient(150, 256, s.WATER, s.WATER_DEEP))
    for k in range(3):
        yy = 160 + k * 24
        ctx.move_to(0, yy)
        for i in range(8):
            ctx.curve_to(i * 32 + 8, yy - 8, i * 32 + 24, yy - 8, i * 32 + 32, yy)
        s.stroke(ctx, (0.9, 0.97, 0.95, 0.75), 5)
    emblem_boat(ctx, 128, 178, 150)
    s.polygon(ctx, [(128, 46), (196, 142), (128, 146)])
    s.fill_outline(ctx, s.CREAM, 6)
    s.polygon(ctx, [(122, 62), (70, 142), (122, 146)])
    s.fill_outline(ctx, s.SUN_LIGHT, 6)
    ctx.restore()
    path(ctx)
    s.stroke(ctx, s.WOOD_LIGHT, 14)
    path(ctx)
    s.stroke(ctx, s.OUTLINE, 5)
    s.ellipse(ctx, cx, cy, r + 7, r + 7)
    s.stroke(ctx, s.OUTLINE, 4)
    return out


KINDS = {
    "avatar": avatar,
    "app_icon": app_icon,
    "high_score_bk": high_score_bk,
    "download_bk": download_bk,
    "credit_bk": credit_bk,
    "win_bk": win_bk,
    "splash_publisher": splash_publisher,
    "splash_title": splash_title,
    "mission_map": mission_map,
    "mission_button": mission_button,
    "gamebk": gamebk,
    "in_game_overlay": in_game_overlay,
    "main_menu": main_menu,
    "play_menu": play_menu,
    "overlay_branches": overlay_branches,
    "logo": logo,
}
