#!/usr/bin/env python3
"""The content generators on good and wrong sources: a wrong source stops the generator with
exit code 1 and one line naming the file and the line; a good one gives the exact bytes the
game reads, the same on every run."""

import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
TOOLS = os.path.join(ROOT, "tools")
sys.path.insert(0, os.path.join(TOOLS, "lib"))

from tidewick_content import fontfile, strtable  # noqa: E402

FONT_DIR = "/usr/share/fonts/truetype/dejavu"


def run(script, *args):
    return subprocess.run([sys.executable, os.path.join(TOOLS, script), *args],
                          capture_output=True, text=True)


class GeneratorCase(unittest.TestCase):
    def setUp(self):
        self.temp = tempfile.TemporaryDirectory()
        self.dir = self.temp.name

    def tearDown(self):
        self.temp.cleanup()

    def write(self, name, text, encoding="utf-8"):
        path = os.path.join(self.dir, name)
        with open(path, "w", encoding=encoding, newline="") as f:
            f.write(text)
        return path

    def assertFailsAt(self, result, path, line, words):
        self.assertEqual(result.returncode, 1, result.stderr)
        self.assertIn(f"{path}:{line}: error:", result.stderr)
        self.assertIn(words, result.stderr)


class StringTableSource(GeneratorCase):
    def build(self, text):
        source = self.write("eng.txt", text)
        output = os.path.join(self.dir, "eng.lang")
        if os.path.exists(output):
            os.remove(output)
        return source, output, run("strings/build_strings.py", source, output)

    def test_wrong_sources_name_file_and_line(self):
        cases = [
            ('1 "a"\n2\t"tab"\n', 2, "followed by one blank"),
            ('1 "a"\n# note\n3 "open\ntext\n', 3, "no closing double quote"),
            ('1 "a"\n\n1 "again"\n', 3, "defined twice (first on line 1)"),
            ('1 "a"\n2 "caf\u00e9 \u2603"\n', 2, "not in the fonts' code page"),
            ('1 "a"\n2 "all 100%"\n', 2, "write '%%'"),
            ('1 "a"x\n', 1, "white space must follow"),
            ('one "a"\n', 1, "expected a string number"),
            ('1 a"\n', 1, "must start with a double quote"),
        ]
        for text, line, words in cases:
            with self.subTest(text=text):
                source, output, result = self.build(text)
                self.assertFailsAt(result, source, line, words)
                self.assertFalse(os.path.exists(output))

    def test_output_is_the_games_grammar_in_number_order(self):
        source, output, result = self.build('# comment\n10 "ten"\n2 "two\nlines"\n3 ""\n4 "\\s0.7x%d%%"\n')
        self.assertEqual(result.returncode, 0, result.stderr)
        with open(output, "rb") as f:
            data = f.read()
        self.assertEqual(data, b'2 "two\nlines"\n3 ""\n4 "\\s0.7x%d%%"\n10 "ten"\n')
        parsed = strtable.parse(data.decode("cp1252"), output, comments=False)
        self.assertEqual([(n, t) for n, t, _ in parsed],
                         [(2, "two\nlines"), (3, ""), (4, "\\s0.7x%d%%"), (10, "ten")])

    def test_conversions(self):
        cases = [("%02d:%02d", ["d", "d"]), ("+%d (x%d)", ["d", "d"]), ("By %s", ["s"]),
                 ("100%% sure", []), ("%5.2f", ["f"]), ("%ld", ["d"])]
        for text, expected in cases:
            self.assertEqual(strtable.conversions(text), expected, text)
        with self.assertRaises(ValueError):
            strtable.conversions("5%!")


