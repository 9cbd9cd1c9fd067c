"""The cast drawn in the interface pictures (help pages, splash, menus): the boatman and his
boat, a handful of animals and goods, all facing right, standing on (x, base) and about
'size' pixels tall, in the house style."""

import math

import style as s

FOX = s.rgb("#e07b39")
FOX_DARK = s.rgb("#b85a24")
WHITE_FUR = s.rgb("#fbf6ea")
WOOL = s.rgb("#f4efe2")
WOOL_SHADE = s.rgb("#d9d1bd")
FACE_DARK = s.rgb("#3e3530")
WOLF = s.rgb("#8c8f96")
WOLF_DARK = s.rgb("#62656c")
DOG = s.rgb("#b9824f")
DOG_DARK = s.rgb("#7d5430")
HEN = s.rgb("#fdfaf2")
COMB = s.rgb("#d9463a")
BEAK = s.rgb("#f2b23c")
SKIN = s.rgb("#f1c8a0")
SHIRT = s.rgb("#3f8793")
HAT = s.rgb("#e0b45a")


def _eye(ctx, x, y, r):
    s.ellipse(ctx, x, y, r, r * 1.15)
    s.fill(ctx, s.INK)
    s.ellipse(ctx, x + r * 0.35, y - r * 0.4, r * 0.38, r * 0.38)
    s.fill(ctx, (1, 1, 1, 0.95))


def _legs(ctx, xs, base, top, width, colour):
    for x in xs:
        s.rounded_rect(ctx, x - width / 2, top, width, base - top, width / 2)
        s.fill_outline(ctx, colour, 1.4)


def fox(ctx, x, base, size, flip=False):
    ctx.save()
    ctx.translate(x, base)
    if flip:
        ctx.scale(-1, 1)
    u = size / 100.0
    ctx.scale(u, u)
    # tail
    ctx.move_to(-30, -38)
    ctx.curve_to(-60, -40, -78, -70, -62, -88)
    ctx.curve_to(-52, -70, -38, -60, -22, -52)
    ctx.close_path()
    s.fill_outline(ctx, FOX, 2.2 / u * u)
    ctx.move_to(-62, -88)
    ctx.curve_to(-70, -78, -70, -70, -66, -66)
    ctx.curve_to(-60, -74, -58, -80, -62, -88)
    s.fill(ctx, WHITE_FUR)
    _legs(ctx, (-20, -8, 14, 26), 0, -26, 7, FOX_DARK)
    # body
    s.ellipse(ctx, 2, -38, 36, 20)
    s.fill_outline(ctx, s.vgradient(-58, -18, FOX, FOX_DARK), 2.2)
    # head
    ctx.move_to(22, -56)
    ctx.curve_to(26, -80, 52, -84, 56, -68)
    ctx.line_to(74, -58)
    ctx.curve_to(70, -50, 56, -46, 44, -44)
    ctx.curve_to(32, -42, 22, -46, 22, -56)
    ctx.close_path()
    s.fill_outline(ctx, FOX, 2.2)
    # chest
    ctx.move_to(44, -46)
    ctx.curve_to(52, -47, 64, -50, 72, -57)
    ctx.curve_to(66, -44, 52, -40, 44, -46)
    s.fill(ctx, WHITE_FUR)
    # ears
    for ex in (30, 44):
        s.polygon(ctx, [(ex - 7, -74), (ex - 2, -94), (ex + 6, -76)])
        s.fill_outline(ctx, FOX_DARK, 2.0)
    s.ellipse(ctx, 74, -58, 3.2, 2.6)
    s.fill(ctx, s.INK)
    _eye(ctx, 50, -66, 3.2)
    ctx.restore()


