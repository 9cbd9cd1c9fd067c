#!/usr/bin/env python3
"""Checks a campaign layout file and copies it into the game folder.

Usage: build_campaign.py SOURCE OUTPUT COUNT

The file is read by the game's token reader: the number N of missions placed, then N pairs
(x, y), the centres of the mission buttons of missions 0, 1, 2 ... on the 1024 x 768 map.
The map's back button (210, 670, 178 x 70) and the start pointer above mission 0 must stay
clear, and buttons must not overlap."""

import os
import shutil
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))

from tidewick_content.errors import SourceError, run_tool  # noqa: E402
from tidewick_content.tokens import tokenize  # noqa: E402

BUTTON = 48
BACK = (210, 670, 210 + 178, 670 + 70)


def integer(token, source):
    text, line = token
    try:
        return int(text)
    except ValueError:
        raise SourceError(source, line, f"expected an integer, found {text!r}") from None


def read_positions(source):
    """The (x, y, line) of every mission of a layout file, checked."""
    with open(source, encoding="ascii") as f:
        tokens = tokenize(f.read())
    if not tokens:
        raise SourceError(source, 0, "the file is empty")
    count = integer(tokens[0], source)
    if count < 1 or len(tokens) != 1 + 2 * count:
        raise SourceError(source, tokens[0][1], f"{count} missions need {2 * count} numbers after the count, "
                          f"the file has {len(tokens) - 1}")
    positions = []
    for k in range(count):
        x, y = integer(tokens[1 + 2 * k], source), integer(tokens[2 + 2 * k], source)
        line = tokens[1 + 2 * k][1]
        half = BUTTON // 2
        if not (half <= x <= 1024 - half and half <= y <= 768 - half):
            raise SourceError(source, line, f"mission {k} at ({x}, {y}) is not wholly on the screen")
        if x + half > BACK[0] and x - half < BACK[2] and y + half > BACK[1] and y - half < BACK[3]:
            raise SourceError(source, line, f"mission {k} at ({x}, {y}) lies under the back button")
        for j, (px, py, _) in enumerate(positions):
            if abs(px - x) < BUTTON and abs(py - y) < BUTTON:
                raise SourceError(source, line, f"mission {k} at ({x}, {y}) overlaps mission {j}")
        positions.append((x, y, line))
    return positions


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    source, output, expected = sys.argv[1], sys.argv[2], int(sys.argv[3])
    positions = read_positions(source)
    if len(positions) != expected:
        raise SourceError(source, 0, f"the series has {expected} missions, the file places {len(positions)}")
    # The start pointer (40 x 52) stands with its bottom 30 pixels above mission 0's centre,
    # bobbing 40 pixels higher; its caption (about 170 x 30) stands 10 pixels to its right.
    x0, y0, _ = positions[0]
    clear = [(x0 - 20, y0 - 30 - 52 - 40, x0 + 20, y0 - 30), (x0 + 30, y0 - 82 - 40, x0 + 200, y0 - 82 + 30)]
    half = BUTTON // 2
    for k, (x, y, line) in enumerate(positions[1:], 1):
        for left, top, right, bottom in clear:
            if x + half > left and x - half < right and y + half > top and y - half < bottom:
                raise SourceError(source, line, f"mission {k} covers the start pointer or its caption")
    os.makedirs(os.path.dirname(output), exist_ok=True)
    shutil.copyfile(source, output)


if __name__ == "__main__":
    run_tool(main)