class FontSource(GeneratorCase):
    def build(self, text, name="normal_eng"):
        source = self.write("fonts.txt", text)
        out = os.path.join(self.dir, "Font")
        return source, out, run("fonts/build_font.py", source, name, FONT_DIR, out)

    def test_wrong_sources_name_file_and_line(self):
        cases = [
            ("# fonts\nnormal_eng DejaVuSans.ttf 14 16\n", 2, "expected: name font-file"),
            ("normal_eng DejaVuSans.ttf big 16 0\n", 1, "must be numbers"),
            ("normal_eng DejaVuSans.ttf 14 500 0\n", 1, "strip height 8-128"),
            ("\n\nnormal_eng DejaVuSans.ttf 40 12 0\n", 3, "the glyphs need"),
        ]
        for text, line, words in cases:
            with self.subTest(text=text):
                source, _, result = self.build(text)
                self.assertFailsAt(result, source, line, words)

    def test_missing_font_file_names_the_package(self):
        _, _, result = self.build("normal_eng NoSuchFont.ttf 14 16 0\n")
        self.assertEqual(result.returncode, 1)
        self.assertIn("install the Debian package fonts-dejavu-core", result.stderr)

    def test_font_file_and_strip_agree(self):
        source, out, result = self.build("normal_eng DejaVuSans.ttf 14 16 0\n")
        self.assertEqual(result.returncode, 0, result.stderr)
        with open(os.path.join(out, "normal_eng.font"), "rb") as f:
            data = f.read()
        self.assertEqual(len(data), 660)
        name, edges = fontfile.unpack(data)
        self.assertEqual(name, "normal_eng.pic")
        self.assertTrue(all(b >= a for a, b in zip([0] + edges, edges)), "edges must not go back")
        from tidewick_content import png
        strip = png.read(os.path.join(out, name))
        self.assertEqual((strip.get_width(), strip.get_height()), (edges[-1], 16))
        metrics = fontfile.FontMetrics(edges, 16)
        # A blank is as wide as the hyphen, and text measures as the game measures it.
        self.assertEqual(metrics.measure(" ")[0], metrics.glyph_width(ord("-") - 33))
        self.assertEqual(metrics.measure("gH"), (metrics.glyph_width(ord("g") - 33)
                                                + metrics.glyph_width(ord("H") - 33), 16))
        self.assertEqual(metrics.measure("a\nbcd")[1], 32)
        self.assertEqual(metrics.measure("\\s0.5xHH")[0], 2 * int(metrics.glyph_width(ord("H") - 33) * 0.5))
        # The same source gives the same bytes.
        with open(os.path.join(out, name), "rb") as f:
            first = f.read()
        self.build("normal_eng DejaVuSans.ttf 14 16 0\n")
        with open(os.path.join(out, name), "rb") as f:
            self.assertEqual(f.read(), first)


class LanguageFontSource(GeneratorCase):
    build = FontSource.build
    FONTS = ("normal_eng DejaVuSans.ttf 14 16 0\nnormal_ltn DejaVuSans.ttf 14 16 0\n"
             "normal_fra DejaVuSans.ttf 14 16 0\n")

    def test_wrong_code_tables_name_file_and_line(self):
        cases = [
            ("codes fra \u00e9 \u00e8\n", 4, "expected: codes CODE CHARACTERS"),
            ("codes fra \u00e9\u2603\n", 4, "not in the code page"),
            ("codes fra \u00e9a\n", 4, "ASCII is drawn by the English fonts"),
            ("codes fra \u00e9\u00e9\n", 4, "different characters"),
            ("codes fra " + "\u00e0\u00e1\u00e2\u00e3\u00e4\u00e5\u00e6\u00e7\u00e8\u00e9\u00ea\u00eb\u00ec\n",
             4, "the hyphen"),
        ]
        for table, line, words in cases:
            with self.subTest(table=table):
                source, _, result = self.build(self.FONTS + table, "normal_fra")
                self.assertFailsAt(result, source, line, words)
        source, _, result = self.build(self.FONTS, "normal_fra")
        self.assertEqual(result.returncode, 1)
        self.assertIn("no code table for the language fra", result.stderr)

    def test_language_and_letters_fonts_share_the_english_baseline(self):
        from tidewick_content import letters, png
        text = self.FONTS + "codes fra \u00e9\u00e8\u00ea\u00e0\u00e7\u00f4\u00ee\u00fb\u00ab\u00bb\u00c9\u00c0-\u2019\n"
        edges = {}
        for name in ("normal_eng", "normal_ltn", "normal_fra"):
            source, out, result = self.build(text, name)
            self.assertEqual(result.returncode, 0, result.stderr)
            with open(os.path.join(out, name + ".font"), "rb") as f:
                _, edges[name] = fontfile.unpack(f.read())
            self.assertEqual(png.read(os.path.join(out, name + ".pic")).get_height(), 16)
        ltn, fra, eng = (fontfile.FontMetrics(edges[n], 16) for n in ("normal_ltn", "normal_fra", "normal_eng"))
        game = letters.game_letters()
        # The same letter is as wide in the letters font and in the French font, each at its place.
        self.assertEqual(fra.glyph_width(0), ltn.glyph_width(game.index("\u00e9")))
        self.assertEqual(fra.glyph_width(12), eng.glyph_width(ord("-") - 33), "glyph 12 is the hyphen")
        self.assertGreater(ltn.glyph_width(game.index("\u20ac")), 0)
        # The code table file lists the characters in the code page, in order.
        table = os.path.join(self.dir, "fra.code")
        result = run("fonts/build_font.py", source, "--code-table", "fra", table)
        self.assertEqual(result.returncode, 0, result.stderr)
        with open(table, "rb") as f:
            self.assertEqual(f.read(), "\u00e9\u00e8\u00ea\u00e0\u00e7\u00f4\u00ee\u00fb\u00ab\u00bb\u00c9\u00c0-\u2019".encode("cp1252"))


