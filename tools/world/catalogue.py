"""The decoration catalogue (content/backdrops/decorations.txt): what each decoration file is,
what it shows and where its picture goes. See the file's header for the format."""

import os
import re

from tidewick_content.errors import SourceError

import scenery

KINDS = {"plain": 0, "onlooker": 1, "emitter": 3, "picture": None, "texture": None}
DRAWINGS = {"backdrop", "land", "water", "pier", "reeds", "tree", "bush", "rock", "fence", "cottage",
            "windmill", "cloud", "bird", "fish", "onlooker", "emitter", "texture"}
ANIMATED = {"water", "bird", "fish", "windmill", "onlooker"}
EMITTER_PICTURE = "Resource\\World\\emitter.pic"
NAME = re.compile(r"^[A-Za-z][A-Za-z0-9_]*$")


class Entry:
    def __init__(self, name, kind, drawing, params, mood, line):
        self.name = name
        self.kind = kind
        self.drawing = drawing
        self.params = params
        self.mood = mood
        self.line = line

    @property
    def animated(self):
        return self.drawing in ANIMATED

    @property
    def picture(self):
        """The picture or sprite set the decoration shows, as the game names it."""
        if self.kind == "picture":
            return f"Resource\\{self.name}.pic"
        if self.kind == "texture":
            return f"Resource\\Particles\\{self.name}.pic"
        if self.kind == "emitter":
            return EMITTER_PICTURE
        return f"Resource\\World\\{self.name}.{'spt' if self.animated else 'pic'}"

    @property
    def object_file(self):
        return None if self.kind in ("picture", "texture") else f"Template\\{self.name}.obj"

    def pair(self, key, count, source):
        value = self.params.get(key)
        if value is None:
            return None
        parts = value.split(":")
        if len(parts) != count:
            raise SourceError(source, self.line, f"{key}={value}: expected {count} values separated by ':'")
        return parts

    def object_text(self, source):
        """The decoration file's tokens (tag OBJXX)."""
        tokens = [str(KINDS[self.kind]), "1" if self.animated else "0", f'"{self.picture}"',
                  "1" if self.params.get("pick") == "0" else "0", self.params.get("layer", "0")]
        if self.kind == "emitter":
            system = self.params.get("system")
            pause = self.pair("pause", 2, source)
            if not system or not pause:
                raise SourceError(source, self.line, "an emitter needs system=<template> and pause=<shortest>:<longest>")
            tokens += [f'"{system}"', pause[0], pause[1]]
        move = self.pair("move", 3, source)
        if move:
            tokens += ["1"] + move
        return f"/ Decoration {self.name} /\r\n" + " ".join(tokens) + "\r\n"


def read(source):
    entries = []
    names = {}
    with open(source, encoding="utf-8") as f:
        for number, raw in enumerate(f, 1):
            text = raw.split("#", 1)[0].strip()
            if not text:
                continue
            fields = text.split()
            if len(fields) < 3:
                raise SourceError(source, number, "expected: <name> <kind> <drawing> [key=value ...]")
            name, kind, drawing = fields[:3]
            if kind not in KINDS:
                raise SourceError(source, number, f"kind {kind!r}; the kinds are: " + ", ".join(KINDS))
            if drawing not in DRAWINGS:
                raise SourceError(source, number, f"drawing {drawing!r}; the drawings are: " + ", ".join(sorted(DRAWINGS)))
            params = {}
            for field in fields[3:]:
                if "=" not in field:
                    raise SourceError(source, number, f"{field!r}: write key=value")
                key, value = field.split("=", 1)
                params[key] = value
            for key in ("layer", "pick"):
                if key in params and not params[key].isdigit():
                    raise SourceError(source, number, f"{key}={params[key]}: a whole number")
            moods = [None]
            if "{mood}" in name:
                moods = params.pop("moods", ",".join(scenery.MOODS)).split(",")
                for m in moods:
                    if m not in scenery.MOODS:
                        raise SourceError(source, number, f"mood {m!r}; the moods are: " + ", ".join(scenery.MOODS))
            for m in moods:
                full = name.replace("{mood}", m) if m else name
                if not NAME.match(full):
                    raise SourceError(source, number, f"{full!r}: a name of letters, digits and '_'")
                if full.lower() in names:
                    raise SourceError(source, number, f"{full} is listed twice (first on line {names[full.lower()]})")
                names[full.lower()] = number
                entries.append(Entry(full, kind, drawing, dict(params), m, number))
    return entries


def outputs(entries):
    """Every file the decorations write, as the game names them."""
    files = [EMITTER_PICTURE]
    for e in entries:
        if e.object_file:
            files.append(e.object_file)
        if e.kind == "emitter":
            continue
        files.append(e.picture)
        if e.picture.endswith(".spt"):
            files.append(e.picture[:-3] + "pic")
    return files


def by_name(entries):
    return {e.name: e for e in entries}


def content_dir(source):
    return os.path.dirname(os.path.dirname(os.path.abspath(source)))
