"""The animals and goods of the puzzles, drawn from a pose (rig.py) facing right with their
feet at the origin, and the six animations every unit plays: "default" (breathing),
"idle2" (a gesture of its own), "select" (a hop), "walk" (a cycle of eight frames), "eat"
and "die". Sizes follow the animals: a mouse is small, a bull is big, and all of them stand
in places 39 pixels apart."""

import math

import style as s
from rig import Animation, Pose, bent_limb, dizzy_stars, ease, eye, limb, sweat, wave

INK = s.INK
PINK = s.rgb("#f2a7a0")
MOUTH = s.rgb("#9c2f2a")
CREAM = s.rgb("#fbf3df")


def shade(c, t):
    return s.darker(c, t) if t > 0 else s.lighter(c, -t)


# ---- Heads ----------------------------------------------------------------------------------

def ear(ctx, kind, x, y, r, colour, inner, angle=0.0, far=False):
    ctx.save()
    ctx.translate(x, y)
    ctx.rotate(math.radians(angle))
    c = shade(colour, 0.25) if far else colour
    if kind == "pointed":
        s.polygon(ctx, [(-r * 0.55, r * 0.2), (r * 0.05, -r * 1.25), (r * 0.6, r * 0.25)])
        s.fill_outline(ctx, c, 1.2)
        if inner and not far:
            s.polygon(ctx, [(-r * 0.25, r * 0.05), (r * 0.05, -r * 0.8), (r * 0.32, r * 0.1)])
            s.fill(ctx, inner)
    elif kind == "round":
        s.ellipse(ctx, 0, -r * 0.3, r * 0.6, r * 0.6)
        s.fill_outline(ctx, c, 1.2)
        if inner and not far:
            s.ellipse(ctx, 0, -r * 0.3, r * 0.33, r * 0.33)
            s.fill(ctx, inner)
    elif kind == "mouse":
        s.ellipse(ctx, 0, -r * 0.55, r * 0.95, r * 0.95)
        s.fill_outline(ctx, c, 1.1)
        if inner and not far:
            s.ellipse(ctx, r * 0.05, -r * 0.55, r * 0.6, r * 0.6)
            s.fill(ctx, inner)
    elif kind == "floppy":
        ctx.move_to(-r * 0.3, -r * 0.2)
        ctx.curve_to(-r * 1.0, -r * 0.1, -r * 0.9, r * 1.1, -r * 0.35, r * 1.25)
        ctx.curve_to(-r * 0.05, r * 1.0, r * 0.2, r * 0.3, r * 0.25, -r * 0.1)
        ctx.close_path()
        s.fill_outline(ctx, c, 1.2)
    elif kind == "side":
        s.ellipse(ctx, -r * 0.55, 0, r * 0.75, r * 0.32)
        s.fill_outline(ctx, c, 1.1)
        if inner and not far:
            s.ellipse(ctx, -r * 0.6, 0, r * 0.45, r * 0.15)
            s.fill(ctx, inner)
    ctx.restore()


def head(ctx, R, pose, h):
    """A head of radius R centred at the origin, looking right; h holds the species' look."""
    skull = h["skull"]
    ears = h.get("ears", "pointed")
    ear_col = h.get("ear_col", skull)
    inner = h.get("inner", PINK)
    ex, ey = h.get("ear_pos", (-0.15, -0.7))
    # the far ear, behind the skull
    if ears:
        ear(ctx, ears, (ex - 0.4) * R, ey * R, R * h.get("ear_size", 0.75), ear_col, inner,
            h.get("ear_angle", -15) - 10 + pose.extra.get("ear", 0), far=True)
    # horns behind the skull
    if h.get("horns"):
        for sign, dx in ((0.7, -0.45), (1.0, 0.1)):
            ctx.move_to((dx - 0.1) * R, -0.55 * R)
            ctx.curve_to((dx - 0.5) * R, -1.0 * R, (dx - 0.1) * R, -1.55 * R, (dx + 0.35) * R, -1.45 * R)
            ctx.curve_to((dx + 0.05) * R, -1.25 * R, (dx + 0.05) * R, -0.95 * R, (dx + 0.28) * R, -0.6 * R)
            ctx.close_path()
            s.fill_outline(ctx, s.mix(CREAM, s.STONE, 0.3 * (1 - sign)), 1.2)
    # skull
    sw, sh = h.get("skull_size", (1.0, 0.9))
    s.ellipse(ctx, 0, 0, R * sw, R * sh)
    s.fill_outline(ctx, s.vgradient(-R, R, shade(skull, -0.12), shade(skull, 0.12)), 1.4)
    if h.get("face"):
        # a face of another colour (sheep)
        s.ellipse(ctx, R * 0.25, R * 0.1, R * 0.85, R * 0.8)
        s.fill(ctx, h["face"])
    # snout: a rounded box reaching forward, its jaw dropping with the mouth
    sl, shh = h.get("snout", (0.8, 0.5))
    snout_col = h.get("snout_col", skull)
    jaw = pose.jaw
    if sl > 0:
        top = -shh * 0.55 * R
        bottom = shh * 0.75 * R
        tip = R * (0.55 + sl)
        if jaw > 0.05:
            # open mouth: the lower jaw turns down about the snout's root
            ctx.save()
            ctx.translate(R * 0.4, bottom * 0.4)
            ctx.rotate(math.radians(28 * jaw))
            s.rounded_rect(ctx, 0, -shh * 0.1 * R, tip - R * 0.45, shh * 0.55 * R, shh * 0.25 * R)
            s.fill_outline(ctx, shade(snout_col, 0.08), 1.2)
            ctx.restore()
            ctx.move_to(R * 0.45, bottom * 0.35)
            ctx.line_to(tip - R * 0.1, bottom * 0.35)
            ctx.line_to(R * 0.5, bottom * 0.35 + jaw * R * 0.45)
            ctx.close_path()
            s.fill(ctx, MOUTH)
            bottom = bottom * 0.45
        ctx.move_to(R * 0.2, top)
        ctx.curve_to(R * 0.6, top - R * 0.05, tip - R * 0.3, top + shh * R * 0.1, tip, top + shh * R * 0.35)
        ctx.curve_to(tip + R * 0.12, bottom * 0.4, tip - R * 0.05, bottom, tip - R * 0.35, bottom)
        ctx.curve_to(R * 0.6, bottom + R * 0.05, R * 0.25, bottom, R * 0.1, bottom * 0.6)
        ctx.close_path()
        s.fill_outline(ctx, snout_col, 1.3)
        nose = h.get("nose", INK)
        if nose:
            nr = h.get("nose_r", 0.17) * R
            s.ellipse(ctx, tip - nr * 0.5, top + shh * R * 0.3, nr, nr * 0.8)
            s.fill(ctx, nose)
        if h.get("nostril"):
            s.ellipse(ctx, tip - R * 0.25, top + shh * R * 0.5, R * 0.08, R * 0.12)
            s.fill(ctx, s.darker(snout_col, 0.5))
        if jaw <= 0.05 and h.get("smile", True):
            ctx.move_to(tip - R * 0.55, bottom - R * 0.12)
            ctx.curve_to(tip - R * 0.45, bottom - R * 0.02, tip - R * 0.3, bottom - R * 0.02, tip - R * 0.2, bottom - R * 0.12)
            s.stroke(ctx, s.darker(snout_col, 0.55), max(0.9, R * 0.07))
        if h.get("ring"):
            ctx.arc(tip - R * 0.25, bottom + R * 0.05, R * 0.22, -0.2, math.pi + 0.2)
            s.stroke(ctx, s.SUN, max(1.2, R * 0.12))
    if h.get("cheek"):
        s.ellipse(ctx, R * 0.25, R * 0.45, R * 0.55, R * 0.35)
        s.fill(ctx, h["cheek"])
    if h.get("stripes"):
        for k, (x0, y0) in enumerate(((-0.15, -0.85), (0.15, -0.88), (-0.55, -0.45))):
            ctx.move_to(x0 * R, y0 * R)
            ctx.line_to((x0 + 0.05) * R, (y0 + 0.35) * R)
            s.stroke(ctx, h["stripes"], max(1.2, R * 0.16))
    if h.get("blaze"):
        ctx.move_to(-0.1 * R, -0.9 * R)
        ctx.curve_to(0.25 * R, -0.6 * R, 0.5 * R, -0.35 * R, 0.8 * R, -0.2 * R)
        s.stroke(ctx, h["blaze"], max(1.5, R * 0.28))
    if h.get("tuft"):
        for dx, dy, r in ((-0.35, -0.8, 0.35), (0.05, -0.92, 0.38), (0.4, -0.78, 0.3)):
            s.ellipse(ctx, dx * R, dy * R, r * R, r * R)
        s.union_outline(ctx, h["tuft"], 1.1)
    # the near ear
    if ears:
        ear(ctx, ears, ex * R, ey * R, R * h.get("ear_size", 0.75), ear_col, inner,
            h.get("ear_angle", -15) + pose.extra.get("ear", 0))
    # eye
    eye_x, eye_y = h.get("eye", (0.42, -0.2))
    look = pose.extra.get("look", 0.0)
    eye(ctx, eye_x * R, eye_y * R, max(1.3, R * h.get("eye_r", 0.2)), pose.eyes, look)
    if pose.blush > 0:
        s.ellipse(ctx, R * 0.3, R * 0.3, R * 0.25, R * 0.14)
        s.fill(ctx, (0.95, 0.45, 0.45, 0.45 * pose.blush))
    if h.get("whiskers"):
        tip = R * (0.55 + sl)
        for k in (-1, 1):
            ctx.move_to(tip - R * 0.3, R * 0.15)
            ctx.line_to(tip + R * 0.35, R * (0.1 + k * 0.15))
        s.stroke(ctx, (0.15, 0.1, 0.05, 0.6), 0.7)


