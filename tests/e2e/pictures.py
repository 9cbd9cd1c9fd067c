#!/usr/bin/env python3
"""Checks and cuts of the game's screenshots (PNG) for the end-to-end cases. Usage:

  pictures.py size PNG WIDTH HEIGHT [MIN_BYTES]
      the picture is WIDTH x HEIGHT (and its file at least MIN_BYTES long: a frame of one colour
      compresses to a few kilobytes)
  pictures.py busy PNG       the start of the picture is not one flat colour
  pictures.py differ A B     the two pictures' pixels differ
  pictures.py crop PNG OUT TOP BOTTOM LEFT RIGHT
      writes the rows TOP to BOTTOM and columns LEFT to RIGHT (ends excluded) of PNG to OUT
      (run with the content build's Python)
A check that does not hold ends with a message and exit code 1.
"""
import os
import struct
import sys
import zlib


def read(path):
    """The size and the compressed stream (filter bytes and pixel bytes) of a PNG."""
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit(f"{path} is not a PNG")
    pos, size, idat = 8, None, b""
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            size = struct.unpack(">II", body[:8])
        if kind == b"IDAT":
            idat += body
        pos += 12 + length
    return size, zlib.decompress(idat)


def size(path, width, height, min_bytes=0):
    got = read(path)[0]
    if got != (int(width), int(height)):
        sys.exit(f"{path} is {got[0]} x {got[1]}, not {width} x {height}")
    length = os.path.getsize(path)
    if length <= int(min_bytes):
        sys.exit(f"{path} looks empty ({length} bytes)")


def busy(path):
    if len(set(read(path)[1][1:4000])) <= 3:
        sys.exit(f"{path} is one flat colour")


def differ(first, second):
    if read(first)[1] == read(second)[1]:
        sys.exit(f"{first} and {second} show the same")


def crop(path, out, top, bottom, left, right):
    sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "lib"))
    from tidewick_content import png
    pixels = png.rgba_from_surface(png.read(path))
    png.write(png.surface_from_rgba(pixels[int(top):int(bottom), int(left):int(right)].copy()), out)


WHAT = {f.__name__: f for f in (size, busy, differ, crop)}

if __name__ == "__main__":
    if len(sys.argv) < 2 or sys.argv[1] not in WHAT:
        sys.exit(__doc__)
    WHAT[sys.argv[1]](*sys.argv[2:])
