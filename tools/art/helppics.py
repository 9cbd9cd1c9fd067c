"""The help pictures: parchment sheets (675 x 455, drawn at (25, 25) of the help dialog) whose
illustrations leave room for the help texts, which the dialog writes in black at fixed places.
Text places below are in picture pixels (the dialog's place minus 25)."""

import math

import creatures as c
import icons
import style as s
import widgets

PW, PH = 675, 455


def sheet(width, height):
    out = s.surface(width, height)
    ctx = s.context(out)
    path = lambda cc: s.rounded_rect(cc, 2, 2, width - 4, height - 4, 14)  # noqa: E731
    path(ctx)
    s.fill(ctx, s.radial(width / 2, height / 2, width * 0.7, s.rgb("#fbf4e2"), s.rgb("#ead8ae")))
    path(ctx)
    s.stroke(ctx, s.OUTLINE, 2.0)
    s.rounded_rect(ctx, 9, 9, width - 18, height - 18, 10)
    ctx.set_dash([6, 4])
    s.stroke(ctx, (0.55, 0.4, 0.22, 0.45), 1.2)
    ctx.set_dash([])
    return out, ctx


def vignette(ctx, x, y, w, h, draw, sky_colour=True):
    """A small rounded picture inside the sheet."""
    path = lambda cc: s.rounded_rect(cc, x, y, w, h, 10)  # noqa: E731
    s.shadow(ctx, PW, PH, path, 3.0, 0, 2.0, (0.2, 0.12, 0.05, 0.4))
    ctx.save()
    path(ctx)
    ctx.clip()
    ctx.translate(x, y)
    if sky_colour:
        ctx.rectangle(0, 0, w, h)
        s.fill(ctx, s.vgradient(0, h, s.SKY_TOP, s.SKY_LOW))
    draw(ctx, w, h)
    ctx.restore()
    path(ctx)
    s.stroke(ctx, s.OUTLINE, 2.0)


def bank_and_water(ctx, w, h, water_y, left_bank=None, right_bank=None):
    ctx.rectangle(0, water_y, w, h - water_y)
    s.fill(ctx, s.vgradient(water_y, h, s.WATER, s.WATER_DEEP))
    for k in range(int(w / 40)):
        x = 10 + k * 40 + (k % 2) * 14
        y = water_y + 10 + (k % 3) * 12
        ctx.move_to(x, y)
        ctx.curve_to(x + 5, y - 2.5, x + 12, y - 2.5, x + 18, y)
        s.stroke(ctx, (0.85, 0.95, 0.93, 0.6), 1.4)
    for bank in (left_bank, right_bank):
        if bank:
            x0, x1 = bank
            s.rounded_rect(ctx, x0, water_y - 18, x1 - x0, 30, 6)
            s.fill_outline(ctx, s.vgradient(water_y - 18, water_y + 12, s.MEADOW, s.MEADOW_DARK), 1.8)


def paste(ctx, picture, x, y, frame=None, frames=1, scale=1.0):
    """Draws a game picture (or one frame of a strip) at (x, y), optionally scaled."""
    fw = picture.get_width() // frames
    ctx.save()
    ctx.translate(x, y)
    ctx.scale(scale, scale)
    ctx.rectangle(0, 0, fw, picture.get_height())
    ctx.clip()
    ctx.set_source_surface(picture, -fw * (frame or 0), 0)
    ctx.paint()
    ctx.restore()


def pointer_hand(ctx, x, y, size=28):
    """The mouse pointer, clicking at (x, y)."""
    u = size / 24.0
    pts = [(0, 0), (0, 19.5), (4.6, 15.6), (8.2, 23.4), (11.6, 21.9), (8.1, 14.4), (14.3, 14.4)]
    s.polygon(ctx, [(x + px * u, y + py * u) for px, py in pts])
    s.fill_outline(ctx, s.CREAM, 1.6, s.INK)
    for k in range(3):
        a = -math.pi * (0.55 + 0.22 * k)
        ctx.move_to(x + math.cos(a) * 6, y + math.sin(a) * 6)
        ctx.line_to(x + math.cos(a) * 13, y + math.sin(a) * 13)
    s.stroke(ctx, s.BERRY, 2.2)


def big_arrow(ctx, x0, y0, x1, y1, colour=s.BERRY):
    ctx.move_to(x0, y0)
    mx, my = (x0 + x1) / 2, min(y0, y1) - 18
    ctx.curve_to(mx, my, mx, my, x1, y1)
    s.stroke(ctx, s.OUTLINE, 5.5)
    ctx.move_to(x0, y0)
    ctx.curve_to(mx, my, mx, my, x1, y1)
    s.stroke(ctx, colour, 3.0)
    a = math.atan2(y1 - my, x1 - mx)
    ctx.save()
    ctx.translate(x1, y1)
    ctx.rotate(a)
    s.polygon(ctx, [(2, 0), (-10, -6), (-10, 6)])
    s.fill_outline(ctx, colour, 1.4)
    ctx.restore()


