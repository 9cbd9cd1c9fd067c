#!/usr/bin/env python3
"""Builds one of the game's string table files ("eng.lang", "deu.lang") from its commented source.

Usage: build_strings.py SOURCE OUTPUT

The source is the game's own format with '#' comment lines; the output holds the entries in
number order, encoded in Windows-1252 (the code page of the bitmap fonts)."""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))

from tidewick_content import strtable  # noqa: E402
from tidewick_content.errors import SourceError, run_tool  # noqa: E402


def check(entries, path):
    seen = {}
    for number, text, line in entries:
        if number in seen:
            raise SourceError(path, line, f"string {number} is defined twice (first on line {seen[number]})")
        seen[number] = line
        try:
            text.encode("cp1252")
        except UnicodeEncodeError as error:
            bad = text[error.start]
            raise SourceError(path, line, f"string {number}: the character {bad!r} is not in the "
                              "fonts' code page (Windows-1252)") from None
        try:
            strtable.conversions(text)
        except ValueError as error:
            raise SourceError(path, line, f"string {number}: {error}; write '%%' for a percent sign") from None


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    source, output = sys.argv[1], sys.argv[2]
    with open(source, encoding="utf-8") as f:
        text = f.read()
    entries = strtable.parse(text, source)
    if not entries:
        raise SourceError(source, 0, "no strings")
    check(entries, source)
    data = strtable.render(sorted((n, t) for n, t, _ in entries)).encode("cp1252")
    os.makedirs(os.path.dirname(output) or ".", exist_ok=True)
    with open(output + ".tmp", "wb") as f:
        f.write(data)
    os.replace(output + ".tmp", output)


if __name__ == "__main__":
    run_tool(main)
