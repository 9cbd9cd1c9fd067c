#!/usr/bin/env python3
"""Checks the built string table against the places that show its strings.

Usage: check_strings.py GAME_DIR USES_FILE SOURCE_DIR

- "eng.lang" in GAME_DIR reads with the game's grammar and holds every string once;
- every string in USES_FILE exists, carries exactly the printf conversions listed there, fits
  its room measured with the game's own fonts (Font/*.font), and names an existing file where
  it is a path;
- every string number the code under SOURCE_DIR asks for exists;
- every text of the unit type files (Template/*.puzz: label, description, rule descriptions) is
  "#N", a string number of eng.lang, so that each language shows its own;
- every string of the table is listed in USES_FILE (so no text is left unchecked);
- texts use only the characters the fonts draw;
- every other "<code>.lang" holds exactly the numbers of eng.lang, each with the same escapes and
  printf conversions in the same order, fits the same rooms measured with its own fonts, and
  uses only characters its fonts (its code table's, the English and the letters fonts) draw.
"""

import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "lib"))

from tidewick_content import fontfile, strtable  # noqa: E402
from tidewick_content.letters import game_letters  # noqa: E402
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


ESCAPE = re.compile(r"\\[A-Za-z][-0-9.x]*")


def escapes(text):
    """The font escapes of a text in order (a doubled backslash is a drawn one, no escape)."""
    found = []
    i = 0
    while i < len(text):
        if text[i] == "\\" and i + 1 < len(text):
            if text[i + 1] == "\\":
                i += 2
                continue
            match = ESCAPE.match(text, i)
            found.append(match.group(0) if match else text[i:i + 2])
            i += len(found[-1])
        else:
            i += 1
    return found


def read_table(path, errors):
    with open(path, "rb") as f:
        raw = f.read()
    entries = strtable.parse(raw.decode("cp1252"), path, comments=False)
    table = {}
    for number, text, line in entries:
        if number in table:
            errors.append(f"{path}:{line}: string {number} appears twice")
        table.setdefault(number, text)
    return table


def load_metrics(game_dir, language, errors):
    """Font id -> FontMetrics of a language, drawing characters above ASCII the way the game
    does: the language's own font for the characters of its code table, else the letters font."""
    from tidewick_content import png

    def metrics_of(name, high_glyph=None):
        font_path = os.path.join(game_dir, "Font", name + ".font")
        with open(font_path, "rb") as f:
            image, edges = fontfile.unpack(f.read())
        height = png.read(os.path.join(game_dir, "Font", image)).get_height()
        return fontfile.FontMetrics(edges, height, high_glyph)

    codes = b""
    if language != "eng":
        code_path = os.path.join(game_dir, language + ".code")
        if os.path.isfile(code_path):
            codes = open(code_path, "rb").read()
    letters = game_letters().encode("cp1252")
    result = {}
    for key, (name, _) in FONTS.items():
        kind = name.rsplit("_", 1)[0]
        try:
            ltn = metrics_of(kind + "_ltn")
        except OSError:
            errors.append(f"the letters font {kind}_ltn is missing")
            ltn = None
        own_name = kind + "_" + language

        def high_glyph(byte, own=None, ltn=ltn):
            if own is not None and bytes([byte]) in codes:
                return own, codes.index(bytes([byte]))
            if ltn is not None and bytes([byte]) in letters:
                return ltn, letters.index(bytes([byte]))
            return None

        if language == "eng":
            result[key] = metrics_of(own_name, high_glyph)
        else:
            own = metrics_of(own_name)
            english = metrics_of(kind + "_eng")
            # Measured with the English font for ASCII and the language font's blank, as drawn.
            edges = list(english.edges)
            width12 = own.glyph_width(fontfile.BLANK_GLYPH)
            blended = fontfile.FontMetrics(edges, english.height,
                                           lambda byte, own=own, hg=high_glyph: hg(byte, own))
            blended.blank = width12
            result[key] = blended
    return result, codes, letters


def check_characters(language, number, text, metrics, codes, letters, errors):
    """Every character of a text has a glyph in the fonts that draw it."""
    for ch in text:
        if ch == "\n" or " " <= ch <= "~":
            continue
        try:
            byte = ch.encode("cp1252")
        except UnicodeEncodeError:
            errors.append(f"{language}.lang string {number}: {ch!r} is not in the code page")
            continue
        found = metrics["0"].high_glyph(byte[0]) if metrics["0"].high_glyph else None
        if not found or found[0].glyph_width(found[1]) <= 0:
            errors.append(f"{language}.lang string {number}: the character {ch!r} has no glyph in its fonts")