# ---- Tails ----------------------------------------------------------------------------------

def tail(ctx, kind, x, y, size, pose, colour, tip=None, wag=0.0):
    ctx.save()
    ctx.translate(x, y)
    ctx.rotate(-math.radians(pose.tail + wag))
    u = size
    if kind == "bushy":
        # the fox's brush hangs behind the hind legs, its white tip swept back off the ground
        ctx.move_to(u * 0.1, -u * 0.2)
        ctx.curve_to(-u * 0.55, -u * 0.3, -u * 0.8, u * 0.25, -u * 0.7, u * 0.75)
        ctx.curve_to(-u * 0.62, u * 0.95, -u * 0.35, u * 1.02, -u * 0.12, u * 0.9)
        ctx.curve_to(-u * 0.3, u * 0.6, -u * 0.2, u * 0.3, u * 0.1, u * 0.25)
        ctx.close_path()
        s.fill_outline(ctx, colour, 1.3)
        if tip:
            ctx.move_to(-u * 0.7, u * 0.62)
            ctx.curve_to(-u * 0.66, u * 0.92, -u * 0.38, u * 1.0, -u * 0.14, u * 0.88)
            ctx.curve_to(-u * 0.32, u * 0.8, -u * 0.42, u * 0.68, -u * 0.4, u * 0.55)
            ctx.close_path()
            s.fill(ctx, tip)
    elif kind == "wolf":
        # thick and bushy, hanging close behind the hind legs
        ctx.move_to(u * 0.05, -u * 0.2)
        ctx.curve_to(-u * 0.45, -u * 0.15, -u * 0.62, u * 0.35, -u * 0.5, u * 0.95)
        ctx.curve_to(-u * 0.35, u * 1.0, -u * 0.18, u * 0.85, -u * 0.15, u * 0.6)
        ctx.curve_to(-u * 0.12, u * 0.4, -u * 0.05, u * 0.3, u * 0.1, u * 0.25)
        ctx.close_path()
        s.fill_outline(ctx, colour, 1.3)
        if tip:
            ctx.move_to(-u * 0.5, u * 0.95)
            ctx.curve_to(-u * 0.56, u * 0.75, -u * 0.55, u * 0.7, -u * 0.5, u * 0.62)
            ctx.curve_to(-u * 0.35, u * 0.68, -u * 0.22, u * 0.7, -u * 0.16, u * 0.72)
            ctx.curve_to(-u * 0.2, u * 0.88, -u * 0.35, u * 1.0, -u * 0.5, u * 0.95)
            s.fill(ctx, tip)
    elif kind == "tuft":
        bent_limb(ctx, [(0, 0), (-u * 0.35, u * 0.2), (-u * 0.5, u * 0.7), (-u * 0.45, u * 1.05)], max(1.6, u * 0.1), colour)
        s.ellipse(ctx, -u * 0.45, u * 1.12, u * 0.14, u * 0.22)
        s.fill_outline(ctx, tip or s.darker(colour, 0.4), 1.0)
    elif kind == "curl":
        bent_limb(ctx, [(0, 0), (-u * 0.45, -u * 0.15), (-u * 0.7, -u * 0.65), (-u * 0.5, -u * 1.05), (-u * 0.25, -u * 1.1)],
                  max(2.0, u * 0.16), colour)
        if tip:
            bent_limb(ctx, [(-u * 0.5, -u * 1.05), (-u * 0.25, -u * 1.1)], max(2.0, u * 0.16), tip, 0.0)
    elif kind == "stub":
        bent_limb(ctx, [(0, 0), (-u * 0.25, -u * 0.3), (-u * 0.3, -u * 0.65)], max(2.0, u * 0.2), colour)
    elif kind == "puff":
        s.ellipse(ctx, -u * 0.15, -u * 0.05, u * 0.35, u * 0.3)
        s.fill_outline(ctx, colour, 1.1)
    elif kind == "plume":
        ctx.move_to(u * 0.05, u * 0.1)
        ctx.curve_to(-u * 0.9, u * 0.1, -u * 1.2, -u * 0.9, -u * 0.6, -u * 1.45)
        ctx.curve_to(-u * 0.1, -u * 1.75, u * 0.45, -u * 1.5, u * 0.45, -u * 1.15)
        ctx.curve_to(u * 0.1, -u * 1.25, -u * 0.3, -u * 1.05, -u * 0.3, -u * 0.6)
        ctx.curve_to(-u * 0.3, -u * 0.3, -u * 0.05, -u * 0.2, u * 0.15, -u * 0.2)
        ctx.close_path()
        s.fill_outline(ctx, colour, 1.3)
        if tip:
            ctx.move_to(-u * 0.2, u * 0.0)
            ctx.curve_to(-u * 0.8, -u * 0.1, -u * 0.9, -u * 0.9, -u * 0.5, -u * 1.35)
            ctx.curve_to(-u * 0.15, -u * 1.6, u * 0.25, -u * 1.5, u * 0.3, -u * 1.3)
            s.stroke(ctx, tip, max(2.0, u * 0.2))
    elif kind == "long":
        # raised in a hook that bends forward over the back, ringed to its dark tip
        pts = [(0, 0), (-u * 0.3, -u * 0.12), (-u * 0.42, -u * 0.5), (-u * 0.25, -u * 0.86), (u * 0.12, -u * 0.92)]
        bent_limb(ctx, pts, max(2.2, u * 0.2), colour)
        if tip:
            for k2 in (1, 2):
                x0, y0 = pts[k2 + 1]
                ctx.move_to(x0 - u * 0.14, y0 + u * 0.02)
                ctx.line_to(x0 + u * 0.14, y0 - u * 0.02)
                s.stroke(ctx, tip, max(1.0, u * 0.08))
            bent_limb(ctx, [(-u * 0.02, -u * 0.92), (u * 0.12, -u * 0.92)], max(2.2, u * 0.2), tip, 0.0)
    elif kind == "thin":
        # a thin tail lifted in a curl behind the back
        bent_limb(ctx, [(0, 0), (-u * 0.4, -u * 0.05), (-u * 0.55, -u * 0.45), (-u * 0.38, -u * 0.78), (-u * 0.15, -u * 0.68)],
                  max(1.0, u * 0.09), colour, 0.9)
    ctx.restore()


