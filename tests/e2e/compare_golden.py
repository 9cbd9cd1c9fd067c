#!/usr/bin/env python3
"""Compares a screenshot with its golden image pixel by pixel.

Usage: compare_golden.py SHOT GOLDEN [update]   ("1" as update writes the golden image when it
differs or is missing). A difference keeps the drawn image in $TMPDIR for a look.
"""
import os
import shutil
import struct
import sys
import zlib


def pixels(path):
    data = open(path, "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", path
    pos, idat = 8, b""
    width = height = depth = colour = 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    assert depth == 8 and colour in (2, 6), (path, depth, colour)
    channels = 3 if colour == 2 else 4
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        rows.append(b"".join(bytes(line[j:j + 3]) for j in range(0, stride, channels)))
        previous = line
    return (width, height), b"".join(rows)


def stream(path):
    """The header and the uncompressed image stream (filter bytes and pixels) of a PNG; two files
    with equal streams have equal pixels, which spares the slow per-pixel decoding."""
    data = open(path, "rb").read()
    pos, header, idat = 8, b"", b""
    while pos + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        if kind == b"IHDR":
            header = data[pos + 8:pos + 8 + length]
        elif kind == b"IDAT":
            idat += data[pos + 8:pos + 8 + length]
        pos += 12 + length
    try:
        return header, zlib.decompress(idat)
    except zlib.error:
        return header, None


def same_stream(shot, reference):
    got, want = stream(shot), stream(reference)
    return got[1] is not None and got == want


def main():
    shot, reference = sys.argv[1], sys.argv[2]
    update = len(sys.argv) > 3 and sys.argv[3] == "1"
    if os.path.exists(reference) and same_stream(shot, reference):
        return 0
    if update and (not os.path.exists(reference) or pixels(shot) != pixels(reference)):
        shutil.copyfile(shot, reference)
        print("golden image written:", reference)
        return 0
    if not os.path.exists(reference):
        sys.exit(f"golden image missing: {reference} (run with TIDEWICK_UPDATE_GOLDEN=1 to create it)")
    (size, got), (want_size, want) = pixels(shot), pixels(reference)
    if size != want_size:
        sys.exit(f"size {size} differs from {want_size} of {reference}")
    differ = sum(1 for i in range(0, len(got), 3) if got[i:i + 3] != want[i:i + 3]) if got != want else 0
    if differ:
        keep = os.path.join(os.environ.get("TMPDIR", "/tmp"), "tidewick-" + os.path.basename(reference))
        shutil.copyfile(shot, keep)
        sys.exit(f"{differ} pixels differ from {reference} (drawn: {keep})")
    return 0


if __name__ == "__main__":
    sys.exit(main())
