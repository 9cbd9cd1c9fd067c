#!/usr/bin/env python3
"""Writes a profile.dat with one player and the daily puzzles they solved.

Usage: daily_profile.py PATH NAME [DATE:SECONDS ...]   (DATE as YYYY-MM-DD)
"""
import datetime
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from campaign import write_profiles  # noqa: E402


def main():
    path, name = sys.argv[1], sys.argv[2]
    write_profiles(path, [{"name": name, "tips": 4}])
    days = []
    for item in sys.argv[3:]:
        date, seconds = item.split(":")
        number = (datetime.date.fromisoformat(date) - datetime.date(1970, 1, 1)).days
        days.append((number, int(seconds)))
    if not days:
        return
    block = b"".join(struct.pack("<ii", day, seconds) for day, seconds in sorted(days))
    with open(path, "ab") as f:
        f.write(struct.pack("<ii", 115, 5) + b"DAILY" + struct.pack("<ii", 110, 1))
        f.write(struct.pack("<iii", 98, len(block), 98) + block)


if __name__ == "__main__":
    main()