# ---- Four-legged animals --------------------------------------------------------------------

class Quadruped:
    """A four-legged animal: body, four legs (far pair darker), tail, head on a short neck."""

    def __init__(self, rx, ry, leg, leg_w, colour, belly=None, leg_col=None, foot_col=None,
                 head_r=10.0, head_at=(0.9, -0.75), head_look=None, tail_kind="stub", tail_size=12.0,
                 tail_col=None, tail_tip=None, tail_at=(-0.92, -0.2), pattern=None, offset_x=0.0,
                 neck=True, collar=None, gait=24.0, wool=False, hump=0.0):
        self.rx, self.ry, self.leg, self.leg_w = rx, ry, leg, leg_w
        self.colour = colour
        self.belly = belly
        self.leg_col = leg_col or s.darker(colour, 0.08)
        self.foot_col = foot_col
        self.head_r = head_r
        self.head_at = head_at
        self.look = head_look or {}
        self.tail_kind, self.tail_size = tail_kind, tail_size
        self.tail_col = tail_col or colour
        self.tail_tip = tail_tip
        self.tail_at = tail_at
        self.pattern = pattern
        self.offset_x = offset_x
        self.neck = neck
        self.collar = collar
        self.gait = gait
        self.wool = wool
        self.hump = hump
        self.height = leg + 2 * ry + head_r

    def _legs(self, ctx, pose, cy, far):
        rx, leg = self.rx, self.leg
        hip_y = cy + self.ry * 0.45
        colour = s.darker(self.leg_col, 0.22) if far else self.leg_col
        for hip_x, phase in ((-rx * 0.58, 0.5), (rx * 0.55, 0.0)):
            ph = phase + (0.5 if far else 0.0)
            swing, lift = 0.0, 0.0
            if pose.walk >= 0:
                a = 2 * math.pi * (pose.walk + ph)
                swing = math.sin(a) * leg * 0.45
                lift = max(0.0, math.cos(a)) * leg * 0.28
            tuck = pose.extra.get("tuck", 0.0) * leg * 0.45
            foot_x = hip_x + swing + (2.0 if far else 0.0)
            foot_y = -lift - tuck
            if pose.lie > 0:
                # flopped: the legs splay out along the ground, front ones forward, back ones back
                out = (1 if hip_x > 0 else -1) * leg * 0.9 * pose.lie
                foot_x = hip_x + out + (3.0 if far else 0.0)
                foot_y = -self.leg_w * 0.5 if far else 0.0
            knee_x = (hip_x + foot_x) / 2 + (leg * 0.12 if hip_x > 0 else -leg * 0.1) * (1 if lift > 0.5 else 0.3)
            knee_y = (hip_y + foot_y) / 2
            bent_limb(ctx, [(hip_x, hip_y), (knee_x, knee_y), (foot_x, foot_y - self.leg_w * 0.3)], self.leg_w, colour)
            if self.foot_col:
                s.ellipse(ctx, foot_x + self.leg_w * 0.15, foot_y - self.leg_w * 0.35, self.leg_w * 0.62, self.leg_w * 0.42)
                s.fill_outline(ctx, s.darker(self.foot_col, 0.15) if far else self.foot_col, 1.0)

    def draw(self, ctx, pose):
        rx, ry = self.rx, self.ry
        cy = -(self.leg + ry) - pose.bob + self.leg * 0.75 * pose.lie
        bob2 = 0.0
        if pose.walk >= 0:
            bob2 = abs(math.sin(2 * math.pi * pose.walk)) * self.leg * 0.08
            cy -= bob2
        self._legs(ctx, pose, cy, far=True)
        # tail behind the body
        wag = pose.extra.get("wag", 0.0)
        if pose.walk >= 0:
            wag += 8 * math.sin(2 * math.pi * pose.walk * 2)
        tail(ctx, self.tail_kind, rx * self.tail_at[0], cy + ry * self.tail_at[1], self.tail_size, pose,
             self.tail_col, self.tail_tip, wag)
        # body
        if self.wool:
            puffs = []
            for k in range(9):
                a = 2 * math.pi * k / 9
                puffs.append((math.cos(a) * rx * 0.82, cy + math.sin(a) * ry * 0.78, ry * 0.42))
            for px, py, pr in puffs:
                s.ellipse(ctx, px, py, pr, pr)
            s.ellipse(ctx, 0, cy, rx, ry)
            s.union_outline(ctx, s.radial(-rx * 0.3, cy - ry * 0.5, rx * 1.4, s.lighter(self.colour, 0.3), s.darker(self.colour, 0.08)), 1.4)
            for px, py, pr in puffs[5:8]:
                ctx.arc(px, py + pr * 0.2, pr * 0.55, math.pi * 1.15, math.pi * 1.85)
                s.stroke(ctx, s.darker(self.colour, 0.15), 1.0)
        else:
            body = s.vgradient(cy - ry * (1 + self.hump), cy + ry, s.lighter(self.colour, 0.1), s.darker(self.colour, 0.12))
            if self.hump:
                # a heavy neck and shoulders rising over the forelegs (the bull)
                s.ellipse(ctx, rx * 0.3, cy - ry * 0.35, rx * 0.62, ry * (0.65 + self.hump))
                s.ellipse(ctx, 0, cy, rx, ry)
                s.union_outline(ctx, body, 0.75)
            else:
                s.ellipse(ctx, 0, cy, rx, ry)
                s.fill_outline(ctx, body, 1.5)
            ctx.save()
            s.ellipse(ctx, 0, cy, rx, ry)
            ctx.clip()
            if self.belly:
                s.ellipse(ctx, rx * 0.1, cy + ry * 0.85, rx * 0.75, ry * 0.45)
                s.fill(ctx, self.belly)
            if self.pattern:
                self.pattern(ctx, rx, ry, cy)
            # soft top light
            s.ellipse(ctx, -rx * 0.1, cy - ry * 0.55, rx * 0.6, ry * 0.25)
            s.fill(ctx, (1, 1, 0.9, 0.18))
            ctx.restore()
        self._legs(ctx, pose, cy, far=False)
        # neck and head
        hx = rx * self.head_at[0]
        hy = cy + ry * self.head_at[1] + pose.head_dy
        if pose.lie > 0:
            # the head comes to rest on the ground in front
            rest = -self.head_r * 0.95
            hy += (rest - hy) * pose.lie * 0.85
            hx += self.head_r * 0.4 * pose.lie
        R = self.head_r
        if self.neck:
            ctx.move_to(rx * 0.45, cy - ry * 0.2)
            ctx.line_to(hx - R * 0.2, hy + R * 0.1)
            s.stroke(ctx, s.OUTLINE, R * 1.1 + 2.6)
            ctx.move_to(rx * 0.45, cy - ry * 0.2)
            ctx.line_to(hx - R * 0.2, hy + R * 0.1)
            s.stroke(ctx, self.colour, R * 1.1)
        if self.collar:
            ctx.move_to(hx - R * 0.75, hy + R * 0.25)
            ctx.curve_to(hx - R * 0.5, hy + R * 0.85, hx + R * 0.05, hy + R * 0.95, hx + R * 0.25, hy + R * 0.6)
            s.stroke(ctx, s.OUTLINE, 4.2)
            ctx.move_to(hx - R * 0.75, hy + R * 0.25)
            ctx.curve_to(hx - R * 0.5, hy + R * 0.85, hx + R * 0.05, hy + R * 0.95, hx + R * 0.25, hy + R * 0.6)
            s.stroke(ctx, self.collar, 2.4)
            s.ellipse(ctx, hx - R * 0.1, hy + R * 1.0, 1.8, 1.8)
            s.fill_outline(ctx, s.SUN, 0.8)
        ctx.save()
        ctx.translate(hx, hy)
        ctx.rotate(math.radians(pose.head_rot))
        head(ctx, R, pose, self.look)
        ctx.restore()

    def draw_stars(self, ctx, pose):
        dizzy_stars(ctx, self.rx * 0.9, -(self.ry * 2 + self.head_r * 1.2), self.head_r * 1.3, pose.stars)


