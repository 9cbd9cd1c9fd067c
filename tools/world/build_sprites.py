#!/usr/bin/env python3
"""Draws the boatman ("Resource/man.spt", "Resource/walk.spt"), the boats and their front
pieces for one to three seats, the fight cloud "Resource/Smoke.spt", the menu sparkle
"Resource/sparkle.spt", the flock bird "Resource/Swam.spt" and the survival icons.

Usage: build_sprites.py GAME_DIR"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path[:0] = [os.path.join(HERE, "..", "lib"), os.path.join(HERE, "..", "art"), HERE]

from tidewick_content import png  # noqa: E402
from tidewick_content.errors import require, run_tool  # noqa: E402

require("cairo")
require("numpy")

import boatman  # noqa: E402
import worldfiles  # noqa: E402

SHEETS = {
    "Resource\\man.spt": boatman.man_sheet,
    "Resource\\walk.spt": boatman.walker_sheet,
    "Resource\\Smoke.spt": boatman.smoke_sheet,
    "Resource\\sparkle.spt": boatman.sparkle_sheet,
    "Resource\\Swam.spt": boatman.swan_sheet,
}


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    game_dir = sys.argv[1]
    for name, make in SHEETS.items():
        picture, spt = make()
        png.write(picture, worldfiles.game_path(game_dir, name[:-3] + "pic"))
        worldfiles.write_text(game_dir, name, spt)
    for seats in (1, 2, 3):
        png.write(boatman.boat_picture(seats, front=False), worldfiles.game_path(game_dir, f"Resource\\boat{seats}.pic"))
        png.write(boatman.boat_picture(seats, front=True), worldfiles.game_path(game_dir, f"Resource\\boatu{seats}.pic"))
    png.write(boatman.stand_icon(), worldfiles.game_path(game_dir, "Resource\\StandIcon.pic"))
    png.write(boatman.dock_icon(), worldfiles.game_path(game_dir, "Resource\\DockIcon.pic"))


if __name__ == "__main__":
    run_tool(main)
