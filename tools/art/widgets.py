"""Widget skins: buttons of 4 frames, check boxes of 5, spinner arrows (4 frames by 2 rows),
scroll tracks and thumbs, nine-part frames, fields, list items, pointers and small plates.
Each kind is a function (width, height, params) -> cairo surface of exactly that size."""

import math

import cairo

import icons
import style as s
from style import DISABLED, HOVER, NORMAL, PRESSED


def _state_colours(state, top, bottom):
    if state == HOVER:
        return s.lighter(top, 0.16), s.lighter(bottom, 0.12)
    if state == PRESSED:
        return s.darker(bottom, 0.08), s.darker(top, 0.12)
    return top, bottom


def _finish_state(ctx, target, state, path):
    w, h = target.get_width(), target.get_height()
    if state == HOVER:
        ctx.save()
        path(ctx)
        ctx.set_source_rgba(*s.SUN_LIGHT[:3], 0.9)
        ctx.set_line_width(2.0)
        ctx.stroke()
        ctx.restore()
    if state == DISABLED:
        s.desaturate(target)


def plank_button(width, height, params):
    """A wooden plank button; frames normal, hover, pressed, disabled."""
    frames = 4
    fw = width // frames
    inset_x = float(params.get("inset", 8))
    inset_top = float(params.get("top", 2))
    inset_bottom = float(params.get("bottom", 4))
    radius = float(params.get("radius", 11))
    top = s.rgb(params.get("light", "#a8703f"))
    bottom = s.rgb(params.get("dark", "#7a4c29"))
    seed = int(params.get("seed", 3))
    nails = params.get("nails", "no") == "yes"

    def draw(ctx, state, target):
        x, y = inset_x, inset_top
        w, h = fw - 2 * inset_x, height - inset_top - inset_bottom
        if state == PRESSED:
            y += 1.5
        path = lambda c: s.rounded_rect(c, x, y, w, h, radius)  # noqa: E731
        s.shadow(ctx, fw, height, path, 3.0, 0, 1.0 if state == PRESSED else 2.5)
        if state == HOVER:
            s.glow(ctx, fw, height, path, 5.0, (1.0, 0.85, 0.4, 0.55))
        t, b = _state_colours(state, top, bottom)
        s.plank(ctx, x, y, w, h, radius, seed, t, b, outline=2.0, grain=2, knots=False)
        if nails:
            for nx in (x + 9, x + w - 9):
                s.nail(ctx, nx, y + h / 2, 2.4)
        if state == PRESSED:
            ctx.save()
            path(ctx)
            ctx.clip()
            s.rounded_rect(ctx, x - 3, y - 3, w + 6, 6, 3)
            ctx.set_source_rgba(0, 0, 0, 0.18)
            ctx.fill()
            ctx.restore()
        _finish_state(ctx, target, state, path)

    return s.strip(fw, height, frames, lambda ctx, i, t: draw(ctx, i, t))


def sign_button(width, height, params):
    """A big signboard hanging from two ropes (the level page's five buttons)."""
    frames = 4
    fw = width // frames
    top = s.rgb(params.get("light", "#a8703f"))
    bottom = s.rgb(params.get("dark", "#734727"))

    def draw(ctx, state, target):
        x, y, w, h = 7.0, 9.0, fw - 14.0, height - 15.0
        if state == PRESSED:
            y += 2
        path = lambda c: s.rounded_rect(c, x, y, w, h, 14)  # noqa: E731
        s.shadow(ctx, fw, height, path, 4.0, 0, 1.5 if state == PRESSED else 3.5)
        if state == HOVER:
            s.glow(ctx, fw, height, path, 6.0, (1.0, 0.85, 0.4, 0.55))
        # rope loops over the top edge
        for rx in (x + 22, x + w - 22):
            ctx.move_to(rx - 7, y + 6)
            ctx.curve_to(rx - 7, y - 9, rx + 7, y - 9, rx + 7, y + 6)
            s.stroke(ctx, s.OUTLINE, 4.2)
            ctx.move_to(rx - 7, y + 6)
            ctx.curve_to(rx - 7, y - 9, rx + 7, y - 9, rx + 7, y + 6)
            s.stroke(ctx, s.rgb("#d9c08a"), 2.4)
        t, b = _state_colours(state, top, bottom)
        s.plank(ctx, x, y, w, h, 14, 11, t, b, outline=2.2, grain=3)
        # two boards: a seam across the middle
        ctx.move_to(x + 4, y + h / 2)
        ctx.line_to(x + w - 4, y + h / 2)
        s.stroke(ctx, (0.22, 0.14, 0.08, 0.35), 1.2)
        for rx in (x + 22, x + w - 22):
            ctx.move_to(rx - 7, y + 6)
            ctx.line_to(rx - 7, y + 1)
            ctx.move_to(rx + 7, y + 6)
            ctx.line_to(rx + 7, y + 1)
            s.stroke(ctx, s.rgb("#d9c08a"), 2.4)
            s.nail(ctx, rx - 7, y + 7, 2.0)
            s.nail(ctx, rx + 7, y + 7, 2.0)
        _finish_state(ctx, target, state, path)

    return s.strip(fw, height, frames, lambda ctx, i, t: draw(ctx, i, t))