def tiger_stripes(ctx, rx, ry, cy):
    for k in range(6):
        x = -rx * 0.8 + k * rx * 0.3
        ctx.move_to(x - 2, cy - ry * 1.1)
        ctx.curve_to(x + 3, cy - ry * 0.5, x - 2, cy - ry * 0.1, x + 1, cy + ry * 0.2)
        ctx.line_to(x + 4, cy - ry * 0.2)
        ctx.curve_to(x + 3, cy - ry * 0.6, x + 5, cy - ry * 0.9, x + 4, cy - ry * 1.1)
        ctx.close_path()
        s.fill(ctx, s.rgb("#2b1d12"))


def tabby_stripes(ctx, rx, ry, cy):
    for k in range(4):
        x = -rx * 0.6 + k * rx * 0.35
        ctx.move_to(x, cy - ry * 1.05)
        ctx.curve_to(x + 2, cy - ry * 0.6, x - 1, cy - ry * 0.3, x + 1, cy)
        s.stroke(ctx, s.rgb("#5f6b7e"), 2.2)


def skunk_stripe(ctx, rx, ry, cy):
    ctx.move_to(rx * 1.0, cy - ry * 0.6)
    ctx.curve_to(rx * 0.3, cy - ry * 1.25, -rx * 0.4, cy - ry * 1.2, -rx * 1.05, cy - ry * 0.55)
    ctx.line_to(-rx * 1.05, cy - ry * 0.25)
    ctx.curve_to(-rx * 0.4, cy - ry * 0.7, rx * 0.3, cy - ry * 0.75, rx * 1.0, cy - ry * 0.2)
    ctx.close_path()
    s.fill(ctx, s.rgb("#f7f4ec"))


def bull_patch(ctx, rx, ry, cy):
    s.ellipse(ctx, -rx * 0.35, cy - ry * 0.35, rx * 0.3, ry * 0.35)
    s.fill(ctx, s.rgb("#5a3320"))


# ---- Other figures -------------------------------------------------------------------------

class Snake:
    """A snake lying in two coils, its neck rising from the upper one to the raised head."""

    offset_x = -1.0

    def __init__(self, coil=13.0, thick=7.5):
        self.coil = coil
        self.thick = thick
        self.height = 30.0
        self.colour = s.rgb("#6fae3f")

    def _ring(self, ctx, cx, cy, rx, ry, width):
        """One coil: a thick ring seen from a little above, its near half with the belly line
        and the back's diamonds."""
        s.ellipse(ctx, cx, cy, rx, ry)
        s.stroke(ctx, s.OUTLINE, width + 2.8)
        s.ellipse(ctx, cx, cy, rx, ry)
        ctx.set_source(s.vgradient(cy - ry - width / 2, cy + ry + width / 2, s.lighter(self.colour, 0.12),
                                   s.darker(self.colour, 0.12)))
        ctx.set_line_width(width)
        ctx.stroke()
        ctx.save()
        ctx.translate(cx, cy)
        ctx.scale(1.0, ry / rx)
        ctx.arc(0, 0, rx + width * 0.28 * rx / ry, math.pi * 0.15, math.pi * 0.85)
        ctx.restore()
        s.stroke(ctx, s.rgb("#e9dc7a"), 1.6)
        for a in (0.3, 0.5, 0.7):
            x = cx + math.cos(math.pi * a) * rx
            y = cy + math.sin(math.pi * a) * ry - 0.5
            s.polygon(ctx, [(x - 2.2, y), (x, y - 2.4), (x + 2.2, y), (x, y + 1.6)])
            s.fill(ctx, s.rgb("#3f7a2a"))

    def draw(self, ctx, pose):
        R, T = self.coil, self.thick
        # slithering, the coils sway against each other; flopped, they sag
        sway = 2.0 * math.sin(2 * math.pi * pose.walk) if pose.walk >= 0 else 0.0
        sag = pose.lie
        low_y = -T * 0.5 - 3.5 - pose.bob * 0.3
        top_y = low_y - (7.5 - 3.0 * sag) - pose.bob * 0.4
        # tail tip, peeking out behind the lower coil
        tx = -R - T * 0.2 - sway * 0.5
        s.polygon(ctx, [(tx + 3, low_y - T * 0.45), (tx - 5, low_y + 2.5), (tx + 3, low_y + T * 0.4)])
        s.fill_outline(ctx, self.colour, 1.2)
        self._ring(ctx, -sway * 0.5, low_y, R + sag * 2, 4.2, T)
        self._ring(ctx, -1 + sway * 0.5, top_y, R * 0.68 + sag * 2, 3.0, T * 0.92)
        # neck rising from the front of the upper coil
        rise = (13 + pose.bob * 1.5 - pose.head_dy) * (1 - 0.8 * pose.lie)
        lunge = pose.extra.get("lunge", 0.0)
        nx = R * 0.6 + sway * 0.5
        hx = R * 0.62 + lunge
        neck = [(nx - 4, top_y + 2.2), (nx, top_y + 1.0), (hx + 0.5, top_y - rise * 0.45), (hx, top_y - rise)]
        bent_limb(ctx, neck, T * 0.85, self.colour, 1.4)
        s.smooth_open(ctx, [(x + T * 0.28, y) for x, y in neck[1:]])
        s.stroke(ctx, s.rgb("#e9dc7a"), 1.6)
        # head
        ctx.save()
        ctx.translate(hx + 2.5, top_y - rise - 1)
        ctx.rotate(math.radians(pose.head_rot))
        s.ellipse(ctx, 0, 0, 7.0, 5.3)
        s.fill_outline(ctx, s.vgradient(-6, 6, s.lighter(self.colour, 0.15), s.darker(self.colour, 0.1)), 1.3)
        if pose.jaw > 0.05:
            ctx.move_to(2, 1.5)
            ctx.line_to(8.5, 1 + pose.jaw * 5)
            ctx.line_to(3, 4)
            ctx.close_path()
            s.fill(ctx, MOUTH)
        if pose.extra.get("tongue", 0) > 0:
            ctx.move_to(6.5, 1.5)
            ctx.line_to(10.5, 1.5)
            ctx.line_to(12.5, 0)
            ctx.move_to(10.5, 1.5)
            ctx.line_to(12.5, 3)
            s.stroke(ctx, s.BERRY, 1.1)
        eye(ctx, 2.3, -1.7, 1.6, pose.eyes)
        ctx.restore()

    def draw_stars(self, ctx, pose):
        dizzy_stars(ctx, 8, -24, 9, pose.stars)


