"""The boatman and his boats, and the small world sprites: the fight cloud, the menu sparkle,
the flock bird and the survival icons.

The boat pictures are 64 pixels high and 130 + 40 x (seats - 1) wide; the level centres them on
the dock's height (y 440), so they reach from y 408 to 472. Passengers keep the height they
walked in at (their foot point at y 440) and units draw their feet 8 to 12 pixels lower (their
type files' y offset), so the near side of the hull, the front piece "boatu", whose gunwale
runs at y 442, hides their feet. Passenger k stands 53 + 40 x k from the boat's left edge.
The boatman's frame is 64 x 104; its right edge lies 4 pixels right of the boat's and its
bottom 40 pixels below the boat's top, at his hips: he stands in the stern behind its near
side, which his sheet carries in front of him, drawn by the same code as the front piece;
his oar goes down behind the gunwale."""

import math

import cairo

import style as s
from rig import Animation, Pose, bent_limb, ease, eye, limb, wave

BOAT_H = 64
MAN_W, MAN_H = 64, 104
# Where the man's frame sits on the boat: its left edge is (boat width - 60), its top 64
# pixels above the boat's top.
MAN_DX, MAN_DY = -60, -64
SKIN = s.rgb("#f1c8a0")
SHIRT = s.rgb("#3f8793")
HAT = s.rgb("#e0b45a")
BEARD = s.rgb("#8a5a3a")
TROUSERS = s.rgb("#5a4a3a")

MAN_SCALE = 1.25
SHEER_MID = 34.0     # top of the near side, amidships (y 442 in the world)
KEEL_MID = 62.0      # bottom of the hull, amidships
WATER_LINE = 54.0


def boat_width(seats):
    return 130 + 40 * (seats - 1)


def _sheer(x, w):
    """Top of the near side at x: rising towards the bow (x = 0) and a little at the stern."""
    bow = max(0.0, 1 - x / 46.0)
    stern = max(0.0, 1 - (w - x) / 26.0)
    return SHEER_MID - 8 * bow * bow - 3 * stern * stern


def _keel(x, w):
    bow = max(0.0, 1 - x / 52.0)
    stern = max(0.0, 1 - (w - x) / 22.0)
    return KEEL_MID - 26 * bow ** 1.8 - 10 * stern ** 1.5


def _outline_points(w, step=2.0):
    top = []
    x = 0.0
    while x <= w:
        top.append((x, _sheer(x, w)))
        x += step
    top.append((w, _sheer(w, w)))
    bottom = [(xx, _keel(xx, w)) for xx, _ in reversed(top)]
    return top, bottom


def hull_path(ctx, w):
    top, bottom = _outline_points(w)
    ctx.move_to(*top[0])
    for p in top[1:]:
        ctx.line_to(*p)
    ctx.line_to(w, _keel(w, w))
    for p in bottom:
        ctx.line_to(*p)
    ctx.close_path()


def boat_back(ctx, w):
    """The far side and the inside of the boat: drawn behind the passengers."""
    ctx.save()
    ctx.translate(0, -5)
    hull_path(ctx, w)
    ctx.restore()
    ctx.clip()
    # far gunwale, a little higher than the near one (we look slightly down into the boat)
    top = SHEER_MID - 14
    ctx.rectangle(0, top, w, 22)
    s.fill(ctx, s.vgradient(top + 4, top + 20, s.WOOD_MID, s.WOOD_DEEP))
    for k in range(3):
        y = top + 8 + k * 3.5
        ctx.move_to(0, y)
        ctx.line_to(w, y)
        s.stroke(ctx, s.mix(s.WOOD_MID, s.WOOD_DEEP, 0.6), 0.8)
    ctx.reset_clip()
    ctx.save()
    ctx.translate(0, -5)
    hull_path(ctx, w)
    ctx.restore()
    s.stroke(ctx, s.OUTLINE, 1.6)
    seats = (w - boat_width(1)) // 40 + 1
    for k in range(seats):
        bx = 53 + 40 * k
        s.rounded_rect(ctx, bx - 15, SHEER_MID - 4, 30, 5, 1.5)
        s.fill_outline(ctx, s.WOOD_LIGHT, 1.0)


