#!/usr/bin/env python3
"""Writes a small puzzle world into a game folder for the end-to-end play tests: plain coloured
sprites for three units, the boatman, his boat, his walk and the smoke; a backdrop of layout 0
(two rivers with an island between them, a boat of two seats); the classic puzzle on it; and
puzzle files that must not be played (damaged, a crossword, one naming files outside the folder).

Usage: play_fixture.py GAME_FOLDER
"""
import os
import struct
import sys
import zlib


def write(path, data):
    """Writes a file of the folder; a link to the built game data is replaced, never written
    through."""
    if os.path.lexists(path):
        os.unlink(path)
    with open(path, "wb") as out:
        out.write(data if isinstance(data, bytes) else data.encode())


def png(path, width, height, pixel):
    """An RGBA PNG whose pixel (x, y) is pixel(x, y) -> (r, g, b, a)."""
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            rows.extend(pixel(x, y))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b"")
    write(path, data)


CLEAR = (0, 0, 0, 0)


def shape(colour, w, h, inset=2):
    """A rounded block of one colour with a darker rim, transparent around it."""
    dark = tuple(c // 2 for c in colour) + (255,)
    fill = tuple(colour) + (255,)

    def pixel(x, y):
        if x < inset or y < inset or x >= w - inset or y >= h - inset:
            return CLEAR
        corner = min(x - inset, w - 1 - inset - x) + min(y - inset, h - 1 - inset - y)
        if corner < 3:
            return CLEAR
        edge = min(x - inset, w - 1 - inset - x, y - inset, h - 1 - inset - y)
        return dark if edge < 2 else fill

    return pixel


def sheet(path, frame_w, frame_h, rows, colour):
    """A sprite sheet: rows of frames (each row one animation of `frames` frames), each frame a
    block whose shade changes a little per frame so that the animation shows."""
    widest = max(frames for _, frames in rows)
    frames_of = [frames for _, frames in rows]

    def pixel(x, y):
        row, fy = divmod(y, frame_h)
        column, fx = divmod(x, frame_w)
        if column >= frames_of[row]:
            return CLEAR
        shade = tuple(min(255, c + 12 * column) for c in colour)
        return shape(shade, frame_w, frame_h)(fx, fy)

    png(path, frame_w * widest, frame_h * len(rows), pixel)


def sprite(folder, name, frame_w, frame_h, rows, colour):
    write(os.path.join(folder, "Resource", name + ".spt"), "".join(f"{r[0]} {r[1]} {r[2]} {r[3]}\n" for r in rows))
    sheet(os.path.join(folder, "Resource", name + ".pic"), frame_w, frame_h, [(r[0], r[1]) for r in rows], colour)


def field(text, size):
    data = text.encode()
    return data + b"\0" * (size - len(data))


def level_bytes(backdrop, units, version=1000):
    data = struct.pack("<i", version) + field(backdrop, 512) + struct.pack("<i", len(units))
    for type_file, dock, place in units:
        data += field(type_file, 256) + struct.pack("<ii", dock, place)
    return data


def main(root):
    for folder in ("Resource", "Template", "Background", "Puzzle"):
        os.makedirs(os.path.join(root, folder), exist_ok=True)
    units = {"wolf": ((120, 120, 130), ["goat"]), "goat": ((235, 235, 225), ["cabbage"]),
             "cabbage": ((90, 190, 70), [])}
    for name, (colour, victims) in units.items():
        sprite(root, name, 36, 48, [("default", 1, 100, 0), ("walk", 2, 120, 0), ("select", 2, 100, 1),
                                     ("eat", 2, 100, 1)], colour)
        png(os.path.join(root, "Resource", name + "_icon.pic"), 24, 24, shape(colour, 24, 24, 1))
        text = (f'"Resource\\\\{name}.spt" "Resource\\\\{name}_icon.pic" 1 "{name}" "label" "note" '
                f"3.0 0 0 1 1 1 255 255 255 -1 -1 -1 {len(victims)}\n")
        text += "".join(f'1 "{victim}" 0 1.0 "The {name} eats the {victim}."\n' for victim in victims)
        write(os.path.join(root, "Template", name + ".puzz"), text)
    sprite(root, "man", 34, 70, [("default", 1, 100, 0), ("right", 2, 150, 0), ("lost", 1, 100, 1),
                                 ("idle1", 2, 200, 2, ), ("idle2", 2, 200, 2)], (200, 90, 60))
    sprite(root, "walk", 30, 66, [("default", 2, 150, 0)], (200, 90, 60))
    sprite(root, "Smoke", 56, 56, [("default", 8, 60, 1)], (170, 170, 170))
    png(os.path.join(root, "Resource", "boat2.pic"), 150, 40, shape((140, 90, 40), 150, 40))
    png(os.path.join(root, "Resource", "boatu2.pic"), 150, 40,
        lambda x, y: (110, 70, 30, 255) if y >= 28 and 4 <= x < 146 else CLEAR)
    # Backdrop pictures are numbered in name order: this one sorts before any the game ships.
    png(os.path.join(root, "Resource", "back_!fixture.pic"), 64, 32,
        lambda x, y: (60 + y * 3, 120 + y * 3, 190, 255))
    write(os.path.join(root, "Background", "river.bkf"), struct.pack("<iii", 0, 0, 0))

    river = [(f"Template\\{name}.puzz", 0, place) for place, name in enumerate(("wolf", "goat", "cabbage"))]
    puzzles = {
        "river.puz": level_bytes("Background\\river.bkf", river),
        # Cut off in its second record.
        "damaged.puz": level_bytes("Background\\river.bkf", river)[:520 + 264 + 100],
        # A crossword file shares the ending: checksum, then its magic.
        "crossword.puz": b"\x12\x34ACROSS&DOWN\0" + bytes(range(40)) * 10,
        # A unit type outside the game folder.
        "unsafe.puz": level_bytes("Background\\river.bkf",
                                  river[:2] + [("..\\..\\secret\\cabbage.puzz", 0, 2)]),
    }
    for name, data in puzzles.items():
        write(os.path.join(root, "Puzzle", name), data)


if __name__ == "__main__":
    main(sys.argv[1])