def hen(ctx, x, base, size, flip=False):
    ctx.save()
    ctx.translate(x, base)
    if flip:
        ctx.scale(-1, 1)
    u = size / 100.0
    ctx.scale(u, u)
    for lx in (-6, 8):
        ctx.move_to(lx, -18)
        ctx.line_to(lx, 0)
        ctx.move_to(lx - 5, 0)
        ctx.line_to(lx + 6, 0)
        s.stroke(ctx, s.darker(BEAK, 0.15), 3.0)
    # tail feathers
    ctx.move_to(-26, -40)
    ctx.curve_to(-44, -62, -40, -80, -30, -76)
    ctx.curve_to(-26, -64, -20, -56, -14, -50)
    ctx.close_path()
    s.fill_outline(ctx, s.rgb("#e9e2d0"), 2.0)
    s.ellipse(ctx, 0, -38, 30, 22)
    s.fill_outline(ctx, s.vgradient(-60, -16, HEN, s.rgb("#e6dcc6")), 2.2)
    # wing
    ctx.move_to(-14, -40)
    ctx.curve_to(-4, -52, 14, -46, 12, -32)
    ctx.curve_to(2, -28, -10, -30, -14, -40)
    s.fill_outline(ctx, s.rgb("#ece4d2"), 1.6)
    # head
    s.ellipse(ctx, 22, -62, 13, 14)
    s.fill_outline(ctx, HEN, 2.0)
    for cx, cy, r in ((16, -77, 5), (22, -79, 5.5), (28, -76, 4.5)):
        s.ellipse(ctx, cx, cy, r, r)
    s.fill_outline(ctx, COMB, 1.6)
    s.polygon(ctx, [(33, -64), (44, -60), (33, -56)])
    s.fill_outline(ctx, BEAK, 1.6)
    s.ellipse(ctx, 31, -52, 3.5, 5)
    s.fill_outline(ctx, COMB, 1.2)
    _eye(ctx, 25, -65, 2.6)
    ctx.restore()


def sheep(ctx, x, base, size, flip=False):
    ctx.save()
    ctx.translate(x, base)
    if flip:
        ctx.scale(-1, 1)
    u = size / 100.0
    ctx.scale(u, u)
    _legs(ctx, (-24, -10, 12, 24), 0, -24, 7, FACE_DARK)
    puffs = [(-34, -46, 14), (-20, -58, 16), (0, -62, 17), (20, -58, 16), (32, -46, 14), (20, -32, 16),
             (0, -30, 17), (-20, -32, 16)]
    for px, py, pr in puffs:
        s.ellipse(ctx, px, py, pr, pr)
    s.ellipse(ctx, 0, -46, 34, 20)
    s.union_outline(ctx, WOOL, 2.2)
    for px, py, pr in puffs[1:4]:
        ctx.arc(px, py + 3, pr * 0.6, math.pi * 1.15, math.pi * 1.85)
        s.stroke(ctx, WOOL_SHADE, 1.6)
    # head
    s.ellipse(ctx, 40, -58, 13, 16)
    s.fill_outline(ctx, FACE_DARK, 2.0)
    s.ellipse(ctx, 30, -68, 8, 4)
    s.fill_outline(ctx, FACE_DARK, 1.6)
    s.ellipse(ctx, 38, -74, 9, 6)
    s.fill(ctx, WOOL)
    _eye(ctx, 44, -62, 2.6)
    ctx.restore()


def wolf(ctx, x, base, size, flip=False):
    ctx.save()
    ctx.translate(x, base)
    if flip:
        ctx.scale(-1, 1)
    u = size / 100.0
    ctx.scale(u, u)
    ctx.move_to(-30, -46)
    ctx.curve_to(-52, -50, -66, -40, -70, -30)
    ctx.curve_to(-56, -34, -44, -34, -28, -36)
    ctx.close_path()
    s.fill_outline(ctx, WOLF_DARK, 2.0)
    _legs(ctx, (-22, -10, 14, 26), 0, -30, 7, WOLF_DARK)
    s.ellipse(ctx, 2, -44, 36, 20)
    s.fill_outline(ctx, s.vgradient(-64, -24, WOLF, WOLF_DARK), 2.2)
    ctx.move_to(24, -60)
    ctx.curve_to(26, -84, 54, -88, 58, -72)
    ctx.line_to(80, -62)
    ctx.curve_to(76, -52, 60, -50, 46, -48)
    ctx.curve_to(32, -46, 24, -50, 24, -60)
    ctx.close_path()
    s.fill_outline(ctx, WOLF, 2.2)
    ctx.move_to(46, -50)
    ctx.curve_to(56, -51, 70, -54, 78, -60)
    ctx.curve_to(72, -48, 56, -44, 46, -50)
    s.fill(ctx, s.rgb("#e4e4e0"))
    for ex in (32, 46):
        s.polygon(ctx, [(ex - 7, -78), (ex - 1, -98), (ex + 6, -80)])
        s.fill_outline(ctx, WOLF_DARK, 2.0)
    s.ellipse(ctx, 80, -62, 3.4, 2.8)
    s.fill(ctx, s.INK)
    _eye(ctx, 52, -70, 3.0)
    ctx.move_to(46, -75)
    ctx.line_to(56, -73)
    s.stroke(ctx, s.INK, 1.6)
    ctx.restore()