def boat_front(ctx, w, clip_left=None):
    """The near side of the hull with its water line: drawn over the passengers."""
    ctx.save()
    hull_path(ctx, w)
    s.fill(ctx, s.vgradient(SHEER_MID - 8, KEEL_MID, s.WOOD_LIGHT, s.WOOD, s.WOOD_DARK))
    ctx.save()
    hull_path(ctx, w)
    ctx.clip()
    # planks along the side, following the sheer
    for k in range(1, 5):
        ctx.move_to(0, _sheer(0, w) + k * 7.5)
        for x in range(2, int(w) + 1, 2):
            t = (_sheer(x, w) - SHEER_MID)
            ctx.line_to(x, SHEER_MID + k * 7.5 + t * (1 - k / 5.0))
        s.stroke(ctx, s.mix(s.WOOD, s.WOOD_DEEP, 0.55), 1.0)
    # rub rail under the gunwale
    ctx.move_to(0, _sheer(0, w) + 3)
    for x in range(2, int(w) + 1, 2):
        ctx.line_to(x, _sheer(x, w) + 3)
    s.stroke(ctx, s.WOOD_DEEP, 2.2)
    # a painted stripe
    ctx.move_to(0, _sheer(0, w) + 9)
    for x in range(2, int(w) + 1, 2):
        ctx.line_to(x, _sheer(x, w) + 9 + (SHEER_MID - _sheer(x, w)) * 0.15)
    s.stroke(ctx, s.rgb("#3b7580"), 2.0)
    # the water over the bottom of the hull
    ctx.rectangle(0, WATER_LINE, w, BOAT_H)
    s.fill(ctx, s.vgradient(WATER_LINE, BOAT_H, (0.18, 0.5, 0.58, 0.55), (0.11, 0.35, 0.43, 0.9)))
    ctx.restore()
    hull_path(ctx, w)
    s.stroke(ctx, s.OUTLINE, 1.8)
    # gunwale cap
    ctx.move_to(1, _sheer(1, w))
    for x in range(2, int(w), 2):
        ctx.line_to(x, _sheer(x, w))
    ctx.line_to(w - 0.5, _sheer(w, w))
    s.stroke(ctx, s.OUTLINE, 3.6)
    ctx.move_to(1, _sheer(1, w))
    for x in range(2, int(w), 2):
        ctx.line_to(x, _sheer(x, w))
    ctx.line_to(w - 0.5, _sheer(w, w))
    s.stroke(ctx, s.WOOD_LIGHT, 1.8)
    # foam along the water line
    r = s.rng(11)
    x = w - 14.0
    while x > 4:
        ctx.move_to(x, WATER_LINE + 0.5)
        ctx.curve_to(x + 3, WATER_LINE - 1.2, x + 6, WATER_LINE - 1.2, x + 9, WATER_LINE + 0.5)
        ctx.set_source_rgba(*s.FOAM[:3], 0.85)
        ctx.set_line_width(1.4)
        ctx.stroke()
        x -= r.uniform(10, 16)
    ctx.restore()


def boat_picture(seats, front):
    w = boat_width(seats)
    out = s.surface(w, BOAT_H)
    ctx = s.context(out)
    if front:
        boat_front(ctx, w)
    else:
        boat_back(ctx, w)
        # the hull too, so the boat reads whole wherever the front piece is not drawn
        boat_front(ctx, w)
    return out


# ---- The boatman ----------------------------------------------------------------------------

