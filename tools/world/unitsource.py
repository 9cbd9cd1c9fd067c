"""The unit source (content/units/<Type>.unit): one unit type, its look and its eating rules.

    # comment
    figure     <figure> <width>x<height>   the drawing of cast.py and the smallest frame size (frames
                                       grow to hold every pose)
    gesture    <gesture>                   what its "idle2" animation does
    label      <text>                      a short description (kept in the type file, not shown)
    note       <text>                      a longer one (the creator's template list)
    speed      <pixels per frame>          walking speed
    walk_ms    <ms>                        frame time of the walk cycle (default 70)
    offset     <x> <y>                     drawing offset (default 0 12: feet in the boat)
    required   0|1                         must reach the far bank (default 1)
    selectable 0|1                         (default 1)
    favourite  0|1                         eats the favourite "FAV" (default 1)
    tint       <r> <g> <b>                 (default 255 255 255)
    value      <n>                         (default 1)
    sounds     <select> <walk> <idle>      sound slots, -1 for none
    rule eats|not <Type> <margin> [weight] "<description>"

The file name is the type name, as survival play builds "Template\\<name>.puzz" from it.
Texts are "#N", string N of the string tables (content/strings/eng.txt and its translations), so
that the game shows them in the player's language; the content test holds the game's types to it."""

import os
import re
import shlex

from tidewick_content.errors import SourceError

import cast

# Sound slots of the common sound table that a unit type may name.
SOUND_SLOTS = set(range(0, 16))
MAX_NAME = 124
SPECIAL = ("GUARD", "FAV")
# Feet drawn this far below the foot point: the boat's near side then hides the passengers' feet.
DEFAULT_OFFSET = (0, 12)


class Rule:
    def __init__(self, eats, victim, margin, weight, description, line):
        self.eats = eats
        self.victim = victim
        self.margin = margin
        self.weight = weight
        self.description = description
        self.line = line


class Unit:
    def __init__(self, path):
        self.path = path
        self.name = os.path.splitext(os.path.basename(path))[0]
        self.figure = None
        self.width = self.height = 0
        self.gesture = None
        self.label = ""
        self.note = ""
        self.speed = 2.0
        self.walk_ms = 70
        self.offset = DEFAULT_OFFSET
        self.required = 1
        self.selectable = 1
        self.favourite = 1
        self.tint = (255, 255, 255)
        self.value = 1
        self.sounds = (-1, -1, -1)
        self.rules = []

    @property
    def game_sprite(self):
        return f"Resource\\Units\\{self.name}.spt"

    @property
    def game_icon(self):
        return f"Resource\\Units\\{self.name}_icon.pic"

    @property
    def game_type(self):
        return f"Template\\{self.name}.puzz"


def _int(path, line, text, what, low=None, high=None):
    try:
        value = int(text)
    except ValueError:
        raise SourceError(path, line, f"{what}: {text!r} is not a whole number") from None
    if (low is not None and value < low) or (high is not None and value > high):
        raise SourceError(path, line, f"{what}: {value} is outside {low} to {high}")
    return value


def _float(path, line, text, what):
    try:
        return float(text)
    except ValueError:
        raise SourceError(path, line, f"{what}: {text!r} is not a number") from None


def _text(path, line, value, what):
    if '"' in value:
        raise SourceError(path, line, f"{what}: a text cannot hold a double quote")
    if not value:
        raise SourceError(path, line, f"{what}: the text is empty")
    return value