# ---- Topic 1: how to play ---------------------------------------------------------------------

def help1(width, height, params):
    """Text 751 at (255, 55)-(605, 265); captions 752-754 at y 380 under three pictures at
    x 18, 235, 457 (200 wide)."""
    out, ctx = sheet(width, height)

    def crossing(cc, w, h):
        bank_and_water(cc, w, h, 150, (-10, 60), (w - 60, w + 10))
        c.draw(cc, "fox", 26, 134, 40)
        c.draw(cc, "sack", 48, 136, 30)
        c.draw(cc, "sheep", w - 30, 134, 38, flip=True)
        c.boat_with_crew(cc, w / 2, 190, 120, ["hen"])
    vignette(ctx, 18, 22, 222, 236, crossing)
    nextdock = widgets.round_button(256, 48, {"icon": "boat", "shape": "pill", "face": "#2f7f94"})

    def board_it(cc, w, h):
        bank_and_water(cc, w, h, 70, (-10, 90))
        c.draw(cc, "hen", 60, 62, 44)
        c.boat(cc, 150, 100, 90)
        big_arrow(cc, 70, 34, 140, 58)
        pointer_hand(cc, 64, 40)

    def sail(cc, w, h):
        bank_and_water(cc, w, h, 40, (-10, 40), (w - 40, w + 10))
        c.boat_with_crew(cc, 90, 66, 84, [])
        paste(cc, nextdock, 68, 64, 1, 4, 0.68)
        pointer_hand(cc, 96, 76)

    def arrive(cc, w, h):
        bank_and_water(cc, w, h, 80, None, (60, w + 10))
        c.draw(cc, "fox", 84, 72, 36)
        c.draw(cc, "hen", 122, 70, 30)
        c.draw(cc, "sack", 150, 72, 26)
        c.draw(cc, "sheep", 180, 72, 32)
        for k in range(5):
            s.star_path(cc, 30 + k * 36, 22 + (k % 2) * 8, 8, 3.5)
            s.fill_outline(cc, s.SUN_LIGHT, 1.2)
    for x, draw in ((18, board_it), (235, sail), (457, arrive)):
        vignette(ctx, x, 272, 200, 100, draw)
    return out


# ---- Topic 2: who eats whom -------------------------------------------------------------------

def help2(width, height, params):
    """Text 755 at (35, 220)-(635, 270); text 756 at (325, 315)-(575, 445)."""
    out, ctx = sheet(width, height)
    eat = widgets.relation_plate(66, 30, {"kind": "eat"})

    def chain(cc, w, h):
        cc.rectangle(0, 0, w, h)
        s.fill(cc, s.vgradient(0, h, s.SKY_TOP, s.MEADOW_LIGHT))
        cc.rectangle(0, h - 50, w, 50)
        s.fill(cc, s.vgradient(h - 50, h, s.MEADOW, s.MEADOW_DARK))
        for x, kind, size in ((70, "wolf", 90), (330, "fox", 86), (500, "hen", 74)):
            c.draw(cc, kind, x, h - 24, size)
        c.draw(cc, "sheep", 190, h - 24, 76)
        c.draw(cc, "sack", 610, h - 24, 62)
        for x in (130, 410, 560):
            paste(cc, eat, x - 33, 26)
        big_arrow(cc, 40, 60, 165, 60, s.BERRY)
        big_arrow(cc, 300, 60, 420, 60, s.BERRY)
        big_arrow(cc, 470, 60, 585, 60, s.BERRY)
    vignette(ctx, 18, 18, 639, 190, chain)
    sign = widgets.sign_button(712, 70, {})
    rules_list = widgets.field(370, 370, {"tone": "dark"})

    def rules(cc, w, h):
        cc.rectangle(0, 0, w, h)
        s.fill(cc, s.rgb("#4e301b"))
        paste(cc, rules_list, 120, 8, 0, 1, 0.4)
        paste(cc, sign, 10, 60, 1, 4, 0.8)
        pointer_hand(cc, 80, 96)
        paste(cc, eat, 150, 40, 0, 1, 0.8)
    vignette(ctx, 35, 300, 270, 140, rules, sky_colour=False)
    return out


# ---- Topic 3: the buttons ---------------------------------------------------------------------