def round_button(width, height, params):
    """A round wooden button with an icon (arrows, boat, footsteps, flag, bell)."""
    frames = 4
    fw = width // frames
    icon = params.get("icon", "right")
    shape = params.get("shape", "round")
    face = s.rgb(params.get("face", "#2f7f94"))

    def draw(ctx, state, target):
        dy = 1.5 if state == PRESSED else 0.0
        if shape == "round":
            r = min(fw, height) / 2.0 - 4
            cx, cy = fw / 2.0, height / 2.0 - 1 + dy
            path = lambda c: s.ellipse(c, cx, cy, r, r)  # noqa: E731
        else:
            bx, by, bw, bh = 4.0, 3.0 + dy, fw - 8.0, height - 9.0
            path = lambda c: s.rounded_rect(c, bx, by, bw, bh, min(bw, bh) * 0.3)  # noqa: E731
        s.shadow(ctx, fw, height, path, 3.0, 0, 1.0 if state == PRESSED else 2.5)
        if state == HOVER:
            s.glow(ctx, fw, height, path, 5.0, (1.0, 0.85, 0.4, 0.6))
        ext = path_extents(path)
        x0, y0, x1, y1 = ext
        t, b = _state_colours(state, s.WOOD_LIGHT, s.WOOD_MID)
        path(ctx)
        s.fill(ctx, s.vgradient(y0, y1, t, b))
        ctx.save()
        path(ctx)
        ctx.clip()
        s.wood_grain(ctx, x0, y0, x1 - x0, y1 - y0, 5, s.darker(s.WOOD_MID, 0.2), 2)
        ctx.restore()
        path(ctx)
        s.stroke(ctx, s.OUTLINE, 2.0)
        # inner painted face
        inner = 0.72
        cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
        ctx.save()
        ctx.translate(cx, cy)
        ctx.scale(inner, inner)
        ctx.translate(-cx, -cy)
        path(ctx)
        ctx.restore()
        fc = s.lighter(face, 0.12) if state == HOVER else (s.darker(face, 0.1) if state == PRESSED else face)
        s.fill(ctx, s.vgradient(y0, y1, s.lighter(fc, 0.15), s.darker(fc, 0.15)), preserve=True)
        s.stroke(ctx, s.darker(s.OUTLINE, 0.0), 1.4)
        size = min(x1 - x0, y1 - y0) * inner
        icons.draw(ctx, icon, cx, cy, size * (1.05 if shape != "round" else 0.8))
        _finish_state(ctx, target, state, path)

    return s.strip(fw, height, frames, lambda ctx, i, t: draw(ctx, i, t))


def path_extents(path):
    tmp = cairo.Context(cairo.ImageSurface(cairo.FORMAT_A8, 1, 1))
    path(tmp)
    return tmp.path_extents()


