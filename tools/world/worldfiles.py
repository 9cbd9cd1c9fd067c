"""Writing files into the game folder by the names the game uses (backslash paths), replacing
them atomically so that an interrupted build leaves no half-written file."""

import os


def game_path(game_dir, name):
    return os.path.join(game_dir, *name.split("\\"))


def write_bytes(game_dir, name, data):
    path = game_path(game_dir, name)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    temp = path + ".tmp"
    with open(temp, "wb") as f:
        f.write(data)
    os.replace(temp, path)
    return path


def write_text(game_dir, name, text):
    return write_bytes(game_dir, name, text.encode("cp1252"))