def dog(ctx, x, base, size, flip=False):
    ctx.save()
    ctx.translate(x, base)
    if flip:
        ctx.scale(-1, 1)
    u = size / 100.0
    ctx.scale(u, u)
    ctx.move_to(-30, -44)
    ctx.curve_to(-44, -52, -50, -66, -46, -74)
    ctx.curve_to(-40, -64, -34, -56, -24, -50)
    s.stroke(ctx, s.OUTLINE, 7.5)
    ctx.move_to(-30, -44)
    ctx.curve_to(-44, -52, -50, -66, -46, -74)
    ctx.curve_to(-40, -64, -34, -56, -24, -50)
    s.stroke(ctx, DOG, 4.5)
    _legs(ctx, (-22, -10, 14, 26), 0, -30, 8, DOG_DARK)
    s.ellipse(ctx, 2, -44, 34, 20)
    s.fill_outline(ctx, s.vgradient(-64, -24, DOG, DOG_DARK), 2.2)
    s.ellipse(ctx, 38, -66, 20, 18)
    s.fill_outline(ctx, DOG, 2.2)
    s.ellipse(ctx, 54, -60, 12, 9)
    s.fill_outline(ctx, s.rgb("#e8cfa8"), 1.8)
    s.ellipse(ctx, 63, -63, 4, 3.2)
    s.fill(ctx, s.INK)
    ctx.move_to(26, -80)
    ctx.curve_to(16, -80, 12, -64, 18, -54)
    ctx.curve_to(24, -58, 28, -68, 30, -76)
    ctx.close_path()
    s.fill_outline(ctx, DOG_DARK, 1.8)
    _eye(ctx, 44, -70, 3.0)
    # collar
    ctx.move_to(22, -52)
    ctx.curve_to(28, -46, 36, -46, 42, -50)
    s.stroke(ctx, s.BERRY, 4.0)
    ctx.restore()


def sack(ctx, x, base, size, colour=None):
    """A sack of grain."""
    ctx.save()
    ctx.translate(x, base)
    u = size / 100.0
    ctx.scale(u, u)
    colour = colour or s.rgb("#d9c08a")
    ctx.move_to(-30, 0)
    ctx.curve_to(-40, -30, -30, -62, -14, -72)
    ctx.line_to(14, -72)
    ctx.curve_to(30, -62, 40, -30, 30, 0)
    ctx.close_path()
    s.fill_outline(ctx, s.vgradient(-72, 0, s.lighter(colour, 0.1), s.darker(colour, 0.15)), 2.2)
    ctx.move_to(-14, -72)
    ctx.curve_to(-20, -84, -6, -92, 0, -84)
    ctx.curve_to(6, -92, 20, -84, 14, -72)
    s.fill_outline(ctx, s.lighter(colour, 0.05), 2.0)
    ctx.move_to(-16, -70)
    ctx.line_to(16, -70)
    s.stroke(ctx, s.CATTAIL, 3.0)
    for gx, gy in ((-6, -40), (4, -34), (-2, -26), (8, -46)):
        s.ellipse(ctx, gx, gy, 2.2, 3.2)
        s.fill(ctx, s.SUN)
    ctx.restore()


def cabbage(ctx, x, base, size):
    ctx.save()
    ctx.translate(x, base)
    u = size / 100.0
    ctx.scale(u, u)
    s.ellipse(ctx, 0, -40, 40, 38)
    s.fill_outline(ctx, s.radial(-8, -52, 50, s.MEADOW_LIGHT, s.MEADOW_DARK), 2.2)
    for a in (-0.9, -0.3, 0.3, 0.9):
        ctx.move_to(0, -8)
        ctx.curve_to(math.sin(a) * 30, -30, math.sin(a) * 36, -56, math.sin(a) * 20, -74)
        s.stroke(ctx, (0.25, 0.4, 0.15, 0.7), 1.6)
    ctx.restore()


def boat(ctx, x, base, length, seats=2):
    """A rowing boat seen from the side, its keel on base, centred on x."""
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