def man_body(ctx, pose):
    """The boatman from the waist up, facing left, his hips at the origin: the far arm, the
    body and the head."""
    ex = pose.extra
    lean = ex.get("lean", 0.0)
    ctx.save()
    ctx.rotate(math.radians(lean))
    # far arm (behind the body)
    hand_far = ex.get("hand_far", (-14, -20))
    limb(ctx, 3, -30, hand_far[0], hand_far[1], 5.0, s.darker(SHIRT, 0.2))
    s.ellipse(ctx, hand_far[0], hand_far[1], 2.8, 2.8)
    s.fill_outline(ctx, s.darker(SKIN, 0.1), 1.0)
    # body
    ctx.move_to(-9, 2)
    ctx.curve_to(-11, -14, -10, -30, 0, -34)
    ctx.curve_to(10, -33, 11, -16, 9, 2)
    ctx.close_path()
    s.fill_outline(ctx, s.vgradient(-34, 2, s.lighter(SHIRT, 0.12), s.darker(SHIRT, 0.2)), 1.6)
    # braces
    ctx.move_to(-4, -31)
    ctx.line_to(-6, 0)
    ctx.move_to(4, -31)
    ctx.line_to(3, 0)
    s.stroke(ctx, s.rgb("#6e4527"), 1.6)
    # head
    ctx.save()
    ctx.translate(-1, -43 + pose.head_dy)
    ctx.rotate(math.radians(pose.head_rot))
    s.ellipse(ctx, 0, 0, 9, 9.5)
    s.fill_outline(ctx, SKIN, 1.4)
    # beard along the jaw, facing left
    ctx.move_to(4, 2)
    ctx.curve_to(3, 10, -8, 11, -9, 3)
    ctx.curve_to(-5, 6, 1, 6, 4, 2)
    s.fill_outline(ctx, BEARD, 1.0)
    s.ellipse(ctx, -9.5, 0.5, 2.2, 1.9)
    s.fill_outline(ctx, s.rgb("#e3a57d"), 0.9)
    eye(ctx, -4.5, -2.2, 1.4, pose.eyes)
    if pose.jaw > 0.05:
        s.ellipse(ctx, -5, 5.5, 2.2, 1.0 + pose.jaw * 1.8)
        s.fill(ctx, s.rgb("#7a2a22"))
    ctx.move_to(-7.5, -5)
    ctx.line_to(-2.5, -6)
    s.stroke(ctx, BEARD, 1.2)
    # hat (may be lifted)
    hat = ex.get("hat", 0.0)
    ctx.save()
    ctx.translate(-hat * 3, -hat * 4)
    ctx.rotate(-math.radians(hat * 15))
    s.ellipse(ctx, 0, -6.5, 14, 3.2)
    s.fill_outline(ctx, HAT, 1.2)
    ctx.move_to(-7.5, -6.5)
    ctx.curve_to(-7.5, -16, 7.5, -16, 7.5, -6.5)
    ctx.close_path()
    s.fill_outline(ctx, HAT, 1.2)
    ctx.rectangle(-7.5, -10, 15, 2.4)
    s.fill(ctx, s.BERRY)
    ctx.restore()
    ctx.restore()
    ctx.restore()


def man_front(ctx, pose, part="all"):
    """The oar held in both hands (part "oar"; it goes down behind the boat's side) and the
    near arm (part "arm")."""
    ex = pose.extra
    ctx.save()
    ctx.rotate(math.radians(ex.get("lean", 0.0)))
    hand_near = ex.get("hand_near", (-10, -16))
    # the oar, held in both hands, its blade in the water
    if ex.get("oar", True) and part in ("all", "oar"):
        blade = ex.get("blade", (-20, 14))
        grip = ex.get("grip", (-4, -26))
        dx, dy = blade[0] - grip[0], blade[1] - grip[1]
        length = math.hypot(dx, dy)
        ux, uy = dx / length, dy / length
        ctx.move_to(grip[0] - ux * 4, grip[1] - uy * 4)
        ctx.line_to(blade[0] - ux * 8, blade[1] - uy * 8)
        s.stroke(ctx, s.OUTLINE, 4.6)
        ctx.move_to(grip[0] - ux * 4, grip[1] - uy * 4)
        ctx.line_to(blade[0] - ux * 8, blade[1] - uy * 8)
        s.stroke(ctx, s.WOOD_LIGHT, 2.6)
        ctx.save()
        ctx.translate(blade[0], blade[1])
        ctx.rotate(math.atan2(uy, ux))
        s.ellipse(ctx, -2, 0, 9, 3.6)
        s.fill_outline(ctx, s.WOOD_LIGHT, 1.2)
        ctx.restore()
    if part == "oar":
        ctx.restore()
        return
    # near arm
    limb(ctx, -2, -29, hand_near[0], hand_near[1], 5.2, SHIRT)
    s.ellipse(ctx, hand_near[0], hand_near[1], 2.9, 2.9)
    s.fill_outline(ctx, SKIN, 1.0)
    ctx.restore()