class CursorSource(GeneratorCase):
    def build(self, text):
        source = self.write("cursors.txt", text)
        return source, run("cursors/build_cursors.py", source, self.dir)

    def test_wrong_sources_name_file_and_line(self):
        cases = [
            ("0 Resource\\P.pic 2 2\n", 1, "expected: number picture"),
            ("# c\n1 Resource\\P.pic 2 2 pointer\n", 2, "out of order"),
            ("0 Resource\\P.pic 2 40 pointer size=32\n", 1, "outside the 32-pixel picture"),
            ("0 Resource\\P.spt 2 2 pointer\n", 1, "needs a still picture"),
            ("0 Resource\\P.pic 2 2 sparkle\n", 1, "unknown drawing"),
            ("0 ..\\P.pic 2 2 pointer\n", 1, "no '..'"),
            ("0 Resource\\P.pic x 2 pointer\n", 1, "must be integers"),
        ]
        for text, line, words in cases:
            with self.subTest(text=text):
                source, result = self.build(text)
                self.assertFailsAt(result, source, line, words)

    def test_records_and_sprite(self):
        _, result = self.build("0 Resource\\Arrow.pic 2 3 pointer size=32\n"
                               "1 Resource\\Wait.spt 4 5 busy size=40 frames=6 time=70\n")
        self.assertEqual(result.returncode, 0, result.stderr)
        with open(os.path.join(self.dir, "Cursors.cif"), "rb") as f:
            data = f.read()
        self.assertEqual(len(data), 2 * 280)
        import struct
        records = [(data[i:i + 260].split(b"\0", 1)[0], struct.unpack("<5i", data[i + 260:i + 280]))
                   for i in (0, 280)]
        self.assertEqual(records, [(b"Resource\\Arrow.pic", (2, 3, 0, 0, 0)),
                                   (b"Resource\\Wait.spt", (4, 5, 0, 1, 0))])
        with open(os.path.join(self.dir, "Resource", "Wait.spt")) as f:
            self.assertEqual(f.read().split(), ["default", "6", "70", "0"])
        from tidewick_content import png
        sheet = png.read(os.path.join(self.dir, "Resource", "Wait.pic"))
        self.assertEqual((sheet.get_width(), sheet.get_height()), (240, 40))
        arrow = png.read(os.path.join(self.dir, "Resource", "Arrow.pic"))
        self.assertEqual((arrow.get_width(), arrow.get_height()), (32, 32))