def boatman(ctx, x, base, size, oar=True):
    """The boatman sitting, seen from the side, facing right; base is his seat."""
    u = size / 100.0
    ctx.save()
    ctx.translate(x, base)
    ctx.scale(u, u)
    if oar:
        ctx.move_to(-26, -64)
        ctx.line_to(40, 30)
        s.stroke(ctx, s.OUTLINE, 7)
        ctx.move_to(-26, -64)
        ctx.line_to(40, 30)
        s.stroke(ctx, s.WOOD_LIGHT, 4)
        s.ellipse(ctx, 42, 32, 6, 12)
        s.fill_outline(ctx, s.WOOD_LIGHT, 1.8)
    # body
    ctx.move_to(-20, 0)
    ctx.curve_to(-24, -30, -18, -56, 0, -58)
    ctx.curve_to(18, -56, 22, -30, 18, 0)
    ctx.close_path()
    s.fill_outline(ctx, s.vgradient(-58, 0, s.lighter(SHIRT, 0.1), s.darker(SHIRT, 0.2)), 2.2)
    # head
    s.ellipse(ctx, 2, -72, 15, 16)
    s.fill_outline(ctx, SKIN, 2.0)
    # beard
    ctx.move_to(-6, -66)
    ctx.curve_to(-4, -52, 14, -52, 16, -66)
    ctx.curve_to(10, -60, 0, -60, -6, -66)
    s.fill_outline(ctx, s.rgb("#8a5a3a"), 1.4)
    # hat
    s.ellipse(ctx, 2, -84, 26, 6)
    s.fill_outline(ctx, HAT, 2.0)
    ctx.move_to(-12, -84)
    ctx.curve_to(-12, -100, 16, -100, 16, -84)
    ctx.close_path()
    s.fill_outline(ctx, HAT, 2.0)
    ctx.rectangle(-12, -90, 28, 4)
    s.fill(ctx, s.BERRY)
    _eye(ctx, 9, -74, 2.4)
    s.ellipse(ctx, 16, -70, 3, 2.6)
    s.fill_outline(ctx, s.rgb("#e3a57d"), 1.0)
    # arm to the oar
    ctx.move_to(4, -40)
    ctx.curve_to(-6, -36, -14, -44, -20, -54)
    s.stroke(ctx, s.OUTLINE, 9)
    ctx.move_to(4, -40)
    ctx.curve_to(-6, -36, -14, -44, -20, -54)
    s.stroke(ctx, SHIRT, 6)
    s.ellipse(ctx, -20, -55, 5, 5)
    s.fill_outline(ctx, SKIN, 1.4)
    ctx.restore()


def boat_with_crew(ctx, x, base, length, passengers=(), size=None):
    """The boat with the boatman at the stern and passengers standing in it."""
    size = size or length * 0.55
    h = length * 0.24
    boatman(ctx, x - length * 0.3, base - h * 0.55, size)
    for i, (kind, scale) in enumerate(passengers):
        px = x - length * 0.02 + i * length * 0.27
        draw(ctx, kind, px, base - h * 0.8, size * scale)
    boat(ctx, x, base, length)


def frog(ctx, x, base, size):
    """Moss, a frog: round, green, friendly."""
    ctx.save()
    ctx.translate(x, base)
    u = size / 100.0
    ctx.scale(u, u)
    for side in (-1, 1):
        s.ellipse(ctx, side * 26, -10, 20, 10)
        s.fill_outline(ctx, s.MEADOW_DARK, 2.0)
    s.ellipse(ctx, 0, -40, 38, 34)
    s.fill_outline(ctx, s.radial(-10, -56, 50, s.MEADOW_LIGHT, s.MEADOW), 2.4)
    s.ellipse(ctx, 0, -30, 24, 20)
    s.fill(ctx, s.rgb("#e8efb0"))
    for side in (-1, 1):
        s.ellipse(ctx, side * 18, -74, 13, 13)
        s.fill_outline(ctx, s.MEADOW, 2.2)
        s.ellipse(ctx, side * 18, -74, 8, 8)
        s.fill(ctx, (1, 1, 1, 1))
        _eye(ctx, side * 18 + 2, -73, 4)
    ctx.arc(0, -52, 16, 0.25 * math.pi, 0.75 * math.pi)
    s.stroke(ctx, s.INK, 2.2)
    for side in (-1, 1):
        s.ellipse(ctx, side * 24, -50, 5, 3)
        s.fill(ctx, (0.95, 0.5, 0.45, 0.5))
    ctx.restore()