class Hen:
    offset_x = -2.0

    def __init__(self):
        self.height = 30.0

    def draw(self, ctx, pose):
        cy = -17 - pose.bob + 8 * pose.lie
        # legs
        for lx, ph in (((-3, 0.0), (3, 0.5)) if pose.lie < 0.5 else ()):
            lift = 0.0
            sw = 0.0
            if pose.walk >= 0:
                a = 2 * math.pi * (pose.walk + ph)
                sw = math.sin(a) * 4
                lift = max(0.0, math.cos(a)) * 3
            tuck = pose.extra.get("tuck", 0.0) * 3
            ctx.move_to(lx, cy + 6)
            ctx.line_to(lx + sw, -1 - lift - tuck)
            ctx.move_to(lx + sw - 2.5, -1 - lift - tuck)
            ctx.line_to(lx + sw + 3, -1 - lift - tuck)
            s.stroke(ctx, s.rgb("#d8962a"), 1.8)
        # tail feathers
        ctx.move_to(-8, cy - 2)
        ctx.curve_to(-15, cy - 10, -14, cy - 17, -10, cy - 16)
        ctx.curve_to(-9, cy - 11, -6, cy - 8, -3, cy - 5)
        ctx.close_path()
        s.fill_outline(ctx, s.rgb("#ece5d3"), 1.2)
        s.ellipse(ctx, 0, cy, 10, 8)
        s.fill_outline(ctx, s.vgradient(cy - 8, cy + 8, s.rgb("#fffdf6"), s.rgb("#e2d8c2")), 1.4)
        flap = pose.extra.get("flap", 0.0)
        ctx.save()
        ctx.translate(-3, cy - 1)
        ctx.rotate(-math.radians(40 * flap))
        ctx.move_to(-3, 0)
        ctx.curve_to(0, -5, 7, -3, 7, 2)
        ctx.curve_to(3, 4, -2, 3, -3, 0)
        s.fill_outline(ctx, s.rgb("#efe8d6"), 1.0)
        ctx.restore()
        # head
        ctx.save()
        ctx.translate(7, cy - 9 + pose.head_dy)
        ctx.rotate(math.radians(pose.head_rot))
        for cx, cyy, r in ((-2, -5.5, 2.2), (0.5, -6.2, 2.4), (3, -5.2, 2)):
            s.ellipse(ctx, cx, cyy, r, r)
        s.fill_outline(ctx, s.rgb("#d9463a"), 1.0)
        s.ellipse(ctx, 0, 0, 5, 5.4)
        s.fill_outline(ctx, s.rgb("#fffdf6"), 1.2)
        if pose.jaw > 0.05:
            s.polygon(ctx, [(4, -1.2), (9, -1.5 - pose.jaw), (4.5, 0)])
            s.fill_outline(ctx, s.rgb("#f2b23c"), 0.8)
            s.polygon(ctx, [(4, 0.6), (8.5, 1.5 + pose.jaw * 2), (4.5, 1.8)])
            s.fill_outline(ctx, s.rgb("#f2b23c"), 0.8)
        else:
            s.polygon(ctx, [(4, -1.5), (9, 0), (4, 1.8)])
            s.fill_outline(ctx, s.rgb("#f2b23c"), 0.8)
        s.ellipse(ctx, 4.2, 3.6, 1.3, 2)
        s.fill(ctx, s.rgb("#d9463a"))
        eye(ctx, 1.8, -1.2, 1.2, pose.eyes)
        ctx.restore()

    def draw_stars(self, ctx, pose):
        dizzy_stars(ctx, 6, -30, 9, pose.stars, 2.6)


class Shepherd:
    """The guard: a shepherd girl with her crook and a straw hat."""

    offset_x = 0.0

    def __init__(self):
        self.height = 58.0

    def draw(self, ctx, pose):
        skin = s.rgb("#f1c8a0")
        dress = s.rgb("#3f8793")
        apron = s.rgb("#f6ecd2")
        hip = -18 - pose.bob + 12 * pose.lie
        # legs
        for lx, ph, far in ((-3, 0.5, True), (3, 0.0, False)):
            sw, lift = 0.0, 0.0
            if pose.walk >= 0:
                a = 2 * math.pi * (pose.walk + ph)
                sw = math.sin(a) * 6
                lift = max(0.0, math.cos(a)) * 3.5
            tuck = pose.extra.get("tuck", 0.0) * 5
            col = s.darker(s.WOOD_DEEP, 0.1 if far else 0.0)
            fx, fy = lx + sw + 12 * pose.lie, -3 - lift - tuck
            limb(ctx, lx, hip, fx, fy, 3.6, s.darker(skin, 0.05 if not far else 0.2))
            s.ellipse(ctx, fx + 1.2, fy + 0.8, 3.2, 2.2)
            s.fill_outline(ctx, col, 0.9)
        # crook, held in the far hand behind her
        arm = pose.extra.get("arm", 0.0)
        ctx.save()
        ctx.translate(8, hip - 12)
        ctx.rotate(math.radians(-8 + arm * -20))
        ctx.move_to(2, 22)
        ctx.line_to(2, -26)
        ctx.curve_to(2, -33, 11, -33, 11, -27)
        ctx.curve_to(11, -24, 8, -23, 7, -25)
        s.stroke(ctx, s.OUTLINE, 4.4)
        ctx.move_to(2, 22)
        ctx.line_to(2, -26)
        ctx.curve_to(2, -33, 11, -33, 11, -27)
        ctx.curve_to(11, -24, 8, -23, 7, -25)
        s.stroke(ctx, s.WOOD_LIGHT, 2.2)
        ctx.restore()
        # dress
        ctx.move_to(-10, hip + 2)
        ctx.curve_to(-9, hip - 10, -7, hip - 22, 0, hip - 24)
        ctx.curve_to(7, hip - 22, 9, hip - 10, 10, hip + 2)
        ctx.curve_to(4, hip + 4, -4, hip + 4, -10, hip + 2)
        ctx.close_path()
        s.fill_outline(ctx, s.vgradient(hip - 24, hip + 4, s.lighter(dress, 0.1), s.darker(dress, 0.15)), 1.4)
        ctx.move_to(-3, hip - 12)
        ctx.curve_to(-4, hip - 4, -3, hip + 1, 0, hip + 2)
        ctx.curve_to(4, hip + 1, 6, hip - 4, 6, hip - 12)
        ctx.close_path()
        s.fill_outline(ctx, apron, 1.0)
        # near arm holding the crook
        limb(ctx, 2, hip - 19, 8 + arm * 2, hip - 9 - arm * 6, 3.4, dress)
        s.ellipse(ctx, 9 + arm * 2, hip - 9 - arm * 6, 2.2, 2.2)
        s.fill_outline(ctx, skin, 0.9)
        # head
        ctx.save()
        ctx.translate(1, hip - 31 + pose.head_dy)
        ctx.rotate(math.radians(pose.head_rot))
        # braid
        bent_limb(ctx, [(-4, -2), (-8, 3), (-7, 9)], 3.2, s.rgb("#b5652f"))
        s.ellipse(ctx, 0, 0, 7, 7.5)
        s.fill_outline(ctx, skin, 1.2)
        s.ellipse(ctx, 1, -3.5, 7, 4)
        s.fill(ctx, s.rgb("#c0703a"))
        eye(ctx, 3.4, 0, 1.2, pose.eyes)
        if pose.jaw > 0.05:
            s.ellipse(ctx, 4.5, 3.8, 1.6, 1.0 + pose.jaw * 1.2)
            s.fill(ctx, MOUTH)
        else:
            ctx.arc(4, 3, 1.8, 0.3, 2.4)
            s.stroke(ctx, INK, 0.8)
        s.ellipse(ctx, 5.5, 1.8, 1.6, 1.0)
        s.fill(ctx, (0.95, 0.5, 0.45, 0.5 + 0.4 * pose.blush))
        # hat
        s.ellipse(ctx, 0, -5.5, 12, 2.6)
        s.fill_outline(ctx, s.rgb("#e0b45a"), 1.1)
        ctx.move_to(-6, -5.5)
        ctx.curve_to(-6, -13, 6, -13, 6, -5.5)
        ctx.close_path()
        s.fill_outline(ctx, s.rgb("#e0b45a"), 1.1)
        ctx.rectangle(-6, -8, 12, 2)
        s.fill(ctx, s.BERRY)
        ctx.restore()

    def draw_stars(self, ctx, pose):
        dizzy_stars(ctx, 1, -52, 11, pose.stars, 2.8)


