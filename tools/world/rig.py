"""Posed figures and their sprite sheets: a pose says where a figure's parts are in one frame
(walk phase, bob, hop, squash, tilt, head, jaw, eyes, tail), an animation is a list of poses,
and a sheet is one row per animation with the figure's feet on the bottom edge of each frame,
centred. The figures themselves (cast.py, boatman.py) draw from a pose facing right with their
feet at the origin."""

import math
from dataclasses import dataclass, field, replace

import cairo

import style as s


@dataclass
class Pose:
    walk: float = -1.0       # walk cycle phase 0..1; negative: standing
    bob: float = 0.0         # body raised (pixels, up is positive)
    hop: float = 0.0         # whole figure raised off the ground
    squash: float = 0.0      # positive: flatter and wider, negative: taller and thinner
    tilt: float = 0.0        # whole figure turned about its feet (degrees, positive leans back)
    lie: float = 0.0         # 0 standing .. 1 flopped flat on the ground (die)
    head_dy: float = 0.0     # head lowered (pixels, down is positive)
    head_rot: float = 0.0    # head turned (degrees, positive nods down)
    jaw: float = 0.0         # mouth open 0..1
    eyes: str = "open"       # open, closed, wide, x, happy, look
    tail: float = 0.0        # tail raised (degrees)
    shake: float = 0.0       # sideways shiver (pixels)
    stars: float = -1.0      # dizzy stars phase 0..1; negative: none
    alpha: float = 1.0
    blush: float = 0.0
    extra: dict = field(default_factory=dict)

    def but(self, **changes):
        return replace(self, **changes)


def ease(t):
    return 0.5 - 0.5 * math.cos(math.pi * max(0.0, min(1.0, t)))


def wave(i, n, cycles=1.0, phase=0.0):
    return math.sin(2 * math.pi * (cycles * i / n + phase))


# ---- Shared bits every figure uses ---------------------------------------------------------

def eye(ctx, x, y, r, state="open", look=0.0):
    """An eye of radius r at (x, y) in the figure's state."""
    if state in ("closed", "happy"):
        if state == "closed":
            ctx.move_to(x - r, y)
            ctx.curve_to(x - r * 0.4, y + r * 0.7, x + r * 0.4, y + r * 0.7, x + r, y)
        else:
            ctx.move_to(x - r, y + r * 0.3)
            ctx.curve_to(x - r * 0.4, y - r * 0.8, x + r * 0.4, y - r * 0.8, x + r, y + r * 0.3)
        s.stroke(ctx, s.INK, max(1.0, r * 0.55))
        return
    if state == "x":
        k = r * 0.9
        for a, b in (((-k, -k), (k, k)), ((-k, k), (k, -k))):
            ctx.move_to(x + a[0], y + a[1])
            ctx.line_to(x + b[0], y + b[1])
        s.stroke(ctx, s.INK, max(1.0, r * 0.5))
        return
    if state == "wide":
        s.ellipse(ctx, x, y, r * 1.35, r * 1.5)
        s.fill_outline(ctx, s.WHITE, max(0.8, r * 0.3))
        s.ellipse(ctx, x + look * r * 0.3, y, r * 0.55, r * 0.6)
        s.fill(ctx, s.INK)
        return
    s.ellipse(ctx, x + look * r * 0.25, y, r, r * 1.15)
    s.fill(ctx, s.INK)
    s.ellipse(ctx, x + look * r * 0.25 + r * 0.35, y - r * 0.4, r * 0.4, r * 0.4)
    s.fill(ctx, (1, 1, 1, 0.95))


def limb(ctx, x0, y0, x1, y1, width, colour, outline=1.3):
    """A rounded limb from (x0, y0) to (x1, y1) with the soft outline."""
    ctx.move_to(x0, y0)
    ctx.line_to(x1, y1)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    s.stroke(ctx, s.OUTLINE, width + 2 * outline)
    ctx.move_to(x0, y0)
    ctx.line_to(x1, y1)
    s.stroke(ctx, colour, width)


def bent_limb(ctx, pts, width, colour, outline=1.3):
    s.smooth_open(ctx, pts)
    s.stroke(ctx, s.OUTLINE, width + 2 * outline)
    s.smooth_open(ctx, pts)
    s.stroke(ctx, colour, width)


def dizzy_stars(ctx, cx, cy, radius, phase, size=3.2):
    for k in range(3):
        a = 2 * math.pi * (phase + k / 3.0)
        x, y = cx + math.cos(a) * radius, cy + math.sin(a) * radius * 0.35
        s.star_path(ctx, x, y, size, size * 0.45)
        s.fill_outline(ctx, s.SUN_LIGHT, 0.8)


def sweat(ctx, x, y, size):
    ctx.move_to(x, y - size)
    ctx.curve_to(x + size * 0.7, y, x + size * 0.6, y + size * 0.7, x, y + size * 0.7)
    ctx.curve_to(x - size * 0.6, y + size * 0.7, x - size * 0.7, y, x, y - size)
    s.fill_outline(ctx, s.rgb("#bfe8f5"), 0.8)


# ---- Placing a posed figure in a frame -----------------------------------------------------

def place(ctx, pose, height_hint):
    """Applies the pose's whole-figure transforms (hop, tilt, squash) about the feet at the
    origin."""
    ctx.translate(pose.shake, -pose.hop)
    if pose.tilt:
        ctx.rotate(-math.radians(pose.tilt))
    if pose.squash:
        k = pose.squash
        ctx.scale(1 + k * 0.6, 1 - k)


def render_frame(figure, pose, width, height):
    """One frame: the figure's feet on the bottom edge, centred."""
    surf = s.surface(width, height)
    ctx = s.context(surf)
    ctx.translate(width / 2.0 + figure.offset_x, height - 1.0)
    if pose.alpha < 1.0:
        ctx.push_group()
    ctx.save()
    place(ctx, pose, figure.height)
    figure.draw(ctx, pose)
    ctx.restore()
    if pose.stars >= 0:
        figure.draw_stars(ctx, pose)
    if pose.alpha < 1.0:
        ctx.pop_group_to_source()
        ctx.paint_with_alpha(pose.alpha)
    return surf


@dataclass
class Animation:
    name: str
    poses: list
    frame_ms: int
    end_mode: int = 0
    next: int = -1


def sheet(figure, animations, width, height, render=None):
    """The sheet surface (a row per animation) and the .spt text."""
    render = render or (lambda pose: render_frame(figure, pose, width, height))
    columns = max(len(a.poses) for a in animations)
    out = s.surface(width * columns, height * len(animations))
    octx = cairo.Context(out)
    lines = []
    for row, anim in enumerate(animations):
        for col, pose in enumerate(anim.poses):
            frame = render(pose)
            octx.set_source_surface(frame, col * width, row * height)
            octx.paint()
        line = f"{anim.name} {len(anim.poses)} {anim.frame_ms} {anim.end_mode}"
        if anim.end_mode == 2:
            line += f" {anim.next}"
        lines.append(line)
    return out, "\r\n".join(lines) + "\r\n"
