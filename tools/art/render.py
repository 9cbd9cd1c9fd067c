#!/usr/bin/env python3
"""Renders one picture of the picture list.

Usage: render.py PARAM_FILE OUTPUT

PARAM_FILE holds the list's path, the line number and the picture's line (written by
split_sources.py); errors name the list and that line."""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "lib"))
sys.path.insert(0, HERE)

from tidewick_content import png  # noqa: E402
from tidewick_content.errors import SourceError, require, run_tool  # noqa: E402

require("cairo")
require("numpy")

import artlist  # noqa: E402
import helppics  # noqa: E402
import launcherpics  # noqa: E402
import scenes  # noqa: E402
import widgets  # noqa: E402

KINDS = dict(widgets.KINDS)
KINDS.update(scenes.KINDS)
KINDS.update(helppics.KINDS)
KINDS.update(launcherpics.KINDS)


def render_entry(entry, source, line_number):
    for key in artlist.FILE_PARAMS:
        if key in entry.params:
            entry.params[key] = artlist.content_path(source, entry.params[key])
    if entry.kind not in KINDS:
        raise SourceError(source, line_number, f"unknown kind {entry.kind!r}; the kinds are: "
                          + ", ".join(sorted(KINDS)))
    try:
        picture = KINDS[entry.kind](entry.width, entry.height, entry.params)
    except SourceError:
        raise
    except (ValueError, KeyError, OSError) as error:
        raise SourceError(source, line_number, f"{entry.path}: bad parameter: {error}") from None
    size = (picture.get_width(), picture.get_height())
    if size != (entry.width, entry.height):
        raise SourceError(source, line_number, f"{entry.path}: the {entry.kind} drawing is "
                          f"{size[0]}x{size[1]}, the list asks for {entry.width}x{entry.height}")
    return picture


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    param_file, output = sys.argv[1:]
    with open(param_file, encoding="utf-8") as f:
        source, line_number, raw = f.read().split("\n", 2)
    line_number = int(line_number)
    entry = artlist.parse_line(raw.rstrip("\n"), source, line_number)
    png.write(render_entry(entry, source, line_number), output)


if __name__ == "__main__":
    run_tool(main)