class PictureList(GeneratorCase):
    def split(self, text):
        os.makedirs(os.path.join(self.dir, "content", "art"), exist_ok=True)
        source = self.write(os.path.join("content", "art", "images.txt"), text)
        return source, run("art/split_sources.py", source, os.path.join(self.dir, "params"))

    def test_wrong_lines_name_file_and_line(self):
        cases = [
            ("# list\nResource\\a.pic 10x10\n", 2, "expected: path WIDTHxHEIGHT kind"),
            ("Resource\\a.pic 10by10 solid\n", 1, "write WIDTHxHEIGHT"),
            ("Resource\\a.pic 0x10 solid\n", 1, "1 to 4096 pixels"),
            ("Resource/a.pic 10x10 solid\n", 1, "backslashes"),
            ("Resource\\..\\a.pic 10x10 solid\n", 1, "no '..'"),
            ("Resource\\a.pic 10x10 solid colour\n", 1, "write key=value"),
            ("Resource\\a.pic 10x10 solid\n\nresource\\A.pic 10x10 solid\n", 3, "listed twice (first on line 1)"),
            ("Resource\\m.pic 10x10 mission_map positions=campaign/none.ini\n", 1, "does not exist"),
        ]
        for text, line, words in cases:
            with self.subTest(text=text):
                source, result = self.split(text)
                self.assertFailsAt(result, source, line, words)

    def test_render_reports_kind_and_parameters_at_their_line(self):
        cases = [
            ("Resource\\a.pic 10x10 sparkly\n", "unknown kind 'sparkly'"),
            ("Resource\\a.pic 10x10 solid colour=#12\n", "bad parameter"),
            ("Resource\\a.pic 100x10 rating_badge stars=many\n", "bad parameter"),
        ]
        for text, words in cases:
            with self.subTest(text=text):
                source, result = self.split("# first line\n" + text)
                self.assertEqual(result.returncode, 0, result.stderr)
                param = result.stdout.strip().split("|")[1]
                out = os.path.join(self.dir, "out.pic")
                rendered = run("art/render.py", param, out)
                self.assertFailsAt(rendered, source, 2, words)

    def test_only_changed_lines_touch_their_parameter_files(self):
        text = "Resource\\a.pic 4x4 solid colour=#000000\nResource\\b.pic 4x4 solid colour=#ffffff\n"
        _, result = self.split(text)
        params = [line.split("|")[1] for line in result.stdout.split()]
        stamps = [os.stat(p).st_mtime_ns for p in params]
        os.utime(params[0], ns=(stamps[0] - 10**9, stamps[0] - 10**9))
        os.utime(params[1], ns=(stamps[1] - 10**9, stamps[1] - 10**9))
        before = [os.stat(p).st_mtime_ns for p in params]
        self.split(text.replace("#ffffff", "#fefefe"))
        after = [os.stat(p).st_mtime_ns for p in params]
        self.assertEqual(after[0], before[0], "an unchanged line must not be rebuilt")
        self.assertNotEqual(after[1], before[1])


class PictureCast(GeneratorCase):
    """The animals, the boatman and the boat of the interface pictures are the game's own."""

    def test_pictures_with_the_cast_are_redrawn_when_the_games_drawings_change(self):
        source, result = PictureList.split(self, "Resource\\MainBk.pic 1024x768 main_menu\n"
                                           "Resource\\help1.pic 675x455 help1\n"
                                           "vcart\\bk.jpg 725x572 launcher_bk\n"
                                           "Resource\\Story\\g.pic 1024x768 story boat=Hen\n")
        self.assertEqual(result.returncode, 0, result.stderr)
        for line in result.stdout.split():
            path, _, depends = line.split("|")
            names = {os.path.relpath(d, TOOLS) for d in depends.split(",")}
            with self.subTest(picture=path):
                for drawing in ("world/cast.py", "world/boatman.py", "world/rig.py", "art/creatures.py"):
                    self.assertIn(drawing, names)

    def test_figures_stand_as_tall_as_asked_whatever_the_games_proportions(self):
        sys.path[:0] = [os.path.join(TOOLS, "art")]
        import cairo
        import creatures
        for kind in ("fox", "hen", "sheep", "wolf", "dog", "sack", "cabbage", "mouse", "bull"):
            for size, flip in ((40, False), (80, True)):
                with self.subTest(kind=kind, size=size):
                    surface = cairo.RecordingSurface(cairo.CONTENT_COLOR_ALPHA, None)
                    creatures.draw(cairo.Context(surface), kind, 100, 200, size, flip)
                    x, y, w, h = surface.ink_extents()
                    # (ink extents are whole pixels; the outline reaches a little past the feet)
                    self.assertAlmostEqual(h, creatures.HEIGHT * size, delta=2)
                    self.assertAlmostEqual(y + h, 200, delta=0.05 * size, msg="the feet stand on the base")
                    self.assertLess(abs(x + w / 2 - 100), w / 2, "the figure stands over x")


