#!/usr/bin/env python3
"""Runs checks of a front-end run. Usage: frontend_check.py DUMPS GAME_FOLDER CHECKS.

The checks (Python) see `dumps`, the objects the script dumped in order, and `profiles()`, the
players of the game folder's profile.dat as (names, tips seen, current index).
"""
import json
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


def main():
    dumps = [json.loads(line) for line in open(sys.argv[1]) if line.startswith("{")]
    folder = sys.argv[2]
    checks = open(sys.argv[3]).read()
    exec(compile(checks, sys.argv[3], "exec"),
         {"dumps": dumps, "profiles": lambda: read_profiles(folder + "/profile.dat")})


if __name__ == "__main__":
    main()
