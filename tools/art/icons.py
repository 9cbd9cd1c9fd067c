"""Small icons drawn on buttons and in pictures, centred on (cx, cy) within a square of the
given size: arrows, triangles, the boat, footsteps, the send-off flag, the bell, a leaf, the
hint lantern, the restart arrow, the exit door, the help sign and the undo and redo hooks."""

import math

import style as s


def _arrow(ctx, cx, cy, size, angle, colour):
    ctx.save()
    ctx.translate(cx, cy)
    ctx.rotate(angle)
    u = size / 2.0
    pts = [(-u * 0.8, -u * 0.22), (u * 0.05, -u * 0.22), (u * 0.05, -u * 0.62), (u * 0.85, 0),
           (u * 0.05, u * 0.62), (u * 0.05, u * 0.22), (-u * 0.8, u * 0.22)]
    s.polygon(ctx, pts)
    s.fill_outline(ctx, colour, max(1.2, size * 0.06))
    ctx.restore()


def _triangle(ctx, cx, cy, size, angle, colour):
    ctx.save()
    ctx.translate(cx, cy)
    ctx.rotate(angle)
    u = size / 2.0
    s.polygon(ctx, [(-u * 0.5, -u * 0.75), (u * 0.7, 0), (-u * 0.5, u * 0.75)])
    s.fill_outline(ctx, colour, max(1.0, size * 0.08))
    ctx.restore()


def boat(ctx, cx, cy, size, colour=None):
    u = size / 2.0
    ctx.move_to(cx - u * 0.95, cy - u * 0.05)
    ctx.line_to(cx + u * 0.95, cy - u * 0.05)
    ctx.curve_to(cx + u * 0.8, cy + u * 0.45, cx + u * 0.5, cy + u * 0.5, cx, cy + u * 0.5)
    ctx.curve_to(cx - u * 0.5, cy + u * 0.5, cx - u * 0.8, cy + u * 0.45, cx - u * 0.95, cy - u * 0.05)
    ctx.close_path()
    s.fill_outline(ctx, s.vgradient(cy - u * 0.1, cy + u * 0.5, s.WOOD_LIGHT, s.WOOD_MID), max(1.2, size * 0.05))
    # an oar
    ctx.move_to(cx - u * 0.2, cy - u * 0.75)
    ctx.line_to(cx + u * 0.45, cy + u * 0.3)
    s.stroke(ctx, s.OUTLINE, max(2.5, size * 0.1))
    ctx.move_to(cx - u * 0.2, cy - u * 0.75)
    ctx.line_to(cx + u * 0.45, cy + u * 0.3)
    s.stroke(ctx, s.WOOD_LIGHT, max(1.2, size * 0.05))


def footprint(ctx, x, y, scale, angle):
    ctx.save()
    ctx.translate(x, y)
    ctx.rotate(angle)
    s.ellipse(ctx, 0, 0, 3.2 * scale, 5.2 * scale)
    for k, (tx, ty) in enumerate(((-2.6, -7.2), (0, -8.2), (2.6, -7.2))):
        s.ellipse(ctx, tx * scale, ty * scale, 1.2 * scale, 1.4 * scale)
    s.fill(ctx, s.CREAM)
    ctx.restore()


def steps(ctx, cx, cy, size):
    sc = size / 28.0
    footprint(ctx, cx - size * 0.3, cy + size * 0.12, sc, math.pi / 2)
    footprint(ctx, cx - size * 0.02, cy - size * 0.12, sc, math.pi / 2)
    _arrow(ctx, cx + size * 0.3, cy + size * 0.12, size * 0.42, 0, s.SUN_LIGHT)


def flag(ctx, cx, cy, size):
    u = size / 2.0
    ctx.move_to(cx - u * 0.45, cy + u * 0.85)
    ctx.line_to(cx - u * 0.45, cy - u * 0.85)
    s.stroke(ctx, s.OUTLINE, max(2.4, size * 0.09))
    ctx.move_to(cx - u * 0.45, cy + u * 0.85)
    ctx.line_to(cx - u * 0.45, cy - u * 0.85)
    s.stroke(ctx, s.WOOD_LIGHT, max(1.0, size * 0.04))
    ctx.move_to(cx - u * 0.4, cy - u * 0.8)
    ctx.curve_to(cx, cy - u * 1.0, cx + u * 0.3, cy - u * 0.55, cx + u * 0.75, cy - u * 0.7)
    ctx.line_to(cx + u * 0.7, cy - u * 0.05)
    ctx.curve_to(cx + u * 0.3, cy + u * 0.05, cx, cy - u * 0.35, cx - u * 0.4, cy - u * 0.15)
    ctx.close_path()
    s.fill_outline(ctx, s.SUN_LIGHT, max(1.2, size * 0.05))


