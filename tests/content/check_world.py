#!/usr/bin/env python3
"""Checks the world content of the built game folder the way the game will use it.

Usage: check_world.py GAME_DIR

- unit types (Template/*.puzz): every token present, the sprite set has the six animations
  the level looks up, the icon fits the lists (at most 40 x 40), sound slots exist, every rule
  names a unit type that exists, feet touch the bottom edge of the "default" frames;
- backdrop files (Background/*.bkf, default.tpl): layout, picture number, every decoration
  file exists and decodes (kind, picture, onlooker animations, emitter template), a pier at
  every dock reaching from the land to the boat stop, water across every river, and every
  layout the creator lists (doc<lands>_bot<seats>) has at least two backdrops;
- puzzles (Puzzle/*.puz, Campaign/*.spz): backdrop and unit types exist, no two units on one
  place, every place exists in the layout."""

import glob
import os
import re
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path[:0] = [os.path.join(HERE, "..", "..", "tools", "lib"), os.path.join(HERE, "..", "..", "tools", "art"),
                os.path.join(HERE, "..", "..", "tools", "world")]

from tidewick_content import png  # noqa: E402
from tidewick_content.tokens import tokenize  # noqa: E402

import layouts  # noqa: E402

UNIT_ANIMS = ("default", "idle2", "select", "walk", "eat", "die")
ONLOOKER_ANIMS = ("default", "idle2", "idle3", "win", "lost")


def game_path(game_dir, name):
    return os.path.join(game_dir, *name.split("\\"))


def tokens_of(game_dir, name):
    with open(game_path(game_dir, name), encoding="cp1252") as f:
        return [t for t, _ in tokenize(f.read())]


def sprite_rows(game_dir, spt):
    with open(game_path(game_dir, spt), encoding="cp1252") as f:
        lines = [re.split(r"[\t, \-]+", line.strip()) for line in re.split(r"[\r\n]+", f.read()) if line.strip()]
    rows = [(fields[0], int(fields[1]) if len(fields) > 1 else 1) for fields in lines]
    sheet = png.rgba_from_surface(png.read(game_path(game_dir, spt[:-3] + "pic")))
    most = max(n for _, n in rows)
    if sheet.shape[1] % most or sheet.shape[0] % len(rows):
        raise ValueError(f"{spt}: the sheet does not split into its frames")
    return rows, sheet, sheet.shape[1] // most, sheet.shape[0] // len(rows)


def check_units(game_dir, problems):
    types = {}
    for path in sorted(glob.glob(os.path.join(game_dir, "Template", "*.puzz"))):
        name = "Template\\" + os.path.basename(path)
        t = tokens_of(game_dir, name)
        if len(t) < 19:
            problems.append(f"{name}: {len(t)} tokens, a unit type has at least 19")
            continue
        count = int(t[18])
        if len(t) != 19 + 5 * count:
            problems.append(f"{name}: {count} rules need {19 + 5 * count} tokens, the file has {len(t)}")
        if t[3] + ".puzz" != os.path.basename(path):
            problems.append(f"{name}: the type name {t[3]!r} is not the file's name (survival builds the path from it)")
        types[t[3]] = (name, t)
    for type_name, (name, t) in types.items():
        try:
            rows, sheet, fw, fh = sprite_rows(game_dir, t[0])
        except (OSError, ValueError) as error:
            problems.append(f"{name}: sprite set {t[0]}: {error}")
            continue
        missing = [a for a in UNIT_ANIMS if a not in [r[0].lower() for r in rows]]
        if missing:
            problems.append(f"{name}: {t[0]} lacks the animations {', '.join(missing)}")
        walk = next((n for r, n in rows if r.lower() == "walk"), 0)
        if walk and not 6 <= walk <= 8:
            problems.append(f"{name}: the walk cycle has {walk} frames, 6 to 8 expected")
        default_row = sheet[:fh, :fw, 3]
        if default_row[-2:].max() < 128:
            problems.append(f"{name}: the default frame's figure does not stand on the bottom edge")
        if fw > 128 or fh > 128:
            problems.append(f"{name}: frames of {fw} x {fh} are too big for 39-pixel places")
        icon = png.read(game_path(game_dir, t[1]))
        if icon.get_width() > 40 or icon.get_height() > 40:
            problems.append(f"{name}: icon {t[1]} is larger than 40 x 40")
        for slot in (int(t[15]), int(t[16]), int(t[17])):
            if not -1 <= slot <= 15:
                problems.append(f"{name}: sound slot {slot} does not exist")
        for k in range(int(t[18])):
            victim = t[19 + 5 * k + 1]
            if victim not in types:
                problems.append(f"{name}: rule {k + 1} names {victim!r}, which has no unit type")
    for special in ("GUARD", "FAV"):
        if special not in types:
            problems.append(f"no unit type {special}")
    return types


def check_decoration(game_dir, obj, problems, seen):
    if obj in seen:
        return seen[obj]
    seen[obj] = None
    try:
        t = tokens_of(game_dir, obj)
    except OSError:
        problems.append(f"{obj} is missing")
        return None
    kind, animated, picture = int(t[0]), t[1] != "0", t[2]
    if kind not in (0, 1, 3):
        problems.append(f"{obj}: kind {kind}")
    size = None
    try:
        if animated:
            rows, _, fw, fh = sprite_rows(game_dir, picture)
            size = (fw, fh)
            if kind == 1:
                missing = [a for a in ONLOOKER_ANIMS if a not in [r[0].lower() for r in rows]]
                if missing:
                    problems.append(f"{obj}: the onlooker {picture} lacks {', '.join(missing)}")
        else:
            surface = png.read(game_path(game_dir, picture))
            size = (surface.get_width(), surface.get_height())
    except (OSError, ValueError) as error:
        problems.append(f"{obj}: {picture}: {error}")
    extra = 5
    if kind == 3:
        system = t[5]
        if not os.path.isfile(game_path(game_dir, f"Template\\{system}.tpl")):
            problems.append(f"{obj}: the emitter's particle template Template\\{system}.tpl is missing")
        if int(t[6]) > int(t[7]) or int(t[6]) <= 0:
            problems.append(f"{obj}: pauses {t[6]} to {t[7]}")
        extra = 8
    if len(t) not in (extra, extra + 4):
        problems.append(f"{obj}: {len(t)} tokens, expected {extra} or {extra + 4}")
    seen[obj] = (kind, size, t)
    return seen[obj]