class Goods:
    """Goods: a thing with a face that hops instead of walking."""

    offset_x = 0.0

    def __init__(self, kind, w, h):
        self.kind = kind
        self.w, self.h = w, h
        self.height = h

    def face(self, ctx, x, y, r, pose):
        eye(ctx, x - r * 1.3, y, r, pose.eyes, pose.extra.get("look", 0.0))
        eye(ctx, x + r * 1.3, y, r, pose.eyes, pose.extra.get("look", 0.0))
        if pose.jaw > 0.05:
            s.ellipse(ctx, x, y + r * 2.3, r * 0.9, r * (0.5 + pose.jaw))
            s.fill(ctx, MOUTH)
        else:
            ctx.arc(x, y + r * 1.2, r * 1.1, 0.35, math.pi - 0.35)
            s.stroke(ctx, INK, max(0.8, r * 0.45))
        if pose.blush > 0:
            for k in (-1, 1):
                s.ellipse(ctx, x + k * r * 2.6, y + r * 1.5, r * 0.9, r * 0.5)
                s.fill(ctx, (0.95, 0.45, 0.45, 0.5 * pose.blush))

    def draw(self, ctx, pose):
        w, h = self.w, self.h
        ctx.translate(0, -pose.bob)
        k = self.kind
        if k == "hay":
            s.rounded_rect(ctx, -w / 2, -h, w, h, 4)
            s.fill_outline(ctx, s.vgradient(-h, 0, s.rgb("#f3d67a"), s.rgb("#c99a3c")), 1.5)
            ctx.save()
            s.rounded_rect(ctx, -w / 2, -h, w, h, 4)
            ctx.clip()
            r = s.rng(7)
            for _ in range(26):
                x = r.uniform(-w / 2, w / 2)
                y = r.uniform(-h, 0)
                ctx.move_to(x, y)
                ctx.line_to(x + r.uniform(-5, 5), y + r.uniform(-2, 2))
                s.stroke(ctx, s.rgb("#a87a2a") if r.random() < 0.5 else s.rgb("#fff0a8"), 0.9)
            ctx.restore()
            for bx in (-w * 0.28, w * 0.28):
                ctx.move_to(bx, -h)
                ctx.line_to(bx, 0)
                s.stroke(ctx, s.BERRY_DARK, 2.2)
            for x in (-w / 2 - 1, w / 2 + 1):
                for y in (-h + 4, -h / 2, -4):
                    ctx.move_to(x, y)
                    ctx.line_to(x + (3 if x > 0 else -3), y + 1)
                    s.stroke(ctx, s.rgb("#d8ae4c"), 1.0)
            self.face(ctx, 1.5, -h * 0.55, 1.7, pose)
        elif k == "cabbage":
            s.ellipse(ctx, 0, -h / 2, w / 2, h / 2)
            s.fill_outline(ctx, s.radial(-3, -h * 0.7, w * 0.7, s.MEADOW_LIGHT, s.MEADOW_DARK), 1.5)
            for a in (-0.9, -0.35, 0.35, 0.9):
                ctx.move_to(0, -1)
                ctx.curve_to(math.sin(a) * w * 0.35, -h * 0.35, math.sin(a) * w * 0.42, -h * 0.7, math.sin(a) * w * 0.25, -h * 0.95)
                s.stroke(ctx, (0.25, 0.42, 0.15, 0.7), 1.0)
            for side in (-1, 1):
                ctx.move_to(side * w * 0.1, -h * 0.2)
                ctx.curve_to(side * w * 0.6, -h * 0.3, side * w * 0.62, -h * 0.85, side * w * 0.3, -h * 0.95)
                ctx.curve_to(side * w * 0.45, -h * 0.6, side * w * 0.35, -h * 0.35, side * w * 0.1, -h * 0.2)
                s.fill_outline(ctx, s.rgb("#9ccf5c"), 1.0)
            self.face(ctx, 1, -h * 0.48, 1.5, pose)
        elif k == "grain":
            ctx.move_to(-w * 0.45, 0)
            ctx.curve_to(-w * 0.62, -h * 0.35, -w * 0.45, -h * 0.72, -w * 0.22, -h * 0.8)
            ctx.line_to(w * 0.22, -h * 0.8)
            ctx.curve_to(w * 0.45, -h * 0.72, w * 0.62, -h * 0.35, w * 0.45, 0)
            ctx.close_path()
            col = s.rgb("#dcc38d")
            s.fill_outline(ctx, s.vgradient(-h, 0, s.lighter(col, 0.1), s.darker(col, 0.18)), 1.5)
            ctx.move_to(-w * 0.22, -h * 0.8)
            ctx.curve_to(-w * 0.3, -h * 0.95, -w * 0.08, -h * 1.02, 0, -h * 0.93)
            ctx.curve_to(w * 0.08, -h * 1.02, w * 0.3, -h * 0.95, w * 0.22, -h * 0.8)
            s.fill_outline(ctx, s.lighter(col, 0.05), 1.2)
            ctx.move_to(-w * 0.25, -h * 0.8)
            ctx.line_to(w * 0.25, -h * 0.8)
            s.stroke(ctx, s.CATTAIL, 1.8)
            for gx, gy in ((-w * 0.2, -h * 0.22), (w * 0.22, -h * 0.2), (0, -h * 0.12)):
                s.ellipse(ctx, gx, gy, 1.3, 1.9)
                s.fill(ctx, s.SUN)
            self.face(ctx, 1, -h * 0.5, 1.6, pose)
        elif k == "eggs":
            # a basket with three eggs
            for ex, ey in ((-w * 0.22, -h * 0.62), (w * 0.05, -h * 0.75), (w * 0.27, -h * 0.6)):
                s.ellipse(ctx, ex, ey, w * 0.16, h * 0.32)
                s.fill_outline(ctx, s.vgradient(ey - h * 0.3, ey + h * 0.3, s.rgb("#fffaf0"), s.rgb("#e9d9bf")), 1.1)
            ctx.move_to(-w / 2, -h * 0.55)
            ctx.line_to(w / 2, -h * 0.55)
            ctx.line_to(w * 0.4, 0)
            ctx.line_to(-w * 0.4, 0)
            ctx.close_path()
            s.fill_outline(ctx, s.vgradient(-h * 0.55, 0, s.WOOD_LIGHT, s.WOOD), 1.4)
            for k2 in range(1, 4):
                y = -h * 0.55 + k2 * h * 0.14
                ctx.move_to(-w * 0.47 + k2 * 0.6, y)
                ctx.line_to(w * 0.47 - k2 * 0.6, y)
                s.stroke(ctx, s.darker(s.WOOD, 0.25), 0.9)
            self.face(ctx, 0, -h * 0.3, 1.4, pose)
        elif k == "pie":
            ctx.move_to(-w / 2, -h * 0.45)
            ctx.line_to(w / 2, -h * 0.45)
            ctx.line_to(w * 0.42, 0)
            ctx.line_to(-w * 0.42, 0)
            ctx.close_path()
            s.fill_outline(ctx, s.vgradient(-h * 0.45, 0, s.rgb("#e7b15c"), s.rgb("#b97a35")), 1.4)
            ctx.move_to(-w / 2, -h * 0.45)
            ctx.curve_to(-w * 0.4, -h * 1.05, w * 0.4, -h * 1.05, w / 2, -h * 0.45)
            ctx.close_path()
            s.fill_outline(ctx, s.vgradient(-h, -h * 0.45, s.rgb("#f6d28c"), s.rgb("#dca65a")), 1.4)
            for k2 in range(-2, 3):
                ctx.move_to(k2 * w * 0.12 - 1, -h * 0.8)
                ctx.line_to(k2 * w * 0.12 + 1, -h * 0.6)
                s.stroke(ctx, s.rgb("#8e3b5e"), 1.6)
            for bx, by in ((-w * 0.2, -h * 0.95), (w * 0.05, -h * 1.02), (w * 0.25, -h * 0.92)):
                s.ellipse(ctx, bx, by, 2.2, 2.2)
                s.fill_outline(ctx, s.rgb("#5a3a8a"), 0.8)
            # steam
            for k2, sx in enumerate((-4, 4)):
                ctx.move_to(sx, -h * 1.1)
                ctx.curve_to(sx - 3, -h * 1.3, sx + 3, -h * 1.45, sx, -h * 1.65)
                ctx.set_source_rgba(1, 1, 1, 0.7)
                ctx.set_line_width(1.4)
                ctx.stroke()
            self.face(ctx, 0, -h * 0.22, 1.3, pose)

    def draw_stars(self, ctx, pose):
        dizzy_stars(ctx, 0, -self.h - 4, self.w * 0.45, pose.stars, 2.6)