def badge_button(width, height, params):
    """The survival spawn button: a round-cornered board with a bell and a counter slot
    where the level writes the crossings left."""
    frames = 4
    fw = width // frames
    slot_x, slot_y, slot_r = (float(v) for v in params.get("slot", "50,34,17").split(","))

    def draw(ctx, state, target):
        dy = 1.5 if state == PRESSED else 0.0
        bx, by, bw, bh = 3.0, 3.0 + dy, fw - 6.0, height - 9.0
        path = lambda c: s.rounded_rect(c, bx, by, bw, bh, 16)  # noqa: E731
        s.shadow(ctx, fw, height, path, 3.0, 0, 1.0 if state == PRESSED else 3.0)
        if state == HOVER:
            s.glow(ctx, fw, height, path, 5.0, (1.0, 0.85, 0.4, 0.6))
        t, b = _state_colours(state, s.WOOD, s.WOOD_DARK)
        s.plank(ctx, bx, by, bw, bh, 16, 21, t, b, outline=2.0, grain=2, knots=False)
        # the bell at the top left
        icons.draw(ctx, "bell", bx + 18, by + 22, 26)
        # counter slot
        s.ellipse(ctx, slot_x, slot_y + dy, slot_r, slot_r)
        s.fill_outline(ctx, s.radial(slot_x, slot_y + dy - 4, slot_r * 1.2, s.TEAL_LIGHT, s.TEAL_DARK), 1.6)
        _finish_state(ctx, target, state, path)

    return s.strip(fw, height, frames, lambda ctx, i, t: draw(ctx, i, t))


def check_box(width, height, params):
    """5 frames: unchecked, checked, unchecked hover, checked hover, disabled."""
    frames = 5
    fw = width // frames

    def draw(ctx, i, target):
        checked = i in (1, 3)
        hover = i in (2, 3)
        x, y, w, h = 3.0, 2.0, fw - 6.0, height - 6.0
        path = lambda c: s.rounded_rect(c, x, y, w, h, 6)  # noqa: E731
        s.shadow(ctx, fw, height, path, 2.0, 0, 1.5)
        if hover:
            s.glow(ctx, fw, height, path, 4.0, (1.0, 0.85, 0.4, 0.7))
        path(ctx)
        s.fill(ctx, s.vgradient(y, y + h, s.rgb("#e9dcc0"), s.CREAM))
        ctx.save()
        path(ctx)
        ctx.clip()
        s.rounded_rect(ctx, x - 2, y - 2, w + 4, 5, 2)
        ctx.set_source_rgba(0.3, 0.2, 0.1, 0.2)
        ctx.fill()
        ctx.restore()
        path(ctx)
        s.stroke(ctx, s.SUN_LIGHT if hover else s.OUTLINE, 2.0)
        if hover:
            path(ctx)
            s.stroke(ctx, s.OUTLINE, 1.0)
        if checked:
            ctx.move_to(x + w * 0.2, y + h * 0.52)
            ctx.line_to(x + w * 0.43, y + h * 0.78)
            ctx.line_to(x + w * 0.85, y + h * 0.18)
            s.stroke(ctx, s.darker(s.LEAF, 0.35), 5.0)
            ctx.move_to(x + w * 0.2, y + h * 0.52)
            ctx.line_to(x + w * 0.43, y + h * 0.78)
            ctx.line_to(x + w * 0.85, y + h * 0.18)
            s.stroke(ctx, s.LEAF, 2.8)
        if i == 4:
            s.desaturate(target)

    return s.strip(fw, height, frames, draw)


def spinner_arrows(width, height, params):
    """4 frames across, 2 rows: the first arrow (up or left) above the second (down or right)."""
    fw = width // 4
    rh = height // 2
    vertical = params.get("direction", "horizontal") == "vertical"
    out = s.surface(width, height)
    octx = cairo.Context(out)
    for row in range(2):
        if vertical:
            icon = "up" if row == 0 else "down"
        else:
            icon = "left" if row == 0 else "right"
        for state in range(4):
            one = s.surface(fw, rh)
            ctx = s.context(one)
            dy = 1.0 if state == PRESSED else 0.0
            x, y, w, h = 1.5, 1.5 + dy, fw - 3.0, rh - 4.0
            path = lambda c: s.rounded_rect(c, x, y, w, h, min(w, h) * 0.3)  # noqa: E731
            s.shadow(ctx, fw, rh, path, 2.0, 0, 0.6 if state == PRESSED else 1.5)
            t, b = _state_colours(state, s.WOOD_LIGHT, s.WOOD_MID)
            path(ctx)
            s.fill(ctx, s.vgradient(y, y + h, t, b))
            path(ctx)
            s.stroke(ctx, s.SUN_LIGHT if state == HOVER else s.OUTLINE, 1.6)
            icons.draw(ctx, "tri_" + icon, x + w / 2, y + h / 2, min(w, h) * 0.62,
                       colour=s.CREAM if state != PRESSED else s.SUN_LIGHT)
            if state == DISABLED:
                s.desaturate(one)
            octx.set_source_surface(one, state * fw, row * rh)
            octx.paint()
    return out