def help3(width, height, params):
    """Heading 757 at (45, 40); texts 758, 759, 760 at (110, 70), (110, 165), (110, 255), 500
    wide; icons to their left; the button board below."""
    out, ctx = sheet(width, height)
    for y, icon in ((70, "lantern"), (165, "restart"), (255, "door")):
        s.ellipse(ctx, 64, y + 26, 30, 30)
        s.fill_outline(ctx, s.radial(64, y + 16, 40, s.TEAL_LIGHT, s.TEAL_DARK), 2.0)
        icons.draw(ctx, icon, 64, y + 26, 36)
    sign = widgets.sign_button(712, 70, {})

    def board(cc, w, h):
        cc.rectangle(0, 0, w, h)
        s.fill(cc, s.vgradient(0, h, s.rgb("#6a4326"), s.rgb("#4e301b")))
        for k in range(5):
            paste(cc, sign, 8 + k * 126, 14 + (k % 2) * 10, 0, 4, 0.66)
    vignette(ctx, 18, 340, 639, 96, board, sky_colour=False)
    return out


# ---- Topic 4: survival ------------------------------------------------------------------------

def help4(width, height, params):
    """Text 761 at (240, 35)-(590, 265); captions 762-764 at y 372 under pictures at x 17,
    235, 455."""
    out, ctx = sheet(width, height)

    def arrivals(cc, w, h):
        bank_and_water(cc, w, h, 160, (-10, 120))
        for k, kind in enumerate(("sheep", "hen", "fox", "sheep")):
            c.draw(cc, kind, 20 + k * 30, 144, 34)
        big_arrow(cc, 10, 70, 110, 110, s.SUN)
        c.boat_with_crew(cc, 170, 196, 90, [])
    vignette(ctx, 18, 22, 212, 236, arrivals)
    spawn = widgets.badge_button(320, 76, {"slot": "50,34,18"})
    dismiss = widgets.round_button(256, 64, {"icon": "flag", "face": "#c4553e"})

    def waiting(cc, w, h):
        cc.rectangle(0, 0, w, h)
        s.fill(cc, s.vgradient(0, h, s.SKY_TOP, s.SKY_LOW))
        paste(cc, spawn, 10, 12, 0, 4, 1.0)
        for k, kind in enumerate(("hen", "sheep", "fox")):
            c.draw(cc, kind, 112 + k * 30, 66, 30)
        pointer_hand(cc, 34, 40)

    def send_off(cc, w, h):
        bank_and_water(cc, w, h, 80, None, (30, w + 10))
        for k, kind in enumerate(("sheep", "sheep", "hen")):
            c.draw(cc, kind, 60 + k * 34, 72, 32)
        paste(cc, dismiss, 130, 6, 1, 4, 0.9)
        pointer_hand(cc, 160, 36)

    def bonus(cc, w, h):
        bank_and_water(cc, w, h, 80, None, (10, w + 10))
        for k in range(3):
            c.draw(cc, "sheep", 50 + k * 50, 72, 40)
        for k in range(3):
            s.star_path(cc, 50 + k * 50, 20, 10, 4.5)
            s.fill_outline(cc, s.SUN_LIGHT, 1.2)
    for x, draw in ((17, waiting), (235, send_off), (455, bonus)):
        vignette(ctx, x, 262, 200, 100, draw)
    return out


# ---- Topic 5: islands -------------------------------------------------------------------------

def help5(width, height, params):
    """Texts 765 and 766 at (300, 65) and (300, 235), 330 wide; pictures to their left."""
    out, ctx = sheet(width, height)

    def islands(cc, w, h):
        cc.rectangle(0, 0, w, h)
        s.fill(cc, s.vgradient(0, h, s.SKY_TOP, s.SKY_LOW))
        bank_and_water(cc, w, h, 110, (-10, 40), (w - 40, w + 10))
        s.rounded_rect(cc, 100, 92, 80, 30, 8)
        s.fill_outline(cc, s.vgradient(92, 122, s.MEADOW, s.MEADOW_DARK), 1.8)
        for k in range(4):
            icons.footprint(cc, 112 + k * 17, 104 + (k % 2) * 6, 0.8, math.pi / 2)
        c.boatman(cc, 170, 96, 44)
        c.boat(cc, 70, 140, 60)
        c.boat(cc, 220, 140, 60)
    vignette(ctx, 18, 40, 268, 170, islands)
    nextriver = widgets.round_button(224, 48, {"icon": "steps", "shape": "pill", "face": "#5d9a3a"})
    nextdock = widgets.round_button(256, 48, {"icon": "boat", "shape": "pill", "face": "#2f7f94"})

    def buttons(cc, w, h):
        bank_and_water(cc, w, h, 60, (-10, 70))
        c.boat(cc, 134, 96, 110)
        paste(cc, nextdock, 102, 112, 0, 4)
        paste(cc, nextriver, 176, 112, 1, 4)
        pointer_hand(cc, 206, 126)
    vignette(ctx, 18, 235, 268, 190, buttons)
    return out


# ---- Topic 6: guards and favourites -------------------------------------------------------------