# ---- The six animations --------------------------------------------------------------------

GESTURES = ("look", "wag", "nod", "yawn", "blink", "stretch", "flap", "tongue", "wave", "wobble")


def animations(kind, gesture, walk_ms=70, goods=False):
    """The six animations of a unit (rows in this order; "default" is row 0, which the
    gestures return to)."""
    n = 8
    default = [Pose(bob=0.8 * (0.5 - 0.5 * math.cos(2 * math.pi * i / n)),
                    tail=3 * wave(i, n), extra={"wag": 4 * wave(i, n, 1, 0.25)}) for i in range(n)]

    def idle(i):
        t = i / (n - 1)
        bump = math.sin(math.pi * t)
        if gesture == "look":
            return Pose(head_rot=-10 * bump, eyes="open", extra={"look": -1.0 * bump, "ear": 10 * bump}, tail=6 * bump)
        if gesture == "wag":
            return Pose(tail=10 * bump, extra={"wag": 22 * wave(i, n, 2), "ear": -6 * bump}, eyes="happy" if 2 <= i <= 5 else "open", jaw=0.4 * bump)
        if gesture == "nod":
            return Pose(head_dy=3 * bump, head_rot=18 * bump, jaw=0.3 * bump if 3 <= i <= 5 else 0.0)
        if gesture == "yawn":
            return Pose(head_rot=-16 * bump, jaw=1.0 * bump, eyes="closed" if 2 <= i <= 5 else "open", bob=1.5 * bump)
        if gesture == "blink":
            return Pose(eyes="closed" if i in (2, 5) else "open", squash=0.05 * bump, blush=bump)
        if gesture == "stretch":
            return Pose(squash=0.1 * bump, tilt=-4 * bump, head_rot=-8 * bump, eyes="closed" if 2 <= i <= 5 else "open")
        if gesture == "flap":
            return Pose(extra={"flap": abs(wave(i, n, 2)) * bump}, hop=2 * bump, jaw=0.6 * bump, eyes="open")
        if gesture == "tongue":
            return Pose(extra={"tongue": 1 if i % 2 == 0 and 1 <= i <= 6 else 0}, head_rot=-6 * bump, bob=2 * bump)
        if gesture == "wave":
            return Pose(extra={"arm": bump}, eyes="happy" if 2 <= i <= 5 else "open", blush=bump)
        if gesture == "wobble":
            return Pose(tilt=6 * wave(i, n, 1.5), eyes="happy" if 2 <= i <= 5 else "open", blush=bump)
        raise KeyError(gesture)

    idle2 = [idle(i) for i in range(n)]

    # select: crouch, spring up, land, settle
    hop = [0, 0, 5, 9, 10, 7, 1, 0]
    sq = [0.12, 0.18, -0.12, -0.06, 0, 0, 0.15, 0.05]
    select = [Pose(hop=hop[i] * (0.7 if goods else 1.0), squash=sq[i], eyes="happy" if 2 <= i <= 5 else "open",
                   jaw=0.5 if 3 <= i <= 4 else 0.0, tail=12 if 2 <= i <= 5 else 0,
                   extra={"tuck": 0.5 if 2 <= i <= 5 else 0.0, "wag": 15 * wave(i, n, 2), "flap": 0.8 if 2 <= i <= 5 else 0,
                          "arm": 1.0 if 2 <= i <= 5 else 0.0}) for i in range(n)]

    if goods:
        # goods hop along: two hops per cycle
        walk = []
        for i in range(n):
            t = (i % 4) / 4.0
            walk.append(Pose(hop=7 * math.sin(math.pi * t), squash=0.14 if i % 4 == 0 else -0.06 * math.sin(math.pi * t),
                             tilt=-5 * math.sin(math.pi * t), extra={"look": 1.0}))
    else:
        walk = [Pose(walk=i / n, tail=4, extra={"look": 0.5}) for i in range(n)]

    # eat: head down, three chomps, a happy look
    eat = []
    for i in range(n):
        down = ease(min(1.0, i / 2.0)) if i < 6 else ease((7 - i) / 2.0)
        chomp = (i % 2) if 2 <= i <= 5 else 0
        eat.append(Pose(head_dy=5 * down, head_rot=28 * down, jaw=0.9 * chomp, eyes="happy" if i >= 2 else "open",
                        squash=0.05 * chomp, bob=-1 * down, blush=1.0 if i >= 5 else 0.0,
                        extra={"wag": 18 * wave(i, n, 2), "lunge": 4 * down}))

    # die: a fright, a shiver, then it topples over, dizzy
    die = [Pose(eyes="wide", hop=6, squash=-0.15, tail=25, extra={"tuck": 0.4}),
           Pose(eyes="wide", hop=3, squash=-0.08, tail=25),
           Pose(eyes="wide", shake=-1.5, jaw=0.6),
           Pose(eyes="wide", shake=1.5, jaw=0.6, squash=0.05),
           Pose(eyes="wide", lie=0.4, jaw=0.3, squash=0.05),
           Pose(eyes="x", lie=0.8, squash=0.08),
           Pose(eyes="x", lie=1.0, squash=0.1, stars=0.0),
           Pose(eyes="x", lie=1.0, squash=0.1, stars=0.33)]
    if goods:
        die = [Pose(eyes="wide", hop=4, squash=-0.15), Pose(eyes="wide", hop=2), Pose(eyes="wide", shake=-1.5, jaw=0.6),
               Pose(eyes="wide", shake=1.5, jaw=0.6), Pose(eyes="x", squash=0.2), Pose(eyes="x", squash=0.35),
               Pose(eyes="x", squash=0.4, stars=0.0), Pose(eyes="x", squash=0.4, stars=0.33)]
    return [
        Animation("default", default, 160, 0),
        Animation("idle2", idle2, 120, 2, 0),
        Animation("select", select, 60, 2, 0),
        Animation("walk", walk, walk_ms, 0),
        Animation("eat", eat, 95, 2, 0),
        Animation("die", die, 90, 1),
    ]


# ---- The figures by name -------------------------------------------------------------------

