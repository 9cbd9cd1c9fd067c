#!/usr/bin/env python3
"""Checks the dumps of a scripted run of the game. Usage: dump_check.py DUMPS [GAME_FOLDER] < CHECKS

DUMPS holds one JSON object a line. The checks (Python, read from standard input) fail by raising
(an assert) and see:
  dumps                            the objects dumped, in order
  profiles()                       the players of GAME_FOLDER/profile.dat as (names, tips seen,
                                   current index)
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
    assert pos == len(data), (pos, len(data))
    return names, tips, current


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
        "profiles": lambda: read_profiles(os.path.join(folder, "profile.dat")),
        "first_where": lambda start, test, what="the state looked for": first_where(dumps, start, test, what),
        "score_rows": score_rows,
        "json": json,
        "os": os,
        "sys": sys,
    }
    exec(compile(sys.stdin.read(), "checks", "exec"), names)


if __name__ == "__main__":
    main()
