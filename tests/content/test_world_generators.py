#!/usr/bin/env python3
"""The world generators on good and wrong sources: a wrong unit, backdrop, particle or puzzle
source stops its generator with one line naming the file and the line; a good puzzle gives the
exact level and info files the game reads and is proved by the solver; drawing is repeatable.

Usage: test_world_generators.py GAME_DIR SOLVER  (the built game folder supplies the backdrops
and unit types the puzzles name)"""

import os
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
WORLD = os.path.join(ROOT, "tools", "world")
CONTENT = os.path.join(ROOT, "content")
GAME_DIR = SOLVER = None


def run(script, *args):
    return subprocess.run([sys.executable, "-B", os.path.join(WORLD, script), *args], capture_output=True, text=True)


class WorldCase(unittest.TestCase):
    def setUp(self):
        self.temp = tempfile.TemporaryDirectory()
        self.dir = self.temp.name

    def tearDown(self):
        self.temp.cleanup()

    def write(self, name, text):
        path = os.path.join(self.dir, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
        return path

    def assertFailsAt(self, result, path, line, words):
        self.assertEqual(result.returncode, 1, result.stdout + result.stderr)
        self.assertIn(f"{path}:{line}: error:" if line else f"{path}: error:", result.stderr)
        self.assertIn(words, result.stderr)


HEAD = "title T\nabout A\nbackdrop doc2_bot1_meadow\n"


class PuzzleCompiler(WorldCase):
    def setUp(self):
        super().setUp()
        # a small game folder: one backdrop of each width and the unit types
        self.game = os.path.join(self.dir, "game")
        os.makedirs(os.path.join(self.game, "Background"))
        for name in ("doc2_bot1_meadow.bkf", "doc3_bot2_meadow.bkf"):
            shutil.copy(os.path.join(GAME_DIR, "Background", name), os.path.join(self.game, "Background"))
        shutil.copytree(os.path.join(GAME_DIR, "Template"), os.path.join(self.game, "Template"))

    def compile(self, text, name="p.txt"):
        source = self.write(name, text)
        return source, run("build_puzzle.py", source, self.game, SOLVER, os.path.join(self.dir, "p.solution"))

    def test_wrong_sources_name_file_and_line(self):
        cases = [
            (HEAD + "crossings 7\ndock 0 Fox Hen\nat 0 1 Grain\n", 6, "two units on place 1 of dock 0 (the other on line 5)"),
            (HEAD + "crossings 7\ndock 2 Fox Hen Grain\n", 5, "dock 2: the layout of Background\\doc2_bot1_meadow.bkf has docks 0 to 1"),
            (HEAD + "crossings 7\nat 0 8 Fox\n", 5, "place 8: the docks of Background\\doc2_bot1_meadow.bkf have places 0 to 7"),
            (HEAD + "crossings 7\ndock 0 Fox Hen Dragon\n", 5, "no unit type Dragon"),
            ("title T\nabout A\nbackdrop doc9_bot9\ncrossings 1\ndock 0 Fox\n", 3, "no backdrop Background\\doc9_bot9.bkf"),
            (HEAD + "crossings 7\ndock 0 Fox\noutput Puzzle\\p.txt\n", 6, "a level file ends in .puz or .spz"),
            (HEAD + "crossings 7\ndock 0 Fox\noutput ..\\p.puz\n", 6, "a relative game path"),
            (HEAD + "crossings 7\ndock 0 Fox\nsize 3\n", 6, "unknown key 'size'"),
            (HEAD + "dock 0 Fox\n", 0, "crossings is missing"),
            # the solver's answer is checked against the record
            (HEAD + "crossings 5\ndock 0 Fox Hen Grain\n", 4, "the solver needs 7 crossings, the source records 5"),
        ]
        for text, line, words in cases:
            with self.subTest(words=words):
                source, result = self.compile(text)
                self.assertFailsAt(result, source, line, words)

    def test_an_unsolvable_puzzle_fails_and_leaves_no_level(self):
        # the cat will not hunt near the dog, but the dog chases the cat: with the mouse and
        # the grain and one seat there is no first move that keeps everyone safe
        source, result = self.compile(HEAD + "crossings 9\ndock 0 Dog Cat Mouse Grain\n")
        self.assertFailsAt(result, source, 0, "cannot be solved")
        self.assertFalse(os.path.exists(os.path.join(self.game, "Puzzle", "p.puz")))

    def test_good_puzzle_gives_the_level_and_info_files(self):
        source, result = self.compile(
            "title T\nabout A\nbackdrop doc3_bot2_meadow\ncrossings 8\ndock 0 Wolf Sheep Hay\n"
            "at 1 2 Grain\nat 1 0 Fox\nat 1 1 Hen\noutput Campaign\\sp_99.spz\ntutorial Template\\first_swap.txt\n")
        self.assertEqual(result.returncode, 0, result.stderr)
        with open(os.path.join(self.game, "Campaign", "sp_99.spz"), "rb") as f:
            data = f.read()
        self.assertEqual(struct.unpack_from("<i", data)[0], 1000)
        self.assertEqual(data[4:516].rstrip(b"\0"), b"Background\\doc3_bot2_meadow.bkf")
        self.assertEqual(struct.unpack_from("<i", data, 516)[0], 6)
        self.assertEqual(len(data), 520 + 6 * 264)
        records = [(data[520 + 264 * k:520 + 264 * k + 256].rstrip(b"\0").decode(),
                    struct.unpack_from("<ii", data, 520 + 264 * k + 256)) for k in range(6)]
        self.assertIn(("Template\\Grain.puzz", (1, 2)), records)
        self.assertIn(("Template\\Wolf.puzz", (0, 0)), records)
        with open(os.path.join(self.game, "Campaign", "sp_99.inf"), encoding="ascii", newline="") as f:
            self.assertEqual(f.read(), '1 "Template\\first_swap.txt" 0\r\n')
        with open(os.path.join(self.dir, "p.solution"), encoding="utf-8") as f:
            self.assertIn("crossings 8", f.read())

    def test_survival_info_file(self):
        source, result = self.compile(HEAD + "crossings 3\ndock 0 Sheep Hay\nsurvival 2 5 1 Fox Hen Grain\n")
        with open(os.path.join(self.game, "Puzzle", "p.inf"), encoding="ascii", newline="") as f:
            self.assertEqual(f.read(), '2 5 1 3 "Fox" "Hen" "Grain" 0 0\r\n')


class UnitSource(WorldCase):
    GOOD = ("figure fox 64x52\ngesture look\nlabel L\nnote N\nspeed 2\nsounds 3 0 3\n"
            'rule eats Hen 0 "The fox eats the hen."\n')

    def build(self, text, name="Fox.unit", others=("Hen",)):
        for other in others:
            self.write(f"units/{other}.unit", "figure hen 40x44\ngesture flap\nlabel L\nnote N\n")
        source = self.write(f"units/{name}", text)
        return source, run("build_unit.py", source, os.path.join(self.dir, "game"))

    def test_wrong_sources_name_file_and_line(self):
        cases = [
            (self.GOOD.replace("sounds 3 0 3", "sounds 3 0 16"), 6, "sound slot 16"),
            (self.GOOD + 'rule eats Dragon 0 "x"\n', 8, "names 'Dragon', which has no unit source"),
            (self.GOOD.replace("figure fox", "figure dragon"), 1, "no figure 'dragon'"),
            (self.GOOD.replace("gesture look", "gesture dance"), 2, "gesture 'dance'"),
            (self.GOOD + "speed 3\n", 8, "speed is given twice"),
            (self.GOOD + 'rule eats Hen 0\n', 8, "expected: rule eats|not"),
            (self.GOOD + "colour red\n", 8, "unknown key 'colour'"),
        ]
        for text, line, words in cases:
            with self.subTest(words=words):
                source, result = self.build(text)
                self.assertFailsAt(result, source, line, words)

    def test_type_file_and_repeatable_drawing(self):
        source, result = self.build(self.GOOD)
        self.assertEqual(result.returncode, 0, result.stderr)
        game = os.path.join(self.dir, "game")
        with open(os.path.join(game, "Template", "Fox.puzz"), encoding="cp1252", newline="") as f:
            text = f.read()
        self.assertIn('"Resource\\Units\\Fox.spt"\r\n"Resource\\Units\\Fox_icon.pic"\r\n1\r\n"Fox"', text)
        self.assertIn('1\r\n1 "Hen" 0 1 "The fox eats the hen."\r\n', text)
        with open(os.path.join(game, "Resource", "Units", "Fox.pic"), "rb") as f:
            first = f.read()
        run("build_unit.py", source, game)
        with open(os.path.join(game, "Resource", "Units", "Fox.pic"), "rb") as f:
            self.assertEqual(f.read(), first)


class BackdropAndParticleSources(WorldCase):
    def test_wrong_backdrops_name_file_and_line(self):
        catalogue = os.path.join(CONTENT, "backdrops", "decorations.txt")
        cases = [
            ("doc2_bot2_x.txt", "layout 4\nmood meadow\npicture back_meadow\n", 0, "has layout 1, not 4"),
            ("doc2_bot2_x.txt", "layout 1\nmood meadow\npicture back_meadow\nadd dragon 10 10\n", 4, "no decoration 'dragon'"),
            ("doc2_bot2_x.txt", "layout 1\nmood meadow\npicture back_meadow\nadd fish r3+10 500\n", 4, "layout 1 has 1 of those"),
            ("doc2_bot2_x.txt", "layout 1\nmood sunset\n", 2, "expected: mood"),
            # creatures among the units: behind the hay of dock 0, and a frog past the last place of dock 1
            ("doc2_bot1_x.txt", "layout 4\nmood meadow\npicture back_meadow\nadd heron 235 440 1 0.7\n", 4,
             "the heron stands among the units of dock 0"),
            ("doc2_bot1_x.txt", "layout 4\nmood meadow\npicture back_meadow\nadd otter 900 300\nadd frog 1025 438\n",
             5, "the frog stands among the units of dock 1"),
            # props with detail behind the units: a rock behind dock 0's places, a tree whose crown
            # reaches down into dock 1's band from the far fields; the same rock in front of the
            # path and a small tree on the far fields are fine (the next line is the one reported)
            ("doc2_bot1_x.txt", "layout 4\nmood meadow\npicture back_meadow\nadd rock_meadow 200 492\n"
             "add rock_meadow 120 440\n", 5, "the rock_meadow stands behind the units of dock 0"),
            ("doc2_bot1_x.txt", "layout 4\nmood meadow\npicture back_meadow\nadd oak_meadow 900 366 1 0.4\n"
             "add oak_meadow 900 400 1 0.4\n", 5, "the oak_meadow stands behind the units of dock 1"),
        ]
        for name, text, line, words in cases:
            with self.subTest(words=words):
                source = self.write(name, text)
                result = run("build_backdrops.py", catalogue, GAME_DIR + "/.", source)
                self.assertFailsAt(result, source, line, words)

    def test_wrong_particle_templates_name_file_and_line(self):
        catalogue = os.path.join(CONTENT, "backdrops", "decorations.txt")
        good = ("ADD ConeEmitter Emitter\nADD SimpleKiller Killer\nADD PointRender2D Renderer\n"
                'DATA Texture "Resource\\Particles\\glow.pic"\n')
        cases = [
            (good + "ADD simpleForce Action\n", 5, "no component 'simpleForce'"),
            (good + "ADD SimpleForce Killer\n", 5, "is of the kind Action, not Killer"),
            (good + "DATA InitColor 255 255\n", 5, "InitColor takes 3 value(s)"),
            (good.replace("glow.pic", "fog.pic"), 4, "is not drawn by the decoration catalogue"),
            (good + "Speed 3\n", 5, "a pair starts with ADD or DATA"),
        ]
        for text, line, words in cases:
            with self.subTest(words=words):
                source = self.write("t.tpl", text)
                result = run("build_particles.py", catalogue, os.path.join(self.dir, "game"), source)
                self.assertFailsAt(result, source, line, words)


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    GAME_DIR, SOLVER = sys.argv[1], sys.argv[2]
    unittest.main(argv=sys.argv[:1] + sys.argv[3:])
