#!/usr/bin/env python3
"""Faults the dock-band check must find, put into real backdrops of the built game folder: busy
scenery behind a place, a band the light units vanish into, one the dark units vanish into; and
the places it measures are the game's own.

Usage: test_dock_bands.py GAME_DIR"""

import os
import re
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import check_dock_bands as check  # noqa: E402

GAME_DIR = None


def pictures():
    return sorted(n for n in os.listdir(os.path.join(GAME_DIR, "Resource")) if n.startswith("back_")
                  and n.endswith(".pic"))


def backdrop(name):
    return check.Backdrop(GAME_DIR, os.path.join(GAME_DIR, "Background", name), pictures())


def units(*names):
    return [check.Unit(GAME_DIR, f"Template\\{n}.puzz") for n in names]


class DockBands(unittest.TestCase):
    def test_places_are_the_games_own(self):
        """The check (and the backdrop generator) take docks and places from tools/world/layouts.py;
        it must hold the game's layout table, or the bands would lie where no unit stands."""
        with open(os.path.join(HERE, "..", "..", "src", "puzzle", "PuzzleLayout.cpp"), encoding="utf-8") as f:
            source = f.read()
        tables = {}
        for count, places, width, body in re.findall(
                r"Layout(\d)\(int32_t seats\)\s*\{\s*return \{\d, seats, (\d+), (\d+),\s*\{(.*?)\}\};", source, re.S):
            docks = [tuple(int(v) for v in d) for d in re.findall(r"kDock\((\d+), (\d+), (\d)\)", body)]
            tables[int(count)] = (int(places), int(width), docks)
        self.assertEqual(tables, {k: (p, w, list(d)) for k, (p, w, d) in check.layouts.GEOMETRY.items()})
        order = re.search(r"kLayouts\[kLayoutCount\] = \{(.*?)\};", source, re.S).group(1)
        games = [(int(c), int(s)) for c, s in re.findall(r"Layout(\d)\((\d)\)", order)]
        self.assertEqual(games, check.layouts.LAYOUTS)
        self.assertIn("kPlaceSpacing = 39.0f", open(os.path.join(HERE, "..", "..", "src", "puzzle",
                                                                 "PuzzleLayout.h"), encoding="utf-8").read())
        self.assertEqual(check.layouts.PLACE_GAP, 39)

    def test_shipped_backdrops_pass(self):
        for name in ("doc2_bot1_meadow.bkf", "doc3_bot1_winter.bkf", "doc4_bot1_dusk.bkf"):
            with self.subTest(name=name):
                self.assertEqual(check.check_backdrop(backdrop(name), units("Hen", "Skunk", "Grain", "Mouse")), [])

    def test_faults_name_backdrop_and_place(self):
        np = check.np
        # layout 4: dock 0's places run left from x 283, 39 apart; place 3 stands at x 166
        bush = check.Sprite(GAME_DIR, "Resource\\World\\bush_meadow.pic").image

        def bush_behind_place_3(b):
            b.back.append((bush, 166 - bush.shape[1] / 2, 436 - bush.shape[0], 1, 1.0))

        def paint_band(colour):
            def paint(b):
                # the picture's rows behind the units and the land's top, one flat colour
                b.picture[check.BAND_TOP - check.PICTURE_Y:, :, :3] = colour
                b.back = [(np.concatenate([np.full((30, 1024, 3), colour, np.float32),
                                           np.ones((30, 1024, 1), np.float32)], 2), 0, 425, 1, 1.0)]
            return paint

        snow, night = (0.95, 0.97, 0.98), (0.04, 0.04, 0.06)
        cases = [
            ("doc2_bot1_meadow.bkf", bush_behind_place_3, units("Fox"),
             "doc2_bot1_meadow.bkf: dock 0 place 3 (x 166): busy scenery behind the units"),
            ("doc2_bot3_winter.bkf", paint_band(snow), units("Hen", "Skunk"),
             "doc2_bot3_winter.bkf: dock 0 place 0 (x 283): the Hen does not stand out"),
            ("doc2_bot2_dusk.bkf", paint_band(night), units("Hen", "Skunk"),
             "doc2_bot2_dusk.bkf: dock 0 place 0 (x 283): the Skunk does not stand out"),
        ]
        for name, fault, kinds, words in cases:
            with self.subTest(words=words):
                b = backdrop(name)
                fault(b)
                problems = check.check_backdrop(b, kinds)
                self.assertTrue(any(p.startswith(words) for p in problems), problems[:3])
        # the light band that hides the hen keeps the skunk readable, and the dark one the hen
        b = backdrop("doc2_bot3_winter.bkf")
        paint_band(snow)(b)
        self.assertFalse([p for p in check.check_backdrop(b, units("Skunk")) if "Skunk" in p])
        b = backdrop("doc2_bot2_dusk.bkf")
        paint_band(night)(b)
        self.assertFalse([p for p in check.check_backdrop(b, units("Hen")) if "Hen" in p])


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    GAME_DIR = sys.argv[1]
    unittest.main(argv=sys.argv[:1] + sys.argv[2:])