def figure(name):
    """The figure of a cast member by name (the names the unit sources use)."""
    if name == "bull":
        return Quadruped(16.5, 14, 17, 6.5, s.rgb("#8a5232"), belly=s.rgb("#b5825a"), foot_col=s.rgb("#3a2718"),
                         head_r=11.0, head_at=(0.76, -0.42), tail_kind="tuft", tail_size=12, tail_at=(-0.92, -0.45),
                         pattern=bull_patch, offset_x=-1, hump=0.25,
                         head_look=dict(skull=s.rgb("#8a5232"), skull_size=(1.0, 0.95), snout=(0.3, 0.8),
                                        snout_col=s.rgb("#e5b49a"), nose=None, nostril=True, ears="side",
                                        ear_pos=(-0.6, -0.42), ear_angle=-20, ear_size=0.62, inner=s.rgb("#e5b49a"),
                                        horns=True, ring=True, eye=(0.12, -0.32), eye_r=0.21))
    if name == "tiger":
        return Quadruped(16.5, 11, 14, 6.0, s.rgb("#f08a24"), belly=s.rgb("#fbe7c6"), foot_col=s.rgb("#fbe7c6"),
                         head_r=11.0, head_at=(0.78, -0.85), tail_kind="long", tail_size=12.5, tail_tip=s.INK,
                         tail_at=(-0.82, -0.45), pattern=tiger_stripes, offset_x=-1,
                         head_look=dict(skull=s.rgb("#f08a24"), snout=(0.28, 0.7), snout_col=s.rgb("#fbe7c6"),
                                        nose=s.rgb("#c44a3a"), ears="round", ear_pos=(-0.3, -0.78), ear_size=0.5,
                                        inner=s.rgb("#fbe7c6"), stripes=s.rgb("#2b1d12"), whiskers=True,
                                        cheek=s.rgb("#fbe7c6"), eye=(0.38, -0.25), eye_r=0.16))
    if name == "wolf":
        return Quadruped(15, 8.5, 13, 4.4, s.rgb("#8a8d95"), belly=s.rgb("#d9d9d4"), foot_col=None,
                         leg_col=s.rgb("#747780"),
                         head_r=8.5, head_at=(0.82, -1.05), tail_kind="wolf", tail_size=14, tail_tip=s.rgb("#e4e4e0"),
                         tail_at=(-0.92, -0.4), offset_x=-1,
                         head_look=dict(skull=s.rgb("#8a8d95"), snout=(0.75, 0.5), snout_col=s.rgb("#a7aab1"),
                                        ears="pointed", ear_pos=(-0.2, -0.75), ear_size=0.85, inner=s.rgb("#5a5d64"),
                                        cheek=s.rgb("#e4e4e0"), eye=(0.4, -0.28), eye_r=0.18, nose_r=0.2))
    if name == "dog":
        return Quadruped(13, 8.5, 11, 3.8, s.rgb("#c08a55"), belly=s.rgb("#ecd3ad"), foot_col=s.rgb("#ecd3ad"),
                         head_r=8.5, head_at=(0.88, -1.05), tail_kind="stub", tail_size=12, collar=s.BERRY,
                         tail_at=(-0.95, -0.5), offset_x=-1,
                         head_look=dict(skull=s.rgb("#c08a55"), snout=(0.65, 0.6), snout_col=s.rgb("#ecd3ad"),
                                        ears="floppy", ear_col=s.rgb("#7d5430"), ear_pos=(-0.25, -0.55), ear_size=0.8,
                                        eye=(0.35, -0.3), eye_r=0.19, nose_r=0.22))
    if name == "fox":
        return Quadruped(13, 7.5, 10, 3.2, s.rgb("#e07b39"), belly=s.rgb("#fbf6ea"), leg_col=s.rgb("#4a2f22"),
                         head_r=8.0, head_at=(0.88, -1.0), tail_kind="bushy", tail_size=14, tail_tip=s.rgb("#fbf6ea"),
                         tail_at=(-0.9, -0.3), offset_x=0,
                         head_look=dict(skull=s.rgb("#e07b39"), snout=(0.75, 0.5), snout_col=s.rgb("#e07b39"),
                                        cheek=s.rgb("#fbf6ea"), ears="pointed", ear_col=s.rgb("#c8622a"),
                                        ear_pos=(-0.15, -0.75), ear_size=0.85, inner=s.rgb("#4a2f22"),
                                        eye=(0.42, -0.25), eye_r=0.18))
    if name == "sheep":
        return Quadruped(14, 11, 10, 3.8, s.rgb("#f4efe2"), leg_col=s.rgb("#3e3530"), head_r=7.5,
                         head_at=(1.0, -0.78), tail_kind="puff", tail_size=8, tail_col=s.rgb("#f4efe2"),
                         tail_at=(-1.0, -0.3), wool=True, neck=False,
                         head_look=dict(skull=s.rgb("#3e3530"), skull_size=(0.9, 1.0), snout=(0.5, 0.75),
                                        snout_col=s.rgb("#3e3530"), nose=s.rgb("#211b18"), smile=False,
                                        ears="side", ear_pos=(-0.45, -0.45), ear_angle=10, ear_size=0.8,
                                        inner=s.rgb("#6d5e55"), tuft=s.rgb("#f4efe2"), eye=(0.35, -0.2), eye_r=0.2))
    if name == "cat":
        return Quadruped(11, 7, 9, 3.4, s.rgb("#9aa7b8"), belly=s.rgb("#f2f2ee"), foot_col=s.rgb("#f2f2ee"),
                         head_r=7.5, head_at=(0.95, -1.1), tail_kind="curl", tail_size=11, tail_tip=s.rgb("#5f6b7e"),
                         tail_at=(-0.95, -0.35), pattern=tabby_stripes, offset_x=1,
                         head_look=dict(skull=s.rgb("#9aa7b8"), snout=(0.25, 0.6), snout_col=s.rgb("#f2f2ee"),
                                        nose=s.rgb("#e98a8a"), nose_r=0.15, ears="pointed", ear_pos=(-0.1, -0.7),
                                        ear_size=0.75, inner=PINK, whiskers=True, eye=(0.38, -0.2), eye_r=0.2,
                                        stripes=s.rgb("#5f6b7e")))
    if name == "skunk":
        return Quadruped(12, 7.5, 7, 3.4, s.rgb("#2e2a31"), leg_col=s.rgb("#2e2a31"), head_r=7.0,
                         head_at=(0.98, -0.72), tail_kind="plume", tail_size=13, tail_col=s.rgb("#2e2a31"),
                         tail_tip=s.rgb("#f7f4ec"), tail_at=(-0.8, -0.4), pattern=skunk_stripe, offset_x=2,
                         head_look=dict(skull=s.rgb("#2e2a31"), snout=(0.55, 0.5), snout_col=s.rgb("#2e2a31"),
                                        nose=s.rgb("#f29aa0"), ears="round", ear_pos=(-0.25, -0.7), ear_size=0.55,
                                        inner=s.rgb("#6a5f6a"), blaze=s.rgb("#f7f4ec"), eye=(0.35, -0.2), eye_r=0.2,
                                        smile=False))
    if name == "mouse":
        return Quadruped(8, 5, 4, 2.0, s.rgb("#b8a797"), belly=s.rgb("#efe6da"), foot_col=s.rgb("#f2a7a0"),
                         head_r=5.0, head_at=(1.05, -0.5), tail_kind="thin", tail_size=11, tail_col=s.rgb("#e8a39c"),
                         tail_at=(-0.95, 0.1), neck=False, offset_x=1,
                         head_look=dict(skull=s.rgb("#b8a797"), snout=(0.6, 0.5), snout_col=s.rgb("#b8a797"),
                                        nose=s.rgb("#e98a8a"), nose_r=0.2, ears="mouse", ear_pos=(-0.35, -0.65),
                                        ear_size=0.9, inner=PINK, whiskers=True, eye=(0.35, -0.2), eye_r=0.22))
    if name == "snake":
        return Snake()
    if name == "hen":
        return Hen()
    if name == "shepherd":
        return Shepherd()
    if name in ("hay", "cabbage", "grain", "eggs", "pie"):
        sizes = {"hay": (30, 22), "cabbage": (24, 22), "grain": (24, 30), "eggs": (28, 20), "pie": (30, 18)}
        return Goods(name, *sizes[name])
    raise KeyError(name)


def is_goods(name):
    return name in ("hay", "cabbage", "grain", "eggs", "pie")
