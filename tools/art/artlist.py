"""The picture list (content/art/images.txt): one picture a line,

    <game path>  <width>x<height>  <kind>  [key=value ...]

'#' at the start of a line or after a blank starts a comment. The game path uses backslashes as the game names it."""

import os
import re

from tidewick_content.errors import SourceError

SIZE = re.compile(r"^(\d+)x(\d+)$")
# A comment starts with '#' at the start of a line or after white space (colours are key=#rrggbb).
COMMENT = re.compile(r"(?:^|\s)#")


# Parameters that name another source file (relative to content/); the picture depends on it.
FILE_PARAMS = ("positions",)


def content_path(source, relative):
    """The path of a content file named relative to content/ from a list inside content/art."""
    return os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(source))), *relative.split("/"))


class Entry:
    def __init__(self, path, width, height, kind, params):
        self.path = path
        self.width = width
        self.height = height
        self.kind = kind
        self.params = params


def parse_line(raw, source, line_number):
    text = COMMENT.split(raw, 1)[0].strip()
    if not text:
        return None
    fields = text.split()
    if len(fields) < 3:
        raise SourceError(source, line_number, "expected: path WIDTHxHEIGHT kind [key=value ...]")
    path, size, kind = fields[:3]
    if "/" in path or ".." in path.split("\\") or path.startswith("\\"):
        raise SourceError(source, line_number, f"{path}: a relative game path with backslashes, no '..'")
    match = SIZE.match(size)
    if not match:
        raise SourceError(source, line_number, f"size {size!r}: write WIDTHxHEIGHT, for example 164x42")
    width, height = int(match.group(1)), int(match.group(2))
    if not (1 <= width <= 4096 and 1 <= height <= 4096):
        raise SourceError(source, line_number, f"size {size}: 1 to 4096 pixels each way")
    params = {}
    for field in fields[3:]:
        if "=" not in field:
            raise SourceError(source, line_number, f"parameter {field!r}: write key=value")
        key, value = field.split("=", 1)
        if key in params:
            raise SourceError(source, line_number, f"parameter {key} given twice")
        params[key] = value
    return Entry(path, width, height, kind, params)


def read(source):
    """Yields (line number, raw line, Entry) for every picture of the list."""
    with open(source, encoding="utf-8") as f:
        for line_number, raw in enumerate(f, 1):
            entry = parse_line(raw.rstrip("\n"), source, line_number)
            if entry:
                yield line_number, raw.rstrip("\n"), entry