def check_backdrops(game_dir, problems):
    pictures = sorted(n for n in os.listdir(os.path.join(game_dir, "Resource")) if re.match(r"(?i)back_.*\.pic$", n))
    families = {}
    seen = {}
    files = sorted(glob.glob(os.path.join(game_dir, "Background", "*.bkf"))) + [os.path.join(game_dir, "Background", "default.tpl")]
    for path in files:
        name = os.path.basename(path)
        with open(path, "rb") as f:
            data = f.read()
        layout, picture, count = struct.unpack_from("<iii", data)
        if len(data) != 12 + 272 * count:
            problems.append(f"{name}: {len(data)} bytes for {count} decorations")
            continue
        if not 0 <= layout <= 8:
            problems.append(f"{name}: layout {layout}")
            continue
        if not 0 <= picture < len(pictures):
            problems.append(f"{name}: picture {picture} of {len(pictures)}")
        match = re.match(r"doc(\d)_bot(\d)", name)
        if match:
            lands, seats = int(match.group(1)), int(match.group(2))
            if layouts.LAYOUTS[layout] != (2 * (lands - 1), seats):
                problems.append(f"{name}: layout {layout} has {layouts.LAYOUTS[layout]} docks and seats")
            families.setdefault((lands, seats), []).append(name)
        piers, waters = [], []
        for k in range(count):
            off = 12 + 272 * k
            obj = data[off:off + 256].split(b"\0", 1)[0].decode("cp1252")
            x, y, facing, scale = struct.unpack_from("<ffif", data, off + 256)
            if facing not in (1, -1) or not 0 < scale <= 4:
                problems.append(f"{name}: {obj} has facing {facing}, scale {scale}")
            info = check_decoration(game_dir, obj, problems, seen)
            if info and info[1]:
                w = info[1][0] * scale
                base = obj.split("\\")[-1].lower()
                if base.startswith("pier_"):
                    piers.append((x, x + w))
                elif base.startswith("water_"):
                    waters.append((x, x + w))
        count_docks = layouts.LAYOUTS[layout][0]
        for d, dock in enumerate(layouts.docks(layout)):
            dx, stop, side = dock
            lo, hi = (dx - 20, stop) if side == 2 else (stop, dx + 20)
            if not any(a <= lo and b >= hi and abs((b if side == 2 else a) - stop) <= 8 for a, b in piers):
                problems.append(f"{name}: no pier reaches from dock {d} (x {dx}) to its boat stop (x {stop})")
        for left, right in layouts.rivers(count_docks):
            if not any(a <= left and b >= right for a, b in waters):
                problems.append(f"{name}: no water covers the river from x {left} to {right}")
    for lands in (2, 3, 4):
        for seats in (1, 2, 3):
            if len(families.get((lands, seats), [])) < 2:
                problems.append(f"doc{lands}_bot{seats}: {len(families.get((lands, seats), []))} backdrops, "
                                f"the creator needs at least two")


def check_puzzles(game_dir, types, problems):
    files = sorted(glob.glob(os.path.join(game_dir, "Puzzle", "*.puz")) + glob.glob(os.path.join(game_dir, "Campaign", "*.spz")))
    for path in files:
        name = os.path.relpath(path, game_dir)
        with open(path, "rb") as f:
            data = f.read()
        backdrop = data[4:516].split(b"\0", 1)[0].decode("cp1252")
        count = struct.unpack_from("<i", data, 516)[0]
        if len(data) != 520 + 264 * count:
            problems.append(f"{name}: {len(data)} bytes for {count} units")
            continue
        try:
            with open(game_path(game_dir, backdrop), "rb") as f:
                layout = struct.unpack("<i", f.read(4))[0]
        except OSError:
            problems.append(f"{name}: its backdrop {backdrop} is missing")
            continue
        taken = set()
        for k in range(count):
            off = 520 + 264 * k
            tpath = data[off:off + 256].split(b"\0", 1)[0].decode("cp1252")
            dock, place = struct.unpack_from("<ii", data, off + 256)
            if os.path.splitext(tpath.split("\\")[-1])[0] not in types:
                problems.append(f"{name}: unit {k}: no unit type {tpath}")
            if not 0 <= dock < layouts.LAYOUTS[layout][0] or not 0 <= place < layouts.places(layout):
                problems.append(f"{name}: unit {k} on dock {dock} place {place}, which layout {layout} lacks")
            if (dock, place) in taken:
                problems.append(f"{name}: two units on dock {dock} place {place}")
            taken.add((dock, place))
    return len(files)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    game_dir = sys.argv[1]
    problems = []
    types = check_units(game_dir, problems)
    check_backdrops(game_dir, problems)
    puzzles = check_puzzles(game_dir, types, problems)
    for p in problems:
        print(p)
    print(f"{len(types)} unit types, {puzzles} puzzles; {len(problems)} problems")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