def help6(width, height, params):
    """Heading 767 at (65, 25); texts 768, 769, 770 at (200, 80), (200, 140), (200, 210), 380
    wide; a picture for each to the left; a scene below."""
    out, ctx = sheet(width, height)
    c.draw(ctx, "dog", 120, 128, 52)
    c.draw(ctx, "sheep", 60, 128, 40)
    c.draw(ctx, "cabbage", 110, 196, 40)
    c.draw(ctx, "sheep", 60, 196, 36)
    c.draw(ctx, "hen", 158, 196, 32, flip=True)
    c.draw(ctx, "wolf", 50, 280, 40)
    c.draw(ctx, "wolf", 96, 280, 40)
    c.draw(ctx, "sheep", 160, 280, 36, flip=True)

    def scene(cc, w, h):
        bank_and_water(cc, w, h, 96, (-10, 300))
        c.draw(cc, "dog", 60, 88, 50)
        for k in range(4):
            c.draw(cc, "sheep", 120 + k * 44, 88, 40)
        c.draw(cc, "wolf", 540, 132, 52, flip=True)
        c.boat_with_crew(cc, 430, 140, 120, [])
    vignette(ctx, 18, 310, 639, 130, scene)
    return out


# ---- Topic 7: the puzzle creator ---------------------------------------------------------------

def help7(width, height, params):
    """Heading 771 at (35, 15); texts 772, 773, 774 at (190, 105), (190, 225), (190, 330), 440
    wide; pictures to their left."""
    out, ctx = sheet(width, height)
    spinner = widgets.spinner_arrows(96, 60, {"direction": "horizontal"})
    num = widgets.plank_button(256, 34, {"inset": "4", "top": "2", "bottom": "4", "radius": "9",
                                        "light": "#e9dcbf", "dark": "#cdb587", "seed": "9"})
    item = widgets.list_item(256, 50, {"tone": "hot"})
    pointer = widgets.pointer(40, 52, {"direction": "down"})
    # two option spinners: an arrow each side of a number panel
    for y in (95, 135):
        paste_cell(ctx, spinner, 24, y + 2, 0, 0)
        paste(ctx, num, 50, y, 0, 4)
        paste_cell(ctx, spinner, 116, y + 2, 0, 1)

    def placing(cc, w, h):
        bank_and_water(cc, w, h, 60, (-10, 90))
        paste(cc, pointer, 34, 4, 0, 1, 0.7)
        c.draw(cc, "fox", 50, 56, 30)
        paste(cc, item, 6, 66, 0, 1, 0.6)
        c.draw(cc, "hen", 22, 96, 20)
        pointer_hand(cc, 120, 84)
    vignette(ctx, 18, 222, 160, 100, placing)

    def sharing(cc, w, h):
        cc.rectangle(0, 0, w, h)
        s.fill(cc, s.vgradient(0, h, s.SKY_TOP, s.SKY_LOW))
        for k, icon in enumerate(("boat", "flag")):
            s.ellipse(cc, 40 + k * 70, 50, 26, 26)
            s.fill_outline(cc, s.radial(40 + k * 70, 40, 30, s.TEAL_LIGHT, s.TEAL_DARK), 1.8)
            icons.draw(cc, icon, 40 + k * 70, 50, 30)
    vignette(ctx, 18, 330, 160, 100, sharing)
    return out


def paste_cell(ctx, picture, x, y, column, row, columns=4, rows=2):
    fw, fh = picture.get_width() // columns, picture.get_height() // rows
    ctx.save()
    ctx.translate(x, y)
    ctx.rectangle(0, 0, fw, fh)
    ctx.clip()
    ctx.set_source_surface(picture, -fw * column, -fh * row)
    ctx.paint()
    ctx.restore()


# ---- Topic 8: tips -----------------------------------------------------------------------------

def help8(width, height, params):
    """Text 775 from (25, 25), lines broken by hand (about 8 lines); a quiet scene below."""
    out, ctx = sheet(width, height)

    def evening(cc, w, h):
        cc.rectangle(0, 0, w, h)
        s.fill(cc, s.vgradient(0, h, s.rgb("#f3b27a"), s.rgb("#ffe3b0")))
        s.ellipse(cc, w * 0.75, 60, 26, 26)
        s.fill(cc, s.rgb("#fff1c2"))
        bank_and_water(cc, w, h, 120, (-10, 200))
        s.tree(cc, 60, 112, 100, 5)
        c.boatman(cc, 150, 102, 48)
        c.draw(cc, "dog", 110, 104, 36)
        c.boat(cc, 300, 160, 110)
        s.reeds(cc, w - 120, 130, 100, 8, 6, 50)
    vignette(ctx, 18, 230, 639, 208, evening)
    return out


KINDS = {
    "help1": help1, "help2": help2, "help3": help3, "help4": help4,
    "help5": help5, "help6": help6, "help7": help7, "help8": help8,
}
