#!/usr/bin/env python3
"""Checks the particle templates of content/particles and copies them to "Template/<name>.tpl".

A template is a token file of pairs: "ADD" <component> <kind>, or "DATA" <keyword> <values>.
A component the game does not know, a keyword with the wrong number of values, or a texture
that the decoration catalogue does not draw is an error naming the file and line.

Usage: build_particles.py CATALOGUE GAME_DIR TEMPLATE..."""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path[:0] = [os.path.join(HERE, "..", "lib"), os.path.join(HERE, "..", "art"), HERE]

from tidewick_content.errors import SourceError, run_tool  # noqa: E402
from tidewick_content.tokens import tokenize  # noqa: E402

import catalogue  # noqa: E402
import worldfiles  # noqa: E402

COMPONENTS = {
    "ConeEmitter": "Emitter", "PlaneEmitter": "Emitter", "VolumnEmitter": "Emitter",
    "SimpleForce": "Action", "Gravity": "Action", "SimpleDecay": "Action", "FadeIn": "Action",
    "SimpleKiller": "Killer",
    "PointRender2D": "Renderer", "PointRender3D": "Renderer", "LineRender3D": "Renderer",
}
# keyword -> number of values and their kind (i integer, f float, s string)
KEYWORDS = {
    "Size": "i", "Texture": "s", "SrcBlend": "i", "DestBlend": "i", "Sort": "i",
    "EmitterPos": "fff", "EmitterDir": "fff", "EmitterUp": "fff", "EmitterSize": "fff",
    "EmitterTurblance": "f", "EmitTimer": "i", "EmitFuzzy": "i", "EmitCount": "i", "Damping": "f",
    "Mass": "f", "ParticleSize": "f", "SizeFuzzy": "f", "Age": "f", "DecayLimit": "f", "Speed": "f",
    "SpeedFuzzy": "f", "InitColor": "iii", "FinalColor": "iii", "NextParticleSystem": "s",
}


def check(path, textures):
    with open(path, encoding="utf-8") as f:
        tokens = tokenize(f.read())
    kinds = set()
    i = 0
    while i < len(tokens):
        word, line = tokens[i]
        if word == "ADD":
            if i + 2 >= len(tokens):
                raise SourceError(path, line, "ADD needs a component and its kind")
            name, kind = tokens[i + 1][0], tokens[i + 2][0]
            if name not in COMPONENTS:
                raise SourceError(path, line, f"no component {name!r} (names are matched with their case)")
            if COMPONENTS[name] != kind:
                raise SourceError(path, line, f"{name} is of the kind {COMPONENTS[name]}, not {kind}")
            kinds.add(kind)
            i += 3
        elif word == "DATA":
            if i + 1 >= len(tokens):
                raise SourceError(path, line, "DATA needs a keyword")
            keyword = tokens[i + 1][0]
            shape = next((v for k, v in KEYWORDS.items() if k.lower() == keyword.lower()), None)
            if shape is None:
                raise SourceError(path, line, f"no keyword {keyword!r}")
            values = [t for t, _ in tokens[i + 2:i + 2 + len(shape)]]
            if len(values) != len(shape) or any(v in ("ADD", "DATA") for v in values):
                raise SourceError(path, line, f"{keyword} takes {len(shape)} value(s)")
            for value, kind in zip(values, shape):
                try:
                    {"i": int, "f": float, "s": str}[kind](value)
                except ValueError:
                    raise SourceError(path, line, f"{keyword}: {value!r} is not a number of the right kind") from None
            if keyword.lower() == "texture" and values[0] not in textures:
                raise SourceError(path, line, f"the texture {values[0]} is not drawn by the decoration catalogue")
            i += 2 + len(shape)
        else:
            raise SourceError(path, line, f"{word!r}: a pair starts with ADD or DATA")
    for kind in ("Emitter", "Renderer", "Killer"):
        if kind not in kinds:
            raise SourceError(path, 0, f"the template has no {kind}")


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    catalogue_source, game_dir = sys.argv[1:3]
    textures = {e.picture for e in catalogue.read(catalogue_source) if e.kind == "texture"}
    for path in sys.argv[3:]:
        check(path, textures)
        with open(path, "rb") as f:
            data = f.read()
        worldfiles.write_bytes(game_dir, f"Template\\{os.path.basename(path)}", data)


if __name__ == "__main__":
    run_tool(main)
