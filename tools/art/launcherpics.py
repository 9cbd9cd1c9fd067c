"""The launcher's closing window (725 x 572): a river scene on the left and a parchment sheet on
the right for the black texts (x 430-695: the thanks from y 60, the invitation from y 205, the
countdown at y 360) and the three buttons, each drawn over its own piece of the background
because the pictures are JPEG files without transparency."""

import scenes
import creatures as c
import style as s
from style import HOVER, NORMAL, PRESSED
from widgets import _finish_state, _state_colours

WIDTH, HEIGHT = 725, 572
SHEET = (415, 28, 295, 516)
STATES = {"normal": NORMAL, "hot": HOVER, "pressed": PRESSED}


def draw_background(ctx):
    horizon = 330
    scenes.sky(ctx, WIDTH, horizon + 10)
    s.cloud(ctx, 110, 90, 1.0)
    s.cloud(ctx, 300, 60, 0.7)
    scenes.hills(ctx, WIDTH, horizon, 201)
    scenes.pool(ctx, [(-20, horizon), (250, horizon + 8), (520, horizon - 4), (745, horizon + 2)], 202)
    s.reeds(ctx, 20, HEIGHT, 110, 203, 8, 80)
    s.reeds(ctx, 300, HEIGHT, 90, 204, 6, 70)
    c.boat_with_crew(ctx, 200, 440, 150)
    x, y, w, h = SHEET
    path = lambda cc: s.rounded_rect(cc, x, y, w, h, 18)  # noqa: E731
    s.shadow(ctx, WIDTH, HEIGHT, path, 6.0, 0, 4.0)
    path(ctx)
    s.fill(ctx, s.vgradient(y, y + h, s.CREAM, s.PARCHMENT))
    path(ctx)
    s.stroke(ctx, s.PARCHMENT_DARK, 3.0)


def launcher_bk(width, height, params):
    out = s.surface(width, height)
    draw_background(s.context(out))
    return out


def launcher_button(width, height, params):
    """One state of a launcher button: its piece of the background at (x, y) with a light plank
    over it (black captions are drawn on it by the launcher)."""
    left, top = int(params["x"]), int(params["y"])
    state = STATES[params["state"]]
    out = s.surface(width, height)
    ctx = s.context(out)
    ctx.translate(-left, -top)
    draw_background(ctx)
    ctx.translate(left, top)
    x, y, w, h = 4.0, 3.0, width - 8.0, height - 9.0
    if state == PRESSED:
        y += 1.5
    path = lambda cc: s.rounded_rect(cc, x, y, w, h, 10)  # noqa: E731
    s.shadow(ctx, width, height, path, 3.0, 0, 1.0 if state == PRESSED else 2.5)
    if state == HOVER:
        s.glow(ctx, width, height, path, 4.0, (1.0, 0.85, 0.4, 0.55))
    t, b = _state_colours(state, s.rgb("#f3e7c6"), s.rgb("#d9c193"))
    s.plank(ctx, x, y, w, h, 10, int(params.get("seed", 9)), t, b, outline=2.0, grain=2, knots=False)
    _finish_state(ctx, out, state, path)
    return out


KINDS = {"launcher_bk": launcher_bk, "launcher_button": launcher_button}