def man_frame(pose):
    out = s.surface(MAN_W, MAN_H)
    ctx = s.context(out)
    # the man stands in the stern, his hips at boat y 38, 30 pixels from his frame's left edge
    hip_x, hip_y = 30 + pose.shake, 38 - MAN_DY - pose.bob
    ctx.save()
    ctx.translate(hip_x, hip_y)
    ctx.scale(MAN_SCALE, MAN_SCALE)
    man_body(ctx, pose)
    man_front(ctx, pose, "oar")
    ctx.restore()
    # the stern's near side in front of him and his oar, exactly as on the front piece: the
    # hull's shape near the stern depends on the stern alone, so one drawing fits every boat
    w = 200
    ctx.save()
    ctx.translate(-(w + MAN_DX), -MAN_DY)
    boat_front(ctx, w)
    ctx.restore()
    ctx.save()
    ctx.translate(hip_x, hip_y)
    ctx.scale(MAN_SCALE, MAN_SCALE)
    man_front(ctx, pose, "arm")
    ctx.restore()
    return out


def man_animations():
    n = 8
    # resting: the oar's blade in the water ahead, a slow breath
    rest = dict(grip=(-6, -24), blade=(-20, 14), hand_far=(-10, -22), hand_near=(-5, -17))
    default = [Pose(bob=0.6 * (0.5 - 0.5 * math.cos(2 * math.pi * i / n)), extra=dict(rest)) for i in range(n)]
    # rowing: the blade sweeps back through the water, lifts and swings forward again
    right = []
    for i in range(n):
        a = 2 * math.pi * i / n
        sweep = math.cos(a)           # 1 forward, -1 back
        lift = max(0.0, math.sin(a))  # out of the water on the way forward
        blade = (-30 + 10 * (1 - sweep), 14 - 4 * lift)
        grip = (-8 + 8 * (1 - sweep) * 0.5, -24 - 3 * lift)
        right.append(Pose(extra=dict(grip=grip, blade=blade, hand_far=(grip[0] - 5, grip[1] + 3),
                                     hand_near=(grip[0] + 2, grip[1] + 8), lean=-6 * sweep)))
    # idle1: wipes his brow
    idle1 = []
    for i in range(n):
        t = math.sin(math.pi * i / (n - 1))
        idle1.append(Pose(eyes="closed" if 3 <= i <= 4 else "open", head_rot=-6 * t,
                          extra=dict(rest, hand_near=(-5 - 3 * t, -17 - 30 * t + 4 * wave(i, n, 2) * t),
                                     grip=(-6, -24))))
    # idle2: a big yawn and a stretch
    idle2 = []
    for i in range(n):
        t = math.sin(math.pi * i / (n - 1))
        idle2.append(Pose(jaw=t, eyes="closed" if 2 <= i <= 5 else "open", head_rot=12 * t, bob=1.5 * t,
                          extra=dict(rest, hand_near=(-4 + 2 * t, -17 - 34 * t))))
    # win: the hat goes up, he cheers
    win = []
    for i in range(n):
        t = abs(math.sin(math.pi * i / 4))
        win.append(Pose(eyes="happy", jaw=0.6 + 0.4 * t, bob=1.5 * t,
                        extra=dict(rest, hat=t, hand_near=(-8, -50 - 8 * t), hand_far=(10, -48 - 6 * t))))
    # lost: he slumps and hides his face
    lost = []
    for i in range(n):
        t = ease(min(1.0, i / 4.0))
        lost.append(Pose(eyes="closed", head_dy=3 * t, head_rot=-14 * t, bob=-2 * t,
                         extra=dict(rest, hand_near=(-10 + 2 * t, -17 - 24 * t), lean=4 * t,
                                    hand_far=(-12, -22 - 20 * t))))
    return [
        Animation("default", default, 180, 0),
        Animation("right", right, 90, 0),
        Animation("idle1", idle1, 150, 2, 0),
        Animation("idle2", idle2, 150, 2, 0),
        Animation("win", win, 110, 0),
        Animation("lost", lost, 140, 1),
    ]


