#!/usr/bin/env python3
"""Checks the built string table against the places that show its strings.

Usage: check_strings.py GAME_DIR USES_FILE SOURCE_DIR

- "eng.lang" in GAME_DIR reads with the game's grammar and holds every string once;
- every string in USES_FILE exists, carries exactly the printf conversions listed there, fits
  its room measured with the game's own fonts (Font/*.font), and names an existing file where
  it is a path;
- every string number the code under SOURCE_DIR asks for exists;
- every string of the table is listed in USES_FILE (so no text is left unchecked);
- texts use only the characters the fonts draw.
"""

import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "lib"))

from tidewick_content import fontfile, strtable  # noqa: E402
from tidewick_content.errors import SourceError  # noqa: E402

FONTS = {"0": ("normal_eng", None), "1": ("big_eng", None), "2": ("medium_eng", None), "3": ("title_eng", None)}

# How the code asks the string table for a text by its number.
CODE_PATTERNS = [
    re.compile(r"\bGetString\s*\(\s*(\d+)\s*\)"),
    re.compile(r"\bStringTable\b[^;\n]*?\bGet\s*\(\s*(\d+)\s*\)"),
    re.compile(r"\bStr\s*\(\s*(\d+)\s*\)"),
    re.compile(r"\bShowMessage\s*\(\s*(\d+)\s*,"),
    re.compile(r"\bLoadText\s*\(\s*(\d+)\s*\)"),
]

SAMPLES = {"d": "888", "s": "Player Name"}


def read_uses(path):
    uses = []
    with open(path, encoding="utf-8") as f:
        for number, raw in enumerate(f, 1):
            line = raw.split("#", 1)[0].rstrip()
            if not line.strip():
                continue
            fields = line.split(None, 4)
            if len(fields) < 5:
                raise SourceError(path, number, "expected: numbers font room format where")
            numbers, font, room, fmt, where = fields
            if "-" in numbers:
                first, last = numbers.split("-")
                numbers = list(range(int(first), int(last) + 1))
            else:
                numbers = [int(numbers)]
            if font not in ("0", "1", "2", "3", "-"):
                raise SourceError(path, number, f"unknown font {font}")
            conversions = [] if fmt == "-" else fmt.split(",")
            uses.append((numbers, font, room, conversions, where, number))
    return uses


def sample(text):
    """The text with each conversion replaced by a typical value, for measuring."""
    return strtable.CONVERSION.sub(
        lambda m: "%" if m.group(0) == "%%" else SAMPLES.get("d" if m.group(1) in "diouxXc" else m.group(1), "?"),
        text)


def code_numbers(source_dir):
    found = {}
    for root, _, files in os.walk(source_dir):
        for name in files:
            if not name.endswith((".cpp", ".h")):
                continue
            path = os.path.join(root, name)
            with open(path, encoding="utf-8", errors="replace") as f:
                text = f.read()
            for pattern in CODE_PATTERNS:
                for match in pattern.finditer(text):
                    line = text.count("\n", 0, match.start()) + 1
                    found.setdefault(int(match.group(1)), f"{path}:{line}")
    return found


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    game_dir, uses_path, source_dir = sys.argv[1:]
    errors = []
    lang_path = os.path.join(game_dir, "eng.lang")
    with open(lang_path, "rb") as f:
        raw = f.read()
    try:
        entries = strtable.parse(raw.decode("cp1252"), lang_path, comments=False)
    except SourceError as error:
        print(error)
        return 1
    table = {}
    for number, text, line in entries:
        if number in table:
            errors.append(f"{lang_path}:{line}: string {number} appears twice")
        table.setdefault(number, text)

    metrics = {}
    for key, (name, _) in FONTS.items():
        font_path = os.path.join(game_dir, "Font", name + ".font")
        with open(font_path, "rb") as f:
            image, edges = fontfile.unpack(f.read())
        from tidewick_content import png
        height = png.read(os.path.join(game_dir, "Font", image)).get_height()
        metrics[key] = fontfile.FontMetrics(edges, height)

    listed = set()
    for numbers, font, room, conversions, where, line in read_uses(uses_path):
        here = f"{uses_path}:{line}"
        for number in numbers:
            listed.add(number)
            if number not in table:
                errors.append(f"{here}: string {number} ({where}) is missing from eng.lang")
                continue
            text = table[number]
            try:
                found = strtable.conversions(text)
            except ValueError as error:
                errors.append(f"string {number}: {error}")
                continue
            if found != conversions:
                errors.append(f"{here}: string {number} has the conversions {found or 'none'}, "
                              f"the code formats {conversions or 'none'} into it: {text!r}")
            for ch in text:
                if ch != "\n" and not " " <= ch <= "~":
                    errors.append(f"string {number}: the character {ch!r} is not in the fonts")
            if room == "path":
                if text and not os.path.isfile(os.path.join(game_dir, *text.split("\\"))):
                    errors.append(f"{here}: string {number} names {text!r}, which the game folder lacks")
                continue
            if room == "-" or font == "-":
                continue
            m = metrics[font]
            measured = sample(text)
            if room.startswith("w:"):
                limit = int(room[2:])
                # Measured whole, as the game does: a scale or colour escape lasts over line breaks.
                width = m.measure(measured)[0]
                if width > limit:
                    errors.append(f"{here}: string {number} ({where}) is {width} px wide in font "
                                  f"{font}, the room is {limit} px: {measured!r}")
            elif room.startswith("lines:"):
                _, wrap, most = room.split(":")
                lines = m.wrap_lines(measured, int(wrap))
                if lines > int(most):
                    errors.append(f"{here}: string {number} ({where}) takes {lines} lines at {wrap} px "
                                  f"in font {font}, the room is {most}")
            else:
                errors.append(f"{here}: unknown room {room}")

    for number in sorted(set(table) - listed):
        errors.append(f"string {number} is in eng.lang but not in {uses_path}")
    for number, where in sorted(code_numbers(source_dir).items()):
        if number not in table:
            errors.append(f"{where}: the code asks for string {number}, which eng.lang lacks")

    for error in errors:
        print(error)
    print(f"{len(table)} strings, {len(listed)} listed uses, {len(errors)} problems")
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
