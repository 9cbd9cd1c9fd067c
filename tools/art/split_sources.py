#!/usr/bin/env python3
"""Splits the picture list into one small file per picture, so the build renders again only
the pictures whose line changed. Run by CMake at configure time.

Usage: split_sources.py LIST PARAM_DIR

Writes PARAM_DIR/<n>.txt for each picture (the list's path, the line number and the line),
touching only files whose content changed, and prints one line per picture:
"<game path with slashes>|<param file>|<other sources and the drawing code, comma-separated>"."""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))

from tidewick_content.errors import SourceError, run_tool  # noqa: E402

import artlist  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
# The drawing code each family of kinds runs, so that a change to one module redraws only the
# pictures drawn with it.
COMMON = ["render.py", "artlist.py", "style.py", "icons.py"]
# The cast of the pictures is the game's own (creatures.py draws with the world's code).
CAST = ["creatures.py", "../world/cast.py", "../world/rig.py", "../world/boatman.py", "../world/onlookers.py"]
FAMILIES = [
    ("widgets", COMMON + ["widgets.py"]),
    ("scenes", COMMON + CAST + ["scenes.py", "../campaign/build_campaign.py"]),
    ("helppics", COMMON + CAST + ["widgets.py", "helppics.py"]),
    ("story", COMMON + CAST + ["scenes.py", "../campaign/build_campaign.py", "story.py"]),
    ("launcherpics", COMMON + CAST + ["scenes.py", "widgets.py", "launcherpics.py"]),
]


def code_for(kind):
    """The drawing modules of a kind, or every module when the kind is unknown (render.py
    then reports it)."""
    import importlib
    for module, files in FAMILIES:
        if kind in importlib.import_module(module).KINDS:
            return [os.path.normpath(os.path.join(HERE, f)) for f in files]
    return sorted({os.path.normpath(os.path.join(HERE, f)) for _, files in FAMILIES for f in files})


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    source, param_dir = sys.argv[1:]
    os.makedirs(param_dir, exist_ok=True)
    seen = {}
    out = []
    for index, (line_number, raw, entry) in enumerate(artlist.read(source)):
        if entry.path.lower() in seen:
            raise SourceError(source, line_number, f"{entry.path} is listed twice (first on line "
                              f"{seen[entry.path.lower()]})")
        seen[entry.path.lower()] = line_number
        param = os.path.join(param_dir, f"{index:03d}.txt")
        content = f"{os.path.abspath(source)}\n{line_number}\n{raw}\n"
        old = None
        if os.path.exists(param):
            with open(param, encoding="utf-8") as f:
                old = f.read()
        if old != content:
            with open(param, "w", encoding="utf-8") as f:
                f.write(content)
        content_dir = os.path.dirname(os.path.dirname(os.path.abspath(source)))
        depends = [os.path.join(content_dir, *entry.params[key].split("/"))
                   for key in artlist.FILE_PARAMS if key in entry.params]
        code = code_for(entry.kind)
        for dep in depends:
            if not os.path.isfile(dep):
                raise SourceError(source, line_number, f"{dep} does not exist")
        out.append(f"{entry.path.replace(chr(92), '/')}|{param}|{','.join(depends + code)}")
    print("\n".join(out))


if __name__ == "__main__":
    run_tool(main)