def bell(ctx, cx, cy, size):
    u = size / 2.0
    ctx.move_to(cx - u * 0.75, cy + u * 0.45)
    ctx.curve_to(cx - u * 0.55, cy + u * 0.3, cx - u * 0.6, cy - u * 0.75, cx, cy - u * 0.75)
    ctx.curve_to(cx + u * 0.6, cy - u * 0.75, cx + u * 0.55, cy + u * 0.3, cx + u * 0.75, cy + u * 0.45)
    ctx.close_path()
    s.fill_outline(ctx, s.radial(cx - u * 0.2, cy - u * 0.3, u, s.SUN_LIGHT, s.SUN), max(1.2, size * 0.06))
    s.ellipse(ctx, cx, cy + u * 0.62, u * 0.18, u * 0.18)
    s.fill_outline(ctx, s.SUN, max(1.0, size * 0.05))
    s.ellipse(ctx, cx, cy - u * 0.85, u * 0.14, u * 0.14)
    s.fill_outline(ctx, s.SUN, max(1.0, size * 0.05))


def leaf(ctx, cx, cy, size, flip=False):
    ctx.save()
    ctx.translate(cx, cy)
    if flip:
        ctx.scale(-1, 1)
    u = size / 2.0
    ctx.move_to(-u * 0.9, u * 0.2)
    ctx.curve_to(-u * 0.4, -u * 0.8, u * 0.5, -u * 0.7, u * 0.95, -u * 0.5)
    ctx.curve_to(u * 0.6, u * 0.3, -u * 0.2, u * 0.7, -u * 0.9, u * 0.2)
    ctx.close_path()
    s.fill_outline(ctx, s.vgradient(-u, u, s.MEADOW_LIGHT, s.MEADOW_DARK), 1.4)
    ctx.move_to(-u * 0.8, u * 0.15)
    ctx.curve_to(-u * 0.2, -u * 0.15, u * 0.3, -u * 0.35, u * 0.85, -u * 0.45)
    s.stroke(ctx, (0.2, 0.35, 0.12, 0.7), 1.0)
    ctx.restore()


def lantern(ctx, cx, cy, size):
    u = size / 2.0
    s.ellipse(ctx, cx, cy + u * 0.05, u * 0.75, u * 0.75)
    s.fill(ctx, s.radial(cx, cy, u * 0.8, (1, 0.93, 0.6, 0.8), (1, 0.85, 0.4, 0.0)))
    s.rounded_rect(ctx, cx - u * 0.38, cy - u * 0.45, u * 0.76, u * 0.95, u * 0.2)
    s.fill_outline(ctx, s.radial(cx, cy, u * 0.6, (1, 0.98, 0.8, 1), s.SUN), max(1.2, size * 0.05))
    s.rounded_rect(ctx, cx - u * 0.5, cy - u * 0.62, u * 1.0, u * 0.2, u * 0.08)
    s.fill_outline(ctx, s.WOOD_DARK, max(1.0, size * 0.04))
    s.rounded_rect(ctx, cx - u * 0.5, cy + u * 0.48, u * 1.0, u * 0.2, u * 0.08)
    s.fill_outline(ctx, s.WOOD_DARK, max(1.0, size * 0.04))
    ctx.move_to(cx - u * 0.25, cy - u * 0.62)
    ctx.curve_to(cx - u * 0.25, cy - u * 1.0, cx + u * 0.25, cy - u * 1.0, cx + u * 0.25, cy - u * 0.62)
    s.stroke(ctx, s.OUTLINE, max(1.2, size * 0.05))


