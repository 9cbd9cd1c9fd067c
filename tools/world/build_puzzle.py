#!/usr/bin/env python3
"""Compiles a puzzle source (content/puzzles/<name>.txt) into its level file, and its info file
when the puzzle has a tutorial, a comic or survival groups; then proves it solvable with the
game's solver and checks the least number of crossings recorded in the source.

    # comment
    title      <text>                  the puzzle's name
    about      <text>                  what it is about (more lines may follow)
    backdrop   <name>                  Background\\<name>.bkf (the layout comes with it)
    crossings  <n>                     the least number of crossings, as the solver finds it
    dock <d>   <Type> <Type> ...       units on places 0, 1, 2 ... of dock d
    at <d> <p> <Type>                  a unit on place p of dock d
    output     <path>                  default Puzzle\\<name>.puz
    tutorial   <script>                info file: the tutorial script
    comic      <picture>               info file: the comic picture
    survival   <group> <limit> <dismiss> <Type> ...
                                       info file: survival settings and the waiting units
                                       (the last one comes first)

Usage: build_puzzle.py SOURCE GAME_DIR SOLVER SOLUTION
       build_puzzle.py --list SOURCE...     (the files each source writes: "<source>|<file>,<file>")
Writes the solver's moves to SOLUTION."""

import os
import re
import struct
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path[:0] = [os.path.join(HERE, "..", "lib"), HERE]

from tidewick_content.errors import SourceError, run_tool  # noqa: E402

import layouts  # noqa: E402
import worldfiles  # noqa: E402

VERSION = 1000
SAFE_PATH = re.compile(r"^[A-Za-z0-9_][A-Za-z0-9_ .\\-]*$")


class Puzzle:
    def __init__(self, source):
        self.source = source
        self.name = os.path.splitext(os.path.basename(source))[0]
        self.title = None
        self.about = []
        self.backdrop = None
        self.backdrop_line = 0
        self.crossings = None
        self.crossings_line = 0
        self.units = {}          # (dock, place) -> (type, line)
        self.output = f"Puzzle\\{self.name}.puz"
        self.tutorial = None
        self.comic = None
        self.survival = None

    @property
    def has_info(self):
        return bool(self.tutorial or self.comic or self.survival)


def game_name(source, line, text, what):
    if not SAFE_PATH.match(text) or ".." in text.split("\\"):
        raise SourceError(source, line, f"{what} {text!r}: a relative game path with backslashes")
    return text


def read(source, game_dir):
    p = Puzzle(source)
    with open(source, encoding="utf-8") as f:
        lines = f.read().split("\n")
    for number, raw in enumerate(lines, 1):
        text = raw.strip()
        if not text or text.startswith("#"):
            continue
        key, _, rest = text.partition(" ")
        rest = rest.strip()
        if key == "title":
            p.title = rest
        elif key == "about":
            p.about.append(rest)
        elif key == "backdrop":
            p.backdrop = f"Background\\{game_name(source, number, rest, 'backdrop')}.bkf"
            p.backdrop_line = number
        elif key == "crossings":
            if not rest.isdigit():
                raise SourceError(source, number, "crossings: a whole number")
            p.crossings, p.crossings_line = int(rest), number
        elif key in ("dock", "at"):
            fields = rest.split()
            try:
                if key == "dock":
                    dock = int(fields[0])
                    entries = [(dock, k, t) for k, t in enumerate(fields[1:])]
                    if not entries:
                        raise ValueError
                else:
                    if len(fields) != 3:
                        raise ValueError
                    entries = [(int(fields[0]), int(fields[1]), fields[2])]
            except (ValueError, IndexError):
                raise SourceError(source, number, "expected: dock <d> <Type> ... or at <d> <place> <Type>") from None
            for dock, place, type_name in entries:
                if (dock, place) in p.units:
                    raise SourceError(source, number, f"two units on place {place} of dock {dock} "
                                      f"(the other on line {p.units[(dock, place)][1]})")
                p.units[(dock, place)] = (type_name, number)
        elif key == "output":
            p.output = game_name(source, number, rest, "output")
            if not p.output.lower().endswith((".puz", ".spz")):
                raise SourceError(source, number, "a level file ends in .puz or .spz")
        elif key == "tutorial":
            p.tutorial = game_name(source, number, rest, "tutorial")
        elif key == "comic":
            p.comic = game_name(source, number, rest, "comic")
        elif key == "survival":
            fields = rest.split()
            if p.survival:
                raise SourceError(source, number, "survival is given twice")
            if len(fields) < 4 or not all(v.isdigit() for v in fields[:3]):
                raise SourceError(source, number, "expected: survival <group> <limit> <dismiss> <Type> ...")
            p.survival = (int(fields[0]), int(fields[1]), int(fields[2]), fields[3:], number)
        else:
            raise SourceError(source, number, f"unknown key {key!r}")
    for key in ("title", "backdrop", "crossings"):
        if getattr(p, key) is None:
            raise SourceError(source, 0, f"{key} is missing")
    if not p.about:
        raise SourceError(source, 0, "about is missing: say what the puzzle is about")
    if not p.units and not p.survival:
        raise SourceError(source, 0, "the puzzle has no units")
    # the layout from the backdrop file
    path = worldfiles.game_path(game_dir, p.backdrop)
    try:
        with open(path, "rb") as f:
            layout = struct.unpack("<i", f.read(4))[0]
    except (OSError, struct.error):
        raise SourceError(source, p.backdrop_line, f"no backdrop {p.backdrop}") from None
    if not 0 <= layout <= 8:
        raise SourceError(source, p.backdrop_line, f"{p.backdrop} has no valid layout")
    p.layout = layout
    dock_count = layouts.LAYOUTS[layout][0]
    places = layouts.places(layout)
    for (dock, place), (type_name, number) in p.units.items():
        if not 0 <= dock < dock_count:
            raise SourceError(source, number, f"dock {dock}: the layout of {p.backdrop} has docks 0 to {dock_count - 1}")
        if not 0 <= place < places:
            raise SourceError(source, number, f"place {place}: the docks of {p.backdrop} have places 0 to {places - 1}")
        check_type(source, number, game_dir, type_name)
    if p.survival:
        for type_name in p.survival[3]:
            check_type(source, p.survival[4], game_dir, type_name)
    return p


