#!/usr/bin/env python3
"""Checks the built game folder against the content manifest.

Usage: check_manifest.py GAME_DIR MANIFEST IMAGE_LIST SOURCE_DIR [--strict]

Every file of the manifest must exist and decode as its kind says; files of other content
('world', 'sound') that are still missing are listed (failures with --strict). The picture
list and the code must name no file that the manifest lacks."""

import os
import re
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools", "lib"))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools", "art"))

from tidewick_content import fontfile, png, strtable  # noqa: E402
from tidewick_content.tokens import tokenize  # noqa: E402

import artlist  # noqa: E402

# The folders of the game folder that the code names files in.
FOLDERS = ("Resource", "Font", "Campaign", "Template", "Background", "sound", "Sound")
LITERAL = re.compile(r'"((?:%s)(?:\\\\[A-Za-z0-9_%%.\-]+)+)"' % "|".join(FOLDERS))
COMMENT = re.compile(r'//[^\n]*|/\*.*?\*/', re.S)


def game_path(game_dir, name):
    return os.path.join(game_dir, *name.split("\\"))


def read_manifest(path):
    entries = []
    with open(path, encoding="utf-8") as f:
        for number, raw in enumerate(f, 1):
            if not raw.strip() or raw.lstrip().startswith("#"):
                continue
            fields = raw.split(None, 3)
            if len(fields) < 3:
                raise SystemExit(f"{path}:{number}: expected: path kind state what")
            entries.append((fields[0], fields[1], fields[2], number))
    return entries


def decode_picture(path):
    surface = png.read(path)
    return surface.get_width(), surface.get_height()


def check_spt(game_dir, name, path, required=()):
    with open(path, "rb") as f:
        text = f.read().decode("latin-1")
    anims = []
    for line in re.split(r"[\r\n]+", text)[:45]:
        fields = [x for x in re.split(r"[\t, \-]+", line) if x]
        if not fields:
            continue
        frames = int(fields[1]) if len(fields) > 1 and fields[1].isdigit() else 1
        anims.append((fields[0], max(frames, 1)))
    if not anims:
        return "no animation"
    names = {n.lower() for n, _ in anims}
    missing = [n for n in required if n.lower() not in names]
    if missing:
        return "no animation " + ", ".join(missing)
    sheet = game_path(game_dir, name[:-3] + "pic")
    if not os.path.isfile(sheet):
        return f"its sheet {name[:-3]}pic is missing"
    w, h = decode_picture(sheet)
    most = max(frames for _, frames in anims)
    if h % len(anims) or w % most:
        return f"sheet {w}x{h} does not split into {len(anims)} rows of {most} frames"
    return None


