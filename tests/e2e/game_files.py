#!/usr/bin/env python3
"""Writes the small game files the end-to-end cases run on. Usage: game_files.py WHAT ARGS...

  level PATH BACKDROP COUNT [TYPE:DOCK:PLACE...]
      a level file: the version, the backdrop's path, the count as stored (it may lie) and a
      record of unit type, dock and place for each argument
  settings PATH NAME LINE
      a settings file of the first-run values with NAME's line replaced by LINE (removed when
      LINE is empty)
  speed_type SOURCE SPEED PATH
      a unit type like the one in SOURCE but for its walk speed
  hostile_backdrops NAN_PATH CROWD_PATH
      a backdrop with a decoration at a NaN position, and one claiming 20000 decorations
  claiming_png PATH WIDTH HEIGHT
      a PNG whose header claims WIDTH x HEIGHT; the pixel data is a few bytes only
  font_picture FONT
      prints the name of the glyph picture a font file names
  solver_world FOLDER
      unit types, a backdrop and levels for the solver's runs (the classic crossing, a hopeless
      one, waiting groups, units whose places decide who eats)
  list_reply PATH
      a download list of 22 puzzles, the first few with what a careless or hostile server could
      send (escape codes, impossible rating sums, over-long texts), the rest plain
  repeated_reply PATH BYTES
      an exchange reply of exactly BYTES bytes whose tokens are "a,1," over and over, between
      the reply's token marks: as many list entries or score rows as a hostile server can send
  profiles PATH "NAME CLASSIC COMBO"... CURRENT
      a profile file of the players given (a name may hold blanks), CURRENT the index of the
      current one
  unproved_level SOURCE FOLDER
      a level of the world sources compiled into the game folder without the solver's proof
      (run with the content build's Python)
"""
import os
import re
import struct
import sys
import zlib

sys.dont_write_bytecode = True  # the modules imported below leave no cache files in the source tree
HERE = os.path.dirname(os.path.abspath(__file__))
TOOLS = os.path.join(HERE, "..", "..", "tools")


def field(text, size):
    """A text in a field of fixed size, filled with zero bytes (cut when longer)."""
    return (text.encode("latin-1") + b"\0" * size)[:size]


def write(path, data):
    with open(path, "wb") as f:
        f.write(data if isinstance(data, bytes) else data.encode("latin-1"))


def level(path, backdrop, count, *records):
    data = struct.pack("<i", 1000) + field(backdrop, 512) + struct.pack("<i", int(count))
    for record in records:
        kind, dock, place = record.split(":")
        data += field(kind, 256) + struct.pack("<ii", int(dock), int(place))
    write(path, data)


FIRST_RUN = ["ScrWidth=dword:1024", "ScrHeight=dword:768", "BitDepth=dword:32", "MusicVolumn=dword:70",
             "SoundVolumn=dword:33", "MusicOn=dword:1", "SoundOn=dword:1", "FirstRun=dword:1",
             "Autosaved=dword:1", "GameSpeed=dword:1065353216", "SmoothImage=dword:1", "Verbose=dword:1",
             "TextureDetail=dword:0", "WorldDetail=dword:0", "ShadowDetail=dword:0", "MeshDetail=dword:0",
             "Language=string:eng.lang", "Video=dword:1", "EditorHelp=dword:1",
             "ExchangeHost=string:localhost", "ExchangePort=dword:8080"]


def settings(path, name, line):
    out = ["[SOFTWARE\\Tidewick]"]
    for value in FIRST_RUN:
        if value.startswith(name + "="):
            if line:
                out.append(line)
        else:
            out.append(value)
    write(path, "\n".join(out) + "\n")


def speed_type(source, speed, path):
    text = open(source, encoding="latin-1").read()
    tokens = re.findall(r'"[^"]*"|[^\s",/]+', re.sub(r"/[^/]*/", " ", text))
    tokens[6] = speed
    write(path, " ".join(tokens) + "\n")


def hostile_backdrops(nan_path, crowd_path):
    decoration = field("Object\\none.obj", 256)
    write(nan_path, struct.pack("<iii", 1, 0, 1) + decoration + struct.pack("<ffif", float("nan"), 1.0, 1, 1.0))
    crowd = struct.pack("<iii", 1, 0, 20000) + (decoration + struct.pack("<ffif", 1.0, 1.0, 1, 1.0)) * 20000
    write(crowd_path, crowd)


def claiming_png(path, width, height):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xffffffff)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", int(width), int(height), 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(b"\0" * 64)) + chunk(b"IEND", b"")
    write(path, png)


def font_picture(font):
    print(open(font, "rb").read(260).split(b"\0")[0].decode())