def check_type(source, line, game_dir, type_name):
    if not re.fullmatch(r"[A-Za-z][A-Za-z0-9_]*", type_name):
        raise SourceError(source, line, f"{type_name!r} is not a unit type name")
    if not os.path.isfile(worldfiles.game_path(game_dir, f"Template\\{type_name}.puzz")):
        raise SourceError(source, line, f"no unit type {type_name} (Template\\{type_name}.puzz)")


def field(text, size):
    data = text.encode("cp1252")
    if len(data) >= size:
        raise ValueError(f"{text}: longer than {size - 1} characters")
    return data.ljust(size, b"\0")


def level_bytes(p):
    data = struct.pack("<i", VERSION) + field(p.backdrop, 512) + struct.pack("<i", len(p.units))
    for (dock, place), (type_name, _) in sorted(p.units.items()):
        data += field(f"Template\\{type_name}.puzz", 256) + struct.pack("<ii", dock, place)
    return data


def info_text(p):
    tokens = []
    if p.survival:
        group, limit, dismiss, names, _ = p.survival
        tokens += [str(group), str(limit), str(dismiss), str(len(names))] + [f'"{n}"' for n in names]
    tokens += ["1", f'"{p.tutorial}"'] if p.tutorial else ["0"]
    tokens += ["1", f'"{p.comic}"'] if p.comic else ["0"]
    return " ".join(tokens) + "\r\n"


def solve(p, game_dir, solver):
    command = [solver, "--data", game_dir]
    if p.survival:
        command.append("--survival")
    command.append(p.output)
    result = subprocess.run(command, capture_output=True, text=True, timeout=600)
    if result.returncode != 0:
        raise SourceError(p.source, 0, f"the solver could not read {p.output}: {result.stderr.strip()}")
    lines = result.stdout.split("\n")
    if lines[0].strip() == "unsolvable":
        raise SourceError(p.source, 0, f"{p.output} cannot be solved")
    match = re.match(r"crossings (\d+)", lines[0])
    if not match:
        raise SourceError(p.source, 0, f"the solver answered {lines[0]!r}")
    if "did not win" in result.stderr:
        raise SourceError(p.source, 0, f"the solver's solution of {p.output} did not win when replayed")
    return int(match.group(1)), result.stdout


def list_outputs(sources):
    """The level file and info file of each source, read from its output and info lines alone
    (the game folder may not be built yet)."""
    for source in sources:
        name = os.path.splitext(os.path.basename(source))[0]
        output, info = f"Puzzle\\{name}.puz", False
        with open(source, encoding="utf-8") as f:
            for raw in f:
                key, _, rest = raw.strip().partition(" ")
                if key == "output":
                    output = rest.strip()
                elif key in ("tutorial", "comic", "survival"):
                    info = True
        files = [output] + ([output[:-3] + "inf"] if info else [])
        print(source + "|" + ",".join(f.replace("\\", "/") for f in files))


def main():
    if len(sys.argv) >= 2 and sys.argv[1] == "--list":
        list_outputs(sys.argv[2:])
        return
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    source, game_dir, solver, solution = sys.argv[1:]
    p = read(source, game_dir)
    try:
        worldfiles.write_bytes(game_dir, p.output, level_bytes(p))
    except ValueError as error:
        raise SourceError(source, 0, str(error)) from None
    if p.has_info:
        worldfiles.write_text(game_dir, p.output[:-3] + "inf", info_text(p))
    try:
        crossings, moves = solve(p, game_dir, solver)
    except SourceError:
        # no level file is left behind for a puzzle that failed its proof
        os.remove(worldfiles.game_path(game_dir, p.output))
        raise
    if crossings != p.crossings:
        os.remove(worldfiles.game_path(game_dir, p.output))
        raise SourceError(source, p.crossings_line, f"the solver needs {crossings} crossings, the source records "
                          f"{p.crossings}: record the solver's number")
    os.makedirs(os.path.dirname(os.path.abspath(solution)), exist_ok=True)
    with open(solution, "w", encoding="utf-8") as f:
        f.write(f"# {p.title}: {p.output}\n{moves}")


if __name__ == "__main__":
    run_tool(main)