def sheet_of(frames_by_row, width, height, anims):
    columns = max(len(r) for r in frames_by_row)
    out = s.surface(width * columns, height * len(frames_by_row))
    octx = cairo.Context(out)
    for row, frames in enumerate(frames_by_row):
        for col, frame in enumerate(frames):
            octx.set_source_surface(frame, col * width, row * height)
            octx.paint()
    lines = []
    for a in anims:
        line = f"{a.name} {len(a.poses)} {a.frame_ms} {a.end_mode}"
        if a.end_mode == 2:
            line += f" {a.next}"
        lines.append(line)
    return out, "\r\n".join(lines) + "\r\n"


def man_sheet():
    anims = man_animations()
    rows = [[man_frame(p) for p in a.poses] for a in anims]
    return sheet_of(rows, MAN_W, MAN_H, anims)


# ---- The boatman walking over an island (faces left: the game mirrors him to walk right) -----

WALK_W, WALK_H = 52, 100
WALK_SCALE = 1.12


def walker_frame(i, n):
    out = s.surface(WALK_W, WALK_H)
    ctx = s.context(out)
    ctx.translate(WALK_W / 2, WALK_H - 2)
    ctx.scale(-WALK_SCALE, WALK_SCALE)  # drawn facing right, shown facing left
    walker(ctx, i, n)
    return out


def walker(ctx, i, n):
    """The boatman walking with his oar over his shoulder, step i of n, facing right, his feet
    at the origin."""
    a = 2 * math.pi * i / n
    bob = abs(math.sin(a)) * 2
    hip = (0, -26 - bob)
    # legs: far then near
    for ph, far in ((math.pi, True), (0.0, False)):
        sw = math.sin(a + ph) * 8
        lift = max(0.0, math.cos(a + ph)) * 4
        knee = (hip[0] + sw * 0.6 + 2, hip[1] + 13 - lift * 0.5)
        foot = (hip[0] + sw, -1 - lift)
        col = s.darker(TROUSERS, 0.25) if far else TROUSERS
        bent_limb(ctx, [hip, knee, foot], 5.0, col)
        s.ellipse(ctx, foot[0] + 2, foot[1] - 0.5, 4, 2.4)
        s.fill_outline(ctx, s.darker(s.WOOD_DEEP, 0.2 if far else 0.0), 0.9)
    # far arm swings against the near leg
    swing = math.sin(a) * 10
    limb(ctx, 0, hip[1] - 22, -swing * 0.6, hip[1] - 8, 4.6, s.darker(SHIRT, 0.22))
    # the oar over his shoulder
    ctx.move_to(-14, hip[1] - 12)
    ctx.line_to(16, hip[1] - 34)
    s.stroke(ctx, s.OUTLINE, 4.4)
    ctx.move_to(-14, hip[1] - 12)
    ctx.line_to(16, hip[1] - 34)
    s.stroke(ctx, s.WOOD_LIGHT, 2.4)
    ctx.save()
    ctx.translate(-16, hip[1] - 10)
    ctx.rotate(math.atan2(22, -30))
    s.ellipse(ctx, 0, 0, 7, 3)
    s.fill_outline(ctx, s.WOOD_LIGHT, 1.0)
    ctx.restore()
    ctx.save()
    ctx.translate(hip[0], hip[1] + 2)
    ctx.scale(-1, 1)  # the man faces left; here he walks right (before the mirror above)
    pose = Pose(extra=dict(oar=False, hand_far=(-4 + swing * 0.3, -14), hand_near=(-6, -30)))
    man_body(ctx, pose)
    man_front(ctx, pose)
    ctx.restore()


def walker_sheet():
    n = 8
    frames = [walker_frame(i, n) for i in range(n)]
    return sheet_of([frames], WALK_W, WALK_H, [Animation("default", [None] * n, 80, 0)])


# ---- The fight cloud -------------------------------------------------------------------------

SMOKE_W, SMOKE_H = 128, 104


