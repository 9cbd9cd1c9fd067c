#!/usr/bin/env python3
"""Checks the dumps of a scripted run of the game. Usage: dump_check.py DUMPS [GAME_FOLDER] < CHECKS

DUMPS holds one JSON object a line. The checks (Python, read from standard input) fail by raising
(an assert) and see:
  dumps                            the objects dumped, in order
  profiles()                       the players of GAME_FOLDER/profile.dat as (names, tips seen,
                                   current index)
  daily_days()                     each player's daily puzzles solved there, {day number: seconds}
  first_where(start, test, what)   the first dump from index start on for which test holds
  score_rows(dump, column)         the rows of a high-score column shown, as (name, score, green)
  json, os, sys                    the modules; sys.argv[1] is DUMPS
"""
import json
import os
import struct
import sys


def read_profiles(path):
    data = open(path, "rb").read()
    assert data[:8] == b"GFXPLYPF", data[:8]
    pos = 8

    def field(kind):
        nonlocal pos
        assert data[pos:pos + 1] == kind, (pos, data[pos:pos + 1], kind)
        value = struct.unpack("<i", data[pos + 4:pos + 8])[0]
        pos += 8
        return value

    names, tips = [], []
    for _ in range(field(b"n")):
        length = field(b"s")
        names.append(data[pos:pos + length].decode("latin-1"))
        pos += length
        for size in (244, 112):
            assert field(b"b") == size
            pos += 4 + size
        tips.append(field(b"n"))
        field(b"n")
        field(b"n")
    current = field(b"n")
    sections = read_sections(data, pos, len(names))
    return names, tips, current, sections


def read_sections(data, pos, players):
    """The sections after the current index: {name: [each player's block]}."""
    sections = {}
    while pos < len(data):
        assert data[pos:pos + 1] == b"s", pos
        length = struct.unpack("<i", data[pos + 4:pos + 8])[0]
        name = data[pos + 8:pos + 8 + length].decode("latin-1")
        pos += 8 + length
        assert data[pos:pos + 1] == b"n" and struct.unpack("<i", data[pos + 4:pos + 8])[0] == players, pos
        pos += 8
        blocks = []
        for _ in range(players):
            assert data[pos:pos + 1] == b"b", pos
            size = struct.unpack("<i", data[pos + 4:pos + 8])[0]
            blocks.append(data[pos + 12:pos + 12 + size])
            pos += 12 + size
        sections[name] = blocks
    assert pos == len(data), (pos, len(data))
    return sections


def daily_days(path):
    names, _, _, sections = read_profiles(path)
    days = [{} for _ in names]
    for player, block in enumerate(sections.get("DAILY", [b""] * len(names))):
        for at in range(0, len(block), 8):
            day, seconds = struct.unpack("<ii", block[at:at + 8])
            days[player][day] = seconds
    return days


def first_where(dumps, start, test, what):
    for d in dumps[start:]:
        if test(d):
            return d
    # What the dumps said meanwhile of the exchange, the browser and the high scores.
    seen = [{k: d[k] for k in ("exchange", "browser", "highscores") if k in d} for d in dumps[start:]]
    raise AssertionError("never " + what + ": " + json.dumps(seen)[:3000])


def score_rows(dump, column):
    return [(r["name"], r["score"], r["green"]) for r in dump["highscores"][column] if r["name"] or r["score"]]


def main():
    dumps = [json.loads(line) for line in open(sys.argv[1])]
    folder = sys.argv[2] if len(sys.argv) > 2 else ""
    names = {
        "dumps": dumps,
        "profiles": lambda: read_profiles(os.path.join(folder, "profile.dat"))[:3],
        "daily_days": lambda: daily_days(os.path.join(folder, "profile.dat")),
        "first_where": lambda start, test, what="the state looked for": first_where(dumps, start, test, what),
        "score_rows": score_rows,
        "json": json,
        "os": os,
        "sys": sys,
    }
    exec(compile(sys.stdin.read(), "checks", "exec"), names)


if __name__ == "__main__":
    main()