class CampaignSource(GeneratorCase):
    def build(self, text, count):
        source = self.write("standard.ini", text)
        return source, run("campaign/build_campaign.py", source, os.path.join(self.dir, "out.ini"), str(count))

    def test_wrong_layouts_name_file_and_line(self):
        cases = [
            ("/ two /\n2\n100 700\n", 2, 2, "need 4 numbers"),
            ("2\n100 700\n500 x\n", 2, 3, "expected an integer"),
            ("2\n100 700\n1010 300\n", 2, 3, "not wholly on the screen"),
            ("2\n100 700\n250 700\n", 2, 3, "under the back button"),
            ("2\n100 700\n120 310\n140 330\n", 3, 1, "the file has 6"),
            ("3\n100 700\n500 300\n520 320\n", 3, 4, "overlaps mission 1"),
            ("2\n100 700\n110 640\n", 2, 3, "covers the start pointer"),
        ]
        for text, count, line, words in cases:
            with self.subTest(text=text):
                source, result = self.build(text, count)
                self.assertFailsAt(result, source, line, words)

    def test_series_length(self):
        source, result = self.build("2\n100 700\n500 300\n", 3)
        self.assertEqual(result.returncode, 1)
        self.assertIn("the series has 3 missions, the file places 2", result.stderr)
        source, result = self.build("2\n100 700\n500 300\n", 2)
        self.assertEqual(result.returncode, 0, result.stderr)


class TutorialSource(GeneratorCase):
    STRINGS = '1 "a"\n2 "b"\n'

    def build(self, text):
        strings = self.write("eng.txt", self.STRINGS)
        source = self.write("tour.txt", text)
        return source, run("tutorials/build_tutorial.py", source, strings, os.path.join(self.dir, "out.txt"))

    def test_wrong_scripts_name_file_and_line(self):
        box = "1 300 10 10 0 0 5 5 0"
        cases = [
            ("0\n", 1, "at least one page"),
            ("1\n101 0\n", 2, "1 to 5 boxes"),
            (f"1\n101 1\n{box.replace('1 300', '9 300', 1)}\n", 3, "string 9 is not in the string table"),
            (f"1\n101 1\n{box.replace('300', '60', 1)}\n", 3, "wider than 70"),
            (f"1\n101 1\n{box.replace('10 10', '900 10', 1)}\n", 3, "does not fit on the screen"),
            ("1\n101 1\n1 300 10 10\n", 3, "ends where"),
            (f"1\n101 1\n{box}\n/ note /\n7\n", 5, "text after the last page"),
            ("1\n101 one\n", 2, "expected a number"),
        ]
        for text, line, words in cases:
            with self.subTest(text=text):
                source, result = self.build(text)
                self.assertFailsAt(result, source, line, words)

    def test_world_boxes_may_lie_off_screen(self):
        _, result = self.build("1\n101 2\n1 300 3000 200 0 0 5 5 1\n2 300 10 10 0 0 5 5 0\n")
        self.assertEqual(result.returncode, 0, result.stderr)


if __name__ == "__main__":
    unittest.main()