def restart(ctx, cx, cy, size):
    u = size / 2.0
    ctx.arc(cx, cy, u * 0.6, math.radians(-60), math.radians(230))
    s.stroke(ctx, s.OUTLINE, max(4.0, size * 0.22))
    ctx.arc(cx, cy, u * 0.6, math.radians(-60), math.radians(230))
    s.stroke(ctx, s.CREAM, max(2.0, size * 0.12))
    a = math.radians(-60)
    tx, ty = cx + math.cos(a) * u * 0.6, cy + math.sin(a) * u * 0.6
    ctx.save()
    ctx.translate(tx, ty)
    ctx.rotate(a + math.pi / 2 + 0.3)
    s.polygon(ctx, [(-u * 0.35, -u * 0.05), (u * 0.35, -u * 0.05), (0, u * 0.45)])
    ctx.restore()
    s.fill_outline(ctx, s.CREAM, max(1.0, size * 0.05))


def door(ctx, cx, cy, size):
    u = size / 2.0
    s.rounded_rect(ctx, cx - u * 0.55, cy - u * 0.85, u * 0.9, u * 1.7, u * 0.1)
    s.fill_outline(ctx, s.WOOD_DARK, max(1.2, size * 0.05))
    s.polygon(ctx, [(cx - u * 0.55, cy - u * 0.85), (cx + u * 0.05, cy - u * 0.65),
                    (cx + u * 0.05, cy + u * 1.0), (cx - u * 0.55, cy + u * 0.85)])
    s.fill_outline(ctx, s.WOOD_LIGHT, max(1.2, size * 0.05))
    _arrow(ctx, cx + u * 0.45, cy, u * 0.9, 0, s.SUN_LIGHT)


def question(ctx, cx, cy, size):
    u = size / 2.0
    s.ellipse(ctx, cx, cy, u * 0.85, u * 0.85)
    s.fill_outline(ctx, s.TEAL, max(1.2, size * 0.05))
    ctx.move_to(cx - u * 0.3, cy - u * 0.25)
    ctx.curve_to(cx - u * 0.3, cy - u * 0.7, cx + u * 0.35, cy - u * 0.7, cx + u * 0.35, cy - u * 0.3)
    ctx.curve_to(cx + u * 0.35, cy, cx, cy, cx, cy + u * 0.2)
    s.stroke(ctx, s.CREAM, max(2.0, size * 0.12))
    s.ellipse(ctx, cx, cy + u * 0.5, u * 0.1, u * 0.1)
    s.fill(ctx, s.CREAM)


def turn_back(ctx, cx, cy, size, flip=False):
    """A hooked arrow over the top, its head down at the left: undo; mirrored, redo."""
    ctx.save()
    ctx.translate(cx, cy + size * 0.08)
    if flip:
        ctx.scale(-1, 1)
    u = size / 2.0
    r = u * 0.55
    for colour, width in ((s.OUTLINE, max(4.0, size * 0.22)), (s.CREAM, max(2.0, size * 0.12))):
        ctx.arc_negative(0, 0, r, math.radians(40), -math.pi)
        s.stroke(ctx, colour, width)
    h = u * 0.36
    s.polygon(ctx, [(-r - h, -h * 0.15), (-r + h, -h * 0.15), (-r, h * 0.95)])
    s.fill_outline(ctx, s.CREAM, max(1.0, size * 0.05))
    ctx.restore()


def draw(ctx, name, cx, cy, size, colour=None, flip=False):
    colour = colour or s.CREAM
    arrows = {"right": 0, "down": math.pi / 2, "left": math.pi, "up": -math.pi / 2}
    if name in arrows:
        _arrow(ctx, cx, cy, size, arrows[name], colour)
    elif name.startswith("tri_"):
        _triangle(ctx, cx, cy, size, arrows[name[4:]], colour)
    elif name == "boat":
        boat(ctx, cx - size * 0.12, cy + size * 0.05, size * 0.8)
        _arrow(ctx, cx + size * 0.34, cy - size * 0.22, size * 0.4, 0, s.SUN_LIGHT)
    elif name == "steps":
        steps(ctx, cx, cy, size)
    elif name == "flag":
        flag(ctx, cx, cy, size)
    elif name == "bell":
        bell(ctx, cx, cy, size)
    elif name == "leaf":
        leaf(ctx, cx, cy, size, flip)
    elif name == "lantern":
        lantern(ctx, cx, cy, size)
    elif name == "restart":
        restart(ctx, cx, cy, size)
    elif name == "door":
        door(ctx, cx, cy, size)
    elif name == "question":
        question(ctx, cx, cy, size)
    elif name in ("undo", "redo"):
        turn_back(ctx, cx, cy, size, name == "redo")
    else:
        raise KeyError(name)
