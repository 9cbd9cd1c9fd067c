"""The string table: the hand-written source (the game's format plus comment lines) and the
game's file "eng.lang" (entries of a number, one blank, white space and a quoted text)."""

import re

from .errors import SourceError

WHITE = " \t\r\n"


def parse(text, path, comments=True):
    """Parses a string table text into a list of (number, text, line).

    With comments, a line whose first non-blank character is '#' (outside a text) is skipped.
    The grammar is the game's: the number's digits end with one blank (a tab or anything else
    is an error, as the game's reader rejects it), then white space, then the quoted text."""
    entries = []
    i = 0
    line = 1
    n = len(text)
    while True:
        # White space and comment lines between entries.
        while i < n:
            c = text[i]
            if c in WHITE:
                if c == "\n":
                    line += 1
                i += 1
            elif comments and c == "#":
                while i < n and text[i] != "\n":
                    i += 1
            else:
                break
        if i >= n:
            return entries
        start_line = line
        j = i
        while j < n and text[j].isdigit():
            j += 1
        if j == i:
            raise SourceError(path, line, f"expected a string number, found {text[i:i + 12]!r}")
        number = int(text[i:j])
        if j >= n or text[j] != " ":
            found = "the end of the file" if j >= n else repr(text[j])
            raise SourceError(path, line, f"string {number}: the number must be followed by one blank, "
                              f"found {found}")
        i = j + 1
        while i < n and text[i] in WHITE:
            if text[i] == "\n":
                line += 1
            i += 1
        if i >= n or text[i] != '"':
            raise SourceError(path, line, f"string {number}: the text must start with a double quote")
        end = text.find('"', i + 1)
        if end < 0:
            raise SourceError(path, start_line, f"string {number}: the text has no closing double quote")
        body = text[i + 1:end]
        entries.append((number, body, start_line))
        line += body.count("\n")
        i = end + 1
        if i < n and text[i] not in WHITE:
            raise SourceError(path, line, f"string {number}: white space must follow the closing quote "
                              f"(a double quote cannot be part of a text)")


def render(entries):
    """The game file's text for (number, text) pairs: one entry per line, in the order given."""
    return "".join(f'{number} "{text}"\n' for number, text in entries)


# printf conversions: flags, width, precision, length and the conversion letter.
CONVERSION = re.compile(r"%(?:%|[-+ #0]*(?:\d+|\*)?(?:\.(?:\d+|\*))?(?:hh|h|ll|l|L|z|j|t)?([diouxXeEfgGcspn]))")


def conversions(text):
    """The conversion letters of a printf format in order, 'd' for every integer kind; '%%' is
    not a conversion. Raises ValueError for a '%' that starts no valid conversion."""
    result = []
    i = 0
    while True:
        i = text.find("%", i)
        if i < 0:
            return result
        match = CONVERSION.match(text, i)
        if not match:
            raise ValueError(f"'%' at position {i} starts no conversion")
        letter = match.group(1)
        if letter:
            result.append("d" if letter in "diouxXc" else letter)
        i = match.end()
