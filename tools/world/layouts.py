"""The game's nine dock layouts, and where their land, banks, rivers and piers lie.

A dock whose side is 2 has the river on its right (it is the right end of its land), side 0
on its left. Places run away from the water, 39 pixels apart; the boat stops at the dock's
boat-stop x."""

# dock count -> (places per dock, level width, [(x, boat-stop x, side)])
GEOMETRY = {
    2: (8, 1024, [(283, 333, 2), (737, 687, 0)]),
    4: (10, 2020, [(350, 420, 2), (825, 775, 0), (1175, 1225, 2), (1650, 1600, 0)]),
    6: (10, 2810, [(350, 420, 2), (825, 775, 0), (1175, 1225, 2), (1650, 1600, 0), (2000, 2050, 2), (2455, 2405, 0)]),
}
# layout -> (dock count, boat seats)
LAYOUTS = [(4, 2), (2, 2), (6, 2), (4, 1), (2, 1), (6, 1), (4, 3), (2, 3), (6, 3)]
DOCK_Y = 440
PLACE_GAP = 39
# The bank lies this far from the dock on the land side; the pier reaches from 30 pixels
# inside the bank to 4 pixels past the boat stop.
BANK_INSET = 10
PIER_LAND = 30
PIER_WATER = 4
WATER_OVERLAP = 16
# Where the units stand on a dock: a band as wide as the places plus half a unit on either side,
# reaching from the feet (12 pixels below the dock line) to the units' height above the line.
# Nothing that looks like a creature may stand in it, or players take it for a unit.
UNIT_HALF_WIDTH = 24
UNIT_HEIGHT = 70
FEET_Y = DOCK_Y + 12


def layout_number(lands, seats):
    """The layout of a backdrop file name "doc<lands>_bot<seats>": lands 2 to 4 pieces of land."""
    return LAYOUTS.index((2 * (lands - 1), seats))


def docks(layout):
    count, _ = LAYOUTS[layout]
    return GEOMETRY[count][2]


def width(layout):
    return GEOMETRY[LAYOUTS[layout][0]][1]


def places(layout):
    return GEOMETRY[LAYOUTS[layout][0]][0]


def seats(layout):
    return LAYOUTS[layout][1]


def place_x(layout, dock, place):
    x, _, side = docks(layout)[dock]
    return x - PLACE_GAP * place if side == 2 else x + PLACE_GAP * place


def bank_x(dock):
    x, _, side = dock
    return x - BANK_INSET if side == 2 else x + BANK_INSET


def lands(dock_count):
    """(level width, [(left x, right x, bank on the left, bank on the right)])."""
    _, level_width, ds = GEOMETRY[dock_count]
    edges = [bank_x(d) for d in ds]
    spans = [(0, edges[0], False, True)]
    for k in range(1, len(ds) - 1, 2):
        spans.append((edges[k], edges[k + 1], True, True))
    spans.append((edges[-1], level_width, True, False))
    return level_width, spans


def rivers(dock_count):
    """(left bank x, right bank x) of every river."""
    ds = GEOMETRY[dock_count][2]
    return [(bank_x(ds[k]), bank_x(ds[k + 1])) for k in range(0, len(ds), 2)]


def pier(dock):
    """(left x, width, mirrored) of the pier at a dock: its land end is its left end unless
    mirrored."""
    x, stop, side = dock
    bank = bank_x(dock)
    if side == 2:
        left = bank - PIER_LAND
        return left, stop + PIER_WATER - left, False
    left = stop - PIER_WATER
    return left, bank + PIER_LAND - left, True


def unit_bands(layout):
    """(left, top, right, bottom) of the band where each dock's units stand."""
    out = []
    for k in range(len(docks(layout))):
        xs = [place_x(layout, k, p) for p in range(places(layout))]
        out.append((min(xs) - UNIT_HALF_WIDTH, DOCK_Y - UNIT_HEIGHT, max(xs) + UNIT_HALF_WIDTH, FEET_Y))
    return out