def check_entry(game_dir, name, kind, path):
    """None when the file is sound, else what is wrong with it."""
    if kind == "lang":
        with open(path, "rb") as f:
            strtable.parse(f.read().decode("cp1252"), path, comments=False)
    elif kind == "font":
        with open(path, "rb") as f:
            data = f.read()
        image, edges = fontfile.unpack(data)
        strip = game_path(game_dir, "Font\\" + image)
        if not os.path.isfile(strip):
            return f"its glyph strip Font\\{image} is missing"
        w, h = decode_picture(strip)
        if any(b < a for a, b in zip([0] + edges, edges)):
            return "glyph edges go backwards"
        if edges[-1] != w:
            return f"the last glyph ends at {edges[-1]}, the strip is {w} wide"
        metrics = fontfile.FontMetrics(edges, h)
        if metrics.measure(" ")[0] != metrics.glyph_width(fontfile.BLANK_GLYPH) or metrics.measure(" ")[0] <= 0:
            return "a blank is not as wide as the hyphen"
        if metrics.measure("gH")[1] != h:
            return "'gH' does not measure one strip high"
    elif kind == "cif":
        with open(path, "rb") as f:
            data = f.read()
        if not data or len(data) % 280:
            return f"{len(data)} bytes is not a whole number of 280-byte records"
        for k in range(len(data) // 280):
            record = data[k * 280:(k + 1) * 280]
            picture = record[:260].split(b"\0", 1)[0].decode("ascii")
            hot_x, hot_y, _, animated, _ = struct.unpack("<5i", record[260:])
            target = game_path(game_dir, picture)
            if not os.path.isfile(target):
                return f"cursor {k}: {picture} is missing"
            if bool(animated) != picture.lower().endswith(".spt"):
                return f"cursor {k}: the animated flag does not match {picture}"
            if animated:
                problem = check_spt(game_dir, picture, target)
                if problem:
                    return f"cursor {k}: {problem}"
            else:
                w, h = decode_picture(target)
                if not (0 <= hot_x < w and 0 <= hot_y < h):
                    return f"cursor {k}: hot spot ({hot_x}, {hot_y}) outside the {w}x{h} picture"
    elif kind == "spt" or kind.startswith("spt:"):
        return check_spt(game_dir, name, path, kind[4:].split(",") if kind.startswith("spt:") else ())
    elif kind in ("pic", "png") or kind.startswith(("strip:", "grid:")):
        w, h = decode_picture(path)
        if kind.startswith("strip:"):
            frames = int(kind[6:])
            if w % frames:
                return f"{w} pixels do not split into {frames} frames"
        elif kind.startswith("grid:"):
            columns, rows = (int(v) for v in kind[5:].split("x"))
            if w % columns or h % rows:
                return f"{w}x{h} does not split into {columns} x {rows} frames"
    elif kind.startswith("ini:"):
        with open(path, encoding="ascii") as f:
            tokens = [t for t, _ in tokenize(f.read())]
        count = int(kind[4:])
        if not tokens or int(tokens[0]) != count or len(tokens) != 1 + 2 * count:
            return f"expected {count} missions and {2 * count} coordinates"
        values = [int(t) for t in tokens[1:]]
        if any(not 0 <= x < 1024 for x in values[0::2]) or any(not 0 <= y < 768 for y in values[1::2]):
            return "a mission lies off the screen"
    elif kind == "wav":
        with open(path, "rb") as f:
            head = f.read(12)
        if head[:4] != b"RIFF" or head[8:12] != b"WAVE":
            return "not a RIFF WAVE file"
    elif kind == "ogg":
        with open(path, "rb") as f:
            if f.read(4) != b"OggS":
                return "not an Ogg file"
    elif kind == "tutorial":
        sys.path.insert(0, os.path.join(HERE, "..", "..", "tools", "tutorials"))
        import build_tutorial
        with open(game_path(game_dir, "eng.lang"), "rb") as f:
            numbers = {n for n, _, _ in strtable.parse(f.read().decode("cp1252"), "eng.lang", comments=False)}
        build_tutorial.read_script(path, numbers)
    elif kind == "data":
        if os.path.getsize(path) == 0:
            return "empty"
    else:
        return f"unknown kind {kind}"
    return None


def code_literals(source_dir):
    """File names the code spells out: (pattern, where); %d and %s become wildcards."""
    found = []
    for root, _, files in os.walk(source_dir):
        for name in sorted(files):
            if not name.endswith((".cpp", ".h")):
                continue
            path = os.path.join(root, name)
            with open(path, encoding="utf-8", errors="replace") as f:
                # comments blanked out, line breaks kept so that line numbers stay right
                text = COMMENT.sub(lambda m: re.sub(r"[^\n]", " ", m.group(0)), f.read())
            for match in LITERAL.finditer(text):
                literal = match.group(1).replace("\\\\", "\\")
                line = text.count("\n", 0, match.start()) + 1
                found.append((literal, f"{path}:{line}"))
    return found


def main():
    args = [a for a in sys.argv[1:] if a != "--strict"]
    strict = "--strict" in sys.argv
    if len(args) != 4:
        sys.exit(__doc__)
    game_dir, manifest, image_list, source_dir = args
    entries = read_manifest(manifest)
    problems, pending = [], []
    names = {name.lower() for name, _, _, _ in entries}
    for name, kind, state, line in entries:
        path = game_path(game_dir, name)
        if not os.path.isfile(path):
            (problems if state == "ours" or strict else pending).append(f"{manifest}:{line}: {name} is missing")
            continue
        try:
            problem = check_entry(game_dir, name, kind, path)
        except Exception as error:  # a file that does not decode
            problem = f"does not decode: {error}"
        if problem:
            problems.append(f"{manifest}:{line}: {name}: {problem}")

    for _, _, entry in artlist.read(image_list):
        if entry.path.lower() not in names:
            problems.append(f"{image_list}: {entry.path} is drawn but not in the manifest")
    for literal, where in code_literals(source_dir):
        pattern = re.compile("^" + re.escape(literal.lower()).replace("%d", r"\d+").replace("%s", ".+") + "$")
        if not any(pattern.match(n) for n in names):
            problems.append(f"{where}: the code names {literal}, which the manifest lacks")

    for line in pending:
        print("pending:", line)
    for line in problems:
        print(line)
    print(f"{len(entries)} files in the manifest, {len(pending)} pending from other content, "
          f"{len(problems)} problems")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
