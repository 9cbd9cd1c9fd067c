"""The cast of the interface pictures (help pages, splash, menus, the win screen, the launcher):
the animals and goods, the boatman and his boat, drawn by the very code that draws the level's
sprites (tools/world: cast.py for the units, boatman.py for the boatman and the boats) and
only scaled, so the fox on the main menu is the fox of the game. Every figure stands on
(x, base); the river folk (frog, heron, otter) come from tools/world/onlookers.py."""

import os
import sys

import cairo

sys.path.append(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "world"))

import boatman as bm  # noqa: E402
import cast  # noqa: E402
import onlookers  # noqa: E402,F401  (the river folk, for the pictures that show them)
from rig import Pose  # noqa: E402

# Names the pictures use for units the game names otherwise.
ALIASES = {"sack": "grain"}
# A figure drawn at 'size' stands this share of it tall, head, ears and tail included.
HEIGHT = 0.9

_boxes = {}


def _ink_box(key, paint):
    """(left, top, right, bottom) of what paint(ctx) draws, measured once per key."""
    if key not in _boxes:
        surface = cairo.RecordingSurface(cairo.CONTENT_COLOR_ALPHA, None)
        paint(cairo.Context(surface))
        x, y, w, h = surface.ink_extents()
        _boxes[key] = (x, y, x + w, y + h)
    return _boxes[key]


def figure(kind):
    return cast.figure(ALIASES.get(kind, kind))


def draw(ctx, kind, x, base, size, flip=False, pose=None):
    """A unit as the level draws it, facing right (left when flipped), its feet on (x, base),
    scaled to stand HEIGHT x size pixels tall."""
    fig = figure(kind)
    _, top, _, bottom = _ink_box(("unit", kind), lambda c: fig.draw(c, Pose()))
    scale = HEIGHT * size / (bottom - top)
    ctx.save()
    ctx.translate(x, base)
    ctx.scale(-scale if flip else scale, scale)
    fig.draw(ctx, pose or Pose())
    ctx.restore()


def boatman(ctx, x, base, size, flip=False):
    """The boatman on foot with his oar over his shoulder, as he walks over an island, facing
    right (left when flipped), his feet on (x, base), size pixels tall."""
    _, top, _, bottom = _ink_box(("walker",), lambda c: bm.walker(c, 2, 8))
    scale = size / (bottom - top)
    ctx.save()
    ctx.translate(x, base)
    ctx.scale(-scale if flip else scale, scale)
    bm.walker(ctx, 2, 8)
    ctx.restore()


def _in_boat(ctx, x, base, length, seats):
    """Moves ctx into the game's boat coordinates for a boat of that many seats, length pixels
    long, centred on x with its keel on base, its bow to the right; returns the scale."""
    w = bm.boat_width(seats)
    k = length / w
    ctx.translate(x + length / 2, base)
    ctx.scale(-k, k)
    ctx.translate(0, -bm.KEEL_MID)
    return k


def boat(ctx, x, base, length, seats=2):
    """The game's boat seen from the side, its bow to the right and its keel on base, centred
    on x and length pixels long."""
    ctx.save()
    _in_boat(ctx, x, base, length, seats)
    w = bm.boat_width(seats)
    bm.boat_back(ctx, w)
    bm.boat_front(ctx, w)
    ctx.restore()


def boat_with_crew(ctx, x, base, length, passengers=(), seats=None):
    """The boat as the level shows it under way: the boatman resting on his oar in the stern
    (on the left), the passengers standing on the seats from the bow, the near side of the hull
    in front of them all. The boat has the seats given, or one for each passenger (at least
    one)."""
    seats = max(seats or 1, len(passengers))
    w = bm.boat_width(seats)
    pose = bm.man_animations()[0].poses[0]
    ctx.save()
    k = _in_boat(ctx, x, base, length, seats)
    bm.boat_back(ctx, w)
    ctx.restore()
    # the passengers face the way the boat goes; each stands where the level puts it, feet
    # hidden by the near side
    for i, kind in enumerate(passengers):
        px = x + length / 2 - k * (53 + 40 * i)
        feet = base - k * (bm.KEEL_MID - 42)
        fig = figure(kind)
        ctx.save()
        ctx.translate(px, feet)
        ctx.scale(k, k)
        fig.draw(ctx, Pose())
        ctx.restore()
    ctx.save()
    _in_boat(ctx, x, base, length, seats)
    ctx.save()
    ctx.translate(w - 30, 38)
    ctx.scale(bm.MAN_SCALE, bm.MAN_SCALE)
    bm.man_body(ctx, pose)
    bm.man_front(ctx, pose, "oar")
    ctx.restore()
    bm.boat_front(ctx, w)
    ctx.translate(w - 30, 38)
    ctx.scale(bm.MAN_SCALE, bm.MAN_SCALE)
    bm.man_front(ctx, pose, "arm")
    ctx.restore()
