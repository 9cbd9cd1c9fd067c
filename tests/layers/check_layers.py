#!/usr/bin/env python3
"""Fails on an #include that climbs the layer order of src/, naming the file and line.

Layers, lowest first (folders on one line are siblings and see neither each other):
    platform (with platform/gfx)
    core
    engine
    net
    ui, audio
    puzzle
    solver, pages
    generator, frontend
    the application object (core/GameApp*), the page tables (app/) and main.cpp
A file may include headers of its own folder and of the layers below it. Folders outside the
order (launcher/, a separate program) are not checked.
Usage: check_layers.py SRC_DIR
"""
import pathlib
import re
import sys

RANKS = {
    "platform": 0,
    "core": 1,
    "engine": 2,
    "net": 3,
    "ui": 4,
    "audio": 4,
    "puzzle": 5,
    "solver": 6,
    "pages": 6,
    "generator": 7,
    "frontend": 7,
    "app": 8,
}
TOP = 8
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def layer_of(path):
    """(folder, rank) of a path relative to src/, or None for one outside the order."""
    parts = path.split("/")
    if len(parts) == 1:
        return ("main", TOP) if parts[0] == "main.cpp" else None
    folder = parts[0]
    if folder not in RANKS:
        return None
    if folder == "core" and parts[-1].startswith("GameApp"):
        return ("application object", TOP)
    return (folder, RANKS[folder])


def problems(src):
    found = []
    for file in sorted(src.rglob("*")):
        if file.suffix not in (".h", ".cpp", ".inc") or not file.is_file():
            continue
        rel = file.relative_to(src).as_posix()
        own = layer_of(rel)
        if own is None:
            continue
        lines = file.read_text(encoding="utf-8", errors="replace").splitlines()
        for number, line in enumerate(lines, 1):
            match = INCLUDE.match(line)
            if not match or "/" not in match.group(1):
                continue
            target = layer_of(match.group(1))
            if target is None:
                continue
            if target[1] > own[1] or (target[1] == own[1] and target[0] != own[0] and own[1] != TOP):
                found.append(f"src/{rel}:{number}: {own[0]} includes {match.group(1)} ({target[0]}), "
                             f"which is not below it")
    return found


def main(argv):
    if len(argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    src = pathlib.Path(argv[1])
    if not src.is_dir():
        print(f"check_layers: {src} is not a folder", file=sys.stderr)
        return 2
    found = problems(src)
    for problem in found:
        print(problem)
    if found:
        print(f"{len(found)} include(s) climb the layer order", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