def smoke_frame(i, n):
    out = s.surface(SMOKE_W, SMOKE_H)
    ctx = s.context(out)
    t = i / (n - 1)
    grow = ease(min(1.0, t / 0.25))
    fade = 1.0 - ease(max(0.0, (t - 0.75) / 0.25))
    cx, cy = SMOKE_W / 2, SMOKE_H - 40
    r = s.rng(1000 + i)
    size = 38 * grow * (0.35 + 0.65 * fade)
    # paws and tails poking out of the scuffle
    if 0.12 < t < 0.8:
        colours = (s.rgb("#c08a55"), s.rgb("#8a8d95"), s.rgb("#e07b39"), s.rgb("#f4efe2"), s.rgb("#8a5232"))
        for k in range(5):
            ang = 2 * math.pi * (k / 5 + i * 0.13)
            reach = size * (1.25 + 0.25 * math.sin(i * 1.7 + k))
            x0, y0 = cx + math.cos(ang) * size * 0.5, cy + math.sin(ang) * size * 0.35
            x1, y1 = cx + math.cos(ang) * reach, cy + math.sin(ang) * reach * 0.72
            limb(ctx, x0, y0, x1, y1, 4.0, colours[k])
            s.ellipse(ctx, x1, y1, 3.6, 3.2)
            s.fill_outline(ctx, s.lighter(colours[k], 0.15), 1.1)
    puffs = []
    for k in range(9):
        ang = 2 * math.pi * k / 9 + i * 0.35
        pr = size * r.uniform(0.42, 0.6)
        puffs.append((cx + math.cos(ang) * size * 0.62, cy + math.sin(ang) * size * 0.42, pr))
    puffs.append((cx, cy, size * 0.7))
    if size > 1:
        for px, py, pr in puffs:
            s.ellipse(ctx, px, py, pr, pr * 0.9)
        ctx.push_group()
        s.union_outline(ctx, s.radial(cx - size * 0.3, cy - size * 0.4, size * 1.6, s.rgb("#fbf6ea"), s.rgb("#b9b2a4")), 1.8)
        for px, py, pr in puffs[:4]:
            ctx.arc(px, py + pr * 0.15, pr * 0.55, math.pi * 1.15, math.pi * 1.8)
            s.stroke(ctx, (1, 1, 1, 0.6), 1.6)
        ctx.pop_group_to_source()
        ctx.paint_with_alpha(fade)
    # stars flying out
    if 0.2 < t < 0.9:
        for k in range(3):
            ang = 2 * math.pi * (k / 3 + t * 0.8)
            d = size * 1.05 + 6 * t
            s.star_path(ctx, cx + math.cos(ang) * d, cy + math.sin(ang) * d * 0.7, 5, 2.2)
            s.fill_outline(ctx, s.SUN_LIGHT, 1.0)
    return out


def smoke_sheet():
    n = 14
    frames = [smoke_frame(i, n) for i in range(n)]
    return sheet_of([frames], SMOKE_W, SMOKE_H, [Animation("fight", [None] * n, 60, 1)])


# ---- Menu sparkle and the flock bird ----------------------------------------------------------

def sparkle_sheet():
    n, size = 10, 24
    frames = []
    for i in range(n):
        out = s.surface(size, size)
        ctx = s.context(out)
        t = i / (n - 1)
        k = math.sin(math.pi * t) if i < n - 1 else 0.0
        if k > 0:
            ctx.translate(size / 2, size / 2)
            ctx.rotate(t * 1.2)
            ctx.set_source(s.radial(0, 0, size * 0.45 * k + 0.1, (1, 0.97, 0.8, 0.9 * k), (1, 0.9, 0.5, 0)))
            ctx.paint()
            s.star_path(ctx, 0, 0, 11 * k, 2.2 * k, points=4)
            s.fill(ctx, (1, 1, 0.92, 1))
            s.star_path(ctx, 0, 0, 6 * k, 1.4 * k, points=4, rotation=math.pi / 4 - math.pi / 2)
            s.fill(ctx, (1, 0.95, 0.75, 0.9))
        frames.append(out)
    return sheet_of([frames], size, size, [Animation("sp", [None] * n, 45, 1)])