def check_rooms(language, table, uses_path, metrics, errors, game_dir):
    listed = set()
    for numbers, font, room, conversions, where, line in read_uses(uses_path):
        here = f"{uses_path}:{line}"
        for number in numbers:
            listed.add(number)
            if number not in table:
                errors.append(f"{here}: string {number} ({where}) is missing from {language}.lang")
                continue
            text = table[number]
            try:
                found = strtable.conversions(text)
            except ValueError as error:
                errors.append(f"{language}.lang string {number}: {error}")
                continue
            if found != conversions:
                errors.append(f"{here}: {language}.lang string {number} has the conversions {found or 'none'}, "
                              f"the code formats {conversions or 'none'} into it: {text!r}")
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
                    errors.append(f"{here}: {language}.lang string {number} ({where}) is {width} px wide in "
                                  f"font {font}, the room is {limit} px: {measured!r}")
            elif room.startswith("lines:"):
                _, wrap, most = room.split(":")
                lines = m.wrap_lines(measured, int(wrap))
                if lines > int(most):
                    errors.append(f"{here}: {language}.lang string {number} ({where}) takes {lines} lines at "
                                  f"{wrap} px in font {font}, the room is {most}")
            else:
                errors.append(f"{here}: unknown room {room}")
    return listed


TYPE_TOKEN = re.compile(r'"[^"]*"|[^\s",/]+')
TYPE_FIXED_TOKENS = 19  # up to and including the rule count
RULE_TOKENS = 5


def type_file_texts(game_dir):
    """(file, what, text) for every shown text of the unit type files of the game folder."""
    folder = os.path.join(game_dir, "Template")
    for name in sorted(os.listdir(folder)):
        if not name.endswith(".puzz"):
            continue
        with open(os.path.join(folder, name), encoding="cp1252") as f:
            tokens = TYPE_TOKEN.findall(re.sub(r"/[^/]*/", " ", f.read()))
        tokens = [t[1:-1] if t.startswith('"') else t for t in tokens]
        where = "Template/" + name
        if len(tokens) < TYPE_FIXED_TOKENS:
            yield where, "file", None
            continue
        yield where, "label", tokens[4]
        yield where, "description", tokens[5]
        for index, start in enumerate(range(TYPE_FIXED_TOKENS, len(tokens) - RULE_TOKENS + 1, RULE_TOKENS)):
            yield where, f"rule {index + 1}", tokens[start + RULE_TOKENS - 1]


def check_type_files(game_dir, english, errors):
    for where, what, text in type_file_texts(game_dir):
        if text is None:
            errors.append(f"{where}: too few tokens for a unit type file")
            continue
        match = re.fullmatch(r"#(\d{1,6})", text)
        if not match:
            errors.append(f"{where}: the {what} {text!r} is not a string number (#N): every language would show "
                          f"it as it stands")
        elif int(match.group(1)) not in english:
            errors.append(f"{where}: the {what} names string {match.group(1)}, which eng.lang lacks")


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    game_dir, uses_path, source_dir = sys.argv[1:]
    errors = []
    languages = sorted(name[:-5] for name in os.listdir(game_dir) if name.endswith(".lang"))
    if "eng" not in languages:
        print(f"{game_dir} has no eng.lang")
        return 1
    tables = {}
    for language in languages:
        try:
            tables[language] = read_table(os.path.join(game_dir, language + ".lang"), errors)
        except SourceError as error:
            print(error)
            return 1
    english = tables["eng"]

    for language in ["eng"] + [name for name in languages if name != "eng"]:
        table = tables[language]
        metrics, codes, letters = load_metrics(game_dir, language, errors)
        listed = check_rooms(language, table, uses_path, metrics, errors, game_dir)
        for number, text in sorted(table.items()):
            check_characters(language, number, text, metrics, codes, letters, errors)
        if language == "eng":
            for number in sorted(set(table) - listed):
                errors.append(f"string {number} is in eng.lang but not in {uses_path}")
            continue
        # Every other language has exactly the English numbers, with the same escapes and the
        # same printf conversions in the same order.
        for number in sorted(set(english) - set(table)):
            errors.append(f"{language}.lang lacks string {number}")
        for number in sorted(set(table) - set(english)):
            errors.append(f"{language}.lang has string {number}, which eng.lang lacks")
        for number in sorted(set(english) & set(table)):
            if escapes(table[number]) != escapes(english[number]):
                errors.append(f"{language}.lang string {number} has the escapes {escapes(table[number])}, "
                              f"eng.lang {escapes(english[number])}")
            try:
                if strtable.conversions(table[number]) != strtable.conversions(english[number]):
                    errors.append(f"{language}.lang string {number} has the conversions "
                                  f"{strtable.conversions(table[number])}, eng.lang "
                                  f"{strtable.conversions(english[number])}")
            except ValueError as error:
                errors.append(f"{language}.lang string {number}: {error}")

    check_type_files(game_dir, english, errors)
    for number, where in sorted(code_numbers(source_dir).items()):
        if number not in english:
            errors.append(f"{where}: the code asks for string {number}, which eng.lang lacks")

    for error in errors:
        print(error)
    print(f"{', '.join(f'{n}.lang {len(t)} strings' for n, t in tables.items())}; {len(errors)} problems")
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
