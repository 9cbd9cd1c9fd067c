"""The river folk who watch the crossings: Moss the frog, Fern the heron and Reed the otter. The
level shows them as onlookers behind the bank; the mission panels and story pictures show them
larger. Each stands on (x, base), about 'size' pixels tall."""

import math

import style as s


def _eye(ctx, x, y, r):
    s.ellipse(ctx, x, y, r, r * 1.15)
    s.fill(ctx, s.INK)
    s.ellipse(ctx, x + r * 0.35, y - r * 0.4, r * 0.38, r * 0.38)
    s.fill(ctx, (1, 1, 1, 0.95))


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
