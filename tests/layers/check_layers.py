#!/usr/bin/env python3
"""Fails on an #include that climbs the layers of src/, naming the file and line.

Each folder of src/ is one library and may include its own headers and those of the folders it
is built on, directly or through others:

    platform                      files, folders, settings, clock, processes
    platform/desktop, gfx         SDL and curl: window, keys, sound, HTTP, (platform)
                                  and the software graphics device
    core                          services every layer may use             (platform)
    puzzle                        the puzzle model                         (core)
    solver                        the puzzle solver                        (puzzle)
    engine                        data files, renderer, fonts, sprites     (core, platform/desktop)
    net                           the exchange's connection                (engine)
    ui, audio                     widgets; sounds and music                (net)
    play                          the level on the screen, the controller  (puzzle, ui, audio)
    pages                         the game's pages and the HUD             (play)
    frontend                      the front-end's pages                    (pages, solver)
    app                           the application object, the page tables  (frontend)

Folders outside this list (launcher/, a separate program) are not checked.
Usage: check_layers.py SRC_DIR
"""
import pathlib
import re
import sys

# The folders each folder is built on directly.
BUILT_ON = {
    "platform": [],
    # The software device presents to the desktop's window; the two are one library.
    "platform/gfx": ["platform", "platform/desktop"],
    "platform/desktop": ["platform", "platform/gfx"],
    "core": ["platform"],
    "puzzle": ["core"],
    "solver": ["puzzle"],
    "engine": ["core", "platform/desktop"],
    "net": ["engine"],
    "ui": ["net"],
    "audio": ["net"],
    "play": ["puzzle", "ui", "audio"],
    "pages": ["play"],
    "frontend": ["pages", "solver"],
    "app": ["frontend"],
}
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def visible_from(folder):
    """The folder itself and every folder below it."""
    seen = {folder}
    stack = [folder]
    while stack:
        for lower in BUILT_ON[stack.pop()]:
            if lower not in seen:
                seen.add(lower)
                stack.append(lower)
    return seen


VISIBLE = {folder: visible_from(folder) for folder in BUILT_ON}


def folder_of(path):
    """The layer folder of a path relative to src/ (the deepest listed one), or None."""
    parts = path.split("/")[:-1]
    for depth in range(len(parts), 0, -1):
        candidate = "/".join(parts[:depth])
        if candidate in BUILT_ON:
            return candidate
    return None


def problems(src):
    found = []
    for file in sorted(src.rglob("*")):
        if file.suffix not in (".h", ".cpp", ".inc") or not file.is_file():
            continue
        rel = file.relative_to(src).as_posix()
        own = folder_of(rel)
        if own is None:
            continue
        lines = file.read_text(encoding="utf-8", errors="replace").splitlines()
        for number, line in enumerate(lines, 1):
            match = INCLUDE.match(line)
            if not match or "/" not in match.group(1):
                continue
            target = folder_of(match.group(1))
            if target is None or target in VISIBLE[own]:
                continue
            found.append(f"src/{rel}:{number}: {own} includes {match.group(1)} ({target}), "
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
    unknown = sorted(p.name for p in src.iterdir() if p.is_dir() and p.name not in BUILT_ON
                     and p.name != "launcher")
    if unknown:
        print(f"check_layers: folders without a layer: {', '.join(unknown)}", file=sys.stderr)
        return 1
    found = problems(src)
    for problem in found:
        print(problem)
    if found:
        print(f"{len(found)} include(s) climb the layers", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