def solver_world(root):
    for folder in ("Template", "Background", "Puzzle"):
        os.makedirs(os.path.join(root, folder), exist_ok=True)

    def unit(name, victims, required=1):
        text = (f'"Resource\\\\{name}.spt" "Resource\\\\{name}.pic" 1 "{name}" label note 2 0 0 {required} 1 0 '
                f'255 255 255 -1 -1 -1 {len(victims)}\n')
        text += "".join(f'1 "{victim}" 0 1 "eats"\n' for victim in victims)
        write(os.path.join(root, "Template", name + ".puzz"), text)

    unit("wolf", ["goat"])
    unit("goat", ["cabbage"])
    unit("cabbage", [])
    unit("bear", ["goat", "cabbage"])
    unit("wolf2", ["sheep"])
    unit("sheep", ["hay"])
    unit("dog", ["sheep", "hay"])
    unit("hay", [], 0)
    write(os.path.join(root, "Background", "two.bkf"), struct.pack("<iii", 4, 0, 0))

    def puzzle(name, units, places=None):
        records = [f"Template\\{kind}.puzz:0:{place}" for place, kind in zip(places or range(len(units)), units)]
        level(os.path.join(root, "Puzzle", name), "Background\\two.bkf", len(units), *records)

    puzzle("classic.puz", ["wolf", "goat", "cabbage"])
    puzzle("hopeless.puz", ["bear", "goat", "cabbage"])
    puzzle("groups.puz", ["goat"])
    # Listed hay, wolf, dog, sheep but standing dog, -, wolf, hay, sheep: the sheep can be landed
    # again ahead of the wolf, and then it eats the hay instead of being eaten.
    puzzle("places.puz", ["hay", "wolf2", "dog", "sheep"], [3, 2, 0, 4])
    write(os.path.join(root, "Puzzle", "groups.inf"), "2 5 1 2 goat goat 0\n")


def list_reply(path):
    long_word = "Across" * 60
    long_text = " ".join(["The boatman rows the fox, the hen and the grain over the wide river, one at a time."] * 24)
    rows = [
        (101, "\\c255x0x0xMallory\\s3x", "Colours \\c0x255x0x and \\v-40x jumps\\n stay plain",
         "Solvable in 3 crossings", 99, 1, 5, "\\c255x0x0xMallory\\s3x"),
        (102, "Bartholomew Quincey-Featherstonehaugh the Third of Tidewick", long_word + " " + long_text,
         "Solvable in 21 crossings", -40, 2, 2147483647, "Bartholomew Quincey-Featherstonehaugh the Third of Tidewick"),
        (103, "Nobody", "", "", 0, 0, 0, "Nobody"),
        (104, "Ann", "Rated by many", "Solvable in 7 crossings", 2147483647, -3, 1, "Ann"),
    ]
    names = ["Fox Crossing", "Three Islands", "Hay Day", "Night Ferry", "Mira", "Otto"]
    for k in range(18):
        rows.append((200 + k, names[k % 6], "Plain puzzle %d" % k, "Solvable in %d crossings" % (5 + k), 3 * k, k, k,
                     names[k % 6]))
    out = ["22 puzzles.", "[TOKEN]"]
    for r in rows:
        out.append('%d "%s" "%s" "%s" %d %d %d "%s"' % r)
    out.append("[/TOKEN]")
    with open(path, "w") as f:
        f.write("\n".join(out) + "\n")


def repeated_reply(path, size):
    head, tail = b"[TOKEN]", b"[/TOKEN]"
    count = int(size) - len(head) - len(tail)
    body = (b"a,1," * (count // 4 + 1))[:count]
    write(path, head + body + tail)


def profiles(path, *args):
    sys.path.insert(0, HERE)
    from campaign import write_profiles
    # The name is all before the last two numbers, so that it may hold blanks.
    players = [dict(name=n, classic=int(c), combo=int(k)) for n, c, k in (a.rsplit(None, 2) for a in args[:-1])]
    write_profiles(path, players, current=int(args[-1]))


def unproved_level(source, folder):
    sys.path[:0] = [os.path.join(TOOLS, "lib"), os.path.join(TOOLS, "world")]
    import build_puzzle
    import worldfiles
    p = build_puzzle.read(source, folder)
    worldfiles.write_bytes(folder, p.output, build_puzzle.level_bytes(p))


WHAT = {f.__name__: f for f in (level, settings, speed_type, hostile_backdrops, claiming_png, font_picture,
                                solver_world, list_reply, repeated_reply, profiles,
                                unproved_level)}

if __name__ == "__main__":
    if len(sys.argv) < 2 or sys.argv[1] not in WHAT:
        sys.exit(__doc__)
    WHAT[sys.argv[1]](*sys.argv[2:])
