#!/usr/bin/env python3
"""Checks a tutorial script and copies it into the game folder.

Usage: build_tutorial.py SOURCE STRINGS OUTPUT

The script is read by the game's token reader: the page count, then per page the message it
waits for, the box count (at most five) and nine numbers per box: the text's string number,
box width, box x and y, arrow tail x and y, arrow head x and y, and the world flag. Every
string number must be in the string table source STRINGS, and a box of screen coordinates
(150 pixels high at least) must lie on the 1024 x 768 screen."""

import os
import shutil
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))

from tidewick_content import strtable  # noqa: E402
from tidewick_content.errors import SourceError, run_tool  # noqa: E402
from tidewick_content.tokens import tokenize  # noqa: E402

MARGIN = 35
MIN_HEIGHT = 150


def read_script(source, strings):
    with open(source, encoding="ascii") as f:
        tokens = tokenize(f.read())
    position = [0]

    def number(what, integer=True):
        if position[0] >= len(tokens):
            last = tokens[-1][1] if tokens else 0
            raise SourceError(source, last, f"the script ends where {what} should follow")
        text, line = tokens[position[0]]
        position[0] += 1
        try:
            return (int(text) if integer else float(text)), line
        except ValueError:
            raise SourceError(source, line, f"{what}: expected a number, found {text!r}") from None

    pages, line = number("the page count")
    if pages < 1:
        raise SourceError(source, line, "a script needs at least one page")
    for page in range(1, pages + 1):
        number(f"page {page}'s message")
        boxes, line = number(f"page {page}'s box count")
        if not 1 <= boxes <= 5:
            raise SourceError(source, line, f"page {page}: 1 to 5 boxes, not {boxes}")
        for box in range(1, boxes + 1):
            what = f"page {page}, box {box}"
            text, line = number(f"{what}: the string number")
            if text not in strings:
                raise SourceError(source, line, f"{what}: string {text} is not in the string table")
            width, _ = number(f"{what}: the width")
            x, _ = number(f"{what}: x", False)
            y, _ = number(f"{what}: y", False)
            for part in ("tail x", "tail y", "head x", "head y"):
                number(f"{what}: arrow {part}", False)
            world, _ = number(f"{what}: the world flag")
            if width <= 2 * MARGIN:
                raise SourceError(source, line, f"{what}: a box must be wider than {2 * MARGIN}")
            if not world and not (0 <= x and x + width <= 1024 and 0 <= y and y + MIN_HEIGHT <= 768):
                raise SourceError(source, line, f"{what}: the box does not fit on the screen")
    if position[0] != len(tokens):
        raise SourceError(source, tokens[position[0]][1], "text after the last page")


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    source, strings_source, output = sys.argv[1:]
    with open(strings_source, encoding="utf-8") as f:
        strings = {n for n, _, _ in strtable.parse(f.read(), strings_source)}
    read_script(source, strings)
    os.makedirs(os.path.dirname(output), exist_ok=True)
    shutil.copyfile(source, output)


if __name__ == "__main__":
    run_tool(main)