def scroll_track(width, height, params):
    """A groove the thumb slides in; stretched along its length by the game."""
    out = s.surface(width, height)
    ctx = s.context(out)
    vertical = height >= width
    if vertical:
        x, y, w, h = width * 0.2, 0.5, width * 0.6, height - 1.0
    else:
        x, y, w, h = 0.5, height * 0.2, width - 1.0, height * 0.6
    r = min(w, h) / 2
    s.rounded_rect(ctx, x, y, w, h, r)
    s.fill(ctx, s.rgb("#163840"))
    ctx.save()
    s.rounded_rect(ctx, x, y, w, h, r)
    ctx.clip()
    if vertical:
        s.rounded_rect(ctx, x - 2, y - 4, 4, h + 8, 2)
    else:
        s.rounded_rect(ctx, x - 4, y - 2, w + 8, 4, 2)
    ctx.set_source_rgba(0, 0, 0, 0.35)
    ctx.fill()
    ctx.restore()
    s.rounded_rect(ctx, x, y, w, h, r)
    s.stroke(ctx, s.rgb("#0f2a30"), 1.4)
    return out


def scroll_thumb(width, height, params):
    """2 frames, normal and disabled: side by side (vertical) or stacked (horizontal)."""
    vertical = params.get("direction", "vertical") == "vertical"
    fw, fh = (width // 2, height) if vertical else (width, height // 2)
    out = s.surface(width, height)
    octx = cairo.Context(out)
    for state in range(2):
        one = s.surface(fw, fh)
        ctx = s.context(one)
        x, y, w, h = 1.5, 1.5, fw - 3.0, fh - 3.5
        path = lambda c: s.rounded_rect(c, x, y, w, h, min(w, h) * 0.45)  # noqa: E731
        s.shadow(ctx, fw, fh, path, 1.5, 0, 1.0)
        path(ctx)
        if vertical:
            s.fill(ctx, s.hgradient(x, x + w, s.WOOD_LIGHT, s.WOOD, s.WOOD_MID))
        else:
            s.fill(ctx, s.vgradient(y, y + h, s.WOOD_LIGHT, s.WOOD, s.WOOD_MID))
        path(ctx)
        s.stroke(ctx, s.OUTLINE, 1.5)
        # grip lines
        for k in (-1, 0, 1):
            if vertical:
                ctx.move_to(x + w * 0.28, y + h / 2 + k * 4)
                ctx.line_to(x + w * 0.72, y + h / 2 + k * 4)
            else:
                ctx.move_to(x + w / 2 + k * 4, y + h * 0.28)
                ctx.line_to(x + w / 2 + k * 4, y + h * 0.72)
            s.stroke(ctx, (0.23, 0.15, 0.09, 0.55), 1.2)
        if state == 1:
            s.desaturate(one)
        octx.set_source_surface(one, 0 if vertical else 0, 0 if vertical else 0)
        octx.set_source_surface(one, state * fw if vertical else 0, 0 if vertical else state * fh)
        octx.paint()
    return out


def nine_frame(width, height, params):
    """A frame for nine-part stretching: wooden border, rounded corners, a dark teal inside
    (white text reads on it). The corners hold the whole curve; edges and centre are plain
    along their stretch direction."""
    corner = int(params.get("corner", 55))
    band = float(params.get("band", 20))
    inside = s.rgb(params.get("inside", "#245862"), float(params.get("alpha", 1.0)))
    radius = float(params.get("radius", 26))
    out = s.surface(width, height)
    ctx = s.context(out)
    m = 3.0
    outer = lambda c: s.rounded_rect(c, m, m, width - 2 * m, height - 2 * m, radius)  # noqa: E731
    inner_r = max(radius - band * 0.7, 4)

    def inner(c):
        s.rounded_rect(c, m + band, m + band, width - 2 * (m + band), height - 2 * (m + band), inner_r)

    s.shadow(ctx, width, height, outer, 3.0, 0, 1.5, (0.1, 0.06, 0.03, 0.5))
    # border wood: plain horizontal/vertical bands so stretching keeps it even
    outer(ctx)
    s.fill(ctx, s.WOOD)
    ctx.save()
    outer(ctx)
    ctx.clip()
    # bevel: lighter towards the outside, darker inside
    for i in range(int(band)):
        t = i / band
        c = s.mix(s.WOOD_LIGHT, s.WOOD_MID, t)
        s.rounded_rect(ctx, m + i, m + i, width - 2 * (m + i), height - 2 * (m + i), max(radius - i, 2))
        ctx.set_source_rgba(*c)
        ctx.set_line_width(1.2)
        ctx.stroke()
    ctx.restore()
    outer(ctx)
    s.stroke(ctx, s.OUTLINE, 2.2)
    # inside
    inner(ctx)
    s.fill(ctx, inside)
    ctx.save()
    inner(ctx)
    ctx.clip()
    # soft inner shadow along the border
    for i in range(6):
        s.rounded_rect(ctx, m + band + i, m + band + i, width - 2 * (m + band + i),
                       height - 2 * (m + band + i), max(inner_r - i, 1))
        ctx.set_source_rgba(0, 0, 0, 0.16 * (1 - i / 6))
        ctx.set_line_width(1.0)
        ctx.stroke()
    ctx.restore()
    inner(ctx)
    s.stroke(ctx, s.OUTLINE, 2.0)
    # a nail in every corner
    if params.get("nails", "yes") == "yes":
        off = m + band / 2
        for cx, cy in ((off, off), (width - off, off), (off, height - off), (width - off, height - off)):
            s.nail(ctx, cx, cy, 2.6)
    del corner
    return out


def field(width, height, params):
    """A framed inset field: light (cream, for black text) or dark (teal, for white text)."""
    dark = params.get("tone", "light") == "dark"
    radius = float(params.get("radius", 7))
    out = s.surface(width, height)
    ctx = s.context(out)
    x, y, w, h = 1.0, 1.0, width - 2.0, height - 2.0
    path = lambda c: s.rounded_rect(c, x, y, w, h, radius)  # noqa: E731
    path(ctx)
    if dark:
        s.fill(ctx, s.vgradient(y, y + h, s.rgb("#12323a"), s.rgb("#1a4049")))
    else:
        s.fill(ctx, s.vgradient(y, y + h, s.rgb("#efe2c4"), s.CREAM))
    ctx.save()
    path(ctx)
    ctx.clip()
    for i in range(5):
        s.rounded_rect(ctx, x + i - 1, y + i, w - 2 * i + 2, h - 2 * i + 2, max(radius - i, 1))
        ctx.set_source_rgba(0, 0, 0, (0.22 if dark else 0.12) * (1 - i / 5))
        ctx.set_line_width(1.0)
        ctx.stroke()
    ctx.restore()
    path(ctx)
    s.stroke(ctx, s.rgb("#0c2227") if dark else s.OUTLINE, 1.8)
    if not dark:
        s.rounded_rect(ctx, x + 1.5, y + 1.5, w - 3, h - 3, max(radius - 1.5, 1))
        s.stroke(ctx, (1, 1, 1, 0.0), 1)
    return out


def list_item(width, height, params):
    """A row or panel of a list: a soft rounded plate (normal or highlighted)."""
    tone = params.get("tone", "dark")
    icon = params.get("icon", "")
    out = s.surface(width, height)
    ctx = s.context(out)
    x, y, w, h = 2.0, 2.0, width - 4.0, height - 5.0
    path = lambda c: s.rounded_rect(c, x, y, w, h, 9)  # noqa: E731
    s.shadow(ctx, width, height, path, 2.0, 0, 1.5, (0, 0, 0, 0.35))
    path(ctx)
    if tone == "dark":
        s.fill(ctx, s.vgradient(y, y + h, s.rgb("#2b6470"), s.rgb("#1f4c55")))
        path(ctx)
        s.stroke(ctx, s.rgb("#0f2a30"), 1.5)
    elif tone == "hot":
        s.fill(ctx, s.vgradient(y, y + h, s.rgb("#3f8793"), s.rgb("#2b6470")))
        path(ctx)
        s.stroke(ctx, s.SUN_LIGHT, 2.0)
    else:
        s.fill(ctx, s.vgradient(y, y + h, s.CREAM, s.PARCHMENT))
        ctx.save()
        path(ctx)
        ctx.clip()
        s.wood_grain(ctx, x, y, w, h, 31, s.PARCHMENT_DARK, 3)
        ctx.restore()
        path(ctx)
        s.stroke(ctx, s.OUTLINE, 1.8)
    if icon:
        icons.draw(ctx, icon, x + 22, y + h / 2, 30)
    return out


def relation_plate(width, height, params):
    """The plate between eater and victim in the rules list; the game writes the relation
    ('eats', 'fears') on it in black."""
    kind = params.get("kind", "eat")
    out = s.surface(width, height)
    ctx = s.context(out)
    x, y, w, h = 2.0, 2.0, width - 4.0, height - 5.0
    tip = h * 0.45

    def path(c):
        c.move_to(x + 6, y)
        c.line_to(x + w - tip, y)
        c.line_to(x + w, y + h / 2)
        c.line_to(x + w - tip, y + h)
        c.line_to(x + 6, y + h)
        c.curve_to(x, y + h, x, y + h, x, y + h - 6)
        c.line_to(x, y + 6)
        c.curve_to(x, y, x, y, x + 6, y)
        c.close_path()

    s.shadow(ctx, width, height, path, 2.0, 0, 1.5, (0, 0, 0, 0.35))
    path(ctx)
    if kind == "eat":
        s.fill(ctx, s.vgradient(y, y + h, s.rgb("#fbe7b0"), s.rgb("#f0c66e")))
        path(ctx)
        s.stroke(ctx, s.OUTLINE, 1.8)
    else:
        s.fill(ctx, s.vgradient(y, y + h, s.rgb("#dff0f2"), s.rgb("#b9dde2")))
        path(ctx)
        s.stroke(ctx, s.rgb("#1f4c55"), 1.8)
        ctx.save()
        path(ctx)
        ctx.clip()
        for k in range(-3, 12):
            ctx.move_to(x + k * 9, y + h)
            ctx.line_to(x + k * 9 + h, y)
        s.stroke(ctx, (1, 1, 1, 0.35), 2.5)
        ctx.restore()
    return out


def rating_stars(width, height, params):
    """Rows of one to five stars beside the rating buttons (rows 45 pixels apart)."""
    out = s.surface(width, height)
    ctx = s.context(out)
    first = float(params.get("first", 11))
    gap = float(params.get("gap", 45))
    r = float(params.get("radius", 10))
    for row in range(5):
        cy = first + gap * row
        for k in range(row + 1):
            cx = r + 2 + k * (2 * r + 8)
            s.star_path(ctx, cx, cy, r, r * 0.46)
            s.fill_outline(ctx, s.radial(cx - 2, cy - 3, r * 1.2, s.SUN_LIGHT, s.SUN), 1.4)
    return out


def rating_badge(width, height, params):
    """A round badge with five stars in a ring, the first 'stars' of them golden."""
    stars = int(params.get("stars", 0))
    out = s.surface(width, height)
    ctx = s.context(out)
    cx, cy, r = width / 2.0, height / 2.0, min(width, height) / 2.0 - 3
    path = lambda c: s.ellipse(c, cx, cy, r, r)  # noqa: E731
    s.shadow(ctx, width, height, path, 2.5, 0, 1.5)
    path(ctx)
    s.fill(ctx, s.radial(cx, cy - r * 0.3, r * 1.3, s.TEAL_LIGHT, s.TEAL_DARK))
    path(ctx)
    s.stroke(ctx, s.WOOD_LIGHT, 4.0)
    path(ctx)
    s.stroke(ctx, s.OUTLINE, 1.6)
    s.ellipse(ctx, cx, cy, r - 4, r - 4)
    s.stroke(ctx, s.OUTLINE, 1.0)
    for k in range(5):
        a = -math.pi / 2 + k * 2 * math.pi / 5
        sx, sy = cx + math.cos(a) * r * 0.56, cy + math.sin(a) * r * 0.56
        s.star_path(ctx, sx, sy, r * 0.26, r * 0.12)
        if k < stars:
            s.fill_outline(ctx, s.radial(sx - 1, sy - 2, r * 0.3, s.SUN_LIGHT, s.SUN), 1.1)
        else:
            s.fill_outline(ctx, (1, 1, 1, 0.18), 1.0, (0.05, 0.15, 0.17, 0.8))
    s.ellipse(ctx, cx, cy, r * 0.16, r * 0.16)
    s.fill(ctx, s.SUN_LIGHT if stars else (1, 1, 1, 0.25))
    return out


def pointer(width, height, params):
    """A bobbing pointer: 'down' points at what lies below it; 'right' at the screen edge."""
    direction = params.get("direction", "down")
    out = s.surface(width, height)
    ctx = s.context(out)
    if direction == "down":
        w, h = width - 8.0, height - 8.0
        x0, y0 = 4.0, 3.0
        shaft = w * 0.42
        head = h * 0.48
        pts = [(x0 + (w - shaft) / 2, y0), (x0 + (w + shaft) / 2, y0), (x0 + (w + shaft) / 2, y0 + h - head),
               (x0 + w, y0 + h - head), (x0 + w / 2, y0 + h), (x0, y0 + h - head), (x0 + (w - shaft) / 2, y0 + h - head)]
    else:
        w, h = width - 8.0, height - 8.0
        x0, y0 = 3.0, 4.0
        shaft = h * 0.36
        head = w * 0.55
        pts = [(x0, y0 + (h - shaft) / 2), (x0 + w - head, y0 + (h - shaft) / 2), (x0 + w - head, y0),
               (x0 + w, y0 + h / 2), (x0 + w - head, y0 + h), (x0 + w - head, y0 + (h + shaft) / 2),
               (x0, y0 + (h + shaft) / 2)]
    path = lambda c: s.polygon(c, pts)  # noqa: E731
    s.shadow(ctx, width, height, path, 3.0, 1.5, 2.0)
    path(ctx)
    s.fill(ctx, s.vgradient(y0, y0 + h, s.SUN_LIGHT, s.SUN, s.rgb("#e0902a")))
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    path(ctx)
    s.stroke(ctx, s.OUTLINE, 2.2)
    # a shine along the top-left
    ctx.move_to(pts[0][0] + 3, pts[0][1] + 3)
    ctx.line_to(pts[1][0] - 3 if direction == "down" else pts[1][0] - 6, pts[1][1] + 3)
    s.stroke(ctx, (1, 1, 1, 0.45), 2.0)
    return out


def tutorial_arrow(width, height, params):
    """The tutorial's arrow, drawn by the game from tail (left) to head (right)."""
    out = s.surface(width, height)
    ctx = s.context(out)
    h = float(height)
    head = h * 1.25
    shaft = h * 0.34
    pts = [(2, h / 2 - shaft / 2), (width - head, h / 2 - shaft / 2), (width - head, 2), (width - 2, h / 2),
           (width - head, h - 2), (width - head, h / 2 + shaft / 2), (2, h / 2 + shaft / 2)]
    s.polygon(ctx, pts)
    s.fill(ctx, s.hgradient(0, width, s.rgb("#f7d37a", 0.9), s.SUN_LIGHT, s.SUN))
    s.polygon(ctx, pts)
    s.stroke(ctx, s.OUTLINE, 2.0)
    return out


def bubble(width, height, params):
    """The speech bubble of the tips: an opaque rounded body, its tail's tip the lowest pixel
    at the bottom left (the game finds the tail there)."""
    out = s.surface(width, height)
    ctx = s.context(out)
    body_h = height * 0.78
    m = 6.0

    r = body_h * 0.32
    tip = (width * 0.06, height - 3)
    right = width * 0.30
    left = max(width * 0.16, m + r + 2)

    def path(c):
        # One contour around body and tail, so that the outline runs down the tail's sides and
        # never across its base.
        c.move_to(m + r, m)
        c.arc(width - m - r, m + r, r, -math.pi / 2, 0)
        c.arc(width - m - r, body_h - r, r, 0, math.pi / 2)
        c.line_to(right, body_h)
        c.curve_to(width * 0.26, body_h + 20, width * 0.16, height - 14, *tip)
        c.curve_to(width * 0.09, height - 10, width * 0.14, body_h + (height - body_h) * 0.5, left, body_h)
        c.arc(m + r, body_h - r, r, math.pi / 2, math.pi)
        c.arc(m + r, m + r, r, math.pi, 3 * math.pi / 2)
        c.close_path()

    path(ctx)
    s.fill(ctx, s.vgradient(0, height, s.rgb("#fffaf0"), s.CREAM))
    # outline drawn inside the shape so the silhouette stays a clean opaque blob
    ctx.save()
    path(ctx)
    ctx.clip()
    path(ctx)
    s.stroke(ctx, s.OUTLINE, 8.0)
    ctx.restore()
    return out


def solid(width, height, params):
    out = s.surface(width, height)
    ctx = s.context(out)
    ctx.rectangle(0, 0, width, height)
    s.fill(ctx, s.rgb(params.get("colour", "#000000")))
    return out


def connector(width, height, params):
    """The wooden brace between a pair of stacked buttons: two posts and a crossbar."""
    out = s.surface(width, height)
    ctx = s.context(out)
    post = float(params.get("post", 14))
    for px in (6.0, width - 6.0 - post):
        path = lambda c, px=px: s.rounded_rect(c, px, 0, post, height, 4)  # noqa: E731
        s.shadow(ctx, width, height, path, 2.0, 0, 1.5)
        s.plank(ctx, px, 0, post, height, 4, 17, s.WOOD_MID, s.WOOD_DARK, 1.8, 1, False, False)
    by = height * 0.3
    path = lambda c: s.rounded_rect(c, 0, by, width, height * 0.38, 5)  # noqa: E731
    s.shadow(ctx, width, height, path, 2.0, 0, 1.5)
    s.plank(ctx, 0, by, width, height * 0.38, 5, 19, s.WOOD, s.WOOD_MID, 1.8, 1, False, False)
    for nx in (6 + post / 2, width - 6 - post / 2):
        s.nail(ctx, nx, by + height * 0.19, 2.0)
    return out


def header(width, height, params):
    """The banner over the briefing and result panels: a ribbon with a plank in the middle
    on which the game writes the title."""
    out = s.surface(width, height)
    ctx = s.context(out)
    # ribbon tails
    for side in (-1, 1):
        cx = width / 2 + side * (width / 2 - 28)
        pts = [(cx - 26 * side, 22), (cx + 26 * side, 30), (cx + 14 * side, 46), (cx + 26 * side, 62),
               (cx - 26 * side, 56)]
        s.polygon(ctx, pts)
        s.fill_outline(ctx, s.BERRY_DARK, 2.0)
    x, y, w, h = 34.0, 8.0, width - 68.0, 50.0
    path = lambda c: s.rounded_rect(c, x, y, w, h, 12)  # noqa: E731
    s.shadow(ctx, width, height, path, 4.0, 0, 3.0)
    path(ctx)
    s.fill(ctx, s.vgradient(y, y + h, s.rgb("#d86a4f"), s.BERRY, s.BERRY_DARK))
    path(ctx)
    s.stroke(ctx, s.OUTLINE, 2.2)
    s.rounded_rect(ctx, x + 5, y + 5, w - 10, h - 10, 8)
    ctx.set_source_rgba(1, 0.9, 0.7, 0.5)
    ctx.set_line_width(1.2)
    ctx.set_dash([4, 3])
    ctx.stroke()
    ctx.set_dash([])
    # leaves at the ends
    for side in (-1, 1):
        lx = width / 2 + side * (w / 2 - 6)
        icons.draw(ctx, "leaf", lx, y + h - 2, 26, flip=side < 0)
    return out


KINDS = {
    "plank_button": plank_button,
    "sign_button": sign_button,
    "round_button": round_button,
    "badge_button": badge_button,
    "check_box": check_box,
    "spinner_arrows": spinner_arrows,
    "scroll_track": scroll_track,
    "scroll_thumb": scroll_thumb,
    "nine_frame": nine_frame,
    "field": field,
    "list_item": list_item,
    "relation_plate": relation_plate,
    "rating_stars": rating_stars,
    "rating_badge": rating_badge,
    "pointer": pointer,
    "tutorial_arrow": tutorial_arrow,
    "bubble": bubble,
    "solid": solid,
    "connector": connector,
    "header": header,
}