def swan_sheet():
    n, w, h = 8, 44, 34
    frames = []
    for i in range(n):
        out = s.surface(w, h)
        ctx = s.context(out)
        a = 2 * math.pi * i / n
        flap = math.sin(a)
        cx, cy = w / 2 - 2, h / 2 + 4 + flap * 1.2
        # far wing
        ctx.move_to(cx - 2, cy - 2)
        ctx.curve_to(cx - 6, cy - 10 * flap - 6, cx - 14, cy - 14 * flap - 4, cx - 18, cy - 16 * flap - 2)
        ctx.curve_to(cx - 10, cy - 6 * flap, cx - 6, cy, cx - 2, cy + 1)
        s.fill_outline(ctx, s.rgb("#e6e9ea"), 1.1)
        # body, neck stretched forward and a little down (the flock drifts down to the right)
        s.ellipse(ctx, cx, cy, 9, 4.5)
        s.fill_outline(ctx, s.rgb("#fbfdfd"), 1.2)
        bent_limb(ctx, [(cx + 6, cy - 1), (cx + 12, cy - 2), (cx + 17, cy + 0.5)], 2.6, s.rgb("#fbfdfd"), 1.0)
        s.ellipse(ctx, cx + 18, cy + 0.5, 2.6, 2.2)
        s.fill_outline(ctx, s.rgb("#fbfdfd"), 0.9)
        s.polygon(ctx, [(cx + 20, cy - 0.4), (cx + 24, cy + 1.2), (cx + 20, cy + 1.8)])
        s.fill_outline(ctx, s.rgb("#f29a3a"), 0.7)
        # near wing
        ctx.move_to(cx + 2, cy - 1)
        ctx.curve_to(cx, cy - 12 * flap - 5, cx - 8, cy - 18 * flap - 4, cx - 14, cy - 19 * flap - 2)
        ctx.curve_to(cx - 6, cy - 8 * flap, cx - 2, cy + 1, cx + 2, cy + 2)
        s.fill_outline(ctx, s.rgb("#ffffff"), 1.1)
        # tail
        s.polygon(ctx, [(cx - 8, cy - 1), (cx - 13, cy + 1), (cx - 8, cy + 2.5)])
        s.fill_outline(ctx, s.rgb("#f2f4f4"), 0.9)
        frames.append(out)
    return sheet_of([frames], w, h, [Animation("fly", [None] * n, 75, 0)])


# ---- Survival icons ---------------------------------------------------------------------------

def stand_icon():
    out = s.surface(24, 24)
    ctx = s.context(out)
    s.ellipse(ctx, 12, 19, 9, 3)
    s.fill(ctx, (0.2, 0.12, 0.05, 0.3))
    s.rounded_rect(ctx, 8, 4, 8, 16, 2.5)
    s.fill_outline(ctx, s.vgradient(4, 20, s.WOOD_LIGHT, s.WOOD_DARK), 1.3)
    s.ellipse(ctx, 12, 5, 4, 1.8)
    s.fill_outline(ctx, s.WOOD_LIGHT, 1.0)
    ctx.move_to(8, 10)
    ctx.line_to(16, 10)
    s.stroke(ctx, s.rgb("#b5652f"), 1.6)
    return out


def dock_icon():
    out = s.surface(32, 24)
    ctx = s.context(out)
    ctx.rectangle(0, 15, 32, 9)
    s.fill(ctx, s.vgradient(15, 24, s.WATER_LIGHT, s.WATER))
    for x in (5, 15, 25):
        s.rounded_rect(ctx, x - 1.6, 10, 3.2, 13, 1.2)
        s.fill_outline(ctx, s.WOOD_DARK, 1.0)
    s.plank(ctx, 1, 8, 30, 5, 1.5, 3, outline=1.2, grain=1, highlight=False, knots=False)
    ctx.move_to(3, 19)
    ctx.curve_to(6, 18, 8, 18, 11, 19)
    ctx.move_to(19, 21)
    ctx.curve_to(22, 20, 24, 20, 27, 21)
    s.stroke(ctx, s.FOAM, 1.0)
    return out