def heron(ctx, x, base, size):
    """Fern, a heron: tall, blue-grey, wise."""
    ctx.save()
    ctx.translate(x, base)
    u = size / 100.0
    ctx.scale(u, u)
    for lx in (-6, 6):
        ctx.move_to(lx, -40)
        ctx.line_to(lx, 0)
        s.stroke(ctx, s.OUTLINE, 4.2)
        ctx.move_to(lx, -40)
        ctx.line_to(lx, 0)
        s.stroke(ctx, s.SUN, 2.4)
    ctx.move_to(-22, -48)
    ctx.curve_to(-30, -70, -6, -86, 12, -78)
    ctx.curve_to(22, -72, 18, -52, 8, -44)
    ctx.curve_to(-4, -36, -18, -38, -22, -48)
    ctx.close_path()
    s.fill_outline(ctx, s.vgradient(-86, -38, s.rgb("#b9c9d6"), s.rgb("#7f97ab")), 2.2)
    ctx.move_to(-26, -50)
    ctx.curve_to(-40, -50, -44, -42, -40, -38)
    ctx.curve_to(-32, -42, -26, -44, -22, -44)
    s.fill_outline(ctx, s.rgb("#5f7689"), 1.6)
    ctx.move_to(6, -80)
    ctx.curve_to(10, -100, -6, -108, 4, -122)
    s.stroke(ctx, s.OUTLINE, 9)
    ctx.move_to(6, -80)
    ctx.curve_to(10, -100, -6, -108, 4, -122)
    s.stroke(ctx, s.rgb("#d9e3ea"), 6)
    s.ellipse(ctx, 8, -126, 10, 9)
    s.fill_outline(ctx, s.rgb("#d9e3ea"), 2.0)
    s.polygon(ctx, [(16, -129), (42, -125), (16, -122)])
    s.fill_outline(ctx, s.SUN, 1.6)
    ctx.move_to(2, -132)
    ctx.curve_to(-8, -134, -16, -130, -22, -126)
    s.stroke(ctx, s.INK, 2.0)
    _eye(ctx, 10, -128, 2.2)
    ctx.restore()


def otter(ctx, x, base, size):
    """Reed, an otter: brown, cheerful, standing up."""
    ctx.save()
    ctx.translate(x, base)
    u = size / 100.0
    ctx.scale(u, u)
    ctx.move_to(-14, -10)
    ctx.curve_to(-40, -8, -50, 4, -30, 4)
    ctx.curve_to(-20, 4, -10, 0, -6, -4)
    s.fill_outline(ctx, s.WOOD_DARK, 2.0)
    for fx in (-10, 10):
        s.ellipse(ctx, fx, -3, 9, 5)
        s.fill_outline(ctx, s.WOOD_DARK, 1.8)
    ctx.move_to(-22, -6)
    ctx.curve_to(-30, -50, -20, -84, 0, -86)
    ctx.curve_to(20, -84, 30, -50, 22, -6)
    ctx.close_path()
    s.fill_outline(ctx, s.vgradient(-86, -6, s.rgb("#a8703f"), s.rgb("#7a4c29")), 2.4)
    ctx.move_to(-12, -14)
    ctx.curve_to(-16, -44, -8, -66, 0, -66)
    ctx.curve_to(8, -66, 16, -44, 12, -14)
    ctx.close_path()
    s.fill(ctx, s.rgb("#e8cfa8"))
    s.ellipse(ctx, 0, -96, 20, 17)
    s.fill_outline(ctx, s.rgb("#a8703f"), 2.2)
    for ex in (-16, 16):
        s.ellipse(ctx, ex, -108, 5, 5)
        s.fill_outline(ctx, s.rgb("#7a4c29"), 1.6)
    s.ellipse(ctx, 0, -90, 11, 8)
    s.fill(ctx, s.rgb("#e8cfa8"))
    s.ellipse(ctx, 0, -94, 4, 3)
    s.fill(ctx, s.INK)
    ctx.arc(0, -92, 6, 0.2 * math.pi, 0.8 * math.pi)
    s.stroke(ctx, s.INK, 1.6)
    _eye(ctx, -7, -101, 2.6)
    _eye(ctx, 7, -101, 2.6)
    for side in (-1, 1):
        for k in (-1, 1):
            ctx.move_to(side * 8, -90 + k * 2)
            ctx.line_to(side * 22, -92 + k * 4)
        s.stroke(ctx, (0.2, 0.12, 0.06, 0.6), 1.0)
    # waving arm
    ctx.move_to(18, -60)
    ctx.curve_to(30, -70, 36, -84, 34, -96)
    s.stroke(ctx, s.OUTLINE, 10)
    ctx.move_to(18, -60)
    ctx.curve_to(30, -70, 36, -84, 34, -96)
    s.stroke(ctx, s.rgb("#96643a"), 7)
    ctx.restore()


DRAW = {"fox": fox, "hen": hen, "sheep": sheep, "wolf": wolf, "dog": dog}


def draw(ctx, kind, x, base, size, flip=False):
    if kind in DRAW:
        DRAW[kind](ctx, x, base, size, flip)
    elif kind == "sack":
        sack(ctx, x, base, size)
    elif kind == "cabbage":
        cabbage(ctx, x, base, size)
    else:
        raise KeyError(kind)