def read(path):
    unit = Unit(path)
    if not re.fullmatch(r"[A-Za-z][A-Za-z0-9_]*", unit.name) or len(unit.name) > MAX_NAME:
        raise SourceError(path, 0, f"the file name {unit.name!r} must be a type name: letters, digits, '_'")
    seen = set()
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    for number, raw in enumerate(lines, 1):
        text = raw.strip()
        if not text or text.startswith("#"):
            continue
        key, _, rest = text.partition(" ")
        rest = rest.strip()
        if key != "rule":
            if key in seen:
                raise SourceError(path, number, f"{key} is given twice")
            seen.add(key)
        if key == "figure":
            parts = rest.split()
            if len(parts) != 2 or not re.fullmatch(r"\d+x\d+", parts[1]):
                raise SourceError(path, number, "expected: figure <name> <width>x<height>")
            try:
                cast.figure(parts[0])
            except KeyError:
                raise SourceError(path, number, f"no figure {parts[0]!r}") from None
            unit.figure = parts[0]
            unit.width, unit.height = (int(v) for v in parts[1].split("x"))
            if not (16 <= unit.width <= 128 and 16 <= unit.height <= 128):
                raise SourceError(path, number, "frames are 16 to 128 pixels each way")
        elif key == "gesture":
            if rest not in cast.GESTURES:
                raise SourceError(path, number, f"gesture {rest!r}; the gestures are: " + ", ".join(cast.GESTURES))
            unit.gesture = rest
        elif key in ("label", "note"):
            setattr(unit, key, _text(path, number, rest, key))
        elif key == "speed":
            unit.speed = _float(path, number, rest, key)
            if not 0.5 <= unit.speed <= 6:
                raise SourceError(path, number, "speed: 0.5 to 6 pixels a frame")
        elif key == "walk_ms":
            unit.walk_ms = _int(path, number, rest, key, 30, 300)
        elif key == "offset":
            parts = rest.split()
            if len(parts) != 2:
                raise SourceError(path, number, "expected: offset <x> <y>")
            unit.offset = tuple(_int(path, number, p, key, -64, 64) for p in parts)
        elif key in ("required", "selectable", "favourite"):
            setattr(unit, key, _int(path, number, rest, key, 0, 1))
        elif key == "value":
            unit.value = _int(path, number, rest, key)
        elif key == "tint":
            parts = rest.split()
            if len(parts) != 3:
                raise SourceError(path, number, "expected: tint <red> <green> <blue>")
            unit.tint = tuple(_int(path, number, p, key, 0, 255) for p in parts)
        elif key == "sounds":
            parts = rest.split()
            if len(parts) != 3:
                raise SourceError(path, number, "expected: sounds <select> <walk> <idle>")
            values = tuple(_int(path, number, p, key) for p in parts)
            for v in values:
                if v != -1 and v not in SOUND_SLOTS:
                    raise SourceError(path, number, f"sound slot {v}: the slots are 0 to 15, or -1 for none")
            unit.sounds = values
        elif key == "rule":
            try:
                parts = shlex.split(rest)
            except ValueError as error:
                raise SourceError(path, number, f"rule: {error}") from None
            if len(parts) not in (4, 5) or parts[0] not in ("eats", "not"):
                raise SourceError(path, number, 'expected: rule eats|not <Type> <margin> [weight] "<description>"')
            victim = parts[1]
            if len(victim) > MAX_NAME:
                raise SourceError(path, number, "the type name is too long")
            margin = _int(path, number, parts[2], "margin", -9, 9)
            weight = _float(path, number, parts[3], "weight") if len(parts) == 5 else 1.0
            unit.rules.append(Rule(parts[0] == "eats", victim, margin, weight,
                                   _text(path, number, parts[-1], "description"), number))
        else:
            raise SourceError(path, number, f"unknown key {key!r}")
    for key in ("figure", "gesture", "label", "note"):
        if key not in seen:
            raise SourceError(path, 0, f"{key} is missing")
    return unit


def check_rules(unit, folder):
    """Every rule names a type that has a source beside this one (or a special type)."""
    known = {os.path.splitext(n)[0] for n in os.listdir(folder) if n.endswith(".unit")}
    for rule in unit.rules:
        if rule.victim not in known:
            raise SourceError(unit.path, rule.line, f"the rule names {rule.victim!r}, which has no unit source "
                              f"in {folder}")
        if rule.victim == unit.name and rule.eats and rule.margin == 0:
            raise SourceError(unit.path, rule.line, "a type that eats its own kind with margin 0 eats itself")


def _quote(text):
    return f'"{text}"'


def type_file(unit):
    """The unit type file's text (token file, tag PUZZF)."""
    lines = [f"/ Unit type {unit.name}, built from its unit source {unit.name}.unit /",
             _quote(unit.game_sprite), _quote(unit.game_icon), str(unit.value), _quote(unit.name),
             _quote(unit.label), _quote(unit.note), f"{unit.speed:g}", f"{unit.offset[0]} {unit.offset[1]}",
             f"{unit.required} {unit.selectable} {unit.favourite}",
             " ".join(str(c) for c in unit.tint), " ".join(str(v) for v in unit.sounds),
             str(len(unit.rules))]
    for rule in unit.rules:
        lines.append(f"{1 if rule.eats else 0} {_quote(rule.victim)} {rule.margin} {rule.weight:g} "
                     f"{_quote(rule.description)}")
    return "\r\n".join(lines) + "\r\n"
